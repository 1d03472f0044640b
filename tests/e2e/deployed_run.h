#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Starting the program as a deployment tool does and reading how it ended.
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

bool Launch(const std::wstring& exe, const std::wstring& arguments, Shown shown, PROCESS_INFORMATION& process);
// Waits for a started program (a minute at most), looking at its windows
// meanwhile; nothing is ever pressed. A picture of the progress window goes
// to picture, when given.
Outcome WaitAsDeployed(const PROCESS_INFORMATION& process, const std::wstring& picture = L"");
// Starts the program as a deployment tool does and waits for it.
Outcome RunAsDeployed(const std::wstring& exe, const std::wstring& arguments, Shown shown = Shown::Hidden,
                      const std::wstring& picture = L"");

std::string Describe(const std::vector<std::wstring>& windows);
std::string Said(const Outcome& run);
bool LogHas(const std::wstring& log, const std::wstring& text);
// A path as the log writes it: quoted, with its backslashes doubled and a
// percent sign as \x25.
std::wstring Logged(const std::wstring& path);

}  // namespace e2e
