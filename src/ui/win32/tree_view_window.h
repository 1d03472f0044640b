#pragma once

#include <memory>

#include "ui/shell_tree_view.h"
#include "ui/win32/child_window.h"
#include "ui/win32/shell_tree_window.h"

namespace oru::ui::win32 {

// The tree view of a shell tree: its folders come from the shell tree window.
class TreeViewWindow final : public ChildWindow {
public:
    TreeViewWindow(ShellTreeView& tree, Win32Ui& ui) : ChildWindow(tree, ui), treeView_(tree) {}
    std::optional<LRESULT> OnNotify(NMHDR& header) override;

private:
    WindowClass Class() const override;
    void Created() override;
    void ShowState() override;

    ShellTreeView& treeView_;
    std::unique_ptr<ShellTreeWindow> tree_;
};

}  // namespace oru::ui::win32
