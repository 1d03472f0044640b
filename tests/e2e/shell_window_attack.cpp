#include "shell_window_attack.h"

#include <windows.h>

#include <vector>

#include "driver_support.h"
#include "platform/win32/unique_handle.h"

extern "C" __declspec(dllimport) BOOL WINAPI SetShellWindow(HWND window);

namespace e2e {

using oru::platform::win32::UniqueHandle;

void RunShellWindowAttack(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring logFile = folder + L"shell-window-attack.log";
    const std::wstring server = L"C:\\Oru Concha\\OruServ.exe";
    Program program = Start(exe, {}, L"\"/log=" + logFile + L"\"");
    if (program.window == nullptr) return;
    InstallIn(program, L"C:\\Oru Concha", false, true);
    Check(WaitFor([&] { return Shows(program.window, texts::kFinishedHeading); }, 60000),
          "the installation reaches the finished page");
    HWND open = ById(program.window, ids::kCbExec1);
    Check(open != nullptr && IsChecked(open), "'Abrir o Oru!' is checked");
    Check(GetShellWindow() == nullptr, "the desktop has no shell window of its own");
    Check(SetShellWindow(program.window) && GetShellWindow() == program.window,
          "another process makes the elevated wizard's window the desktop's shell window");
    Press(ById(program.window, ids::kBtnAvancar));
    ExpectExit(program, "Concluir");

    // The product, had it been started, was started before the wizard ended.
    const std::vector<DWORD> started = ProcessesRunning(server);
    Check(started.empty(), "the server was not started");
    if (!started.empty()) {
        WaitFor([] { return DemoLog().find(L" token elevated: ") != std::wstring::npos; });
        const bool elevated = DemoLog().find(L" token elevated: yes") != std::wstring::npos;
        Check(!elevated, "least of all with the wizard's administrator rights");
        for (const DWORD id : started) {
            const UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
            TerminateProcess(process.get(), 0);
        }
    }
    const std::wstring log = ReadText(logFile);
    Check(log.find(L"Did not start the product: the desktop shell window belongs to this setup process, not to the "
                   L"user's shell with limited rights: \"C:\\\\Oru Concha\\\\OruServ.exe\" afterinst") !=
                  std::wstring::npos &&
              log.find(L"Started the product for the user") == std::wstring::npos,
          "the log says why nothing was started");
}

}  // namespace e2e
