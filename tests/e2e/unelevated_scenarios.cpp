#include "unelevated_scenarios.h"

#include <windows.h>

#include <tlhelp32.h>
#include <winternl.h>

#include <optional>

#include "app/texts.h"
#include "driver_support.h"
#include "limited_token.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/unique_key.h"
#include "support/utf8_text.h"

namespace e2e {
namespace {

using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueHandle;

// UAC on, as the policy sets it, for as long as this lives.
class UacOn {
public:
    UacOn() {
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, key_.out(), nullptr);
        const DWORD on = 1;
        RegSetValueExW(key_.get(), L"EnableLUA", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
    }
    ~UacOn() { RegDeleteValueW(key_.get(), L"EnableLUA"); }
    UacOn(const UacOn&) = delete;
    UacOn& operator=(const UacOn&) = delete;

private:
    oru::platform::win32::UniqueKey key_;
};

std::optional<DWORD> ChildOf(DWORD parent) {
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{sizeof entry};
    std::optional<DWORD> child;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more && !child;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID == parent) child = entry.th32ProcessID;
    }
    return child;
}

// The command line another process was started with, read from its memory.
std::wstring CommandLineOf(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        return {};
    }
    std::wstring text(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, text.data(), parameters.CommandLine.Length,
                           nullptr)) {
        return {};
    }
    return text;
}

// What follows the program's own name on a command line.
std::wstring Arguments(const std::wstring& commandLine) {
    std::size_t end = commandLine[0] == L'"' ? commandLine.find(L'"', 1) + 1 : commandLine.find(L' ');
    if (end == std::wstring::npos || end > commandLine.size()) return {};
    while (end < commandLine.size() && commandLine[end] == L' ') ++end;
    return commandLine.substr(end);
}

void RefusesWhenStillNotElevated(const std::wstring& exe) {
    PROCESS_INFORMATION process{};
    if (!StartWithLimitedToken(L"\"" + exe + L"\" ELEV afterinst", process, false)) {
        Check(false, "the program starts with the limited token");
        return;
    }
    HWND message = nullptr;
    Check(WaitFor([&] { return (message = TopWindow(process.dwProcessId, L"#32770")) != nullptr; }, 30000),
          "started with ELEV and still not elevated, it shows a message");
    if (message != nullptr) {
        Check(Shows(message, oru::app::texts::kRefusal), "the administrator-rights message");
        Check(TopWindow(process.dwProcessId, L"OruContainer") == nullptr && !ChildOf(process.dwProcessId),
              "and neither the wizard nor another relaunch");
        PostMessageW(message, WM_COMMAND, IDOK, 0);
    }
    Program program{process};
    ExpectExit(program, "the refusal");
}

void RelaunchesWithElev(const std::wstring& exe) {
    struct Case {
        std::wstring arguments;
        std::wstring relaunchedWith;
    };
    const Case cases[] = {
        {L"", L"ELEV"},
        {L"afterinst", L"ELEV afterinst"},
        {L"AfterInst mais dois", L"ELEV afterinst"},
        // Without "/" and not first, words are no options.
        {L"mais dir=C:\\x afterinst", L"ELEV"},
    };
    for (const Case& c : cases) {
        const std::string name = "started with '" + oru::support::WideToUtf8(c.arguments) + "'";
        PROCESS_INFORMATION process{};
        if (!StartWithLimitedToken(L"\"" + exe + L"\" " + c.arguments, process, false)) {
            Check(false, name + ": the program starts with the limited token");
            continue;
        }
        std::optional<DWORD> relaunched;
        WaitFor([&] { return (relaunched = ChildOf(process.dwProcessId)).has_value(); }, 30000);
        Check(relaunched.has_value(), name + ": the program relaunches itself");
        if (relaunched) {
            const UniqueHandle copy(OpenProcess(
                PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, *relaunched));
            std::wstring arguments;
            WaitFor([&] { return !(arguments = Arguments(CommandLineOf(copy.get()))).empty(); });
            // The channel back to the first process, with its fresh name.
            const std::size_t channel = arguments.find(L" /channel=oru-setup-");
            const bool hasChannel = channel != std::wstring::npos && arguments.size() >= channel + 52;
            Check(hasChannel, name + ": the copy is given the channel back");
            if (hasChannel) arguments.erase(channel, 52);
            Check(arguments == c.relaunchedWith, name + ": relaunched with '" + oru::support::WideToUtf8(arguments) +
                                                     "', expected '" + oru::support::WideToUtf8(c.relaunchedWith) +
                                                     "'");
            TerminateProcess(copy.get(), 0);
            WaitForSingleObject(copy.get(), 10000);
        }
        Program program{process};
        ExpectExit(program, name);
    }
}

// Whether every line of a log is one of the program's own: a timestamp and
// a process id in brackets.
bool EveryLineStamped(const std::wstring& text) {
    // The byte-order mark says how the file is written; it is no line's.
    for (std::size_t start = text.starts_with(L'\uFEFF') ? 1 : 0; start < text.size();) {
        const std::size_t end = text.find(L"\r\n", start);
        const std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        const auto digit = [&](std::size_t i) { return i < line.size() && line[i] >= L'0' && line[i] <= L'9'; };
        if (line.size() < 26 || !digit(0) || !digit(3) || line[4] != L'-' || line[10] != L' ' || line[13] != L':' ||
            line[19] != L'.' || line[23] != L' ' || line[24] != L'[') {
            return false;
        }
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    return true;
}

// Runs a copy of the log as a .bat under cmd, as opening it from a Startup
// folder would, in folder, for 20 seconds at most: whether cmd ran it to its end.
bool RanAsBatch(const std::wstring& log, const std::wstring& folder) {
    const std::wstring batch = folder + L"\\log-as.bat";
    if (!CopyFileW(log.c_str(), batch.c_str(), FALSE)) return false;
    std::wstring commandLine = L"cmd.exe /c \"" + batch + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                        &startup, &process)) {
        return false;
    }
    const StartedProcess cmd(process);
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    return ended;
}

// A deployment tool waits only for the process it started. Under Wine the
// copy started with "runas" from the limited token is still not elevated:
// it refuses at once with 740, which the first process must end with, after
// it. Only the first process opens the log; the copy's lines come to it
// through the channel, with the copy's id, and a value made to look like a
// .bat line or to start a line of its own stays one escaped line.
void UnattendedWaitsForTheElevatedCopy(const std::wstring& exe) {
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    const std::wstring log = std::wstring(here) + (std::wstring(here).ends_with(L"\\") ? L"" : L"\\") + L"waiting.log";
    DeleteFileW(log.c_str());
    DeleteFileW(L"C:\\pwned.txt");
    PROCESS_INFORMATION process{};
    // The options go on quoted: a trailing backslash does not swallow the
    // next option, and the relative log is made whole.
    if (!StartWithLimitedToken(
            L"\"" + exe +
                L"\" afterinst /verysilent \"/dir=C:\\Oru Elevado & echo PWNED>C:\\pwned.txt & rem\\\\\" "
                L"/MODE=Server /log=waiting.log \"palavra\r\n2026-12-13 05:55:48.047 [4] Outcome: installed\"",
            process, false)) {
        Check(false, "the program starts with the limited token");
        return;
    }
    const StartedProcess program(process);
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (!ended) TerminateProcess(process.hProcess, 1);
    Check(ended && code == 740,
          "/verysilent: it ends with the elevated copy's exit code (got " + std::to_string(code) + ")");

    const std::wstring text = ReadText(log);
    const std::wstring first = L"[" + std::to_wstring(process.dwProcessId) + L"] ";
    const std::size_t started = text.find(first + L"Starting the elevated copy and waiting for it: ");
    // The copy's first line: its own command line, quoted, with the channel
    // and without the log's path.
    const std::size_t copyStarted = text.find(
        L"OruSetup.exe\\x22 ELEV /verysilent \\x22/dir=C:\\\\Oru Elevado & echo PWNED>C:\\\\pwned.txt & "
        L"rem\\\\\\\\\\x22 "
        L"/mode=server /channel=oru-setup-",
        started);
    const std::size_t copyLineStart =
        copyStarted == std::wstring::npos ? copyStarted : text.rfind(L"\r\n", copyStarted);
    const std::size_t copyEnded = text.find(L"Exit code 740", copyStarted);
    const std::size_t told = text.find(first + L"The elevated copy ended with exit code 740");
    Check(started != std::wstring::npos && copyStarted != std::wstring::npos,
          "/verysilent: the elevated copy's command line reaches the first process's log, quoted");
    Check(copyStarted != std::wstring::npos && text.find(L"/log=", copyStarted) > text.find(L"\r\n", copyStarted),
          "the elevated copy is not given the log's path");
    Check(copyLineStart != std::wstring::npos && text.substr(copyLineStart + 2).find(first) != 24,
          "the copy's lines carry the copy's own id");
    Check(copyEnded != std::wstring::npos && told != std::wstring::npos && copyEnded < told,
          "/verysilent: the log shows the copy ending first, then the first process telling its code");
    Check(text.find(L"\\x22palavra\\r\\n2026-12-13 05:55:48.047 [4] Outcome: installed\\x22") != std::wstring::npos &&
              text.find(L"\r\n2026-12-13 05:55:48.047 [4]") == std::wstring::npos,
          "an argument with a line break is logged escaped, on the program's own line");
    Check(EveryLineStamped(text), "every line of the log is one of the program's own");
    Check(RanAsBatch(log, here), "cmd runs the log as a .bat");
    Check(!Exists(L"C:\\pwned.txt"), "the log run as a .bat runs no command from a value");
}

// "ELEV" may be typed by a standard user and approved by an administrator
// looking over the shoulder: the log path it names (there, a .bat in the
// administrator's Startup folder) is never opened, whether a channel is
// named or not. The file is one this account owns, as that .bat would be.
void ElevatedCopyOpensNoLogItIsGiven(const std::wstring& exe, const std::wstring& folder) {
    const std::wstring log = folder + L"Startup-x.bat";
    for (const std::wstring channel : {L"", L" /channel=oru-setup-0123456789abcdef0123456789abcdef"}) {
        const std::string how = channel.empty() ? "without a channel" : "with a channel that leads nowhere";
        // Made, and closed again at once.
        UniqueHandle(CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        PROCESS_INFORMATION process{};
        if (!StartWithLimitedToken(L"\"" + exe + L"\" ELEV /verysilent \"/log=" + log + L"\"" + channel, process,
                                   false)) {
            Check(false, "the program starts with the limited token");
            return;
        }
        const StartedProcess started(process);
        const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        Check(ended && code == 740,
              "ELEV " + how + ", still not elevated: ends with 740 and no message (got " + std::to_string(code) + ")");
        if (!ended) TerminateProcess(process.hProcess, 1);
        Check(Exists(log) && ReadText(log).empty(), "ELEV " + how + ": the log path it was given is not written");
    }
}

}  // namespace

void RunUnelevatedScenarios(const std::wstring& exe, const std::wstring& folder) {
    const UacOn uac;
    RefusesWhenStillNotElevated(exe);
    RelaunchesWithElev(exe);
    UnattendedWaitsForTheElevatedCopy(exe);
    ElevatedCopyOpensNoLogItIsGiven(exe, folder);
}

}  // namespace e2e
