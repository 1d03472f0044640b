#include "platform/win32/file_log.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "payload/utf8_text.h"
#include "platform/win32/file_owner.h"
#include "platform/win32/final_path.h"
#include "support/log_text.h"

namespace oru::platform::win32 {
namespace {

bool IsPlainFileWithOneName(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
           info.nNumberOfLinks == 1;
}

// The path with its short (8.3) names made long, as the system names an open file.
std::optional<std::wstring> LongPath(const std::wstring& path) {
    const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring full(size, L'\0');
    const DWORD length = GetLongPathNameW(path.c_str(), full.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    full.resize(length);
    return full;
}

// The account this process runs as owns the file.
bool OwnedByThisAccount(HANDLE file) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    const auto user = std::make_unique<std::uint8_t[]>(size);
    const bool owned = GetTokenInformation(token, TokenUser, user.get(), size, &size) &&
                       OwnedBy(file, reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid);
    CloseHandle(token);
    return owned;
}

bool MadeByTheStarter(HANDLE file, const std::wstring& path) {
    const std::optional<std::wstring> named = FinalPath(file);
    const std::optional<std::wstring> asked = LongPath(path);
    return named && asked && SamePath(*named, *asked) && OwnedByThisAccount(file);
}

}  // namespace

FileLog::FileLog(const std::wstring& path, bool forElevatedCopy) {
    // Appending only: each line lands whole at the end, whichever process writes it.
    file_ = CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        forElevatedCopy ? OPEN_EXISTING : OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return;
    if (!IsPlainFileWithOneName(file_) || (forElevatedCopy && !MadeByTheStarter(file_, path))) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
}

FileLog::~FileLog() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void FileLog::Write(const std::wstring& line) {
    WriteRelayed(GetCurrentProcessId(), line);
}

void FileLog::WriteRelayed(unsigned long processId, const std::wstring& line) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, processId);
    const std::string text = stamp + WideToUtf8(LogLine(line)) + "\r\n";
    DWORD written = 0;
    WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace oru::platform::win32
