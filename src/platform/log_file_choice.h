#pragma once

#include <string>
#include <string_view>

// Whether the file /log= names may be written. An elevated process may have
// been started with a path chosen by someone without its rights (a shortcut
// run as administrator, approved over the shoulder): it must not make or
// change a file only an administrator may, write where another account can
// forge or lock its lines, or reach a host on the network with the
// administrator's credentials. Without elevation the user logs where they
// like. Each answer is empty when the file may be written, or says why not
// (English, for the log that is written instead).
namespace oru::platform {

enum class LogPathKind {
    Drive,   // C:\… or \\?\C:\…
    Share,   // \\server\share\… or \\?\UNC\…: opening it reaches another host
    Device,  // \\.\…, other \\?\… names, CON, NUL, COM1…, a named stream
};
// path is whole, as the system makes a relative one.
LogPathKind KindOfLogPath(std::wstring_view path);

// Asked before the file is opened, so that nothing is sent to a share.
std::wstring RefusedLogPath(LogPathKind kind, bool elevated);

enum class FileOwner { ThisAccount, Administrators, System, Other };
// What the system says of the file once opened, without following a link.
struct LogFileFacts {
    bool existed;
    bool link;
    bool plainWithOneName;  // a disk file, not a folder, with no other name (hard link)
    FileOwner owner;
};
std::wstring RefusedLogFile(const LogFileFacts& facts, bool elevated);

}  // namespace oru::platform
