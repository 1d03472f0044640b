/*
 * Builds the native windows for a tree of controls, top down. WindowFor picks the NativeWindow
 * subclass for each control's kind, and CreateWindows creates it under its parent's handle. The
 * control then takes ownership of it as its peer, and the same is done for each child. A parent's
 * window always exists before its children's windows, since each child is created inside its
 * parent's handle.
 */
#include "ui/win32/create_windows.h"

#include <memory>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/shell_tree_view.h"
#include "ui/win32/button_window.h"
#include "ui/win32/choice_window.h"
#include "ui/win32/container_window.h"
#include "ui/win32/form_window.h"
#include "ui/win32/link_window.h"
#include "ui/win32/panel_window.h"
#include "ui/win32/picture_window.h"
#include "ui/win32/progress_window.h"
#include "ui/win32/text_windows.h"
#include "ui/win32/tree_view_window.h"

namespace oru::ui::win32 {
namespace {

// Each static_cast relies on Kind() naming the control's real type. PageControl and TabSheet have
// no subclass of their own and get a plain ContainerWindow.
std::unique_ptr<NativeWindow> WindowFor(Control& control, Win32Ui& ui) {
    switch (control.Kind()) {
        case ControlKind::Form:
            return std::make_unique<FormWindow>(static_cast<Form&>(control), ui);
        case ControlKind::Panel:
            return std::make_unique<PanelWindow>(control, ui);
        case ControlKind::PageControl:
        case ControlKind::TabSheet:
            return std::make_unique<ContainerWindow>(control, ui);
        case ControlKind::Picture:
            return std::make_unique<PictureWindow>(control, ui);
        case ControlKind::Button:
            return std::make_unique<ButtonWindow>(static_cast<Button&>(control), ui);
        case ControlKind::CheckBox:
            return std::make_unique<CheckBoxWindow>(static_cast<CheckBox&>(control), ui);
        case ControlKind::RadioButton:
            return std::make_unique<RadioButtonWindow>(static_cast<RadioButton&>(control), ui);
        case ControlKind::Label:
            return std::make_unique<LabelWindow>(control, ui);
        case ControlKind::LinkLabel:
            return std::make_unique<LinkWindow>(static_cast<LinkLabel&>(control), ui);
        case ControlKind::Edit:
            return std::make_unique<EditWindow>(static_cast<Edit&>(control), ui);
        case ControlKind::Memo:
            return std::make_unique<MemoWindow>(static_cast<Memo&>(control), ui);
        case ControlKind::ShellTree:
            return std::make_unique<TreeViewWindow>(static_cast<ShellTreeView&>(control), ui);
        case ControlKind::ProgressBar:
            return std::make_unique<ProgressWindow>(control, ui);
    }
    // Reached only by a Kind() value outside the listed cases; such a control gets a plain
    // container.
    return std::make_unique<ContainerWindow>(control, ui);
}

}  // namespace

void CreateWindows(Control& control, Win32Ui& ui, HWND parent) {
    // The window is created before it is attached, so the control only ever holds a peer that has
    // a handle.
    auto window = WindowFor(control, ui);
    window->Create(parent);
    // The handle is read before std::move, after which window no longer holds the peer.
    const HWND hwnd = window->Handle();
    // Later siblings lie above earlier ones, as the form's designer stacks them.
    if (parent != nullptr) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // From here on the control owns the peer and decides how long it lives.
    control.AttachPeer(std::move(window));
    // Children are created in Children() order, so with HWND_TOP above, the last child ends up on
    // top of its siblings.
    for (Control* child : control.Children()) CreateWindows(*child, ui, hwnd);
}

}  // namespace oru::ui::win32
