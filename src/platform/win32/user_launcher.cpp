#include "platform/win32/user_launcher.h"

#include <windows.h>

#include <optional>

#include "platform/win32/elevation.h"

namespace oru::platform::win32 {
namespace {

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

UserLaunch Started(BOOL created, PROCESS_INFORMATION& process) {
    if (!created) return UserLaunch::Failed;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return UserLaunch::Started;
}

// The desktop shell's token as a primary token of our own; nothing without a shell.
std::optional<HANDLE> ShellToken(bool& noShell) {
    noShell = false;
    DWORD shellId = 0;
    if (HWND shell = GetShellWindow()) GetWindowThreadProcessId(shell, &shellId);
    if (shellId == 0) {
        noShell = true;
        return std::nullopt;
    }
    Handle shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellId));
    Handle token;
    if (shell.Get() == nullptr || !OpenProcessToken(shell.Get(), TOKEN_DUPLICATE, token.Out())) return std::nullopt;
    HANDLE primary = nullptr;
    if (!DuplicateTokenEx(
            token.Get(),
            TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID,
            nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
        return std::nullopt;
    }
    return primary;
}

}  // namespace

UserLaunch Win32UserLauncher::StartAsUser(const std::wstring& path, const std::wstring& parameters) {
    std::wstring commandLine = L"\"" + path + L"\"" + (parameters.empty() ? L"" : L" " + parameters);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!IsProcessElevated()) {
        return Started(CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &process),
                       process);
    }
    bool noShell = false;
    const std::optional<HANDLE> token = ShellToken(noShell);
    if (!token) return noShell ? UserLaunch::NoDesktopShell : UserLaunch::Failed;
    const Handle held(*token);
    // With the privilege to assign a token (SYSTEM has it) directly; an
    // administrator's process has not, and asks the secondary logon service.
    BOOL created = CreateProcessAsUserW(*token, path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &process);
    if (!created && GetLastError() == ERROR_PRIVILEGE_NOT_HELD) {
        created = CreateProcessWithTokenW(*token, 0, path.c_str(), commandLine.data(), 0, nullptr, nullptr, &startup,
                                          &process);
    }
    return Started(created, process);
}

}  // namespace oru::platform::win32
