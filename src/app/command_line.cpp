#include "app/command_line.h"

#include <algorithm>

#include "support/ascii_text.h"

namespace oru::app {
namespace {

constexpr wizard::InstallMode kModes[] = {wizard::InstallMode::Local, wizard::InstallMode::Server,
                                          wizard::InstallMode::Admin};

bool HasUnsafeCharacter(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c == L'"' || c < 0x20 || c == 0x7F; });
}

// Why a value cannot be taken, or nothing.
std::optional<std::wstring> FolderError(const std::wstring& folder) {
    switch (wizard::CheckFolder(folder)) {
        case wizard::FolderFault::Empty:
            return L"the folder is empty";
        case wizard::FolderFault::UnsafeCharacter:
            return L"the folder holds a quote or a control character";
        case wizard::FolderFault::None:
            break;
    }
    return std::nullopt;
}

std::optional<std::wstring> LogFileError(const std::wstring& file) {
    if (file.find_first_not_of(L' ') == std::wstring::npos) return L"the log file's name is empty";
    if (HasUnsafeCharacter(file)) return L"the log file's name holds a quote or a control character";
    return std::nullopt;
}

std::optional<wizard::InstallMode> ModeNamed(std::wstring_view name) {
    for (const auto mode : kModes) {
        if (EqualsIgnoringAsciiCase(name, ModeName(mode))) return mode;
    }
    return std::nullopt;
}

}  // namespace

const wchar_t* ModeName(wizard::InstallMode mode) {
    switch (mode) {
        case wizard::InstallMode::Local:
            return L"local";
        case wizard::InstallMode::Server:
            return L"server";
        case wizard::InstallMode::Admin:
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

        if (EqualsIgnoringAsciiCase(name, L"/silent")) {
            flag(silent);
        } else if (EqualsIgnoringAsciiCase(name, L"/verysilent")) {
            flag(verySilent);
        } else if (EqualsIgnoringAsciiCase(name, L"/?") || EqualsIgnoringAsciiCase(name, L"/help")) {
            flag(options.help);
        } else if (EqualsIgnoringAsciiCase(name, L"/dir")) {
            if (const auto error = hasValue ? FolderError(value) : L"/dir needs a folder: /dir=\"C:\\Oru\"") {
                fail(*error);
            } else {
                options.folder = value;
            }
        } else if (EqualsIgnoringAsciiCase(name, L"/mode")) {
            if (const auto mode = ModeNamed(value)) {
                options.mode = mode;
            } else {
                fail(L"the mode must be local, server or admin");
            }
        } else if (EqualsIgnoringAsciiCase(name, L"/log")) {
            if (const auto error = hasValue ? LogFileError(value) : L"/log needs a file: /log=\"C:\\oru-setup.log\"") {
                fail(*error);
            } else {
                options.logFile = value;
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
    if (options.logFile) parameters += L" " + QuoteArgument(L"/log=" + *options.logFile);
    return parameters;
}

void ChooseOnWizard(const CommandLineOptions& options, wizard::TFrmPri& form) {
    if (options.folder) form.edPasta.SetText(*options.folder);
    if (options.mode) form.ChooseMode(*options.mode);
}

}  // namespace oru::app
