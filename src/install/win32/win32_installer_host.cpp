#include <windows.h>

#include "install/win32/win32_installer_host.h"

#include <ntsecapi.h>

#include <cstring>
#include <vector>

#include "install/win32/earlier_runs.h"
#include "install/win32/held_folder.h"
#include "install/win32/run_and_wait.h"
#include "payload/errors.h"
#include "platform/win32/final_path.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::install::win32 {
namespace {

[[noreturn]] void FailCreate(const std::wstring& path, DWORD error) {
    throw FileCreateError(WideToUtf8(path), SystemErrorText(error));
}

// Ordinary users may add to the system's temporary folder but not remove or
// rename what others put there, unlike their own temporary folder.
std::optional<std::wstring> SystemTemporaryFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return std::wstring(windows, length) + L"\\Temp";
}

// Nothing when the system has no answer, or one too long for it to give,
// as when TEMP names a path longer than MAX_PATH.
std::optional<std::wstring> UserTemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    return std::wstring(buffer, length);
}

// Writes bytes to path, which must not exist yet, and returns the file open
// for reading with only reading shared: from then on nobody can write,
// replace or delete it. On failure nothing is left.
HANDLE WriteAndHold(const std::wstring& path, std::span<const std::uint8_t> bytes) {
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer == INVALID_HANDLE_VALUE) FailCreate(path, GetLastError());
    const auto discard = [&](DWORD error) {
        DeleteFileW(path.c_str());
        FailCreate(path, error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(writer, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            CloseHandle(writer);
            discard(error);
        }
        done += written;
    }
    CloseHandle(writer);

    // What the reopened file holds is compared with what was written, so the
    // moment between the two opens cannot slip another program in.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) discard(GetLastError());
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
        DeleteFileW(path.c_str());
        throw FileCreateError(WideToUtf8(path), "O arquivo foi alterado depois de gravado.");
    }
    return held;
}

// The installer file, held open in its held folder until it has run; then
// removed with the folder.
class HeldInstaller final : public ExtractedInstaller {
public:
    HeldInstaller(std::unique_ptr<HeldFolder> folder, std::wstring path, HANDLE held)
        : folder_(std::move(folder)), path_(std::move(path)), held_(held) {}
    ~HeldInstaller() override {
        CloseHandle(held_);
        DeleteFileW(path_.c_str());
    }
    const std::wstring& Path() const override { return path_; }

    std::optional<std::int32_t> RunAndWait(const std::wstring& commandLine, std::uint16_t show, bool wait) override {
        // The system opens the program by its path; it must lead to the very
        // file held here, not to another put in its place.
        const std::optional<std::wstring> held = platform::win32::FinalPath(held_);
        if (!held || !platform::win32::SamePath(*held, path_)) return std::nullopt;
        // Started in the system folder, so that a DLL planted in the setup's
        // folder (often Downloads) is not on its search path. Not in its own
        // folder: that is held with delete access, for its removal through
        // the handle, and a current folder is opened without delete sharing.
        wchar_t system[MAX_PATH];
        const UINT length = GetSystemDirectoryW(system, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return std::nullopt;
        return win32::RunAndWait(path_, commandLine, show, wait, std::wstring(system, length));
    }

private:
    std::unique_ptr<HeldFolder> folder_;
    std::wstring path_;
    HANDLE held_;
};

}  // namespace

std::optional<std::wstring> Win32InstallerHost::PrivateFolderParent() {
    const std::optional<std::wstring> temporary =
        elevated_ ? SystemTemporaryFolder() : UserTemporaryFolder();
    if (!temporary) return std::nullopt;
    // Named as the system names it when asked by handle (long names, links
    // resolved), so that the installer's path can be checked that way.
    HANDLE folder = CreateFileW(temporary->c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::wstring> named = platform::win32::FinalPath(folder);
    CloseHandle(folder);
    return named;
}

std::uint64_t Win32InstallerHost::UniqueNumber() {
    std::uint64_t number = 0;
    if (!RtlGenRandom(&number, sizeof number)) {
        number = (static_cast<std::uint64_t>(GetTickCount()) << 32) ^ GetCurrentProcessId();
    }
    return number;
}

std::unique_ptr<ExtractedInstaller> Win32InstallerHost::Extract(const std::wstring& folder,
                                                                const std::wstring& fileName,
                                                                std::span<const std::uint8_t> bytes) {
    RemoveEarlierRuns(folder.substr(0, folder.rfind(L'\\')));
    // Elevated, the folder admits only administrators and the system, so no
    // ordinary process can plant or swap a file in it.
    auto held = std::make_unique<HeldFolder>(folder, elevated_);
    const std::wstring path = folder + L"\\" + fileName;
    HANDLE file = WriteAndHold(path, bytes);
    return std::make_unique<HeldInstaller>(std::move(held), path, file);
}

}  // namespace oru::install::win32
