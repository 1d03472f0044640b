#pragma once

#include "platform/win32/unique_handle.h"

namespace oru::app {

// One setup at a time on the machine, whatever session or account started
// it: a named mutex in the global namespace, held by the copy that
// installs until the process ends.
class SetupLock {
public:
    // False when another copy holds it.
    bool Take();

private:
    platform::win32::UniqueHandle mutex_;
};

// The installing copy's window (its wizard or its progress window), brought
// to the front; nothing when it shows none.
void BringRunningCopyToFront();

}  // namespace oru::app
