#pragma once
// The setup program started as a deployment tool starts it (hidden, with no
// console, waited for with a time limit), and what the drivers read of the
// run.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct Outcome {
    bool ended = false;
    DWORD exitCode = 0;
    // Every visible top-level window the program had while it ran.
    std::vector<std::wstring> windows;
    bool sawProgress = false;
};

// How the program's first window is asked to show: a deployment agent
// running as SYSTEM starts it hidden, with no console.
enum class Shown { Hidden, Normal };

// desktop, when given, is the "station\desktop" it is started on, as a
// service's own window station.
bool Launch(const std::wstring& exe, const std::wstring& arguments, Shown shown, PROCESS_INFORMATION& process,
            const wchar_t* desktop = nullptr);

// Waits for a started program (a minute at most), looking at its windows
// meanwhile; nothing is ever pressed. A picture of the progress window goes
// to picture, when given.
Outcome WaitAsDeployed(const PROCESS_INFORMATION& process, const std::wstring& picture = L"");

// Starts the program as a deployment tool does and waits for it.
Outcome RunAsDeployed(const std::wstring& exe, const std::wstring& arguments, Shown shown = Shown::Hidden,
                      const std::wstring& picture = L"", const wchar_t* desktop = nullptr);

std::string Describe(const std::vector<std::wstring>& windows);
bool LogHas(const std::wstring& log, const std::wstring& text);
// A path as the log writes it: quoted, with its backslashes doubled and
// a percent sign as \x25.
std::wstring Logged(const std::wstring& path);
// How the run ended, for a check's line.
std::string Said(const Outcome& run);

}  // namespace e2e
