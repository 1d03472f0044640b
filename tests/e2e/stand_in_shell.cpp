// The desktop shell, as Windows has it while UAC is on: a process with the
// user's limited token owning the shell window. Wine's virtual desktop has
// none. Started by the driver with the limited token; ends when closed.
#include <windows.h>

extern "C" __declspec(dllimport) BOOL WINAPI SetShellWindow(HWND window);

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"OruStandInShell";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr || !SetShellWindow(window)) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
