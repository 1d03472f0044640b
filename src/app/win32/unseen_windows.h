#pragma once

#include <optional>
#include <string>

namespace oru::app {

// Why nobody can see this process's windows, in English for the log, or
// nothing when someone may: session 0 is the services', shown on no screen,
// and a window station without WSF_VISIBLE is one of a service's own (or a
// deployment agent's), which no one's screen shows either.
std::optional<std::wstring> WhyWindowsGoUnseen();

}  // namespace oru::app
