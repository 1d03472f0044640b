/*
 * Opens log files without following links, reads the facts the log rules weigh about the very file
 * opened, and appends time-stamped UTF-8 lines through FileLog. The handle from OpenLogFile serves
 * both FactsOf, which needs its attribute and owner rights, and FileLog, which writes each line
 * with one WriteFile at the end.
 */
#include "platform/win32/file_log.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/win32/elevation.h"
#include "platform/win32/file_owner.h"

#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::platform::win32 {
namespace {

DWORD Attributes(HANDLE file, DWORD& links) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return INVALID_FILE_ATTRIBUTES;
    links = info.nNumberOfLinks;
    return info.dwFileAttributes;
}

std::vector<std::uint8_t> WellKnown(WELL_KNOWN_SID_TYPE type) {
    std::vector<std::uint8_t> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    // Filled into the largest SID buffer, then cut to the SID's own length so that the byte
    // comparison with an owner's SID can match.
    sid.resize(size);
    return sid;
}

// A SID's bytes are the same for the same account.
FileOwner OwnerKindOf(HANDLE file) {
    const std::vector<std::uint8_t> owner = OwnerOf(file);
    if (owner.empty()) return FileOwner::Other;
    if (owner == ProcessUser()) return FileOwner::ThisAccount;
    if (owner == WellKnown(WinBuiltinAdministratorsSid)) return FileOwner::Administrators;
    if (owner == WellKnown(WinLocalSystemSid)) return FileOwner::System;
    return FileOwner::Other;
}

}  // namespace

UniqueHandle OpenLogFile(const std::wstring& path, DWORD disposition) {
    // Append-only access puts every write at the end; FILE_FLAG_OPEN_REPARSE_POINT opens a link
    // itself, not its target.
    return UniqueHandle(CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool IsLink(HANDLE file) {
    DWORD links = 0;
    const DWORD attributes = Attributes(file, links);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsPlainFileWithOneName(HANDLE file) {
    DWORD links = 0;
    const DWORD attributes = Attributes(file, links);
    // links is 1 only for a file with a single name: 2 means another hard link names the same
    // data.
    return GetFileType(file) == FILE_TYPE_DISK && attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 && links == 1;
}

LogFileFacts FactsOf(HANDLE file, bool existed, bool elevated) {
    // Unelevated, the owner is not asked and counts as this account.
    return {existed, IsLink(file), IsPlainFileWithOneName(file), elevated ? OwnerKindOf(file) : FileOwner::ThisAccount};
}

FileLog::FileLog(std::wstring path, UniqueHandle file) : path_(std::move(path)), file_(std::move(file)) {
    // Without the mark, Windows PowerShell 5.1 and older editors read the
    // lines as the ANSI code page ("SÃ£o Paulo"). A file that already has
    // lines is someone's own, and a mark in its middle would be a stray
    // character.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file_.get(), &size) && size.QuadPart == 0) {
        static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
        DWORD written = 0;
        WriteFile(file_.get(), kByteOrderMark, 3, &written, nullptr);
    }
}

FileLog::~FileLog() = default;

void FileLog::Write(const std::wstring& line) {
    WriteRelayed(GetCurrentProcessId(), line);
}

void FileLog::WriteRelayed(unsigned long processId, const std::wstring& line) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[64];
    // Stamp and process id fit well within 64 bytes: even a ten-digit id keeps them under 40
    // characters.
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, processId);
    const std::string text = stamp + support::WideToUtf8(support::EscapedLine(line)) + "\r\n";
    DWORD written = 0;
    // One write per line, so the stamp, text and line end reach the file together; a failed write
    // is not retried.
    WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace oru::platform::win32
