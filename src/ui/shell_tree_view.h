#pragma once

#include <string>

#include "platform/folders.h"
#include "ui/control.h"

namespace oru::ui {

// A tree of the computer's drives and their folders (folders only), rooted at
// the drives folder. A native peer loads each node's children when it is
// expanded; the selection lives here, so code and user select the same way.
class ShellTreeView : public Control {
public:
    ShellTreeView(std::wstring name, platform::FolderSource& folders);

    platform::FolderSource& Folders() { return folders_; }

    // The selected node's absolute path: "C:\" for a drive, "C:\Apps" for a
    // folder, empty for the drives folder itself.
    const std::wstring& SelectedPath() const { return selected_; }
    // Navigates to an absolute path, selecting each level in turn and
    // matching names without regard to case. Returns false, selecting
    // nothing, when a level cannot be found.
    bool SelectPath(const std::wstring& path);
    // Selects the drives folder itself.
    void SelectRoot() { Select(L""); }
    // Selects a node the tree already shows; the peer's entry point.
    void Select(const std::wstring& path);

    int Indent() const { return 19; }

    // Runs on every change of the selected node, by code or by the user.
    Event OnChange;

private:
    platform::FolderSource& folders_;
    std::wstring selected_;
};

}  // namespace oru::ui
