#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

// The product installer's own log: Inno Setup writes why it failed there,
// which its exit code alone does not say. The setup makes the file before the
// installer runs, holds it for the whole run, and copies its last lines into
// its own log when the installer fails.
namespace oru::install {

class InstallerHost;

// The installer's log, made or opened by the setup and held open for reading
// with reading and writing shared but not deleting, so that the name leads to
// this file until the handle goes: nobody can put a link in its place between
// the setup's check and the installer's open.
class InstallerLogFile {
public:
    virtual ~InstallerLogFile() = default;
    virtual const std::wstring& Path() const = 0;
    // Up to the last maxBytes of the file, through the handle held. Throws
    // when it cannot be read.
    virtual std::string ReadTail(std::size_t maxBytes) = 0;
};

// A file for the installer's log, or why there is none (English, for the log).
struct InstallerLogOpening {
    std::unique_ptr<InstallerLogFile> file;
    std::wstring refused;
};

// The setup log's name with "-installer" before its extension, or at its end
// when it has none: C:\Logs\setup.log gives C:\Logs\setup-installer.log.
std::wstring InstallerLogPath(std::wstring_view setupLogPath);

// commandLine with Inno Setup's switch that names its log; an installer that
// does not know it ignores it.
std::wstring WithInstallerLog(const std::wstring& commandLine, const std::wstring& logPath);

// How much of the installer's log is read, and how many of its lines the
// setup's log takes: the end says why it failed.
inline constexpr std::size_t kInstallerLogTailBytes = 64 * 1024;
inline constexpr std::size_t kInstallerLogLines = 40;

// The last count lines of what the installer wrote (UTF-8, with or without a
// byte order mark, UTF-16 with one, or else the system's ANSI code page, as
// Inno Setup writes), without their line ends. cut: bytes begin inside the
// file, so their first line may be a part of one and is left out.
std::vector<std::wstring> LastLines(std::string_view bytes, bool cut, std::size_t count = kInstallerLogLines);

// What Inno Setup's documented exit codes mean, and the restart codes; empty
// for 0 and any other.
const wchar_t* InstallerExitCodeMeaning(std::int32_t code);

// The installer's command line and the log it writes to, held until the
// installer has ended and its tail is read.
struct PreparedInstallerLog {
    std::unique_ptr<InstallerLogFile> file;
    std::wstring commandLine;
};

// Makes the installer's log beside the setup's own (log.Path()), or, when the
// setup's log has no file this process knows (the elevated copy's lines go to
// the copy that started it), a new one in the temporary folder; never a path
// someone else chose for it. The log names the file, or says why the installer
// runs without one: it could not be made, or /LOG would make the command line
// longer than the system takes, which must not stop an installation that
// fits without it.
PreparedInstallerLog PrepareInstallerLog(InstallerHost& host, platform::Log& log, const std::wstring& commandLine);

// The installer failed: its log's last lines, each quoted, go to log.
void CopyInstallerLogTail(InstallerLogFile& file, platform::Log& log);

}  // namespace oru::install
