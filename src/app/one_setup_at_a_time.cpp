/*
 * Takes the one-setup mutex in the private namespace when it can be made or opened; otherwise it
 * logs the Windows error and falls back to the global name.
 */
#include "app/one_setup_at_a_time.h"

#include <string>

namespace oru::app {

bool TakeSetupLock(SetupLockObjects& objects, platform::Log& log) {
    const std::optional<unsigned long> error = objects.EnterPrivateNamespace();
    if (!error) return objects.TakePrivateMutex();
    log.Write(L"Could not make or open the setup's private namespace (Windows error " + std::to_wstring(*error) +
              L"); one setup at a time rests on a global name, which any user can take first");
    return objects.TakeGlobalMutex();
}

}  // namespace oru::app
