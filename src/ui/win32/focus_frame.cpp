/*
 * Lets a system control that draws no focus of its own show the dotted focus rectangle while it
 * has the focus, called from within its subclass procedure.
 */
#include "ui/win32/focus_frame.h"

#include <commctrl.h>

namespace oru::ui::win32 {

bool ShowFocusFrame(HWND hwnd, UINT message, const FocusFrameAt& frameAt) {
    switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Repaints the whole control on each focus change, then returns false so the control
            // still gets the focus message itself.
            InvalidateRect(hwnd, nullptr, TRUE);
            return false;
        case WM_PAINT: {
            // Without the focus, the control paints itself as usual.
            if (GetFocus() != hwnd) return false;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            // DefSubclassProc skips this subclass, so the control renders itself into the paint DC
            // without calling back into this function. The frame is drawn over it afterwards.
            DefSubclassProc(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
            RECT client;
            GetClientRect(hwnd, &client);
            const RECT frame = frameAt(dc, client);
            DrawFocusRect(dc, &frame);
            EndPaint(hwnd, &paint);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace oru::ui::win32
