/*
 * Opens a log file named on the command line only after two refusals are ruled out: one on the
 * kind of path alone, before any open, and one on facts of the opened handle.
 */
#include "app/win32/named_log.h"

#include <windows.h>

#include "platform/log_file_choice.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::app {

std::wstring OpenNamedLog(const std::wstring& path, bool elevated, std::optional<platform::win32::FileLog>& log) {
    // Decided on the name alone, so that nothing reaches a host on the network.
    std::wstring refused = platform::RefusedLogPath(platform::KindOfLogPath(path), elevated);
    if (!refused.empty()) return refused;
    platform::win32::UniqueHandle file = platform::win32::OpenLogFile(path, OPEN_ALWAYS);
    if (!file) return support::Utf8ToWide(support::SystemErrorText(GetLastError()));
    // OPEN_ALWAYS reports a file that was already there as ERROR_ALREADY_EXISTS, so it is read
    // before another call can change the last error.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    refused = platform::RefusedLogFile(platform::win32::FactsOf(file.get(), existed, elevated), elevated);
    // On refusal, log is left as the caller passed it.
    if (refused.empty()) log.emplace(path, std::move(file));
    return refused;
}

}  // namespace oru::app
