/*
 * Looks up the newer user32 DPI functions by name when they are called. When a function is missing
 * or gives nothing usable, it falls back to the older call or to the screen DC's value.
 */
#include "ui/win32/dpi.h"

namespace oru::ui::win32 {
namespace {

// Returns null when user32 is not loaded in the process or does not export name.
template <typename Function>
Function User32(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 == nullptr ? nullptr
                             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

UINT SystemDpi() {
    if (auto get = User32<UINT(WINAPI*)()>("GetDpiForSystem")) return get();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // 96 is used when GetDeviceCaps reports no positive value.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

UINT WindowDpi(HWND window) {
    if (auto get = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow")) {
        // A zero result, such as for a handle that is not a window, falls back to the system DPI.
        if (const UINT dpi = get(window); dpi != 0) return dpi;
    }
    return SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    if (auto adjust = User32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi")) {
        // FALSE tells the call the window has no menu bar.
        adjust(&rect, style, FALSE, exStyle, dpi);
        return;
    }
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace oru::ui::win32
