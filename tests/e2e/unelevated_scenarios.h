#pragma once

#include <string>

namespace e2e {

// Starts the program as an administrator does while UAC is on, before
// agreeing to elevate: with the limited token linked to the driver's. It
// relaunches itself for elevation with "ELEV" and, of the other arguments,
// only "afterinst"; started so with "ELEV", it refuses with its message.
void RunUnelevatedScenarios(const std::wstring& exe);

}  // namespace e2e
