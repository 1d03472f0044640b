#pragma once

#include <optional>

#include "platform/win32/file_log.h"

namespace oru::app {

// Opens a new log of the program's own naming (random, so nobody can make it
// first) in the temporary folder: the log of every run started without
// /log=, or whose /log= could not be taken. Elevated (as SYSTEM is) the
// system's, %windir%\Temp, otherwise the user's %TEMP%; should that one
// refuse every name, the other, which an ordinary user may add to as well.
// log stays empty only when neither takes a file.
void OpenDefaultLog(std::optional<platform::win32::FileLog>& log, bool elevated);

}  // namespace oru::app
