#include "ui/win32/tree_view_window.h"

#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

WindowClass TreeViewWindow::Class() const {
    return {WC_TREEVIEWW,
            kChildStyle | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
            WS_EX_CLIENTEDGE};
}

void TreeViewWindow::Created() {
    ChildWindow::Created();
    tree_ = std::make_unique<ShellTreeWindow>(hwnd_, treeView_, ui_);
}

void TreeViewWindow::ShowState() {
    if (tree_ == nullptr) return;
    tree_->SetIndent(ui_.Scale(treeView_.Indent()));
    tree_->ShowSelection();
}

// The tree view notifies while the shell tree window is still being made.
std::optional<LRESULT> TreeViewWindow::OnNotify(NMHDR& header) {
    if (tree_ == nullptr) return std::nullopt;
    return tree_->Notify(header);
}

}  // namespace oru::ui::win32
