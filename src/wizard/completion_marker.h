#pragma once

#include <string>

#include "platform/log.h"
#include "platform/registry.h"

// The marker that tells deployment tools' detection rules an installation
// finished: the value SetupCompleted in the wizard's own uninstall entry
// (kWizardEntry, beside the remembered mode), holding the carried
// installer's version. The product's own entry is written by its installer
// before the firewall entries are added, so it cannot tell that the setup
// as a whole succeeded; this marker can.
namespace oru::wizard {

inline constexpr const wchar_t* kSetupCompletedValue = L"SetupCompleted";

// Removes an earlier run's marker before the installer runs, so that a run
// failing from here on leaves none. A marker that cannot be removed does
// not stop the installation: the log says why.
void ForgetSetupCompleted(platform::Registry& registry, platform::Log& log);

// Marks the run completed with the carried installer's version, once the
// installer succeeded and every firewall entry was added; logs the value
// written, or why it could not be.
void MarkSetupCompleted(platform::Registry& registry, const std::wstring& version, platform::Log& log);

}  // namespace oru::wizard
