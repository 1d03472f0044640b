/*
 * Fills a tree view with the computer's drives and folders as they are needed. The root is the
 * shell's computer node, and its drives are loaded when the object is made. A folder's subfolders
 * are loaded when it is first expanded, and whether it has any is asked only when the tree needs
 * to know. The lParam of each item points at a Node in nodes_ that holds its path and whether its
 * children are loaded. Selections the user makes go to the control; those made here are held back
 * by selecting_.
 */
#include "ui/win32/shell_tree_window.h"

#include <shellapi.h>
#include <shlobj.h>

#include "platform/win32/no_critical_error_boxes.h"
#include "ui/texts.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {
namespace {

// Gives the system image list's index of a generic folder icon. SHGFI_USEFILEATTRIBUTES means
// nothing named "folder" is looked up on disk, and passing SHGFI_OPENICON as extra gives the open
// folder instead.
int FolderIcon(UINT extra) {
    SHFILEINFOW info{};
    SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | extra);
    return info.iIcon;
}

// Paths compare ordinally and ignore case, so "c:\windows" matches "C:\Windows".
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    // The folder must not be empty. Join("C:\", "Windows") gives "C:\Windows", and
    // Join("C:\Windows", "System32") gives "C:\Windows\System32".
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

}  // namespace

ShellTreeWindow::ShellTreeWindow(HWND tree, ShellTreeView& control, Win32Ui& ui)
    : tree_(tree), control_(control), ui_(ui), folderIcon_(FolderIcon(0)), openFolderIcon_(FolderIcon(SHGFI_OPENICON)) {
    // The system's image list is shared by every program; a tree view never destroys its lists.
    SHFILEINFOW info{};
    const auto icons =
        reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                                                    SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES));
    TreeView_SetImageList(tree_, icons, TVSIL_NORMAL);

    std::wstring rootName = texts::kComputer;
    int rootIcon = folderIcon_;
    PIDLIST_ABSOLUTE drives = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives))) {
        if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(drives), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME) != 0) {
            rootName = info.szDisplayName;
            rootIcon = info.iIcon;
        }
        CoTaskMemFree(drives);
    }
    selecting_ = true;
    // The root has an empty path and a child count of 1, so it shows an expand button before
    // anything is loaded. selecting_ keeps the root's first selection from being reported as the
    // user's.
    root_ = Insert(TVI_ROOT, {L""}, rootName, rootIcon, rootIcon, 1);
    // Loaded here: the tree's notifications reach this object only once its
    // window is fully made.
    LoadChildren(root_);
    TreeView_Expand(tree_, root_, TVE_EXPAND);
    TreeView_SelectItem(tree_, root_);
    selecting_ = false;
}

HTREEITEM ShellTreeWindow::Insert(HTREEITEM parent, Node node, const std::wstring& text, int icon, int openIcon,
                                  int children) {
    nodes_.push_back(std::move(node));
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    insert.item.lParam = reinterpret_cast<LPARAM>(&nodes_.back());
    insert.item.iImage = icon;
    insert.item.iSelectedImage = openIcon;
    insert.item.cChildren = children;
    // A count of 1 shows the button at once; I_CHILDRENCALLBACK leaves the tree to ask through
    // TVN_GETDISPINFO.
    return TreeView_InsertItem(tree_, &insert);
}

ShellTreeWindow::Node& ShellTreeWindow::NodeOf(HTREEITEM item) {
    TVITEMW query{};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    TreeView_GetItem(tree_, &query);
    // The item must come from this tree, whose lParam Insert set to a Node.
    return *reinterpret_cast<Node*>(query.lParam);
}

void ShellTreeWindow::LoadChildren(HTREEITEM item) {
    Node& node = NodeOf(item);
    if (node.loaded) return;
    // The flag is set before loading, so a folder that turns out empty is not looked into again on
    // the next expand.
    node.loaded = true;
    const std::wstring path = node.path;
    platform::FolderSource& folders = control_.Folders();
    int count = 0;
    if (item == root_) {
        const platform::win32::NoCriticalErrorBoxes quiet;
        for (const std::wstring& drive : folders.Drives()) {
            // Only fixed drives are asked for their label: a removable, optical
            // or network drive may keep the caller waiting on its device.
            const bool fixed = GetDriveTypeW(drive.c_str()) == DRIVE_FIXED;
            SHFILEINFOW info{};
            // A non-fixed drive is described from its path and directory attribute alone, so its
            // device is not touched; its icon and name are then the generic ones.
            const bool named = SHGetFileInfoW(drive.c_str(), fixed ? 0 : FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                                              SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME |
                                                  (fixed ? 0 : SHGFI_USEFILEATTRIBUTES)) != 0;
            // A drive may hold folders until it is looked into.
            Insert(item, {drive}, named ? info.szDisplayName : drive, named ? info.iIcon : folderIcon_,
                   named ? info.iIcon : folderIcon_, 1);
            ++count;
        }
    } else {
        for (const std::wstring& name : folders.Subfolders(path)) {
            Insert(item, {Join(path, name)}, name, folderIcon_, openFolderIcon_, I_CHILDRENCALLBACK);
            ++count;
        }
    }
    // Expanding an empty folder, for example, ends here, and its button goes away.
    if (count == 0) {
        // Nothing inside after all: no expand button.
        TVITEMW update{};
        update.mask = TVIF_CHILDREN;
        update.hItem = item;
        update.cChildren = 0;
        TreeView_SetItem(tree_, &update);
    }
}

HTREEITEM ShellTreeWindow::ChildWithPath(HTREEITEM parent, const std::wstring& path) {
    // Only direct children are searched, one after another; null when none has the path.
    for (HTREEITEM child = TreeView_GetChild(tree_, parent); child != nullptr;
         child = TreeView_GetNextSibling(tree_, child)) {
        if (SamePath(NodeOf(child).path, path)) return child;
    }
    return nullptr;
}

void ShellTreeWindow::ShowSelection() {
    const std::wstring& wanted = control_.SelectedPath();
    // A selection whose path already matches is left as it is, so nothing is expanded or
    // re-selected.
    if (HTREEITEM shown = TreeView_GetSelection(tree_); shown != nullptr && SamePath(NodeOf(shown).path, wanted)) {
        return;
    }
    HTREEITEM item = root_;
    if (!wanted.empty()) {
        // Down from the drive ("C:\"), one folder at a time.
        std::size_t end = wanted.find(L'\\');
        std::wstring level = wanted.substr(0, end == std::wstring::npos ? wanted.size() : end + 1);
        while (item != nullptr) {
            TreeView_Expand(tree_, item, TVE_EXPAND);
            item = ChildWithPath(item, level);
            if (item == nullptr || end == std::wstring::npos || end + 1 >= wanted.size()) break;
            end = wanted.find(L'\\', end + 1);
            level = wanted.substr(0, end == std::wstring::npos ? wanted.size() : end);
        }
    }
    // A path the tree does not hold leaves the current selection unchanged.
    if (item == nullptr) return;
    // The selection made here raises TVN_SELCHANGED; selecting_ keeps that from going back to the
    // control as the user's choice.
    selecting_ = true;
    TreeView_SelectItem(tree_, item);
    TreeView_EnsureVisible(tree_, item);
    selecting_ = false;
}

LRESULT ShellTreeWindow::Notify(NMHDR& header) {
    switch (header.code) {
        case TVN_GETDISPINFOW: {
            auto& display = reinterpret_cast<NMTVDISPINFOW&>(header);
            if ((display.item.mask & TVIF_CHILDREN) != 0) {
                const auto* node = reinterpret_cast<const Node*>(display.item.lParam);
                display.item.cChildren = control_.Folders().HasSubfolders(node->path) ? 1 : 0;
                // Asked once: the answer costs a look into the folder.
                display.item.mask |= TVIF_DI_SETITEM;
            }
            return 0;
        }
        case TVN_ITEMEXPANDINGW: {
            const auto& expanding = reinterpret_cast<const NMTREEVIEWW&>(header);
            // Children are loaded before the tree expands; returning FALSE lets the expansion go
            // ahead.
            if ((expanding.action & TVE_EXPAND) != 0) LoadChildren(expanding.itemNew.hItem);
            return FALSE;
        }
        case TVN_SELCHANGEDW: {
            const auto& changed = reinterpret_cast<const NMTREEVIEWW&>(header);
            if (!selecting_ && changed.itemNew.hItem != nullptr) {
                // The path is copied from the item's Node before Select is called.
                const std::wstring path = reinterpret_cast<const Node*>(changed.itemNew.lParam)->path;
                ui_.Guarded([&] {
                    control_.Select(path);
                    return true;
                });
            }
            return 0;
        }
        case NM_RCLICK: {
            // A right click selects the node under the mouse.
            TVHITTESTINFO hit{};
            // NM_RCLICK carries no point, so the cursor position is read and converted to tree
            // coordinates. The selection then comes through TVN_SELCHANGED with selecting_ clear,
            // and so reaches the control.
            GetCursorPos(&hit.pt);
            ScreenToClient(tree_, &hit.pt);
            if (HTREEITEM item = TreeView_HitTest(tree_, &hit); item != nullptr) TreeView_SelectItem(tree_, item);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace oru::ui::win32
