/*
 * Starts the setup program hidden or shown, optionally on a named desktop, and watches it until it
 * ends or a stretched one-minute limit runs out. WaitAsDeployed checks the process every 20 ms
 * and, between checks, walks all top-level windows. It records each visible window of that process
 * once, as its class and quoted caption, and saves one picture the first time a window shows the
 * installing-phase text. A run still going at the deadline is terminated with code 1 before its
 * exit code is read, and the small helpers below turn an Outcome or a path into text for a check's
 * line.
 */
#include "deployed_run.h"

#include <algorithm>
#include <chrono>

#include "driver_support.h"
#include "platform/win32/unique_handle.h"
#include "support/utf8_text.h"

namespace e2e {

using oru::platform::win32::StartedProcess;

bool Launch(const std::wstring& exe, const std::wstring& arguments, Shown shown, PROCESS_INFORMATION& process,
            const wchar_t* desktop) {
    // The program path is quoted so that spaces in it do not split it from the arguments, which
    // follow after one space as given.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    // Copied into a local string because lpDesktop takes a non-const pointer, and the string must
    // outlive the CreateProcessW call.
    std::wstring desktopName = desktop != nullptr ? desktop : L"";
    // Only cb is set and every other field is zeroed, so without a desktop and with Shown::Normal
    // the child gets default startup settings.
    STARTUPINFOW startup{sizeof startup};
    if (desktop != nullptr) startup.lpDesktop = desktopName.data();
    if (shown == Shown::Hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    // CREATE_NO_WINDOW keeps a console program from getting a console when started hidden; no
    // handles are inherited.
    return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          shown == Shown::Hidden ? CREATE_NO_WINDOW : 0, nullptr, nullptr, &startup, &process) != FALSE;
}

Outcome WaitAsDeployed(const PROCESS_INFORMATION& process, const std::wstring& picture) {
    Outcome outcome;
    // Look carries the pid and pointers to the outcome and picture path through EnumWindows'
    // single LPARAM, because the callback lambda cannot capture anything.
    struct Look {
        DWORD pid;
        Outcome* outcome;
        const std::wstring* picture;
    } look{process.dwProcessId, &outcome, &picture};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience(60000));
    // Each pass waits at most 20 ms for the process, and the loop stops once it ends or the
    // deadline (60000 ms times the slowdown factor) has passed.
    while (WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(
            [](HWND hwnd, LPARAM context) CALLBACK -> BOOL {
                auto& l = *reinterpret_cast<Look*>(context);
                DWORD owner = 0;
                GetWindowThreadProcessId(hwnd, &owner);
                if (owner != l.pid || !IsWindowVisible(hwnd)) return TRUE;
                // A window gone while it is looked at has no class left.
                const std::wstring windowClass = ClassOf(hwnd);
                if (windowClass.empty()) return TRUE;
                const std::wstring seen = windowClass + L" \"" + TextOf(hwnd) + L"\"";
                // Each distinct class-and-caption string is kept once, so a window seen on every
                // pass adds one entry, and two windows with identical class and text collapse into
                // one.
                if (std::find(l.outcome->windows.begin(), l.outcome->windows.end(), seen) == l.outcome->windows.end()) {
                    l.outcome->windows.push_back(seen);
                }
                // Once sawProgress is set, later windows skip the child search, so only the first
                // window that shows the installing text is pictured.
                if (!l.outcome->sawProgress && Shows(hwnd, texts::kInstallingPhase)) {
                    l.outcome->sawProgress = true;
                    if (!l.picture->empty()) SaveScreenshot(hwnd, *l.picture);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&look));
    }
    // Asked again with a zero timeout because the loop may have stopped on the deadline while the
    // process still runs.
    outcome.ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    if (!outcome.ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    return outcome;
}

Outcome RunAsDeployed(const std::wstring& exe, const std::wstring& arguments, Shown shown, const std::wstring& picture,
                      const wchar_t* desktop) {
    PROCESS_INFORMATION process{};
    // A failed start yields a default Outcome: not ended, exit code 0, no windows.
    if (!Launch(exe, arguments, shown, process, desktop)) return {};
    const StartedProcess started(process);
    return WaitAsDeployed(process, picture);
}

std::string Describe(const std::vector<std::wstring>& windows) {
    std::string text;
    for (const auto& w : windows) text += " [" + oru::support::WideToUtf8(w) + "]";
    // With no windows the result is " none", so a check's line always has something after its
    // label.
    return text.empty() ? " none" : text;
}

bool LogHas(const std::wstring& log, const std::wstring& text) {
    return log.find(text) != std::wstring::npos;
}

std::wstring Logged(const std::wstring& path) {
    // For example, C:\a%b becomes "C:\\a\x25b", including the surrounding quotes.
    std::wstring text = L"\"";
    for (const wchar_t c : path) {
        text += c == L'\\' ? std::wstring(L"\\\\") : c == L'%' ? std::wstring(L"\\x25") : std::wstring(1, c);
    }
    return text + L"\"";
}

std::string Said(const Outcome& run) {
    // For example, a run killed at the deadline reads " (ended: no, exit code 1)".
    return " (ended: " + std::string(run.ended ? "yes" : "no") + ", exit code " + std::to_string(run.exitCode) + ")";
}

}  // namespace e2e
