// The folder tree in a real window over Wine's file system, checked as a
// user sees it: the drives under the root, folders only and sorted, expand
// buttons only where folders lie inside, a path selected level by level, and
// a user's selection reported to the control; and which drives and shares
// are there, as the wizard and the install ask (the script offers the share
// \\oru-probe-host\lojas and takes drive Q: away). Prints one line per check
// and exits 0 only when all passed.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_folders.h"
#include "ui/form.h"
#include "ui/shell_tree_view.h"
#include "ui/win32/handle_of.h"
#include "ui/win32/win32_ui.h"

namespace {

using namespace oru;

// Counts failed checks; the last line printed and the exit code both come from it, so each check
// must go through Check.
int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

// Reads an item's label into a MAX_PATH buffer; a longer label is cut to fit, and a failed query
// leaves the zeroed buffer, giving an empty string.
std::wstring TextOf(HWND tree, HTREEITEM item) {
    wchar_t text[MAX_PATH] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    TreeView_GetItem(tree, &query);
    return text;
}

// Lists direct children in the order the control shows them; only items the control holds at that
// moment are seen, which is why the test folder is expanded before its children are read.
std::vector<HTREEITEM> ChildrenOf(HWND tree, HTREEITEM parent) {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = TreeView_GetChild(tree, parent); child != nullptr;
         child = TreeView_GetNextSibling(tree, child)) {
        children.push_back(child);
    }
    return children;
}

std::vector<std::wstring> TextsOf(HWND tree, const std::vector<HTREEITEM>& items) {
    std::vector<std::wstring> texts;
    for (HTREEITEM item : items) texts.push_back(TextOf(tree, item));
    return texts;
}

// Any nonzero children count makes the control draw an expand button, whether or not child items
// are inserted yet.
bool HasExpandButton(HWND tree, HTREEITEM item) {
    TVITEMW query{};
    query.mask = TVIF_CHILDREN;
    query.hItem = item;
    TreeView_GetItem(tree, &query);
    return query.cChildren != 0;
}

const std::wstring kTestFolder = L"C:\\oru-tree-test";

// The expected listing is Alfa, beta, Vazia: Alfa holds Sub and so gets a button, Vazia is empty
// and gets none, the hidden .escondida and the file arquivo.txt must be left out, and beta against
// Alfa tests sorting that ignores case.
void MakeTestFolders() {
    for (const wchar_t* name : {L"", L"\\beta", L"\\Alfa", L"\\Alfa\\Sub", L"\\.escondida", L"\\Vazia"}) {
        CreateDirectoryW((kTestFolder + name).c_str(), nullptr);
    }
    SetFileAttributesW((kTestFolder + L"\\.escondida").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const platform::win32::UniqueHandle file(
        CreateFileW((kTestFolder + L"\\arquivo.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// Children go before parents because RemoveDirectoryW removes only empty folders; beta is already
// gone by then, and failed removals are ignored.
void RemoveTestFolders() {
    DeleteFileW((kTestFolder + L"\\arquivo.txt").c_str());
    for (const wchar_t* name : {L"\\Vazia", L"\\.escondida", L"\\Alfa\\Sub", L"\\Alfa", L"\\beta", L""}) {
        RemoveDirectoryW((kTestFolder + name).c_str());
    }
}

}  // namespace

int wmain() {
    MakeTestFolders();
    ui::Screen screen;
    ui::win32::Win32Ui ui(GetModuleHandleW(nullptr), screen, L"shell tree probe");
    platform::win32::Win32Folders folders;
    ui::Form form(L"Probe");
    form.SetBounds({0, 0, 380, 326});
    ui::ShellTreeView tree(L"TV", folders);
    tree.SetParent(form);
    tree.SetBounds({10, 10, 360, 300});
    tree.SetTabOrder(0);
    std::vector<std::wstring> changes;
    // Each reported path is kept, so the checks can count how many changes one selection makes.
    tree.OnChange = [&] { changes.push_back(tree.SelectedPath()); };
    ui.Show(form, {});
    // The native handle lets the checks read and drive the tree with TreeView messages, as a
    // user's clicks would.
    const HWND window = ui::win32::HandleOf(tree);

    const HTREEITEM root = TreeView_GetRoot(window);
    Check(root != nullptr && !TextOf(window, root).empty(), "the root is the drives folder, with its name");
    const auto drives = ChildrenOf(window, root);
    const auto driveTexts = TextsOf(window, drives);
    Check(drives.size() == folders.Drives().size(), "one node per drive");
    Check(!driveTexts.empty() && driveTexts.front().find(L"(C:)") != std::wstring::npos, "drive C: comes first");
    Check(!drives.empty() && HasExpandButton(window, drives.front()), "a drive shows an expand button");

    // The path is asked for in other case and must come back spelled as on disk, so each level was
    // matched by name, not copied from the input.
    Check(tree.SelectPath(L"c:\\WINDOWS\\system32") && tree.SelectedPath() == L"C:\\windows\\system32",
          "a path is selected level by level, in the names' own case");
    const HTREEITEM selected = TreeView_GetSelection(window);
    const HTREEITEM parent = TreeView_GetParent(window, selected);
    Check(selected != nullptr && parent != nullptr && TextOf(window, selected) == L"system32" &&
              TextOf(window, parent) == L"windows" && TreeView_GetParent(window, parent) == drives.front(),
          "the tree shows that path selected, its levels expanded");
    // Three levels selected give three changes: the drive, windows, then system32.
    Check(changes == std::vector<std::wstring>{L"C:\\", L"C:\\windows", L"C:\\windows\\system32"},
          "each level's selection is reported");

    TreeView_SelectItem(window, parent);
    // The count of 4 is the three changes from SelectPath plus this native selection.
    Check(tree.SelectedPath() == L"C:\\windows" && changes.size() == 4, "a user's selection reaches the control");
    TreeView_SelectItem(window, root);
    Check(tree.SelectedPath().empty(), "the drives folder has no path");

    Check(tree.SelectPath(kTestFolder), "the test folder is found");
    const HTREEITEM testItem = TreeView_GetSelection(window);
    TreeView_Expand(window, testItem, TVE_EXPAND);
    const auto inside = ChildrenOf(window, testItem);
    Check(TextsOf(window, inside) == std::vector<std::wstring>{L"Alfa", L"beta", L"Vazia"},
          "folders only, sorted without regard to case, hidden ones left out");
    Check(inside.size() == 3 && HasExpandButton(window, inside[0]) && !HasExpandButton(window, inside[2]),
          "an expand button only where folders lie inside");

    // A folder that vanishes after it was listed is simply empty.
    RemoveDirectoryW((kTestFolder + L"\\beta").c_str());
    // The size check keeps inside[1] in range when the earlier listing came out wrong.
    if (inside.size() == 3) TreeView_Expand(window, inside[1], TVE_EXPAND);
    Check(inside.size() == 3 && TreeView_GetChild(window, inside[1]) == nullptr, "a vanished folder shows nothing");
    // The test folder stays selected, as the last successful SelectPath left it.
    Check(!tree.SelectPath(kTestFolder + L"\\beta") && tree.SelectedPath() == kTestFolder,
          "selecting a missing folder changes nothing");

    Check(folders.RootExists(L"C:\\"), "drive C: is there");
    Check(!folders.RootExists(L"Q:\\"), "drive Q: is not");
    // Share roots are given as server and share with a trailing backslash, the same form as drive
    // roots.
    Check(folders.RootExists(L"\\\\oru-probe-host\\lojas\\"), "a share a server offers is there");
    Check(!folders.RootExists(L"\\\\oru-probe-host\\outra\\"), "a share that server does not offer is not");
    Check(!folders.RootExists(L"\\\\oru-no-host\\lojas\\"), "nor is a share of a server not there");

    form.Close();
    // Runs after failed checks too, since Check never stops the run; MakeTestFolders ignores
    // folders left from a crashed run.
    RemoveTestFolders();
    std::printf("%d check(s) failed\n", failures);
    // Exit code 1 on any failure lets the script judge the run by the code alone.
    return failures == 0 ? 0 : 1;
}
