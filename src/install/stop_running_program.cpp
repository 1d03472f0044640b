/*
 * Ends running copies of a product program by name, choosing the server's sequence or the generic
 * one by a case-insensitive match on the name. The server is first sent a session-ending message
 * at each known window class, then given four ever stronger attempts on the first copy the process
 * table lists. Other programs have every copy asked to close, a short pause, then every copy still
 * listed terminated. Both record in RunState that something was found and log each step with its
 * outcome.
 */
#include "install/stop_running_program.h"

#include "support/ansi_text.h"
#include "support/ascii_text.h"

namespace oru::install {
namespace {

constexpr unsigned kEndSession = 0x0016;  // WM_ENDSESSION
constexpr unsigned kWaitAfterMessageMs = 2000;
constexpr unsigned kWaitBeforeForceMs = 500;
constexpr std::uint32_t kExitCode = 0;
const wchar_t* const kServerWindowClasses[] = {L"TkwServBaseClassName", L"TkwServBaseClassName_Oru"};

// Log suffix: nothing when the step succeeded, a failure marker otherwise.
const wchar_t* Outcome(bool done) {
    return done ? L"" : L" (failed)";
}

void StopServer(const std::wstring& name, const std::string& ansiName, RunState& state, StopServices& services) {
    bool found = false;
    for (const wchar_t* windowClass : kServerWindowClasses) {
        if (const auto window = services.windows.FindTopLevelWindow(windowClass); window != 0) {
            const bool posted = services.windows.Post(window, kEndSession, 0, 0);
            services.log.Write(name + L": window " + windowClass + L" told the session is ending" + Outcome(posted));
            state.ServerStopped = found = true;
            // The wait follows each window found, so with both classes present the server gets two
            // pauses before the process attempts begin.
            services.sleeper.Sleep(kWaitAfterMessageMs);
        }
    }
    // Ever more forceful, each on a fresh look, and on the first copy only.
    const struct {
        const wchar_t* what;
        bool (*attempt)(platform::IProcess&);
    } attempts[] = {
        {L"asked to close", [](platform::IProcess& p) { return p.Close(); }},
        {L"told to quit", [](platform::IProcess& p) { return p.Quit(); }},
        {L"made to exit", [](platform::IProcess& p) { return p.Exit_(kExitCode); }},
        {L"terminated", [](platform::IProcess& p) { return p.Terminate(kExitCode); }},
    };
    for (const auto& a : attempts) {
        // The list is taken afresh before each attempt, so a stronger step runs only while some
        // copy is still listed.
        const auto list = services.processes.Processes(ansiName);
        if (list->ItemCount() > 0) {
            const bool done = a.attempt(list->Items(0));
            services.log.Write(name + L": running, " + a.what + Outcome(done));
            state.ServerStopped = found = true;
        }
    }
    // found covers both windows and processes, so a server reached only through its window still
    // logs as no longer running.
    services.log.Write(name + (found ? L": no longer running" : L": not running"));
}

void StopOther(const std::wstring& name, const std::string& ansiName, RunState& state, StopServices& services) {
    bool found = false;
    {
        const auto list = services.processes.Processes(ansiName);
        const int count = list->ItemCount();
        found = count > 0;
        for (int i = 0; i < count; ++i) {
            const bool done = list->Items(i).Close();
            services.log.Write(name + L": copy " + std::to_wstring(i + 1) + L" of " + std::to_wstring(count) +
                               L" asked to close" + Outcome(done));
            state.OtherProgramStopped = true;
        }
    }
    // Gives the asked copies time to close before the second listing decides which are forced.
    services.sleeper.Sleep(kWaitBeforeForceMs);
    const auto list = services.processes.Processes(ansiName);
    for (int i = 0; i < list->ItemCount(); ++i) {
        // found is set here too, so a copy that appeared after the first listing still avoids the
        // not-running line.
        found = true;
        const bool done = list->Items(i).Terminate(kExitCode);
        services.log.Write(name + L": still running after " + std::to_wstring(kWaitBeforeForceMs) + L" ms, terminated" +
                           Outcome(done));
        state.OtherProgramStopped = true;
    }
    if (!found) services.log.Write(name + L": not running");
}

}  // namespace

void StopRunningProgram(const std::wstring& name, RunState& state, StopServices& services) {
    const std::string ansiName = support::WideToAnsi(name);
    // Only the server's file name, in any ASCII case, takes the window-message sequence.
    if (support::EqualsIgnoringAsciiCase(name, L"oruserv.exe")) {
        StopServer(name, ansiName, state, services);
    } else {
        StopOther(name, ansiName, state, services);
    }
}

}  // namespace oru::install
