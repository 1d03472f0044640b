#include "app/win32/default_log.h"

#include <windows.h>

#include "platform/default_log_name.h"
#include "platform/win32/random_number.h"
#include "platform/win32/temporary_folders.h"

namespace oru::app {
namespace {

using platform::win32::SystemTemporaryFolder;
using platform::win32::UserTemporaryFolder;

// A name taken by chance is tried again with other digits; a folder that
// refuses this many refuses files, not names.
constexpr int kAttemptsPerFolder = 8;

bool OpenNewIn(const std::wstring& folder, const platform::LocalTime& time,
               std::optional<platform::win32::FileLog>& log) {
    const std::wstring base = folder.ends_with(L'\\') ? folder : folder + L'\\';
    for (int attempt = 0; attempt < kAttemptsPerFolder; ++attempt) {
        const std::wstring path =
            base + platform::DefaultLogName(time, static_cast<std::uint32_t>(platform::win32::RandomNumber()));
        // A new file only: whatever is already there under the name, a link
        // planted beforehand among them, is left alone.
        platform::win32::UniqueHandle file = platform::win32::OpenLogFile(path, CREATE_NEW);
        if (file && platform::win32::IsPlainFileWithOneName(file.get())) {
            log.emplace(path, std::move(file));
            return true;
        }
    }
    return false;
}

}  // namespace

void OpenDefaultLog(std::optional<platform::win32::FileLog>& log, bool elevated) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const platform::LocalTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    const std::optional<std::wstring> first = elevated ? SystemTemporaryFolder() : UserTemporaryFolder();
    const std::optional<std::wstring> second = elevated ? UserTemporaryFolder() : SystemTemporaryFolder();
    for (const auto& folder : {first, second}) {
        if (folder && OpenNewIn(*folder, time, log)) return;
    }
    log.reset();
}

}  // namespace oru::app
