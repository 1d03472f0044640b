#include "app/win32/default_log.h"

#include <windows.h>

#include "app/default_log_name.h"
#include "app/elevation_utils.h"

namespace oru::app {
namespace {

// Ends with a backslash; empty when the system gives none.
std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    if (ElevationUtils::IsProcessElevated()) {
        const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return {};
        return std::wstring(folder, length) + L"\\Temp\\";
    }
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(folder, length);
}

}  // namespace

void OpenDefaultLog(std::optional<platform::win32::FileLog>& log) {
    const std::wstring folder = TemporaryFolder();
    if (folder.empty()) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const LocalTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    // Enough for the copies a deployment could start in one second.
    constexpr int kAttempts = 20;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        log.emplace(folder + DefaultLogName(time, attempt), platform::win32::FileLog::Opening::CreateNew);
        if (log->IsOpen()) return;
    }
    log.reset();
}

}  // namespace oru::app
