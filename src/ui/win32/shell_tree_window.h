#pragma once

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <string>

#include "ui/shell_tree_view.h"

namespace oru::ui::win32 {

class Win32Ui;

// The Win32 tree view behind a ShellTreeView: the drives folder at the root,
// each node's folders loaded when it is first expanded, the system's drive
// and folder icons. Selections by the user go to the control; selections by
// code come from it.
class ShellTreeWindow {
public:
    ShellTreeWindow(HWND tree, ShellTreeView& control, Win32Ui& ui);

    // Expands the levels down to the control's selected path and selects it.
    void ShowSelection();
    // A notification the tree sent its parent.
    LRESULT Notify(NMHDR& header);
    void SetIndent(int pixels) { TreeView_SetIndent(tree_, pixels); }

private:
    struct Node {
        std::wstring path;
        bool loaded = false;
    };

    HTREEITEM Insert(HTREEITEM parent, Node node, const std::wstring& text, int icon, int openIcon, int children);
    void LoadChildren(HTREEITEM item);
    HTREEITEM ChildWithPath(HTREEITEM parent, const std::wstring& path);
    Node& NodeOf(HTREEITEM item);

    HWND tree_;
    ShellTreeView& control_;
    Win32Ui& ui_;
    // Each item's lParam points at its node; a deque keeps them in place.
    std::deque<Node> nodes_;
    HTREEITEM root_ = nullptr;
    int folderIcon_ = 0;
    int openFolderIcon_ = 0;
    bool selecting_ = false;
};

}  // namespace oru::ui::win32
