#pragma once

#include <optional>

#include "platform/log.h"

// One setup at a time on the machine, whatever session or account started
// it, as a named mutex held until the process ends. Any user may make a name
// in the global namespace first and so hold back every install; the setup's
// private namespace, whose boundary holds the administrators' SID, only a
// process with that group in its token can make, and only the administrators
// and the system can open.
namespace oru::app {

// The named objects the lock is made of.
class SetupLockObjects {
public:
    virtual ~SetupLockObjects() = default;
    // Makes the private namespace, or opens it when another copy made it:
    // nothing, or the system's error when neither can be done.
    virtual std::optional<unsigned long> EnterPrivateNamespace() = 0;
    // The mutex under its name in the private namespace, or in the global
    // one: false when another copy holds it.
    virtual bool TakePrivateMutex() = 0;
    virtual bool TakeGlobalMutex() = 0;
};

// False when another copy installs. A copy that can neither make nor open
// the namespace (one without administrator rights, which cannot install
// the product anyway, or a system without private namespaces) logs it and
// keeps to the global name, so that two such copies still do not install at
// once.
bool TakeSetupLock(SetupLockObjects& objects, platform::Log& log);

}  // namespace oru::app
