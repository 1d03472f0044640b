#pragma once

#include "app/one_setup_at_a_time.h"
#include "platform/win32/unique_handle.h"

namespace oru::app {

// The lock's objects on Windows; the mutex and the namespace it lives in are
// held until the process ends.
class SetupLock final : public SetupLockObjects {
public:
    SetupLock() = default;
    ~SetupLock() override;
    SetupLock(const SetupLock&) = delete;
    SetupLock& operator=(const SetupLock&) = delete;

    std::optional<unsigned long> EnterPrivateNamespace() override;
    bool TakePrivateMutex() override;
    bool TakeGlobalMutex() override;

private:
    HANDLE namespace_ = nullptr;
    platform::win32::UniqueHandle mutex_;
};

// The installing copy's window (its wizard or its progress window), brought
// to the front; nothing when it shows none.
void BringRunningCopyToFront();

}  // namespace oru::app
