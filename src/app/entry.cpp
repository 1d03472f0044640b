#include "app/entry.h"

#include <algorithm>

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

}  // namespace

int RunEntry(const ParsedCommandLine& parsed, ElevationChecks& checks, EntrySystem& system, platform::Log& log) {
    const CommandLineOptions& options = parsed.options;
    if (!parsed.error.empty()) {
        log.Write(L"Bad command line: " + support::QuotedText(parsed.badArgument) + L": " + parsed.error +
                  L"; nothing was installed");
        if (!options.Unattended()) system.ShowMessage(BadArgumentText(parsed.badArgument));
        return support::exit_codes::kBadArguments;
    }
    if (options.help) {
        // Nobody may be there to close a box: a silent run writes it to the log.
        if (options.Unattended()) {
            const std::wstring usage = UsageText();
            for (std::size_t start = 0, end = 0; start < usage.size(); start = end + 1) {
                end = std::min(usage.find(L'\n', start), usage.size());
                if (end > start) log.Write(usage.substr(start, end - start));
            }
        } else {
            system.ShowMessage(UsageText());
        }
        return support::exit_codes::kSuccess;
    }

    RecordingChecks recorded(checks);
    const StartupOutcome outcome = DecideStartup(options.firstArgument, recorded);
    log.Write(L"Start-up: UAC active: " + YesNo(recorded.uacActive) + L", elevated: " + YesNo(recorded.elevated) +
              L"; " + DecisionName(outcome));
    switch (outcome) {
        case StartupOutcome::RunWizard:
            return options.Unattended() ? system.RunUnattended(options) : system.RunWizard(options);
        case StartupOutcome::RelaunchElevated:
            return Relaunch(options, system, log);
        case StartupOutcome::Refuse:
            if (options.Unattended()) return support::exit_codes::kElevationRequired;
            system.ShowMessage(kRefusalMessage);
            return support::exit_codes::kSuccess;
    }
    return support::exit_codes::kSuccess;
}

}  // namespace oru::app
