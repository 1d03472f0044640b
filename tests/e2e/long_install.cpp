#include "long_install.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "driver_support.h"
#include "real_input.h"

namespace e2e {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Oru Demorado";

bool ProgressShows(HWND window) {
    return ProgressBar(window) != nullptr;
}

bool Answers(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0 && !IsHungAppWindow(window);
}

// What the window answers when Windows is about to log off.
bool AllowsLogOff(HWND window) {
    DWORD_PTR allowed = TRUE;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 1000, &allowed);
    return allowed != FALSE;
}

bool Running(const Program& program) {
    return WaitForSingleObject(program.process.hProcess, 0) == WAIT_TIMEOUT;
}

}  // namespace

void RunLongInstallScenario(const std::wstring& exe, const std::wstring& shots) {
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", L"10");
    Program program = StartInFront(exe);
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    if (program.window == nullptr) return;
    HWND w = program.window;
    InstallIn(program, kFolder, false, true);

    // The installer takes 10 seconds; everything below happens meanwhile.
    for (int second = 1; second <= 3; ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Check(Answers(w), "the window answers within a second (" + std::to_string(second) + ")");
    }
    Check(ProgressShows(w), "a moving bar shows while the step runs");
    Check(Shows(w, texts::kInstallingPhase), "and says that the product is installing");
    SaveScreenshot(w, shots + L"installing.bmp");
    Check(!AllowsLogOff(w), "logging off is asked to wait");

    // Closing it meanwhile is refused, and told at once: the first click on
    // Cancelar, as a hand gives it, brings the message to wait.
    const DWORD id = program.process.dwProcessId;
    HWND message = nullptr;
    ClickOn(ById(w, ids::kBtnCancelar));
    Check(WaitFor([&] { return (message = TopWindow(id, L"#32770")) != nullptr; }),
          "the first click on Cancelar is told to wait");
    if (message != nullptr) {
        Check(Shows(message, texts::kInstallRunningMessage), "with the reason");
        Check(WaitFor([&] { return MessageIconOf(message) == "warning"; }),
              "and the warning icon (got " + MessageIconOf(message) + ")");
        PostMessageW(message, WM_COMMAND, IDOK, 0);
        Check(WaitFor([&] { return TopWindow(id, L"#32770") == nullptr; }), "its OK closes it");
    }
    // The close box, as Windows sends it.
    PostMessageW(w, WM_CLOSE, 0, 0);
    Check(WaitFor([&] { return (message = TopWindow(id, L"#32770")) != nullptr; }),
          "the first close after it is told to wait too");
    // Sent, the close returns only once handled: a second message would hold it.
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(w, WM_CLOSE, 0, 0, SMTO_NORMAL, Patience(2000), &result) != 0;
    int boxes = 0;
    FirstWindow(nullptr, [&](HWND hwnd) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == id && ClassOf(hwnd) == L"#32770") ++boxes;
        return false;
    });
    Check(answered && boxes == 1, "a close that comes behind it adds no second message");
    Check(Running(program), "and the setup goes on");

    Check(WaitFor([&] { return Shows(w, texts::kFinishedHeading); }, 60000),
          "the finished page follows the long installation");
    Check(WaitFor([&] { return TopWindow(program.process.dwProcessId, L"#32770") == nullptr; }),
          "the message to wait, left open, goes with the step's end");
    Check(Running(program), "and the window stays on the finished page");
    Check(!ProgressShows(w), "without the bar");
    Check(AllowsLogOff(w), "and logging off may go ahead again");
    Check(Exists(std::wstring(kFolder) + L"\\OruServ.exe"), "and the product is installed");
    HWND open = ById(w, ids::kCbExec1);
    if (open != nullptr) Press(open);
    WaitFor([&] { return open == nullptr || !IsChecked(open); });
    Press(ById(w, ids::kBtnAvancar));
    ExpectExit(program, "Concluir after the long installation");
}

}  // namespace e2e
