#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "install/installer_host.h"

// The product's uninstaller as its uninstall entry names it.
namespace oru::install {

struct UninstallerCommand {
    // An absolute path to an existing file.
    std::wstring program;
    // What the program is given, its own quoted path first.
    std::wstring commandLine;
};

// The entry's text taken apart as Windows takes a program's own name off a
// command line (CommandLineToArgvW's rule for the first argument): quoted,
// up to the next quote; else up to the first space or tab. The rest is the
// arguments, with extra (if any) after them. A program that is not an
// absolute path to an existing file is refused, so that nothing is ever
// looked for on the search path or guessed from the words of an unquoted
// path with spaces; refused says why, in English for the log.
struct ParsedUninstaller {
    std::optional<UninstallerCommand> command;
    std::wstring refused;
};
ParsedUninstaller ParseUninstallString(std::wstring_view text, std::wstring_view extra,
                                       const std::function<bool(const std::wstring&)>& isFile);

// Inno Setup's switches for an uninstaller nobody watches: no window, no
// message box, no restart.
inline constexpr std::wstring_view kQuietUninstallSwitches = L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART";

// Runs the uninstaller.
class UninstallerRunner {
public:
    virtual ~UninstallerRunner() = default;
    // Whether path names an existing file (not a folder).
    virtual bool IsFile(const std::wstring& path) = 0;
    // Starts it and waits until it, and every process it started, has
    // ended: an uninstaller that runs a copy of itself from the temporary
    // folder and returns at once is over only when that copy is. The exit
    // code is the last process's.
    virtual InstallerEnd RunAndWait(const UninstallerCommand& command) = 0;
};

}  // namespace oru::install
