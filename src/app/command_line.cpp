#include "app/command_line.h"

#include <algorithm>
#include <utility>

#include "app/other_setup_switches.h"
#include "install/destination_folder.h"
#include "install/install_command.h"
#include "support/ascii_text.h"
#include "support/quoted_text.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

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
    return std::nullopt;
}

// Options run into a folder show as a quote or a "/" in it.
std::optional<std::wstring> FolderError(const std::wstring& folder) {
    if (folder.find(L'"') != std::wstring::npos) {
        return L"the folder holds a quote: a backslash before a closing quote escapes it, so write "
               L"/dir=\"C:\\Oru\" without the last backslash";
    }
    if (folder.find(L'/') != std::wstring::npos) {
        return L"the folder holds \"/\", another option run into it: quote the folder, as "
               L"/dir=\"C:\\Lojas\\Oru Teste\", with a space before the next option";
    }
    return PathError(install::CheckFolder(folder), L"the folder");
}

std::optional<install::InstallMode> ModeNamed(std::wstring_view name) {
    for (const auto mode : kModes) {
        if (support::EqualsIgnoringAsciiCase(name, install::ModeName(mode))) return mode;
    }
    return std::nullopt;
}

}  // namespace

bool IsChannelName(std::wstring_view name) {
    constexpr std::wstring_view prefix = L"oru-setup-";
    if (name.size() != prefix.size() + 32 || !name.starts_with(prefix)) return false;
    const auto hex = [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); };
    return std::all_of(name.begin() + prefix.size(), name.end(), hex);
}

bool IsWholePath(std::wstring_view path) {
    const auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
    if (path.size() >= 3 && letter(path[0]) && path[1] == L':' && path[2] == L'\\') return true;
    return path.size() > 2 && path.starts_with(L"\\\\") && path[2] != L'\\';
}

ParsedCommandLine ParseCommandLine(std::span<const std::wstring> arguments) {
    ParsedCommandLine parsed;
    CommandLineOptions& options = parsed.options;
    if (!arguments.empty()) options.firstArgument = arguments.front();
    bool verySilent = false;
    bool silent = false;
    bool afterFolder = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // The first refusal is told; the options after it still count, so
        // that the log and the silence asked for hold for the refusal too.
        const auto fail = [&](std::wstring why) {
            if (!parsed.error.empty()) return;
            parsed.badArgument = argument;
            parsed.error = std::move(why);
        };
        const bool wordMayBeFolder = std::exchange(afterFolder, false);
        if (!argument.starts_with(L'/') && !argument.starts_with(L'-')) {
            if (wordMayBeFolder) {
                fail(
                    L"a word right after /dir=, the rest of a folder holding a space: quote the folder, as "
                    L"/dir=\"C:\\Lojas\\Oru Teste\"");
            } else {
                parsed.notes.push_back(L"Word " + support::QuotedText(argument) +
                                       (i == 0 ? L": the start-up's first argument" : L": ignored"));
            }
            continue;
        }
        const std::wstring option = L'/' + argument.substr(1);
        const std::size_t equals = option.find(L'=');
        const std::wstring_view name = std::wstring_view(option).substr(0, equals);
        const bool hasValue = equals != std::wstring::npos;
        const std::wstring value = hasValue ? option.substr(equals + 1) : L"";
        const auto flag = [&](bool& set) {
            if (hasValue) return fail(std::wstring(name) + L" takes no value");
            set = true;
        };
        const auto takeFolder = [&](const std::wstring& folder) {
            if (const auto error = FolderError(folder)) return fail(*error);
            options.folder = folder;
        };

        if (support::EqualsIgnoringAsciiCase(name, L"/silent")) {
            flag(silent);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/verysilent")) {
            flag(verySilent);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/?") || support::EqualsIgnoringAsciiCase(name, L"/help")) {
            flag(options.help);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/dir")) {
            if (!hasValue) {
                fail(L"/dir needs a folder: /dir=\"C:\\Oru\"");
            } else {
                takeFolder(value);
                afterFolder = true;
            }
        } else if (support::EqualsIgnoringAsciiCase(name, L"/D") && hasValue) {
            // NSIS's: always last and never quoted, so the rest of the line
            // is the folder, spaces and all.
            std::wstring folder = value;
            for (++i; i < arguments.size(); ++i) folder += L" " + arguments[i];
            parsed.notes.push_back(L"Option /D= taken as /dir=");
            takeFolder(folder);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/mode")) {
            if (const auto mode = ModeNamed(value)) {
                options.mode = mode;
            } else {
                fail(L"the mode must be local, server or admin");
            }
        } else if (support::EqualsIgnoringAsciiCase(name, L"/log")) {
            if (!hasValue) {
                options.logFile.reset();
                parsed.notes.push_back(L"Option /log without a file: the log goes to the default file");
            } else if (const auto error = PathError(install::CheckPathText(value), L"the log file's name")) {
                fail(*error);
            } else if (options.firstArgument == L"ELEV") {
                // Whoever ran "ELEV" may have no rights of their own and be
                // borrowing an administrator's for one prompt: a path of
                // theirs opened here would write where only that
                // administrator may (a Startup folder's .bat).
                options.logIgnored = true;
            } else {
                options.logFile = value;
            }
        } else if (support::EqualsIgnoringAsciiCase(name, kChannelOption.substr(0, kChannelOption.size() - 1)) &&
                   options.firstArgument == L"ELEV") {
            if (IsChannelName(value)) {
                options.channel = value;
            } else {
                fail(L"not a channel of this program");
            }
        } else if (const auto other = FindOtherSetupSwitch(name)) {
            if (hasValue) {
                fail(std::wstring(name) + L" takes no value");
                continue;
            }
            parsed.notes.push_back(L"Option " + support::QuotedText(argument) + L": " + other->note);
            switch (other->effect) {
                case SwitchEffect::Silent:
                    silent = true;
                    break;
                case SwitchEffect::VerySilent:
                    verySilent = true;
                    break;
                case SwitchEffect::NoMessageBoxes:
                    options.suppressMessageBoxes = true;
                    break;
                case SwitchEffect::None:
                    break;
            }
        } else {
            fail(L"unknown option");
        }
    }
    options.presence = verySilent ? Presence::VerySilent : silent ? Presence::Silent : Presence::Wizard;
    return parsed;
}

std::wstring QuoteArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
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
    std::wstring parameters = L"ELEV";
    if (options.presence == Presence::Silent) parameters += L" /silent";
    if (options.presence == Presence::VerySilent) parameters += L" /verysilent";
    if (options.suppressMessageBoxes) parameters += L" /SUPPRESSMSGBOXES";
    if (options.folder) parameters += L" " + QuoteArgument(L"/dir=" + *options.folder);
    if (options.mode) parameters += std::wstring(L" /mode=") + install::ModeName(*options.mode);
    return parameters;
}

void ChooseOnWizard(const CommandLineOptions& options, wizard::TFrmPri& form) {
    if (options.folder) form.edPasta.SetText(*options.folder);
    if (options.mode) form.ChooseMode(*options.mode);
}

}  // namespace oru::app
