#pragma once

#include <windows.h>

#include <string>

#include "platform/log.h"

namespace oru::platform::win32 {

// Appends UTF-8 lines, each with the local time and the process id, to a
// file that the elevated copy of the program and the copy that started it
// share. The path comes from the command line of a program that may run
// elevated: a link, a file with other names (hard links) or anything but a
// plain file is not written to, so that the log cannot be turned against a
// file of the system. A log that cannot be written loses its lines and
// nothing else.
class FileLog final : public Log {
public:
    explicit FileLog(const std::wstring& path);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    // Why the file is not written to, or empty when it is.
    const std::wstring& Problem() const { return problem_; }
    void Write(const std::wstring& line) override;

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring problem_;
};

}  // namespace oru::platform::win32
