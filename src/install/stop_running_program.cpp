#include "install/stop_running_program.h"

#include "payload/ansi_text.h"
#include "support/ascii_text.h"

namespace oru::install {
namespace {

constexpr unsigned kEndSession = 0x0016;  // WM_ENDSESSION
constexpr unsigned kWaitAfterMessageMs = 2000;
constexpr unsigned kWaitBeforeForceMs = 500;
constexpr std::uint32_t kExitCode = 0;
const wchar_t* const kServerWindowClasses[] = {L"TkwServBaseClassName", L"TkwServBaseClassName_Oru"};

void StopServer(const std::string& ansiName, RunState& state, StopServices& services) {
    for (const wchar_t* windowClass : kServerWindowClasses) {
        if (const auto window = services.windows.FindTopLevelWindow(windowClass); window != 0) {
            services.windows.Post(window, kEndSession, 0, 0);
            state.ServerStopped = true;
            services.sleeper.Sleep(kWaitAfterMessageMs);
        }
    }
    // Ever more forceful, each on a fresh look, and on the first copy only.
    const auto attempts = {
        +[](platform::IProcess& p) { p.Close(); },
        +[](platform::IProcess& p) { p.Quit(); },
        +[](platform::IProcess& p) { p.Exit_(kExitCode); },
        +[](platform::IProcess& p) { p.Terminate(kExitCode); },
    };
    for (const auto attempt : attempts) {
        const auto list = services.processes.Processes(ansiName);
        if (list->ItemCount() > 0) {
            attempt(list->Items(0));
            state.ServerStopped = true;
        }
    }
}

void StopOther(const std::string& ansiName, RunState& state, StopServices& services) {
    {
        const auto list = services.processes.Processes(ansiName);
        const int count = list->ItemCount();
        for (int i = 0; i < count; ++i) {
            list->Items(i).Close();
            state.OtherProgramStopped = true;
        }
    }
    services.sleeper.Sleep(kWaitBeforeForceMs);
    const auto list = services.processes.Processes(ansiName);
    for (int i = 0; i < list->ItemCount(); ++i) {
        list->Items(i).Terminate(kExitCode);
        state.OtherProgramStopped = true;
    }
}

}  // namespace

void StopRunningProgram(const std::wstring& name, RunState& state, StopServices& services) {
    const std::string ansiName = WideToAnsi(name);
    if (EqualsIgnoringAsciiCase(name, L"oruserv.exe")) {
        StopServer(ansiName, state, services);
    } else {
        StopOther(ansiName, state, services);
    }
}

}  // namespace oru::install
