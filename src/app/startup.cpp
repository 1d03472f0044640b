#include "app/startup.h"

namespace oru::app {
namespace {

wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

StartupOutcome DecideStartup(std::wstring_view firstArgument, ElevationChecks& checks) {
    if (EqualsIgnoringAsciiCase(firstArgument, L"NOELEV")) return StartupOutcome::RunWizard;
    if (!checks.IsUacActive() || checks.IsProcessElevated()) return StartupOutcome::RunWizard;
    // A relaunch that is still not elevated must not relaunch again.
    return firstArgument == L"ELEV" ? StartupOutcome::Refuse : StartupOutcome::RelaunchElevated;
}

std::wstring RelaunchParameters(std::wstring_view parameters, std::wstring_view firstArgument) {
    std::wstring text(parameters);
    if (EqualsIgnoringAsciiCase(firstArgument, L"afterinst")) text += L" afterinst";
    return text;
}

}  // namespace oru::app
