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
    enum class Opening {
        Append,    // the file /log= names, made when missing
        CreateNew  // a file of the program's own naming: never one that is there already
    };
    explicit FileLog(const std::wstring& path, Opening opening = Opening::Append);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void Write(const std::wstring& line) override;
    void WriteRelayed(unsigned long processId, const std::wstring& line) override;
    std::wstring Path() const override { return file_ ? path_ : std::wstring(); }
    bool IsOpen() const { return static_cast<bool>(file_); }

private:
    std::wstring path_;
    UniqueHandle file_;
};

}  // namespace oru::platform::win32
