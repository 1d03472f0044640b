/*
 * Win32 peers for labels, single-line edits and read-only memos: each names its window class and
 * styles and brings its native window up to date from the control, and the edit also hands typed
 * text back to its control.
 */
#include "ui/win32/text_windows.h"

#include <commctrl.h>

namespace oru::ui::win32 {
namespace {

// Both styles lie within the SS_TYPEMASK bits, so ShowState can swap one for the other on a live
// window.
DWORD LabelLayout(const Control& label) {
    return label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
}

}  // namespace

WindowClass LabelWindow::Class() const {
    return {WC_STATICW, kChildStyle | SS_NOPREFIX | LabelLayout(control_), 0};
}

void LabelWindow::ShowState() {
    SetStyleBits(hwnd_, SS_TYPEMASK, LabelLayout(control_));
}

WindowClass EditWindow::Class() const {
    return {WC_EDITW, kChildStyle | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
}

void EditWindow::ShowState() {
    SendMessageW(hwnd_, EM_SETREADONLY, edit_.ReadOnly() ? TRUE : FALSE, 0);
}

void EditWindow::OnCommand(WORD code) {
    // Guards against re-entry: an EN_CHANGE raised while SetText runs is ignored.
    if (code != EN_CHANGE || refreshing_) return;
    refreshing_ = true;
    edit_.SetText(WindowText(hwnd_));
    refreshing_ = false;
}

WindowClass MemoWindow::Class() const {
    return {WC_EDITW, kChildStyle | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
            WS_EX_STATICEDGE};
}

std::wstring MemoWindow::NativeText() const {
    std::wstring text;
    // Every line, the last included, ends in CR LF, the break a multiline edit shows.
    for (const auto& line : memo_.Lines()) text += line + L"\r\n";
    return text;
}

LRESULT MemoWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Enter, Esc and Tab are the form's to handle.
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
    return ChildWindow::WindowProc(message, wParam, lParam);
}

}  // namespace oru::ui::win32
