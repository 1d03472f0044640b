// Stand-ins for the product's server (OruServ.exe) and administration
// program (OruAdmin.exe), for the tests and the demo installer. Each opens a
// window and appends what happens to it to the file named by ORU_DEMO_LOG:
// "start <command line>", "token elevated: yes|no" (whether it runs with
// administrator rights), "ready" once its windows show, "ignored <message>",
// "end <message>".
//   --class=base|oru|both   the server's window classes (default base)
//   --ignore=LIST           comma-separated: endsession, close, quit
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/win32/elevation.h"
#include "platform/win32/unique_handle.h"
#include "support/win32/local_memory.h"

namespace {

std::wstring ignored;

void Log(const std::wstring& line) {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"ORU_DEMO_LOG", path, MAX_PATH) == 0) return;
    const std::wstring text =
        std::wstring(ORU_STAND_IN_NAME) + L" " + std::to_wstring(GetCurrentProcessId()) + L" " + line + L"\r\n";
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    const oru::platform::win32::UniqueHandle file(
        CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr));
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool Ignores(const wchar_t* message) {
    return (L"," + ignored + L",").find(L"," + std::wstring(message) + L",") != std::wstring::npos;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ENDSESSION:
            if (Ignores(L"endsession")) {
                Log(L"ignored endsession");
                return 0;
            }
            Log(L"end endsession");
            ExitProcess(0);
        case WM_CLOSE:
            if (Ignores(L"close")) {
                Log(L"ignored close");
                return 0;
            }
            Log(L"end close");
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND OpenWindow(HINSTANCE instance, const wchar_t* className) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, className, ORU_STAND_IN_NAME, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  320, 200, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    Log(std::wstring(L"start ") + GetCommandLineW());
    Log(oru::platform::win32::IsProcessElevated() ? L"token elevated: yes" : L"token elevated: no");
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const oru::support::win32::LocalMemory<LPWSTR> heldArguments(arguments);
    std::wstring classes = L"base";
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument.rfind(L"--class=", 0) == 0) classes = argument.substr(8);
        if (argument.rfind(L"--ignore=", 0) == 0) ignored = argument.substr(9);
    }

    if (std::wstring(ORU_STAND_IN_NAME) == L"OruServ.exe") {
        if (classes == L"base" || classes == L"both") OpenWindow(instance, L"TkwServBaseClassName");
        if (classes == L"oru" || classes == L"both") OpenWindow(instance, L"TkwServBaseClassName_Oru");
    } else {
        OpenWindow(instance, L"TOruAdminMain");
    }
    Log(L"ready");

    for (;;) {
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT: PostQuitMessage after a close, or posted from outside.
            if (Ignores(L"quit") && message.wParam == 0 && IsWindow(FindWindowW(nullptr, ORU_STAND_IN_NAME))) {
                Log(L"ignored quit");
                continue;
            }
            Log(L"end quit");
            return 0;
        }
        if (got < 0) return 1;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
