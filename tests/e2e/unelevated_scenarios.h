#pragma once

#include <string>

namespace e2e {

// Starts the program as an administrator does while UAC is on, before
// agreeing to elevate: with the limited token linked to the driver's. It
// relaunches itself for elevation with "ELEV", "afterinst" and its options;
// started so with "ELEV", it refuses with its message. Unattended, it waits
// for the elevated copy and ends with its exit code, and refuses without a
// message. Logs go into folder.
void RunUnelevatedScenarios(const std::wstring& exe, const std::wstring& folder);

}  // namespace e2e
