/*
 * Parses setup's arguments against the kOptions table, and builds the elevated copy's command line
 * from the same table. ParseCommandLine rewrites each option's leading "-" as "/" and finds its
 * row with FindOption: exact names first, then a name's family of trailing letters. It checks the
 * value against the row's kind, then sets a flag, raises the presence, calls the row's read
 * function, or keeps the switch through PassOn. ElevatedCopyParameters walks kOptions in order and
 * rebuilds each travelling row's text from the parsed options with Travelling, quoting it with
 * AsOneArgument. The static_assert over IsWhole keeps every row fit for both directions.
 */
#include "app/command_line.h"

#include <algorithm>
#include <utility>

#include "install/destination_folder.h"
#include "install/install_command.h"
#include "support/ascii_text.h"
#include "support/quoted_text.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

// The modes ModeNamed can return; a name matching none of them is refused.
constexpr install::InstallMode kModes[] = {install::InstallMode::Local, install::InstallMode::Server,
                                           install::InstallMode::Admin};

// Why a value cannot be taken, or nothing; what names the value in the message.
std::optional<std::wstring> PathError(install::FolderFault fault, const std::wstring& what) {
    switch (fault) {
        case install::FolderFault::Empty:
            return what + L" is empty";
        case install::FolderFault::UnsafeCharacter:
            return what + L" holds a quote or a control character";
        case install::FolderFault::NotWholePath:
            return what + L" must be a whole path, such as C:\\Oru or \\\\server\\share\\Oru";
        case install::FolderFault::None:
            break;
    }
    // Also reached for a fault value outside the enumerators, which then counts as no error.
    return std::nullopt;
}

// Options run into a folder show as a quote or a "/" in it.
std::optional<std::wstring> FolderError(const std::wstring& folder) {
    // Checked before CheckFolder so that the message names the likely cause. The system's
    // splitting reads \" as an escaped quote, so /dir="C:\Oru\" arrives as C:\Oru" with the quote
    // inside.
    if (folder.find(L'"') != std::wstring::npos) {
        return L"the folder holds a quote: a backslash before a closing quote escapes it, so write "
               L"/dir=\"C:\\Oru\" without the last backslash";
    }
    // No folder of a whole path holds "/". /dir="C:\Oru"/silent arrives as the one argument
    // /dir=C:\Oru/silent, because the splitting joins text right after a closing quote to the same
    // argument.
    if (folder.find(L'/') != std::wstring::npos) {
        return L"the folder holds \"/\", another option run into it: quote the folder, as "
               L"/dir=\"C:\\Lojas\\Oru Teste\", with a space before the next option";
    }
    return PathError(install::CheckFolder(folder), L"the folder");
}

// Anything else is a word: the first argument, an ignored word, or a value consumed by the option
// before it.
bool IsOptionText(std::wstring_view argument) {
    return argument.starts_with(L'/') || argument.starts_with(L'-');
}

// The first of kModes whose name matches, ignoring ASCII case, so "SERVER" and "Server" both give
// Server.
std::optional<install::InstallMode> ModeNamed(std::wstring_view name) {
    for (const auto mode : kModes) {
        if (support::EqualsIgnoringAsciiCase(name, install::ModeName(mode))) return mode;
    }
    return std::nullopt;
}

}  // namespace

bool IsChannelName(std::wstring_view name) {
    constexpr std::wstring_view prefix = L"oru-setup-";
    // Exactly 42 characters: the 10 of the prefix, then 32 more.
    if (name.size() != prefix.size() + 32 || !name.starts_with(prefix)) return false;
    // Only lowercase digits are accepted, so a name with "A"-"F" is refused.
    const auto hex = [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); };
    return std::all_of(name.begin() + prefix.size(), name.end(), hex);
}

bool IsWholePath(std::wstring_view path) {
    const auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
    // Only the leading characters are looked at. "C:\x" passes, "C:x" and "C:/x" do not.
    if (path.size() >= 3 && letter(path[0]) && path[1] == L':' && path[2] == L'\\') return true;
    // Two backslashes and then anything but a third: "\\s" passes, "\\\s" and "\\" do not.
    return path.size() > 2 && path.starts_with(L"\\\\") && path[2] != L'\\';
}

namespace option_values {

std::optional<std::wstring> ReadFolder(OptionValue& given, const std::optional<std::wstring>& value) {
    if (!value) return L"/dir needs a folder: /dir=\"C:\\Oru\"";
    // Set before the folder is checked, so a bare word after /dir= is refused as a split folder
    // whether or not the folder itself was taken.
    given.wordMayFollow = true;
    if (auto error = FolderError(*value)) return error;
    given.options.folder = *value;
    return std::nullopt;
}

std::optional<std::wstring> WriteFolder(const CommandLineOptions& options) {
    // The raw folder: Travelling adds "/dir=", and AsOneArgument quotes the whole argument, since
    // a folder always holds "\" or ":".
    return options.folder;
}

std::optional<std::wstring> ReadMode(OptionValue& given, const std::optional<std::wstring>& value) {
    // A missing value is looked up as an empty name.
    const auto mode = ModeNamed(value.value_or(L""));
    if (!mode) return L"the mode must be local, server or admin";
    given.options.mode = mode;
    return std::nullopt;
}

std::optional<std::wstring> WriteMode(const CommandLineOptions& options) {
    // No mode given means no /mode in the elevated copy's parameters.
    if (!options.mode) return std::nullopt;
    return install::ModeName(*options.mode);
}

std::optional<std::wstring> ReadLog(OptionValue& given, const std::optional<std::wstring>& value) {
    // Windows Installer's habit, /log C:\x.log: the file is the next
    // argument, unless that is another option.
    const bool fileFollows = !value && !given.following.empty() && !IsOptionText(given.following.front());
    // /log as the last argument, or followed by another option such as /silent, falls back to the
    // default log.
    if (!value && !fileFollows) {
        given.options.logFile.reset();
        given.notes.push_back(L"Option /log without a file: the log goes to the default file");
        return std::nullopt;
    }
    // The parser adds taken to its index, so with /log C:\x.log the file is not seen again as a
    // word. It is consumed even when the name is refused next.
    given.taken = fileFollows ? 1 : 0;
    const std::wstring& file = fileFollows ? given.following.front() : *value;
    if (auto error = PathError(install::CheckPathText(file), L"the log file's name")) return error;
    // An exact, case-sensitive match on the raw first argument, the same test ReadChannel makes.
    if (given.options.firstArgument == L"ELEV") {
        // Whoever ran "ELEV" may have no rights of their own and be
        // borrowing an administrator's for one prompt: a path of theirs
        // opened here would write where only that administrator may (a
        // Startup folder's .bat).
        given.options.logIgnored = true;
    } else {
        given.options.logFile = file;
    }
    return std::nullopt;
}

// The elevated copy's alone: to anyone else it is no option at all.
std::optional<std::wstring> ReadChannel(OptionValue& given, const std::optional<std::wstring>& value) {
    // Same message as a name missing from the table, so nobody else learns the option exists.
    if (given.options.firstArgument != L"ELEV") return L"unknown option";
    // Only the name's form is checked here.
    if (!IsChannelName(value.value_or(L""))) return L"not a channel of this program";
    given.options.channel = value;
    return std::nullopt;
}

std::optional<std::wstring> ReadRestOfLineFolder(OptionValue& given, const std::optional<std::wstring>& value) {
    // Without a value it is none of NSIS's.
    if (!value) return L"unknown option";
    std::wstring folder = *value;
    // The system's splitting has already dropped the spaces, so each run of them comes back as
    // one. /D=C:\Lojas Oru  Teste gives "C:\Lojas Oru Teste".
    for (const std::wstring& word : given.following) folder += L" " + word;
    // Every remaining argument is consumed, so parsing ends with this option.
    given.taken = given.following.size();
    given.notes.push_back(L"Option /D= taken as /dir=");
    if (auto error = FolderError(folder)) return error;
    given.options.folder = folder;
    return std::nullopt;
}

}  // namespace option_values

namespace {

// A row the parser or the relaunch could not use is a fault of the table,
// found when it is compiled.
constexpr bool IsWhole(const Option& option) {
    // The parser rebuilds every name with "/" before the lookup, and Travelling writes names[0] as
    // given, so the first name must begin with "/".
    if (option.names[0].empty() || !option.names[0].starts_with(L'/')) return false;
    // A noted switch sets nothing that could travel.
    if (option.kind == OptionKind::Noted && option.travels == Travels::ToElevatedCopy) return false;
    switch (option.kind) {
        case OptionKind::Flag:
            return option.flag != nullptr && option.read == nullptr;
        case OptionKind::Presence:
            // Flag and read must both be unset, because the parser switches on kind alone and
            // would never use them.
            return option.presence != Presence::Wizard && option.flag == nullptr && option.read == nullptr;
        case OptionKind::Value:
            return option.read != nullptr && option.flag == nullptr &&
                   (option.travels == Travels::No || option.write != nullptr);
        case OptionKind::Noted:
            return option.note != nullptr && option.flag == nullptr && option.read == nullptr;
        // Each travels, so that the elevated copy, which runs the
        // installer, hands it on.
        case OptionKind::PassedOn:
        case OptionKind::PassedOnWithValue:
            // Rows of both passed-on kinds must travel, so their switches reach the copy.
            return option.travels == Travels::ToElevatedCopy && option.flag == nullptr && option.read == nullptr;
    }
    // Only reached for a kind outside the enumerators, which no row may have.
    return false;
}

// Evaluated at compile time by the static_assert below, so one bad row of kOptions stops the
// build.
constexpr bool EveryOptionIsWhole() {
    for (const Option& option : kOptions) {
        if (!IsWhole(option)) return false;
    }
    return true;
}
static_assert(EveryOptionIsWhole(), "an option of kOptions lacks what its kind needs");

// The option as the elevated copy is given it, when the options hold it.
std::optional<std::wstring> Travelling(const Option& option, const CommandLineOptions& options) {
    // The row's first name, so an option given by an alias or a family member travels under that
    // first name.
    const std::wstring name(option.names[0]);
    switch (option.kind) {
        case OptionKind::Flag:
            // flag points to a bool member of CommandLineOptions. The switch is written only when
            // it is set.
            if (options.*option.flag) return name;
            return std::nullopt;
        case OptionKind::Presence:
            // Only the row whose level was finally chosen travels; the levels below it do not.
            if (options.presence == option.presence) return name;
            return std::nullopt;
        case OptionKind::Value:
            if (const auto value = option.write(options)) return name + L"=" + *value;
            return std::nullopt;
        case OptionKind::Noted:
            break;
        case OptionKind::PassedOn:
        case OptionKind::PassedOnWithValue:
            // PassOn keeps at most one switch per name, so the first match is the only one.
            for (const InstallerSwitch& given : options.installerSwitches) {
                if (given.name == option.names[0]) return given.value ? name + L"=" + *given.value : name;
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// Where its name is one of the table's, or of its family.
bool IsNamed(const Option& option, std::wstring_view name, bool family) {
    for (const std::wstring_view known : option.names) {
        // Unused slots of names are empty and never match.
        if (known.empty()) continue;
        if (!family && support::EqualsIgnoringAsciiCase(name, known)) return true;
        // In the family pass, a name matches when it starts with a known name, ignoring case, and
        // every character after it is, lowercased, among the row's letters. A row without letters
        // has no family.
        if (family && !option.letters.empty() && name.size() > known.size() &&
            support::EqualsIgnoringAsciiCase(name.substr(0, known.size()), known) &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(known.size()), name.end(), [&](wchar_t c) {
                return option.letters.find(support::AsciiLower(c)) != std::wstring_view::npos;
            })) {
            return true;
        }
    }
    return false;
}

// One of each switch, the last given, in the table's order: the elevated
// copy, which gets them in that order, ends up with the same.
void PassOn(CommandLineOptions& options, const Option& option, std::optional<std::wstring> value) {
    auto& switches = options.installerSwitches;
    // An earlier switch of the same name goes first, so the last one given wins.
    std::erase_if(switches, [&](const InstallerSwitch& s) { return s.name == option.names[0]; });
    // Rows are compared by their address in kOptions, which is their order in the table. Each
    // switch is inserted before the first stored switch whose row comes later, keeping the list
    // sorted by table order.
    const auto later = std::find_if(switches.begin(), switches.end(),
                                    [&](const InstallerSwitch& s) { return FindOption(s.name) > &option; });
    switches.insert(later, {option.names[0], std::move(value)});
}

// Quotes only where the system's splitting would otherwise see more than a
// plain word, so that the relaunch line reads as an administrator writes it.
std::wstring AsOneArgument(const std::wstring& argument) {
    // Spaces, quotes, backslashes, colons and "*" are not plain, so /mode=server stays bare, while
    // /dir=C:\Oru is quoted as a whole.
    const auto plain = [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'/' ||
               c == L'=' || c == L'-' || c == L'_' || c == L'.';
    };
    // An empty argument is quoted too; written bare it would vanish from the command line.
    if (!argument.empty() && std::all_of(argument.begin(), argument.end(), plain)) return argument;
    return QuoteArgument(argument);
}

}  // namespace

const Option* FindOption(std::wstring_view name) {
    // The exact pass covers the whole table before any family pass, so an exact name of a later
    // row wins over a family match of an earlier row.
    for (const bool family : {false, true}) {
        for (const Option& option : kOptions) {
            if (IsNamed(option, name, family)) return &option;
        }
    }
    return nullptr;
}

ParsedCommandLine ParseCommandLine(std::span<const std::wstring> arguments) {
    ParsedCommandLine parsed;
    CommandLineOptions& options = parsed.options;
    // Kept raw, even when it is itself an option, for the "ELEV" tests of ReadLog and ReadChannel.
    if (!arguments.empty()) options.firstArgument = arguments.front();
    bool afterFolder = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // The first refusal is told; the options after it still count, so
        // that the log and the silence asked for hold for the refusal too.
        const auto fail = [&](std::wstring why) {
            // Later refusals are dropped, so badArgument and error always describe the same
            // argument.
            if (!parsed.error.empty()) return;
            parsed.badArgument = argument;
            parsed.error = std::move(why);
        };
        // afterFolder lasts one argument only: the word right after /dir=, and no later one.
        const bool wordMayBeFolder = std::exchange(afterFolder, false);
        if (!IsOptionText(argument)) {
            if (wordMayBeFolder) {
                fail(
                    L"a word right after /dir=, the rest of a folder holding a space: quote the folder, as "
                    L"/dir=\"C:\\Lojas\\Oru Teste\"");
            } else {
                // Index 0 is the start-up's own argument, such as "ELEV", not a stray word.
                parsed.notes.push_back(L"Word " + support::QuotedText(argument) +
                                       (i == 0 ? L": the start-up's first argument" : L": ignored"));
            }
            continue;
        }
        // "-silent" and "/silent" give the same text. The name ends at the first "=", so /dir=a=b
        // has the value "a=b", and "/dir=" has an empty value, not a missing one.
        const std::wstring option = L'/' + argument.substr(1);
        const std::size_t equals = option.find(L'=');
        const std::wstring_view name = std::wstring_view(option).substr(0, equals);
        std::optional<std::wstring> value;
        if (equals != std::wstring::npos) value = option.substr(equals + 1);

        const Option* known = FindOption(name);
        if (known == nullptr) {
            fail(L"unknown option");
            continue;
        }
        const bool takesValue = known->kind == OptionKind::Value || known->kind == OptionKind::PassedOnWithValue;
        // A flag, presence or noted option written with "=" is refused, even with an empty value.
        if (!takesValue && value) {
            fail(std::wstring(name) + L" takes no value");
            continue;
        }
        if (known->kind == OptionKind::PassedOnWithValue) {
            if (!value) {
                fail(std::wstring(name) + L" needs a value after \"=\", as " + std::wstring(name) + L"=\"x\"");
                continue;
            }
            if (!install::IsQuotableValue(*value)) {
                fail(
                    L"the value holds a quote or a control character, which would end it early on the product "
                    L"installer's command line");
                continue;
            }
        }
        // The note is logged before the option takes effect, so it is logged even when the
        // option's read function refuses the value.
        if (known->note != nullptr) {
            parsed.notes.push_back(L"Option " + support::QuotedText(argument) + L": " + known->note);
        }
        switch (known->kind) {
            case OptionKind::Flag:
                options.*known->flag = true;
                break;
            case OptionKind::Presence:
                // The levels are ordered, so the highest one given wins whatever the order of the
                // options.
                options.presence = std::max(options.presence, known->presence);
                break;
            case OptionKind::Value: {
                // Each value option gets a fresh OptionValue whose wordMayFollow and taken start
                // unset, with the arguments after this one to look at.
                OptionValue given{options, parsed.notes, arguments.subspan(i + 1)};
                if (auto error = known->read(given, value)) fail(std::move(*error));
                // Skips the arguments the read function consumed, even when it refused the value.
                i += given.taken;
                afterFolder = given.wordMayFollow;
                break;
            }
            case OptionKind::Noted:
                break;
            case OptionKind::PassedOn:
            case OptionKind::PassedOnWithValue:
                PassOn(options, *known, value);
                break;
        }
    }
    return parsed;
}

std::vector<std::wstring> InstallerSwitchTexts(const CommandLineOptions& options) {
    std::vector<std::wstring> texts;
    // In the stored order, which PassOn keeps as the table's order.
    for (const InstallerSwitch& given : options.installerSwitches)
        texts.push_back(install::InstallerSwitchText(given.name, given.value));
    return texts;
}

std::wstring QuoteArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    // Follows the system's splitting rules: backslashes are escapes only directly before a quote.
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L'"';
}

std::wstring ElevatedCopyParameters(const CommandLineOptions& options) {
    // ELEV comes first: the copy recognizes itself by its first argument, as ReadLog and
    // ReadChannel check.
    std::wstring parameters = L"ELEV";
    for (const Option& option : kOptions) {
        if (option.travels != Travels::ToElevatedCopy) continue;
        // Options the parsed command line does not hold are left out.
        if (const auto argument = Travelling(option, options)) parameters += L" " + AsOneArgument(*argument);
    }
    return parameters;
}

void ChooseOnWizard(const CommandLineOptions& options, wizard::TFrmPri& form) {
    // Options not given leave the wizard's field and mode as they were.
    if (options.folder) form.edPasta.SetText(*options.folder);
    if (options.mode) form.ChooseMode(*options.mode);
}

}  // namespace oru::app
