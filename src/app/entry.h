#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/log.h"
#include "ui/application.h"

namespace oru::app {

// What the program entry does through the system.
class EntrySystem {
public:
    virtual ~EntrySystem() = default;
    virtual void ShowMessage(ui::MessageKind kind, const std::wstring& text) = 0;
    // Why nobody can see this process's windows (English, for the log), or
    // nothing when someone may: a service's session or a window station of
    // its own shows nothing to anyone, and a box there waits for ever.
    virtual std::optional<std::wstring> WhyWindowsGoUnseen() const = 0;
    // The system-wide mark of the copy that installs, held until the program
    // ends; false when another copy holds it.
    virtual bool TakeSetupLock() = 0;
    // Brings the installing copy's window, where it has one, to the front.
    virtual void ShowRunningCopy() = 0;
    // The carried installer's version; empty when the build did not record it.
    virtual std::wstring InstallerVersion() const = 0;
    // Install in this process; each returns the program's exit code.
    virtual int RunWizard(const CommandLineOptions& options) = 0;
    virtual int RunUnattended(const CommandLineOptions& options) = 0;
    // /uninstall in this process; its exit code.
    virtual int RunUninstall(const CommandLineOptions& options) = 0;
    // Starts this program again elevated with parameters ("afterinst" carried
    // over as RelaunchElevatedAndWait does, and the channel back to this process
    // added), then serves that channel until the copy ends: its exit code, or
    // nothing when it was not started.
    virtual std::optional<int> RelaunchAndWait(const std::wstring& parameters) = 0;
};

// The program from its options to its exit code: a bad command line, the
// options' help, then the start-up decision and, for the copy that
// installs, one setup at a time; with nothing shown in a box in the
// unattended runs, where the log and the exit code tell everything. Where
// the system says nobody sees a window, no box is shown whatever the
// options (what it would say is logged), and the wizard is not started.
int RunEntry(const ParsedCommandLine& parsed, ElevationChecks& checks, EntrySystem& system, platform::Log& log);

}  // namespace oru::app
