#pragma once

#include <windows.h>

#include <string>

#include "platform/log.h"
#include "platform/win32/unique_handle.h"

namespace oru::platform::win32 {

// Appends UTF-8 lines, each with the local time and the id of the process
// whose line it is, every control character in it escaped, so that each line
// of the file is one of the program's own. A link, a file with other names
// (hard links) or anything but a plain file is not written to. A log that
// cannot be written loses its lines and nothing else. The elevated copy
// started by this program never opens one: it sends its lines to the copy
// that started it.
class FileLog final : public Log {
public:
    explicit FileLog(const std::wstring& path);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void Write(const std::wstring& line) override;
    void WriteRelayed(unsigned long processId, const std::wstring& line) override;

private:
    UniqueHandle file_;
};

}  // namespace oru::platform::win32
