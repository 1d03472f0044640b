#include "platform/win32/file_log.h"

#include <cstdio>

#include "payload/utf8_text.h"

namespace oru::platform::win32 {
FileLog::FileLog(const std::wstring& path) {
    // Appending only: each line lands whole at the end, whichever process writes it.
    file_ = CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        problem_ = L"Windows error " + std::to_wstring(GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file_) != FILE_TYPE_DISK || !GetFileInformationByHandle(file_, &info)) {
        problem_ = L"not a plain file";
    } else if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) {
        problem_ = L"a link or a folder";
    } else if (info.nNumberOfLinks != 1) {
        problem_ = L"a file with other names (hard links)";
    }
    if (!problem_.empty()) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
}

FileLog::~FileLog() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void FileLog::Write(const std::wstring& line) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    const std::string text = stamp + WideToUtf8(line) + "\r\n";
    DWORD written = 0;
    WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace oru::platform::win32
