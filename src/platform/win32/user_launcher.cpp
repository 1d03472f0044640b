#include "platform/win32/user_launcher.h"

#include <windows.h>

#include <optional>
#include <string>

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
    if (!created) return {UserLaunch::Outcome::Failed};
    const UniqueHandle thread(process.hThread);
    const UniqueHandle started(process.hProcess);
    return {UserLaunch::Outcome::Started};
}

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file a process runs, by the file system's own identity of it: another
// spelling of the path, a link to it or a hard link name the same file.
std::optional<FileIdentity> ImageOf(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return std::nullopt;
    path.resize(length);
    const UniqueHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

std::optional<unsigned long> IntegrityOf(HANDLE token) {
    alignas(TOKEN_MANDATORY_LABEL) BYTE buffer[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
    DWORD returned = 0;
    if (!GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &returned)) return std::nullopt;
    const PSID label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
    const UCHAR parts = *GetSidSubAuthorityCount(label);
    if (parts == 0) return std::nullopt;
    return *GetSidSubAuthority(label, parts - 1u);
}

// What the rule needs to know of the shell's process and token; nothing
// when any of it cannot be read, and then nothing is started.
std::optional<ShellTokenFacts> FactsOf(DWORD shellId, HANDLE shell, HANDLE token) {
    TOKEN_ELEVATION_TYPE type{};
    TOKEN_ELEVATION elevation{};
    DWORD returned = 0;
    const std::optional<unsigned long> integrity = IntegrityOf(token);
    const std::optional<FileIdentity> shellImage = ImageOf(shell);
    const std::optional<FileIdentity> ownImage = ImageOf(GetCurrentProcess());
    if (!GetTokenInformation(token, TokenElevationType, &type, sizeof type, &returned) ||
        !GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &returned) || !integrity ||
        !shellImage || !ownImage) {
        return std::nullopt;
    }
    ShellTokenFacts facts;
    facts.elevationType = type == TokenElevationTypeFull      ? ElevationType::Full
                          : type == TokenElevationTypeLimited ? ElevationType::Limited
                                                              : ElevationType::Default;
    facts.elevated = elevation.TokenIsElevated != 0;
    facts.integrity = *integrity;
    facts.shellProcessId = shellId;
    facts.ownProcessId = GetCurrentProcessId();
    facts.sameImageAsThisProgram = *shellImage == *ownImage;
    return facts;
}

// Takes the desktop shell's token into primary, as a primary token of our
// own, when it is a limited one; otherwise says why nothing may be started.
std::optional<UserLaunch> TakeShellToken(UniqueHandle& primary) {
    DWORD shellId = 0;
    if (HWND shell = GetShellWindow()) GetWindowThreadProcessId(shell, &shellId);
    if (shellId == 0) return UserLaunch{UserLaunch::Outcome::NoDesktopShell};
    const UniqueHandle shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellId));
    UniqueHandle token;
    if (!shell || !OpenProcessToken(shell.get(), TOKEN_QUERY | TOKEN_DUPLICATE, token.out())) {
        return UserLaunch{UserLaunch::Outcome::Failed};
    }
    const std::optional<ShellTokenFacts> facts = FactsOf(shellId, shell.get(), token.get());
    if (!facts) return UserLaunch{UserLaunch::Outcome::Failed};
    if (const std::optional<ShellRefusal> refusal = RefuseShellToken(*facts)) {
        return UserLaunch{UserLaunch::Outcome::ShellNotLimited, *refusal};
    }
    if (!DuplicateTokenEx(
            token.get(),
            TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID,
            nullptr, SecurityImpersonation, TokenPrimary, primary.out())) {
        return UserLaunch{UserLaunch::Outcome::Failed};
    }
    return std::nullopt;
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
    UniqueHandle token;
    if (const std::optional<UserLaunch> refused = TakeShellToken(token)) return *refused;
    const UserEnvironment environment(token.get());
    if (environment.Block() == nullptr) return {UserLaunch::Outcome::Failed};
    // With the privilege to assign a token (SYSTEM has it) directly; an
    // administrator's process has not, and asks the secondary logon service.
    BOOL created = CreateProcessAsUserW(token.get(), path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                        CREATE_UNICODE_ENVIRONMENT, environment.Block(), nullptr, &startup, &process);
    if (!created && GetLastError() == ERROR_PRIVILEGE_NOT_HELD) {
        created = CreateProcessWithTokenW(token.get(), 0, path.c_str(), commandLine.data(), CREATE_UNICODE_ENVIRONMENT,
                                          environment.Block(), nullptr, &startup, &process);
    }
    return Started(created, process);
}

}  // namespace oru::platform::win32
