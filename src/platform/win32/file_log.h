#pragma once

#include <windows.h>

#include <string>

#include "platform/log.h"

namespace oru::platform::win32 {

// Appends UTF-8 lines, each with the local time and the process id, to a
// file that the elevated copy of the program and the copy that started it
// share. A link, a file with other names (hard links) or anything but a
// plain file is not written to. A log that cannot be written loses its lines
// and nothing else.
class FileLog final : public Log {
public:
    // forElevatedCopy: this process was started elevated by a copy without
    // rights, whose caller chose the path. It then writes only to a file that
    // copy made (which exists, and belongs to this account) and at the path
    // given (no link on the way), so that the log cannot be turned into a
    // write to a file of the system.
    FileLog(const std::wstring& path, bool forElevatedCopy);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void Write(const std::wstring& line) override;

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace oru::platform::win32
