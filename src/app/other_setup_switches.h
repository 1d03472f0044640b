#pragma once

#include <optional>
#include <string_view>

// The switches that administrators write for other setup programs (Inno
// Setup, NSIS, Windows Installer) out of habit, and what each means here.
namespace oru::app {

enum class SwitchEffect {
    None,           // accepted; nothing to do
    Silent,         // as /silent
    VerySilent,     // as /verysilent
    NoMessageBoxes  // no message box, whatever happens
};

struct OtherSetupSwitch {
    SwitchEffect effect;
    // For the log: "taken…" or "means nothing here…", in English.
    const wchar_t* note;
};

// name: the option's name, from "/" up to any "="; compared without regard to case.
std::optional<OtherSetupSwitch> FindOtherSetupSwitch(std::wstring_view name);

}  // namespace oru::app
