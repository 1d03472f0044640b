#include "app/command_line.h"

#include <algorithm>

#include "install/destination_folder.h"
#include "support/ascii_text.h"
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

std::optional<install::InstallMode> ModeNamed(std::wstring_view name) {
    for (const auto mode : kModes) {
        if (support::EqualsIgnoringAsciiCase(name, ModeName(mode))) return mode;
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

const wchar_t* ModeName(install::InstallMode mode) {
    switch (mode) {
        case install::InstallMode::Local:
            return L"local";
        case install::InstallMode::Server:
            return L"server";
        case install::InstallMode::Admin:
            return L"admin";
    }
    return L"";
}

ParsedCommandLine ParseCommandLine(std::span<const std::wstring> arguments) {
    ParsedCommandLine parsed;
    CommandLineOptions& options = parsed.options;
    if (!arguments.empty()) options.firstArgument = arguments.front();
    bool verySilent = false;
    bool silent = false;
    for (const std::wstring& argument : arguments) {
        if (!argument.starts_with(L'/')) continue;
        const std::size_t equals = argument.find(L'=');
        const std::wstring_view name = std::wstring_view(argument).substr(0, equals);
        const bool hasValue = equals != std::wstring::npos;
        const std::wstring value = hasValue ? argument.substr(equals + 1) : L"";
        // The first refusal is told; the options after it still count, so
        // that the log and the silence asked for hold for the refusal too.
        const auto fail = [&](std::wstring why) {
            if (!parsed.error.empty()) return;
            parsed.badArgument = argument;
            parsed.error = std::move(why);
        };
        const auto flag = [&](bool& set) {
            if (hasValue) return fail(std::wstring(name) + L" takes no value");
            set = true;
        };

        if (support::EqualsIgnoringAsciiCase(name, L"/silent")) {
            flag(silent);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/verysilent")) {
            flag(verySilent);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/?") || support::EqualsIgnoringAsciiCase(name, L"/help")) {
            flag(options.help);
        } else if (support::EqualsIgnoringAsciiCase(name, L"/dir")) {
            if (const auto error = hasValue ? PathError(install::CheckFolder(value), L"the folder")
                                            : L"/dir needs a folder: /dir=\"C:\\Oru\"") {
                fail(*error);
            } else {
                options.folder = value;
            }
        } else if (support::EqualsIgnoringAsciiCase(name, L"/mode")) {
            if (const auto mode = ModeNamed(value)) {
                options.mode = mode;
            } else {
                fail(L"the mode must be local, server or admin");
            }
        } else if (support::EqualsIgnoringAsciiCase(name, L"/log")) {
            if (const auto error = hasValue ? PathError(install::CheckPathText(value), L"the log file's name")
                                            : L"/log needs a file: /log=\"C:\\oru-setup.log\"") {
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
    if (options.folder) parameters += L" " + QuoteArgument(L"/dir=" + *options.folder);
    if (options.mode) parameters += std::wstring(L" /mode=") + ModeName(*options.mode);
    return parameters;
}

void ChooseOnWizard(const CommandLineOptions& options, wizard::TFrmPri& form) {
    if (options.folder) form.edPasta.SetText(*options.folder);
    if (options.mode) form.ChooseMode(*options.mode);
}

}  // namespace oru::app
