#pragma once

#include "ui/win32/native_window.h"

namespace oru::ui::win32 {

// The class of the program's own windows, the form among them.
inline constexpr wchar_t kContainerClass[] = L"OruContainer";

// A window of our own class that holds other controls: a panel, a page
// control, a tab sheet, and the base of the form and the picture. It paints
// its background, colours its children and hands their notifications to
// their own peers.
class ContainerWindow : public NativeWindow {
public:
    using NativeWindow::NativeWindow;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    WindowClass Class() const override;
    bool OwnsProcedure() const override { return true; }
    // Draws what lies over the background.
    virtual void PaintOver(HDC /*dc*/, const RECT& /*client*/) {}

private:
    void OnPaint();
    LRESULT OnCtlColor(HDC dc, HWND child);
    bool OnChildCommand(HWND child, WORD code);
    std::optional<LRESULT> OnChildNotify(NMHDR& header);
    bool OnSetCursor(HWND over, WORD hitTest);
};

}  // namespace oru::ui::win32
