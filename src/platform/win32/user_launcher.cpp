#include "platform/win32/user_launcher.h"

#include <windows.h>

#include <optional>

#include "platform/win32/elevation.h"
#include "platform/win32/unique_handle.h"

namespace oru::platform::win32 {
namespace {

// The user's own environment, as the shell would give the product, rather
// than this process's (the system's, when SYSTEM runs the setup). userenv.dll
// is no KnownDLL: it is loaded from the system folder only, at run time, so
// that no import of the program can be planted beside it.
class UserEnvironment {
public:
    explicit UserEnvironment(HANDLE token) {
        library_ = LoadLibraryExW(L"userenv.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library_ == nullptr) return;
        using Create = BOOL(WINAPI*)(void**, HANDLE, BOOL);
        const auto create =
            reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(library_, "CreateEnvironmentBlock")));
        destroy_ =
            reinterpret_cast<Destroy>(reinterpret_cast<void*>(GetProcAddress(library_, "DestroyEnvironmentBlock")));
        if (create == nullptr || destroy_ == nullptr || !create(&block_, token, FALSE)) block_ = nullptr;
    }
    ~UserEnvironment() {
        if (block_ != nullptr) destroy_(block_);
        if (library_ != nullptr) FreeLibrary(library_);
    }
    UserEnvironment(const UserEnvironment&) = delete;
    UserEnvironment& operator=(const UserEnvironment&) = delete;
    // Nothing when it could not be made: then nothing is started.
    void* Block() const { return block_; }

private:
    using Destroy = BOOL(WINAPI*)(void*);
    HMODULE library_ = nullptr;
    Destroy destroy_ = nullptr;
    void* block_ = nullptr;
};

UserLaunch Started(BOOL created, const PROCESS_INFORMATION& process) {
    if (!created) return UserLaunch::Failed;
    const UniqueHandle thread(process.hThread);
    const UniqueHandle started(process.hProcess);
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
    const UniqueHandle shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellId));
    UniqueHandle token;
    if (!shell || !OpenProcessToken(shell.get(), TOKEN_DUPLICATE, token.out())) return std::nullopt;
    HANDLE primary = nullptr;
    if (!DuplicateTokenEx(
            token.get(),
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
    const UniqueHandle held(*token);
    const UserEnvironment environment(*token);
    if (environment.Block() == nullptr) return UserLaunch::Failed;
    // With the privilege to assign a token (SYSTEM has it) directly; an
    // administrator's process has not, and asks the secondary logon service.
    BOOL created = CreateProcessAsUserW(*token, path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                        CREATE_UNICODE_ENVIRONMENT, environment.Block(), nullptr, &startup, &process);
    if (!created && GetLastError() == ERROR_PRIVILEGE_NOT_HELD) {
        created = CreateProcessWithTokenW(*token, 0, path.c_str(), commandLine.data(), CREATE_UNICODE_ENVIRONMENT,
                                          environment.Block(), nullptr, &startup, &process);
    }
    return Started(created, process);
}

}  // namespace oru::platform::win32
