#pragma once

#include <string>

#include "platform/automation.h"
#include "platform/log.h"

namespace oru::install {

// Registers a program as an authorized application of the Windows
// Firewall's current profile, and logs the outcome. Failures of the
// ordinary kind (any std::exception) are logged and told by returning
// false: the installation goes on without the entry, and whoever runs it
// decides what a missing one means.
bool addApplicationToFirewall(const std::wstring& name, const std::wstring& path, platform::Automation& automation,
                              platform::Log& log);

// Removes the authorized application whose program is path from the
// current profile, and logs the outcome as addApplicationToFirewall does;
// name is the entry's, for the log. The firewall finds entries by program,
// and one that is not there is no failure.
bool removeApplicationFromFirewall(const std::wstring& name, const std::wstring& path, platform::Automation& automation,
                                   platform::Log& log);

}  // namespace oru::install
