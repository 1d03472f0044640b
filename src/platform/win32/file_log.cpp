#include "platform/win32/file_log.h"

#include <cstdio>

#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::platform::win32 {
namespace {

bool IsPlainFileWithOneName(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
           info.nNumberOfLinks == 1;
}

}  // namespace

FileLog::FileLog(const std::wstring& path, Opening opening) : path_(path) {
    // Appending only: each line lands whole at the end, whichever process
    // writes it. A new file is made in a folder others may write to (the
    // temporary folder): whatever is already there under its name, a link
    // planted beforehand among them, is left alone.
    UniqueHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  opening == Opening::CreateNew ? CREATE_NEW : OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file && IsPlainFileWithOneName(file.get())) file_ = std::move(file);
}

FileLog::~FileLog() = default;

void FileLog::Write(const std::wstring& line) {
    WriteRelayed(GetCurrentProcessId(), line);
}

void FileLog::WriteRelayed(unsigned long processId, const std::wstring& line) {
    if (!file_) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, processId);
    const std::string text = stamp + support::WideToUtf8(support::EscapedLine(line)) + "\r\n";
    DWORD written = 0;
    WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace oru::platform::win32
