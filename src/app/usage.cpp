/*
 * Builds the /? text from a heading carrying the installer version, then a help line for each
 * option marked OwnLines (under its first name), then the other setup switches. It ends with a
 * table of every listed exit code and its meaning, followed by the note on other codes.
 */
#include "app/usage.h"

#include "app/options.h"
#include "app/texts.h"
#include "support/exit_codes.h"

namespace oru::app {

std::wstring UsageText(const std::wstring& installerVersion) {
    std::wstring text = texts::UsageHeading(installerVersion);
    for (const Option& option : kOptions) {
        if (option.usage == InUsage::OwnLines) text += std::wstring(texts::OptionHelp(option.names[0])) + L"\n";
    }
    text += std::wstring(texts::kOtherSetupSwitches) + L"\n\n" + texts::kExitCodesHeading + L"\n";
    for (const int code : support::exit_codes::kAll) {
        text += std::to_wstring(code) + L"\t" + std::wstring(texts::ExitCodeMeaning(code)) + L"\n";
    }
    return text + texts::kOtherExitCode;
}

std::wstring BadArgumentText(const std::wstring& argument, const std::wstring& installerVersion) {
    return texts::BadArgument(argument) + L"\n\n" + UsageText(installerVersion);
}

}  // namespace oru::app
