#include "app/entry.h"

#include <algorithm>
#include <optional>

#include "app/texts.h"
#include "app/usage.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"

namespace oru::app {
namespace {

// Remembers what it answered, for the log.
class RecordingChecks final : public ElevationChecks {
public:
    explicit RecordingChecks(ElevationChecks& checks) : checks_(checks) {}
    bool IsUacActive() override { return *(uacActive = checks_.IsUacActive()); }
    bool IsProcessElevated() override { return *(elevated = checks_.IsProcessElevated()); }
    std::optional<bool> uacActive;
    std::optional<bool> elevated;

private:
    ElevationChecks& checks_;
};

std::wstring YesNo(const std::optional<bool>& answer) {
    return answer ? (*answer ? L"yes" : L"no") : L"not asked";
}

const wchar_t* DecisionName(StartupOutcome outcome) {
    switch (outcome) {
        case StartupOutcome::RunWizard:
            return L"install in this process";
        case StartupOutcome::RelaunchElevated:
            return L"relaunch elevated";
        case StartupOutcome::Refuse:
            return L"refuse: the elevated copy is still not elevated";
    }
    return L"";
}

// Where a start-up message goes: a box, unless the options ask for none or
// nobody could see one to close it; then, the log tells what it says.
class StartUpMessages {
public:
    StartUpMessages(const CommandLineOptions& options, EntrySystem& system, platform::Log& log)
        : system_(system),
          log_(log),
          unwanted_(options.NoMessageBoxes()),
          // An unattended run shows nothing anyway; asking would only cost.
          unseen_(options.Unattended() ? std::nullopt : system.WhyWindowsGoUnseen()) {}

    bool Boxes() const { return !unwanted_ && !unseen_; }
    const std::optional<std::wstring>& WhyUnseen() const { return unseen_; }

    void Tell(ui::MessageKind kind, const std::wstring& text) {
        if (Boxes()) return system_.ShowMessage(kind, text);
        if (unseen_ && !unwanted_) {
            log_.Write(L"No message box, as " + *unseen_ + L"; it would say: " + support::QuotedText(text));
        }
    }

private:
    EntrySystem& system_;
    platform::Log& log_;
    const bool unwanted_;
    const std::optional<std::wstring> unseen_;
};

// Both runs wait for the copy: it sends its log lines and the request to
// start the product back to this process, and a deployment tool waits only
// for the process it started.
int Relaunch(const CommandLineOptions& options, EntrySystem& system, platform::Log& log) {
    const std::wstring parameters = ElevatedCopyParameters(options);
    log.Write(L"Starting the elevated copy and waiting for it: " +
              support::QuotedText(RelaunchParameters(parameters, options.firstArgument)));
    const std::optional<int> exitCode = system.RelaunchAndWait(parameters);
    if (!exitCode) {
        if (!options.Unattended()) {
            log.Write(L"Could not start the elevated copy");
            return support::exit_codes::kSuccess;
        }
        log.Write(L"Could not start the elevated copy; administrator rights are needed");
        return support::exit_codes::kElevationRequired;
    }
    log.Write(L"The elevated copy ended with exit code " + std::to_wstring(*exitCode));
    return *exitCode;
}

// Another copy is installing: two installers in one folder at once would
// leave neither installation whole. The copy that only waits for its
// elevated one takes no lock, so it never stands in that one's way.
int InstallInThisProcess(const CommandLineOptions& options, EntrySystem& system, StartUpMessages& messages,
                         platform::Log& log) {
    if (!system.TakeSetupLock()) {
        log.Write(L"Another copy of the setup program is installing; nothing was installed");
        messages.Tell(ui::MessageKind::Warning, texts::kAlreadyRunning);
        if (messages.Boxes()) system.ShowRunningCopy();
        return support::exit_codes::kAlreadyRunning;
    }
    if (options.uninstall) return system.RunUninstall(options);
    return options.Unattended() ? system.RunUnattended(options) : system.RunWizard(options);
}

}  // namespace

int RunEntry(const ParsedCommandLine& parsed, ElevationChecks& checks, EntrySystem& system, platform::Log& log) {
    const CommandLineOptions& options = parsed.options;
    for (const std::wstring& note : parsed.notes) log.Write(note);
    StartUpMessages messages(options, system, log);
    if (!parsed.error.empty()) {
        log.Write(L"Bad command line: " + support::QuotedText(parsed.badArgument) + L": " + parsed.error +
                  L"; nothing was installed");
        messages.Tell(ui::MessageKind::Error, BadArgumentText(parsed.badArgument, system.InstallerVersion()));
        return support::exit_codes::kBadArguments;
    }
    if (options.help) {
        // Nobody may be there to close a box: the usage goes to the log.
        if (!messages.Boxes()) {
            if (messages.WhyUnseen()) log.Write(L"The options' help goes to the log, as " + *messages.WhyUnseen());
            const std::wstring usage = UsageText(system.InstallerVersion());
            for (std::size_t start = 0, end = 0; start < usage.size(); start = end + 1) {
                end = std::min(usage.find(L'\n', start), usage.size());
                if (end > start) log.Write(usage.substr(start, end - start));
            }
        } else {
            system.ShowMessage(ui::MessageKind::Information, UsageText(system.InstallerVersion()));
        }
        return support::exit_codes::kSuccess;
    }

    // Nobody could answer it, and it would wait for ever; installing
    // without it is the deployment's choice to make.
    if (!options.Unattended() && messages.WhyUnseen()) {
        log.Write(L"Nobody can answer the wizard, as " + *messages.WhyUnseen() +
                  L"; nothing was installed (/silent or /verysilent installs without it)");
        return support::exit_codes::kUserExit;
    }

    RecordingChecks recorded(checks);
    const StartupOutcome outcome = DecideStartup(options.firstArgument, recorded);
    log.Write(L"Start-up: UAC active: " + YesNo(recorded.uacActive) + L", elevated: " + YesNo(recorded.elevated) +
              L"; " + DecisionName(outcome));
    switch (outcome) {
        case StartupOutcome::RunWizard:
            return InstallInThisProcess(options, system, messages, log);
        case StartupOutcome::RelaunchElevated:
            return Relaunch(options, system, log);
        case StartupOutcome::Refuse:
            if (options.Unattended()) return support::exit_codes::kElevationRequired;
            messages.Tell(ui::MessageKind::Error, texts::kRefusal);
            return support::exit_codes::kSuccess;
    }
    return support::exit_codes::kSuccess;
}

}  // namespace oru::app
