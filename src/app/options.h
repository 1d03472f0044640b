#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "install/install_mode.h"

// The program's options, for those who deploy it without anyone at the
// keyboard, and the one table of them that the parser, the elevated copy's
// command line and /? are all made from. An option goes in the table and in
// app/texts (its /? lines); nothing else lists them.
namespace oru::app {

// In the order of their weight: the heaviest asked for counts, so
// /verysilent outweighs /silent wherever each comes.
enum class Presence {
    Wizard,      // the wizard, as without options
    Silent,      // no questions; a small window shows the progress and closes itself
    VerySilent,  // no window at all
};

// One of the product installer's switches, its name as the table writes it.
struct InstallerSwitch {
    std::wstring_view name;
    std::optional<std::wstring> value;
    bool operator==(const InstallerSwitch&) const = default;
};

struct CommandLineOptions {
    // NOELEV, ELEV, afterinst or anything else: the start-up decision's.
    std::wstring firstArgument;
    Presence presence = Presence::Wizard;
    std::optional<std::wstring> folder;
    std::optional<install::InstallMode> mode;
    // Never with ELEV: the elevated copy opens no log path that came from
    // the side without rights; logIgnored then tells that one was given.
    std::optional<std::wstring> logFile;
    bool logIgnored = false;
    // ELEV's own: the channel back to the copy that started this one.
    std::optional<std::wstring> channel;
    bool help = false;
    // /SUPPRESSMSGBOXES, as deployment scripts give it: the wizard's own
    // questions stay, but the start-up shows no message box.
    bool suppressMessageBoxes = false;
    // Uninstall the product instead of installing it.
    bool uninstall = false;
    // The product installer's own switches, for its command line: one of
    // each at most, the last given, in the table's order.
    std::vector<InstallerSwitch> installerSwitches;
    // Installs even over a newer version of the product.
    bool allowDowngrade = false;

    bool Unattended() const { return presence != Presence::Wizard; }
    // Nobody may be there to close a box.
    bool NoMessageBoxes() const { return Unattended() || suppressMessageBoxes; }
    bool operator==(const CommandLineOptions&) const = default;
};

enum class OptionKind {
    Flag,      // sets one of the options' yes-or-no members
    Presence,  // asks for at least its presence
    Value,     // takes what follows "=" through its reader
    Noted,     // another setup program's, meaning nothing more here: told in the log
    // The product installer's own, handed on to it: without a value, or
    // with one after "=" (which may be empty).
    PassedOn,
    PassedOnWithValue,
};

// Whether the elevated copy is given the option, which it needs for the same
// run; the options' state travels, written as the option's first name.
enum class Travels { No, ToElevatedCopy };

// Where /? tells of the option.
enum class InUsage {
    OwnLines,            // its own lines, app::texts::OptionHelp
    OtherSetupPrograms,  // within the paragraph on the other setup programs' switches
    No,                  // the program's own business (the elevated copy's channel)
};

// A value option's reader sees the options so far and the arguments after
// its own, and tells what it took of them.
struct OptionValue {
    CommandLineOptions& options;
    std::vector<std::wstring>& notes;
    std::span<const std::wstring> following;
    // Set by the reader: how many of the following arguments it took, and
    // whether a word right after it is the rest of its value, unquoted.
    std::size_t taken = 0;
    bool wordMayFollow = false;
};

// The value's readers: each takes value (nothing when the option came
// without "=") or says why not, in English for the log.
namespace option_values {
using Reader = std::optional<std::wstring> (*)(OptionValue&, const std::optional<std::wstring>& value);
// What travels to the elevated copy after "=", or nothing.
using Writer = std::optional<std::wstring> (*)(const CommandLineOptions&);

std::optional<std::wstring> ReadFolder(OptionValue&, const std::optional<std::wstring>& value);
std::optional<std::wstring> WriteFolder(const CommandLineOptions&);
std::optional<std::wstring> ReadMode(OptionValue&, const std::optional<std::wstring>& value);
std::optional<std::wstring> WriteMode(const CommandLineOptions&);
std::optional<std::wstring> ReadLog(OptionValue&, const std::optional<std::wstring>& value);
std::optional<std::wstring> ReadChannel(OptionValue&, const std::optional<std::wstring>& value);
std::optional<std::wstring> ReadRestOfLineFolder(OptionValue&, const std::optional<std::wstring>& value);
}  // namespace option_values

struct Option {
    // Compared without regard to case, from "/" up to any "=". The first is
    // the one the elevated copy is given and /? is keyed by.
    std::array<std::wstring_view, 2> names;
    OptionKind kind;
    Travels travels;
    InUsage usage;
    bool CommandLineOptions::*flag = nullptr;  // Flag
    Presence presence = Presence::Wizard;      // Presence
    option_values::Reader read = nullptr;      // Value
    option_values::Writer write = nullptr;     // Value that travels
    // For the log, in English: what another setup program's switch means here.
    const wchar_t* note = nullptr;
    // Windows Installer's way of naming a family of options: the name may
    // go on with any of these letters (in any case), as /l*v does.
    std::wstring_view letters = {};
};

// The option that names the channel to the elevated copy, as the first copy
// writes it, the name following "=".
inline constexpr std::wstring_view kChannelOption = L"/channel=";

// The help ends the program before any relaunch; the log stays with the copy
// that was asked for it, which writes the elevated copy's lines; the channel
// is made for each relaunch.
inline constexpr Option kOptions[] = {
    {.names = {L"/silent"},
     .kind = OptionKind::Presence,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OwnLines,
     .presence = Presence::Silent},
    {.names = {L"/verysilent"},
     .kind = OptionKind::Presence,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OwnLines,
     .presence = Presence::VerySilent},
    {.names = {L"/dir"},
     .kind = OptionKind::Value,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OwnLines,
     .read = option_values::ReadFolder,
     .write = option_values::WriteFolder},
    {.names = {L"/mode"},
     .kind = OptionKind::Value,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OwnLines,
     .read = option_values::ReadMode,
     .write = option_values::WriteMode},
    {.names = {L"/log"},
     .kind = OptionKind::Value,
     .travels = Travels::No,
     .usage = InUsage::OwnLines,
     .read = option_values::ReadLog},
    {.names = {L"/?", L"/help"},
     .kind = OptionKind::Flag,
     .travels = Travels::No,
     .usage = InUsage::OwnLines,
     .flag = &CommandLineOptions::help},
    {.names = {kChannelOption.substr(0, kChannelOption.size() - 1)},
     .kind = OptionKind::Value,
     .travels = Travels::No,
     .usage = InUsage::No,
     .read = option_values::ReadChannel},

    // The switches administrators write for other setup programs out of
    // habit. Inno Setup's:
    {.names = {L"/SUPPRESSMSGBOXES"},
     .kind = OptionKind::Flag,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .flag = &CommandLineOptions::suppressMessageBoxes,
     .note = L"taken: no message box is shown"},
    {.names = {L"/NORESTART"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"taken: this program never restarts Windows itself"},
    {.names = {L"/SP-"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"means nothing here: no question comes before the wizard"},
    {.names = {L"/NOCANCEL"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"means nothing here: an unattended run cannot be cancelled anyway"},
    {.names = {L"/CLOSEAPPLICATIONS"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"taken: the product's programs are always closed first"},
    {.names = {L"/FORCECLOSEAPPLICATIONS"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"taken: the product's programs are always closed first"},
    {.names = {L"/NOCLOSEAPPLICATIONS"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"means nothing here: the product's programs are always closed first"},
    {.names = {L"/NORESTARTAPPLICATIONS"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"taken: an unattended run starts no program"},
    {.names = {L"/RESTARTAPPLICATIONS"},
     .kind = OptionKind::Noted,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"means nothing here: an unattended run starts no program"},
    // NSIS's; its folder is always last and never quoted, so the rest of
    // the line is the folder, spaces and all. What they set travels as
    // /verysilent and /dir=.
    {.names = {L"/S"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::VerySilent,
     .note = L"taken as /verysilent"},
    {.names = {L"/D"},
     .kind = OptionKind::Value,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .read = option_values::ReadRestOfLineFolder},
    // Windows Installer's.
    {.names = {L"/quiet"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::VerySilent,
     .note = L"taken as /verysilent"},
    {.names = {L"/qn"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::VerySilent,
     .note = L"taken as /verysilent"},
    {.names = {L"/passive"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::Silent,
     .note = L"taken as /silent"},
    {.names = {L"/uninstall"},
     .kind = OptionKind::Flag,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OwnLines,
     .flag = &CommandLineOptions::uninstall},
    // Windows Installer's other user-interface levels: without any, very
    // silent; with a basic or reduced one, the progress window alone.
    {.names = {L"/q", L"/qn+"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::VerySilent,
     .note = L"taken as /verysilent"},
    {.names = {L"/qb", L"/qb-"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::Silent,
     .note = L"taken as /silent"},
    {.names = {L"/qb!", L"/qb+"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::Silent,
     .note = L"taken as /silent"},
    {.names = {L"/qr"},
     .kind = OptionKind::Presence,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .presence = Presence::Silent,
     .note = L"taken as /silent"},
    // Windows Installer's log, its file the next argument: /l*v C:\x.log.
    // The letters choose what msiexec writes; this log has one content.
    {.names = {L"/l"},
     .kind = OptionKind::Value,
     .travels = Travels::No,
     .usage = InUsage::OtherSetupPrograms,
     .read = option_values::ReadLog,
     .note = L"taken as /log",
     .letters = L"iwearucmopvx+!*"},
    // Inno Setup's switches for what the product installer itself sets up;
    // they mean nothing to this program, and go to the installer as given.
    {.names = {L"/NOICONS"},
     .kind = OptionKind::PassedOn,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"passed on to the product installer"},
    {.names = {L"/TASKS"},
     .kind = OptionKind::PassedOnWithValue,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"passed on to the product installer"},
    {.names = {L"/MERGETASKS"},
     .kind = OptionKind::PassedOnWithValue,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"passed on to the product installer"},
    {.names = {L"/LANG"},
     .kind = OptionKind::PassedOnWithValue,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"passed on to the product installer"},
    {.names = {L"/GROUP"},
     .kind = OptionKind::PassedOnWithValue,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"passed on to the product installer"},
    {.names = {L"/NOGROUP"},
     .kind = OptionKind::PassedOn,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OtherSetupPrograms,
     .note = L"passed on to the product installer"},
    {.names = {L"/allowdowngrade"},
     .kind = OptionKind::Flag,
     .travels = Travels::ToElevatedCopy,
     .usage = InUsage::OwnLines,
     .flag = &CommandLineOptions::allowDowngrade},
};

// The option of that name, or none: a name of the table first, then a
// family's name with its letters after it.
const Option* FindOption(std::wstring_view name);

}  // namespace oru::app
