#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

// The options' parser, before the start-up decision, which still looks at
// the first argument only; and the elevated copy's command line.
namespace oru::wizard {
class TFrmPri;
}  // namespace oru::wizard

namespace oru::app {

struct ParsedCommandLine {
    CommandLineOptions options;
    // The argument that could not be taken, and why (English); both empty
    // when every option was understood.
    std::wstring badArgument;
    std::wstring error;
    // What was made of each word and of the other setup programs' switches,
    // one log line each (English).
    std::vector<std::wstring> notes;
};

// Takes the options of kOptions. They begin with "/" or "-" and may come in
// any order, after the first argument or in its place; their names and the
// mode's values are compared without regard to case. A value follows "="
// (the system's own quoting makes /dir="C:\a b" one argument). When an
// option comes more than once the last counts, and /verysilent outweighs
// /silent. The switches of other setup programs are taken where they mean
// something here, and accepted where they do not; NSIS's /D= takes the rest
// of the line as the folder, and /log (or Windows Installer's /l*v) without
// "=" the next argument as the file. The product installer's own switches
// are kept for its command line. Other words are ignored, as they always
// were, except one right after /dir=, which is an unquoted folder's second
// half.
ParsedCommandLine ParseCommandLine(std::span<const std::wstring> arguments);

// The product installer's switches the options pass on, as its command
// line gives them.
std::vector<std::wstring> InstallerSwitchTexts(const CommandLineOptions& options);

// One argument as the system's command-line splitting gives it back whole,
// whatever spaces or backslashes it holds.
std::wstring QuoteArgument(std::wstring_view argument);

// The parameters of the elevated copy: "ELEV" and then every option of
// kOptions that travels, each one argument, quoted unless it is a plain
// word, so that no value can become an option of its own. Not the log: the
// copy's lines come back to this process, which writes them.
std::wstring ElevatedCopyParameters(const CommandLineOptions& options);

// A name for the channel to the elevated copy (after kChannelOption) made
// only of "oru-setup-" and 32 hexadecimal digits, so that it can lead
// nowhere but to a pipe of our own.
bool IsChannelName(std::wstring_view name);

// The folder and mode the options give, chosen on the wizard as a user
// would; the rest of the wizard stays as it is.
void ChooseOnWizard(const CommandLineOptions& options, wizard::TFrmPri& form);

// A drive's folder (C:\...) or a share's (\\server\share\...), which means
// the same to the deployment tool, the elevated copy and the installer,
// whatever folder each starts in.
bool IsWholePath(std::wstring_view path);

}  // namespace oru::app
