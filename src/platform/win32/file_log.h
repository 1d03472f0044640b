#pragma once

#include <windows.h>

#include <string>

#include "platform/log.h"
#include "platform/log_file_choice.h"
#include "platform/win32/unique_handle.h"

namespace oru::platform::win32 {

// Opens path for appending lines and for asking its owner, never what a
// link in its place points to: a new file only (CREATE_NEW), or the file
// there, made when missing (OPEN_ALWAYS). Appending only: each line lands
// whole at the end, whichever process writes it.
UniqueHandle OpenLogFile(const std::wstring& path, DWORD disposition);

// The open file is a link (a reparse point).
bool IsLink(HANDLE file);
// The open file is a disk file with no other name (hard link): not a link,
// a folder or a device.
bool IsPlainFileWithOneName(HANDLE file);

// What the log rules (platform/log_file_choice.h) ask of a file opened by
// OpenLogFile or as it does (with READ_CONTROL); its owner is asked only when
// elevated, where it matters.
LogFileFacts FactsOf(HANDLE file, bool existed, bool elevated);

// Appends UTF-8 lines to an open file (begun with a byte-order mark when
// empty), each with the local time and the id of the process whose line it
// is, every control character in it escaped, so that each line of the file
// is one of the program's own. A log that
// cannot be written loses its lines and nothing else. The elevated copy
// started by this program never opens one: it sends its lines to the copy
// that started it.
class FileLog final : public Log {
public:
    FileLog(std::wstring path, UniqueHandle file);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void Write(const std::wstring& line) override;
    void WriteRelayed(unsigned long processId, const std::wstring& line) override;
    std::wstring Path() const override { return path_; }

private:
    std::wstring path_;
    UniqueHandle file_;
};

}  // namespace oru::platform::win32
