/*
 * Resolves an absolute path against the folder source one level at a time, matching names without
 * regard to case. It selects each node from the drive down. The selection is a plain path string,
 * and every change to it fires OnChange.
 */
#include "ui/shell_tree_view.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <vector>

namespace oru::ui {
namespace {

bool SameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<std::wint_t>(x)) == std::towupper(static_cast<std::wint_t>(y));
           });
}

// Returns the folder source's own spelling of the name, so the selected path uses the stored case
// and not the typed one.
std::optional<std::wstring> Find(const std::vector<std::wstring>& names, const std::wstring& name) {
    const auto found = std::find_if(names.begin(), names.end(), [&](const auto& n) { return SameName(n, name); });
    if (found == names.end()) return std::nullopt;
    return *found;
}

std::vector<std::wstring> Levels(const std::wstring& path) {
    std::vector<std::wstring> levels;
    std::wstring level;
    for (const wchar_t c : path) {
        if (c == L'\\') {
            if (!level.empty()) levels.push_back(level);
            level.clear();
        } else {
            level += c;
        }
    }
    if (!level.empty()) levels.push_back(level);
    return levels;
}

}  // namespace

ShellTreeView::ShellTreeView(std::wstring name, platform::FolderSource& folders)
    : Control(ControlKind::ShellTree, std::move(name)), folders_(folders) {}

bool ShellTreeView::SelectPath(const std::wstring& path) {
    const std::vector<std::wstring> levels = Levels(path);
    if (levels.empty()) return false;
    // The first level gets its backslash back to be compared with the drive names, so a typed "c:"
    // can match "C:\".
    const auto drive = Find(folders_.Drives(), levels.front() + L"\\");
    if (!drive) return false;
    std::vector<std::wstring> walk{*drive};
    // Every level is resolved before anything is selected, so a path that fails partway selects
    // nothing.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const auto name = Find(folders_.Subfolders(walk.back()), levels[i]);
        if (!name) return false;
        // A drive already ends in a backslash: "C:\" plus "Apps" gives "C:\Apps", and then adding
        // "\" and "Tools" gives "C:\Apps\Tools".
        walk.push_back(walk.back().back() == L'\\' ? walk.back() + *name : walk.back() + L'\\' + *name);
    }
    // Down the levels as a user would walk them, each one selected in turn.
    for (const std::wstring& level : walk) Select(level);
    return true;
}

void ShellTreeView::Select(const std::wstring& path) {
    // Selecting the current path again fires nothing.
    if (path == selected_) return;
    selected_ = path;
    Changed();
    if (OnChange) OnChange();
}

}  // namespace oru::ui
