#pragma once

#include <optional>

#include "platform/win32/file_log.h"

namespace oru::app {

// Opens a new log of the program's own naming in the temporary folder
// (the system's, %windir%\Temp, when elevated, as SYSTEM is): the log of
// every run started without /log=. log stays empty when none can be made.
void OpenDefaultLog(std::optional<platform::win32::FileLog>& log);

}  // namespace oru::app
