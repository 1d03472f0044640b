/*
 * Maps a switch meant for another setup program to what this program does with it.
 * FindOtherSetupSwitch walks the fixed table in order and returns the first entry whose name
 * matches, ignoring ASCII case, so "/QN" and "/qn" give the same result. A name not in the table
 * gives nullopt, and the caller decides what an unknown switch means. Each entry pairs an effect
 * with an English note for the log.
 */
#include "app/other_setup_switches.h"

#include "support/ascii_text.h"

namespace oru::app {
namespace {

struct NamedSwitch {
    const wchar_t* name;
    OtherSetupSwitch meaning;
};

// No two names here differ only in case, so each input matches at most one entry and the table's
// order does not change any result.
constexpr NamedSwitch kSwitches[] = {
    // Inno Setup's
    {L"/SUPPRESSMSGBOXES", {SwitchEffect::NoMessageBoxes, L"taken: no message box is shown"}},
    {L"/NORESTART", {SwitchEffect::None, L"taken: this program never restarts Windows itself"}},
    {L"/SP-", {SwitchEffect::None, L"means nothing here: no question comes before the wizard"}},
    {L"/NOCANCEL", {SwitchEffect::None, L"means nothing here: an unattended run cannot be cancelled anyway"}},
    {L"/CLOSEAPPLICATIONS", {SwitchEffect::None, L"taken: the product's programs are always closed first"}},
    {L"/FORCECLOSEAPPLICATIONS", {SwitchEffect::None, L"taken: the product's programs are always closed first"}},
    {L"/NOCLOSEAPPLICATIONS",
     {SwitchEffect::None, L"means nothing here: the product's programs are always closed first"}},
    {L"/NORESTARTAPPLICATIONS", {SwitchEffect::None, L"taken: an unattended run starts no program"}},
    {L"/RESTARTAPPLICATIONS", {SwitchEffect::None, L"means nothing here: an unattended run starts no program"}},
    // NSIS's
    {L"/S", {SwitchEffect::VerySilent, L"taken as /verysilent"}},
    // Windows Installer's
    {L"/quiet", {SwitchEffect::VerySilent, L"taken as /verysilent"}},
    {L"/qn", {SwitchEffect::VerySilent, L"taken as /verysilent"}},
    {L"/passive", {SwitchEffect::Silent, L"taken as /silent"}},
};

}  // namespace

std::optional<OtherSetupSwitch> FindOtherSetupSwitch(std::wstring_view name) {
    for (const auto& known : kSwitches) {
        // The whole name must match, so "/S" does not match "/SP-"; the caller strips any "=value"
        // before asking.
        if (support::EqualsIgnoringAsciiCase(name, known.name)) return known.meaning;
    }
    return std::nullopt;
}

}  // namespace oru::app
