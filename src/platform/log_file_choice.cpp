/*
 * Sorts the path given for the log into drive, share or device from its text alone, then decides
 * whether that kind, and later the opened file's facts, rule it out. KindOfLogPath feeds
 * RefusedLogPath before anything is opened, and RefusedLogFile judges what opening found. Only an
 * elevated process is refused a share, a device or a file another account owns. A link, or a file
 * that is not plain, is refused to any process.
 */
#include "platform/log_file_choice.h"

#include <algorithm>
#include <array>

#include "support/ascii_text.h"

namespace oru::platform {
namespace {

// ASCII letters only, so a non-ASCII letter before a colon never counts as a drive.
bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The backslash is required: "C:\a" is a drive path, but "C:a" and "C:/a" are not and end up as
// Device.
bool StartsWithDrive(std::wstring_view path) {
    return path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

// The names the system takes for a device in any folder, with any
// extension (nul.log) and trailing spaces or dots.
bool IsDeviceName(std::wstring_view name) {
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
    static constexpr std::array<std::wstring_view, 6> kNames = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::any_of(kNames.begin(), kNames.end(),
                    [&](std::wstring_view device) { return support::EqualsIgnoringAsciiCase(name, device); })) {
        return true;
    }
    // A port takes exactly one digit: COM1 and lpt0 are devices, COM10 is not. Superscript one,
    // two and three also count as digits.
    if (name.size() != 4) return false;
    const std::wstring_view port = name.substr(0, 3);
    const wchar_t number = name[3];
    return (support::EqualsIgnoringAsciiCase(port, L"COM") || support::EqualsIgnoringAsciiCase(port, L"LPT")) &&
           ((number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3');
}

LogPathKind KindOfDrivePath(std::wstring_view path) {
    // A colon past the drive's names a stream of a file, which may be anything.
    if (path.find(L':', 2) != std::wstring_view::npos) return LogPathKind::Device;
    // A drive path always has a backslash at index 2, so slash is never npos. Only the last
    // component is tested: "C:\nul\run.log" is Drive, "C:\temp\nul.log" is Device.
    const std::size_t slash = path.find_last_of(L'\\');
    return IsDeviceName(path.substr(slash + 1)) ? LogPathKind::Device : LogPathKind::Drive;
}

}  // namespace

LogPathKind KindOfLogPath(std::wstring_view path) {
    if (StartsWithDrive(path)) return KindOfDrivePath(path);
    std::wstring_view rest = path;
    const bool verbatim = rest.starts_with(L"\\\\?\\") || rest.starts_with(L"\\??\\");
    if (verbatim) {
        rest.remove_prefix(4);
        if (StartsWithDrive(rest)) return KindOfDrivePath(rest);
        if (rest.size() >= 4 && support::EqualsIgnoringAsciiCase(rest.substr(0, 4), L"UNC\\")) {
            return LogPathKind::Share;
        }
        return LogPathKind::Device;
    }
    // Covers the "\\.\" namespace and any path that does not begin with two backslashes, such as
    // "\x". What remains, "\\host\…", is a share.
    if (path.starts_with(L"\\\\.\\") || !path.starts_with(L"\\\\")) return LogPathKind::Device;
    return LogPathKind::Share;
}

std::wstring RefusedLogPath(LogPathKind kind, bool elevated) {
    if (!elevated) return {};
    switch (kind) {
        case LogPathKind::Drive:
            return {};
        case LogPathKind::Share:
            return L"a network path, which an elevated program does not open: the administrator's credentials would "
                   L"go to that host";
        case LogPathKind::Device:
            return L"a device, a named stream or another name of the system's, not a file on a drive";
    }
    // Reached only for a value outside the three enumerators.
    return L"not a path this program knows";
}

std::wstring RefusedLogFile(const LogFileFacts& facts, bool elevated) {
    if (facts.link) return L"a link (reparse point), which is never written through";
    if (!facts.plainWithOneName) return L"not a plain file with one name (a folder, a device or a hard link)";
    // Ownership matters only for a file that existed before opening. A new file, or one owned by
    // this account, Administrators or System, passes.
    if (elevated && facts.existed && facts.owner == FileOwner::Other) {
        return L"a file that another account owns, which could have written lines in it or change them";
    }
    return {};
}

}  // namespace oru::platform
