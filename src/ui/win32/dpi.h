#pragma once

#include <windows.h>

// The per-monitor DPI calls exist from Windows 10 on; on older systems these
// fall back to the system DPI.
namespace oru::ui::win32 {

UINT SystemDpi();
UINT WindowDpi(HWND window);
// The outer rectangle of a window whose client area is rect, at dpi.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace oru::ui::win32
