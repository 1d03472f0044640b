/*
 * Decides at start-up whether to run the wizard, relaunch elevated or refuse, and builds the
 * relaunch's parameters.
 */
#include "app/startup.h"

#include "support/ascii_text.h"

namespace oru::app {
StartupOutcome DecideStartup(std::wstring_view firstArgument, ElevationChecks& checks) {
    if (support::EqualsIgnoringAsciiCase(firstArgument, L"NOELEV")) return StartupOutcome::RunWizard;
    // Because || short-circuits, IsProcessElevated is asked only when UAC is active.
    if (!checks.IsUacActive() || checks.IsProcessElevated()) return StartupOutcome::RunWizard;
    // A relaunch that is still not elevated must not relaunch again.
    return firstArgument == L"ELEV" ? StartupOutcome::Refuse : StartupOutcome::RelaunchElevated;
}

std::wstring RelaunchParameters(std::wstring_view parameters, std::wstring_view firstArgument) {
    std::wstring text(parameters);
    // A case-insensitive match still appends lowercase, e.g. "/silent" with "AfterInst" gives
    // "/silent afterinst".
    if (support::EqualsIgnoringAsciiCase(firstArgument, L"afterinst")) text += L" afterinst";
    return text;
}

}  // namespace oru::app
