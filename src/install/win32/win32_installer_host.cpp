#include <windows.h>

#include "install/win32/win32_installer_host.h"

#include <bcrypt.h>
#include <sddl.h>

#include <cstring>
#include <vector>

#include "app/elevation_utils.h"
#include "install/install_command.h"
#include "payload/errors.h"
#include "payload/file_system.h"
#include "payload/utf8_text.h"

namespace oru::install::win32 {
namespace {

[[noreturn]] void FailCreate(const std::wstring& path) {
    const DWORD error = GetLastError();
    throw FileCreateError(WideToUtf8(path), SystemErrorText(error));
}

// The installer file, held open so that nobody can change or remove it
// until it has run; then removed with its folder.
class HeldInstaller final : public ExtractedInstaller {
public:
    HeldInstaller(std::wstring folder, std::wstring path, HANDLE held)
        : folder_(std::move(folder)), path_(std::move(path)), held_(held) {}
    ~HeldInstaller() override {
        CloseHandle(held_);
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    const std::wstring& Path() const override { return path_; }

private:
    std::wstring folder_;
    std::wstring path_;
    HANDLE held_;
};

}  // namespace

std::wstring Win32InstallerHost::GetTempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return buffer;
}

std::uint64_t Win32InstallerHost::UniqueNumber() {
    std::uint64_t number = 0;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&number), sizeof number,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        number = (static_cast<std::uint64_t>(GetTickCount()) << 32) ^ GetCurrentProcessId();
    }
    return number;
}

std::unique_ptr<ExtractedInstaller> Win32InstallerHost::Extract(const std::wstring& folder,
                                                                const std::wstring& fileName,
                                                                std::span<const std::uint8_t> bytes) {
    // Elevated, the folder admits only administrators and the system, so no
    // ordinary process can plant or swap a file in it.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (app::ElevationUtils::IsProcessElevated() &&
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", SDDL_REVISION_1,
                                                             &descriptor, nullptr)) {
        security.lpSecurityDescriptor = descriptor;
    }
    const BOOL made = CreateDirectoryW(folder.c_str(), &security);
    if (descriptor != nullptr) LocalFree(descriptor);
    if (!made) FailCreate(folder);

    const std::wstring path = folder + L"\\" + fileName;
    const auto discard = [&] {
        DeleteFileW(path.c_str());
        RemoveDirectoryW(folder.c_str());
    };
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        RemoveDirectoryW(folder.c_str());
        SetLastError(error);
        FailCreate(path);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(writer, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            CloseHandle(writer);
            discard();
            SetLastError(error);
            FailCreate(path);
        }
        done += written;
    }
    CloseHandle(writer);

    // Reopened for reading only, sharing only reading: from here on nobody
    // can write, replace or delete it; and what is there is checked to be
    // what was written, so the short moment between the two opens cannot
    // slip another program in.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        discard();
        SetLastError(error);
        FailCreate(path);
    }
    std::vector<std::uint8_t> check(1u << 20);
    std::size_t compared = 0;
    bool same = true;
    for (DWORD got = 0;
         same && ReadFile(held, check.data(), static_cast<DWORD>(check.size()), &got, nullptr) && got > 0;
         compared += got) {
        same = compared + got <= bytes.size() && std::memcmp(check.data(), bytes.data() + compared, got) == 0;
    }
    if (!same || compared != bytes.size()) {
        CloseHandle(held);
        discard();
        throw FileCreateError(WideToUtf8(path), "O arquivo foi alterado depois de gravado.");
    }
    return std::make_unique<HeldInstaller>(folder, path, held);
}

std::int32_t Win32InstallerHost::RunAndWait(const std::wstring& program, const std::wstring& commandLine,
                                            std::uint16_t show, bool wait) {
    if (commandLine.size() > kMaxCommandLine) return -1;
    wchar_t buffer[kMaxCommandLine + 1];
    std::memcpy(buffer, commandLine.c_str(), (commandLine.size() + 1) * sizeof(wchar_t));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION process{};
    // The program is named as well as begun by the command line, so a space
    // in its path cannot make the system start something else.
    if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), buffer, nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process)) {
        return -1;
    }
    DWORD exitCode = 0;
    if (wait) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<std::int32_t>(exitCode);
}

}  // namespace oru::install::win32
