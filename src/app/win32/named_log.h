#pragma once

#include <optional>
#include <string>

#include "platform/win32/file_log.h"

namespace oru::app {

// Opens the whole path /log= names for log, if this process may write it
// (platform/log_file_choice.h): elevated, a drive's file made new or owned by
// this account, the administrators or the system. Otherwise log stays empty
// and the answer says why (English), the system's reason when it could not
// open the file.
std::wstring OpenNamedLog(const std::wstring& path, bool elevated, std::optional<platform::win32::FileLog>& log);

}  // namespace oru::app
