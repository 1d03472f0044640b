#include <windows.h>

#include "install/win32/win32_installer_host.h"

#include <cstring>
#include <vector>

#include "install/installer_file_error.h"
#include "install/win32/earlier_runs.h"
#include "install/win32/folder_security.h"
#include "install/win32/held_folder.h"
#include "install/win32/installer_log_file.h"
#include "install/win32/run_and_wait.h"
#include "payload/errors.h"
#include "platform/default_log_name.h"
#include "platform/win32/final_path.h"
#include "platform/win32/random_number.h"
#include "platform/win32/temporary_folders.h"
#include "platform/win32/unique_handle.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::install::win32 {
namespace {

using platform::win32::UniqueHandle;

// As many names as the default log tries in a folder.
constexpr int kNewLogAttempts = 8;

[[noreturn]] void FailCreate(const std::wstring& path, DWORD error) {
    throw payload::FileCreateError(support::WideToUtf8(path), support::SystemErrorText(error));
}

// Writes bytes to path, which must not exist yet. On failure nothing is left.
void WriteNew(const std::wstring& path, std::span<const std::uint8_t> bytes) {
    DWORD error = ERROR_SUCCESS;
    {
        const UniqueHandle writer(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!writer) FailCreate(path, GetLastError());
        for (std::size_t done = 0; done < bytes.size();) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(writer.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
                error = GetLastError();
                break;
            }
            done += written;
        }
    }
    if (error != ERROR_SUCCESS) {
        DeleteFileW(path.c_str());
        FailCreate(path, error);
    }
}

bool Holds(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> check(1u << 20);
    std::size_t compared = 0;
    bool same = true;
    for (DWORD got = 0;
         same && ReadFile(file, check.data(), static_cast<DWORD>(check.size()), &got, nullptr) && got > 0;
         compared += got) {
        same = compared + got <= bytes.size() && std::memcmp(check.data(), bytes.data() + compared, got) == 0;
    }
    return same && compared == bytes.size();
}

// The installer file, held open for reading with only reading shared, in its
// held folder until it has run: from then on nobody can write, replace or
// delete it. Then removed with the folder.
class HeldInstaller final : public ExtractedInstaller {
public:
    HeldInstaller(std::unique_ptr<HeldFolder> folder, std::wstring path, HANDLE held)
        : folder_(std::move(folder)), path_(std::move(path)), held_(held) {}
    ~HeldInstaller() override {
        // Closed first: the file cannot be removed while it is held.
        held_ = UniqueHandle();
        DeleteFileW(path_.c_str());
    }
    const std::wstring& Path() const override { return path_; }
    HANDLE Held() const { return held_.get(); }

    InstallerEnd RunAndWait(const std::wstring& commandLine) override {
        // The system opens the program by its path; it must lead to the very
        // file held here, not to another put in its place.
        const std::optional<std::wstring> held = platform::win32::FinalPath(held_.get());
        if (!held || !platform::win32::SamePath(*held, path_)) return {};
        // Started in the system folder, so that a DLL planted in the setup's
        // folder (often Downloads) is not on its search path. Not in its own
        // folder: that is held with delete access, for its removal through
        // the handle, and a current folder is opened without delete sharing.
        wchar_t system[MAX_PATH];
        const UINT length = GetSystemDirectoryW(system, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            const DWORD error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
            return {std::nullopt, error, support::Utf8ToWide(support::SystemErrorText(error))};
        }
        return win32::RunAndWait(path_, commandLine, std::wstring(system, length));
    }

private:
    std::unique_ptr<HeldFolder> folder_;
    std::wstring path_;
    UniqueHandle held_;
};

}  // namespace

std::optional<std::wstring> Win32InstallerHost::PrivateFolderParent() {
    const std::optional<std::wstring> temporary =
        elevated_ ? platform::win32::SystemTemporaryFolder() : platform::win32::UserTemporaryFolder();
    if (!temporary) return std::nullopt;
    // Named as the system names it when asked by handle (long names, links
    // resolved), so that the installer's path can be checked that way.
    const UniqueHandle folder(CreateFileW(temporary->c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) return std::nullopt;
    return platform::win32::FinalPath(folder.get());
}

std::uint64_t Win32InstallerHost::UniqueNumber() {
    return platform::win32::RandomNumber();
}

EarlierRuns Win32InstallerHost::ClearEarlierRuns(const std::wstring& parent) {
    return RemoveEarlierRuns(parent);
}

std::unique_ptr<ExtractedInstaller> Win32InstallerHost::Extract(const std::wstring& folder,
                                                                const std::wstring& fileName,
                                                                std::span<const std::uint8_t> bytes) {
    // Elevated, the folder admits only administrators and the system, so no
    // ordinary process can plant or swap a file in it.
    auto held = std::make_unique<HeldFolder>(folder, elevated_);
    const std::wstring path = folder + L"\\" + fileName;
    WriteNew(path, bytes);
    // What the reopened file holds is compared with what was written, so the
    // moment between the two opens cannot slip another program in.
    HANDLE reopened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    auto installer = std::make_unique<HeldInstaller>(std::move(held), path, reopened);
    if (installer->Held() == nullptr) {
        installer.reset();
        FailCreate(path, error);
    }
    if (!Holds(installer->Held(), bytes)) {
        installer.reset();
        throw InstallerFileError(support::WideToUtf8(path), InstallerFileFault::ChangedAfterWriting);
    }
    return installer;
}

FolderMaking Win32InstallerHost::MakeFolder(const std::wstring& folder, const FolderAccess& access) {
    return MakeFolderWith(folder, access);
}

FolderAccess Win32InstallerHost::ReadAccess(const std::wstring& path) {
    return ReadFolderAccess(path);
}

InstallerLogOpening Win32InstallerHost::OpenInstallerLog(const std::wstring& path) {
    return OpenInstallerLogFile(path, OPEN_ALWAYS, elevated_);
}

InstallerLogOpening Win32InstallerHost::NewInstallerLog() {
    const std::optional<std::wstring> folder =
        elevated_ ? platform::win32::SystemTemporaryFolder() : platform::win32::UserTemporaryFolder();
    if (!folder) return {nullptr, L"there is no temporary folder"};
    SYSTEMTIME now;
    GetLocalTime(&now);
    const platform::LocalTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    const std::wstring base = folder->ends_with(L'\\') ? *folder : *folder + L'\\';
    InstallerLogOpening opening;
    // A name taken by chance, or planted, is left alone and another tried.
    for (int attempt = 0; attempt < kNewLogAttempts && !opening.file; ++attempt) {
        const auto random = static_cast<std::uint32_t>(platform::win32::RandomNumber());
        opening = OpenInstallerLogFile(base + InstallerLogPath(platform::DefaultLogName(time, random)), CREATE_NEW,
                                       elevated_);
    }
    return opening;
}

}  // namespace oru::install::win32
