/*
 * Drives one installation as a run of stages. Check verifies the carried installer in the
 * background and enters Ready. Start refuses early, or chains background steps that stop the
 * running programs, write the installer into a private folder, run it and register firewall
 * entries. Each step's ending moves the stage by Enter or Fail, which check the transition table
 * and tell the observer. Only failures before the installer itself has run let Start be called
 * again. The outcome is kept in exitCode_, failure_, installerResult_ and firewallIncomplete_.
 */
#include "install/install_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "install/destination_folder.h"
#include "install/firewall.h"
#include "install/install_command.h"
#include "install/installer_log.h"
#include "install/prepare_destination.h"
#include "install/product_programs.h"
#include "install/version_order.h"
#include "payload/errors.h"
#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/ignore_failures.h"
#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::install {
namespace {

// These names are used only in Expect's messages.
const char* NameOf(Stage stage) {
    switch (stage) {
        case Stage::Checking:
            return "Checking";
        case Stage::Ready:
            return "Ready";
        case Stage::Stopping:
            return "Stopping";
        case Stage::Writing:
            return "Writing";
        case Stage::Running:
            return "Running";
        case Stage::Registering:
            return "Registering";
        case Stage::Done:
            return "Done";
        case Stage::Refused:
            return "Refused";
        case Stage::Failed:
            return "Failed";
    }
    return "?";
}

// The run's transition table: whether to may follow from.
bool MayFollow(Stage from, Stage to) {
    // Registering may go only to Done, so a firewall problem never fails the run. Done has no
    // successor. Checking may not go to Stopping, so Start can begin only once Check has ended.
    switch (from) {
        case Stage::Checking:
            return to == Stage::Ready || to == Stage::Failed;
        // Waiting for a Start (after Failed, CanStart allows one only when
        // a step before the installer's own failed), which the run refuses
        // or begins by stopping the programs.
        case Stage::Ready:
        case Stage::Refused:
        case Stage::Failed:
            return to == Stage::Refused || to == Stage::Stopping;
        case Stage::Stopping:
            return to == Stage::Writing || to == Stage::Failed;
        case Stage::Writing:
            return to == Stage::Running || to == Stage::Failed;
        case Stage::Running:
            return to == Stage::Registering || to == Stage::Failed;
        case Stage::Registering:
            return to == Stage::Done;
        case Stage::Done:
            return false;
    }
    return false;
}

// A failure after which the same request may be tried again: nothing of
// the installer's own has run.
bool MayTryAgain(Fault fault) {
    // For example, DestinationNotMade allows another try with another folder, while
    // InstallerFailed does not, since the installer has already changed things.
    switch (fault) {
        case Fault::Refused:
        case Fault::DestinationNotMade:
        case Fault::StepFailed:
            return true;
        case Fault::DamagedInstaller:
        case Fault::InstallerNotStarted:
        case Fault::InstallerFailed:
            return false;
    }
    return false;
}

// The step a stage does, as the log says it.
const wchar_t* StepText(Stage stage) {
    // FailedWith is called only with Stopping, Writing and Running. The other stages do no step of
    // their own and give an empty text.
    switch (stage) {
        case Stage::Checking:
            return L"checking the carried installer";
        case Stage::Stopping:
            return L"stopping the product's programs";
        case Stage::Writing:
            return L"writing the installer";
        case Stage::Running:
            return L"running the installer";
        case Stage::Ready:
        case Stage::Registering:
        case Stage::Done:
        case Stage::Refused:
        case Stage::Failed:
            return L"";
    }
    return L"";
}

// A failed step's error as a failure: a destination that could not be made
// is told apart, for the user can choose another, and a file that could not
// be created carries its path and the system's reason, for the user's words.
Failure StepFailure(Stage stage, const std::exception_ptr& error) {
    // The failure starts as a plain StepFailed with the error's text; the rethrow below only
    // refines it.
    Failure failure;
    failure.fault = Fault::StepFailed;
    failure.step = stage;
    failure.detail = support::ErrorText(error);
    try {
        // Rethrowing is how the exception's type is examined. The catch order decides which type
        // wins, and catch (...) keeps anything else as StepFailed with only the detail.
        std::rethrow_exception(error);
    } catch (const DestinationFolderError& unmade) {
        failure.fault = Fault::DestinationNotMade;
        failure.folder = unmade.Folder();
        failure.reason = support::Utf8ToWide(unmade.Reason());
    } catch (const InstallerFileError& file) {
        // A changed installer file stays StepFailed and records its fault and path.
        failure.fileFault = file.Fault();
        failure.file = support::Utf8ToWide(file.Path());
    } catch (const payload::FileCreateError& file) {
        failure.file = support::Utf8ToWide(file.Path());
        failure.reason = support::Utf8ToWide(file.Reason());
    } catch (...) {
    }
    return failure;
}

std::wstring Seconds(std::chrono::steady_clock::duration elapsed) {
    wchar_t text[32];
    // For example, 2.04 seconds gives "2.0 s".
    std::swprintf(text, std::size(text), L"%.1f s", std::chrono::duration<double>(elapsed).count());
    return text;
}

using InstallerFile = std::shared_ptr<ExtractedInstaller>;

void LogInstallerEnd(const InstallerEnd& end, std::chrono::steady_clock::duration elapsed, platform::Log& log) {
    // Three cases are checked in order. An exit code is logged with its meaning when
    // InstallerExitCodeMeaning gives one. Otherwise a Windows launch error is logged with its
    // text. Otherwise the written file was refused to be run.
    if (end.exitCode) {
        const std::wstring meaning = InstallerExitCodeMeaning(*end.exitCode);
        return log.Write(L"The installer ended with exit code " + std::to_wstring(*end.exitCode) + L" after " +
                         Seconds(elapsed) + (meaning.empty() ? L"" : L": " + meaning));
    }
    if (end.launchError) {
        return log.Write(L"The installer could not be started: Windows error " + std::to_wstring(*end.launchError) +
                         L", " + support::QuotedText(end.launchErrorText));
    }
    log.Write(L"The installer could not be started: it was no longer the file written");
}

}  // namespace

void InstallRun::Expect(bool kept, const char* what) const {
#if !defined(NDEBUG) || defined(ORU_CHECK_STAGES)
    // The check works only in debug builds or with ORU_CHECK_STAGES, where a broken rule prints
    // and aborts. Otherwise it does nothing and the run goes on.
    if (kept) return;
    std::fprintf(stderr, "install run: %s\n", what);
    std::fflush(stderr);
    std::abort();
#else
    (void)kept;
    (void)what;
#endif
}

void InstallRun::Tell(const std::function<void()>& call) {
    // telling_ is set for the call's length and cleared by Told's destructor even if the observer
    // throws. This lets Check and Start detect being called from inside the observer.
    telling_ = true;
    struct Told {
        bool& telling;
        ~Told() { telling = false; }
    } told{telling_};
    call();
}

void InstallRun::Enter(Stage stage) {
    // The old stage is taken before stage_ changes, so the observer is told both.
    const Stage from = stage_;
    Expect(MayFollow(from, stage),
           (std::string(NameOf(stage)) + " may not follow " + NameOf(from) + " (the run's transition table)").c_str());
    stage_ = stage;
    Tell([&] { observer_.StageChanged(from, stage); });
}

void InstallRun::Fail(Failure failure) {
    const Stage from = stage_;
    // A Refused fault leads to the Refused stage; every other fault leads to Failed.
    const Stage to = failure.fault == Fault::Refused ? Stage::Refused : Stage::Failed;
    Expect(MayFollow(from, to),
           (std::string(NameOf(to)) + " may not follow " + NameOf(from) + " (the run's transition table)").c_str());
    stage_ = to;
    failure_ = std::move(failure);
    Tell([&] { observer_.RunFailed(failure_); });
}

void InstallRun::Check(std::shared_ptr<const CarriedInstaller> installer, std::function<void()> whenReady) {
    Expect(!telling_, "Check was called from inside the observer");
    // The member keeps the installer for WriteInstaller's Load. The background work holds its own
    // shared copy.
    installer_ = std::move(installer);
    services_.background.Run<std::uint64_t>(
        [installer = installer_] { return installer->Check(); },
        [this, whenReady = std::move(whenReady)](Outcome<std::uint64_t> checked) {
            if (checked.Failed()) {
                services_.log.Write(L"The carried installer is damaged: " + support::ErrorText(checked.Error()));
                // A damaged installer leaves checked_ false, so CanStart never allows a Start on
                // this run.
                exitCode_ = support::exit_codes::kDamagedProgram;
                Failure damaged;
                damaged.fault = Fault::DamagedInstaller;
                damaged.step = Stage::Checking;
                damaged.detail = support::ErrorText(checked.Error());
                return Fail(std::move(damaged));
            }
            // checked_ is set before Enter, so an observer told of Ready already finds CanStart
            // true.
            checked_ = true;
            services_.log.Write(L"The carried installer is sound: " + std::to_wstring(checked.Value()) + L" bytes");
            Enter(Stage::Ready);
            // whenReady runs only after the observer has been told of Ready, and only on success.
            if (whenReady) whenReady();
        });
}

bool InstallRun::CanStart() const {
    // For example, after DestinationNotMade this is true, and after InstallerFailed it is false.
    return checked_ && (stage_ == Stage::Ready || stage_ == Stage::Refused ||
                        (stage_ == Stage::Failed && MayTryAgain(failure_.fault)));
}

bool InstallRun::FailedWith(Stage stage, const std::exception_ptr& error) {
    // A null error means the step succeeded, and the caller goes on to the next.
    if (!error) return false;
    services_.log.Write(L"Failed while " + std::wstring(StepText(stage)) + L": " + support::ErrorText(error));
    Fail(StepFailure(stage, error));
    return true;
}

bool InstallRun::ClearEarlierRuns(const std::wstring& parent) {
    platform::Log& log = services_.log;
    // The host removes the leftovers it can; the folders it leaves are only logged.
    const EarlierRuns earlier = services_.host.ClearEarlierRuns(parent);
    for (const std::wstring& folder : earlier.removed) {
        log.Write(L"Removed the private folder an earlier run left: " + support::QuotedText(folder));
    }
    for (const std::wstring& folder : earlier.left) {
        log.Write(L"Left the folder " + support::QuotedText(folder) +
                  L" an earlier run may have left: it is not provably this program's (owned by the administrators), "
                  L"or could not be removed");
    }
    // Of all the leftovers, only an installer that is still running stops this run.
    if (earlier.runningInstaller.empty()) return true;
    log.Write(L"Refused: the installer an earlier run started is still running: " +
              support::QuotedText(earlier.runningInstaller) + L" (process " +
              std::to_wstring(earlier.runningProcessId) + L"); a second would install into the same folder at once");
    return false;
}

bool InstallRun::RefusesDowngrade() {
    platform::Log& log = services_.log;
    const std::optional<std::wstring>& installed = request_.installedVersion;
    const std::wstring carried = CarriedVersion();
    const std::wstring installedText = installed ? support::QuotedText(*installed) : L"none";
    const std::wstring carriedText = carried.empty() ? L"unknown" : support::QuotedText(carried);
    log.Write(L"Installed version: " + installedText + L"; carried installer's version: " + carriedText);
    // Only an installed version newer than the carried one can refuse. A pair that cannot be
    // compared is logged and installed anyway.
    switch (InstalledAgainstCarried(installed, carried)) {
        case VersionOrder::NoneInstalled:
        case VersionOrder::Older:
        case VersionOrder::Same:
            return false;
        case VersionOrder::NotComparable:
            log.Write(L"The versions " + installedText + L" and " + carriedText +
                      L" are not both dotted numbers; installing without comparing them");
            return false;
        case VersionOrder::Newer:
            break;
    }
    // allowDowngrade turns the refusal into a logged go-ahead.
    if (request_.allowDowngrade) {
        log.Write(L"The installed version " + installedText + L" is newer than the carried " + carriedText +
                  L"; installing the older one, as /allowdowngrade asks");
        return false;
    }
    log.Write(L"Refused: the installed version " + installedText + L" is newer than the carried " + carriedText +
              L"; /allowdowngrade installs the older one anyway");
    return true;
}

void InstallRun::Start(InstallRequest request) {
    Expect(!telling_, "Start was called from inside the observer");
    request_ = std::move(request);
    // The step recorded is the stage the run was in when Start was called. The folder is set only
    // for DriveNotFound, to the unreachable root.
    const auto refuse = [this](Refusal why, std::wstring root = {}) {
        Failure refused;
        refused.fault = Fault::Refused;
        refused.step = stage_;
        refused.refusal = why;
        refused.folder = std::move(root);
        Fail(std::move(refused));
    };
    platform::Log& log = services_.log;
    // Nothing may be stopped before the run knows it is wanted.
    if (RefusesDowngrade()) {
        exitCode_ = support::exit_codes::kAnotherVersionInstalled;
        Failure refused;
        refused.fault = Fault::Refused;
        refused.step = stage_;
        refused.refusal = Refusal::NewerVersionInstalled;
        refused.installedVersion = request_.installedVersion.value_or(L"");
        refused.carriedVersion = CarriedVersion();
        return Fail(std::move(refused));
    }
    const std::optional<std::wstring> parent = services_.host.PrivateFolderParent();
    // Without a folder of its own the installer would land wherever the
    // current drive's root is, perhaps a share or a stick.
    if (!parent) {
        log.Write(
            L"Refused: no usable folder for the installer (the system's temporary folder when elevated, "
            L"else TEMP)");
        return refuse(Refusal::NoTemporaryFolder);
    }
    // For example, parent "C:\Temp\" and unique 0xABCDEF give a folder ending in
    // "oru-setup-0000000000abcdef", with the installer file inside it.
    folder_ = PrivateFolderPath(*parent, services_.host.UniqueNumber());
    const std::wstring installer = folder_ + L"\\" + kInstallerFileName;
    commandLine_ = InstallCommandLine(installer, request_.folder, SetupTypeOption(request_.mode), request_.audience,
                                      request_.installerSwitches);
    // Refused before anything is stopped or written: the system could not take it.
    if (commandLine_.size() > kMaxCommandLine) {
        log.Write(L"Refused: the installer's command line would be " + std::to_wstring(commandLine_.size()) +
                  L" characters, over " + std::to_wstring(kMaxCommandLine) +
                  (request_.installerSwitches.empty() ? L"; the folder is too long"
                                                      : L"; the folder and the switches passed on are too long"));
        return refuse(Refusal::FolderTooLong);
    }
    // Else the installer is started only to fail there, after the
    // programs were stopped.
    std::wstring root = FolderRoot(request_.folder);
    if (!services_.folders.RootExists(root)) {
        // A root starting with two backslashes is treated as a share; only the log's wording
        // depends on this.
        const bool share = root.starts_with(L"\\\\");
        log.Write(L"Refused: the folder " + support::QuotedText(request_.folder) + L" is on the " +
                  (share ? L"share " : L"drive ") + support::QuotedText(root) + L", which " +
                  (share ? L"cannot be reached from this PC" : L"does not exist on this PC"));
        return refuse(Refusal::DriveNotFound, std::move(root));
    }
    // Clearing comes last among the checks, so leftovers are removed only when nothing else
    // refused.
    if (!ClearEarlierRuns(*parent)) return refuse(Refusal::EarlierInstallerRunning);

    Enter(Stage::Stopping);
    services_.background.Run<RunState>(
        [stopped = stopped_, &stop = services_.stop, server = RunsServer(request_.mode)]() mutable {
            StopRunningProgram(L"OruAdmin.exe", stopped, stop);
            if (server) StopRunningProgram(L"OruServ.exe", stopped, stop);
            return stopped;
        },
        [this](Outcome<RunState> stopped) {
            if (FailedWith(Stage::Stopping, stopped.Error())) return;
            stopped_ = stopped.Value();
            WriteInstaller();
        });
}

void InstallRun::WriteInstaller() {
    // The destination is prepared inside this step, so its DestinationFolderError surfaces here as
    // DestinationNotMade.
    Enter(Stage::Writing);
    services_.background.Run<InstallerFile>(
        [&host = services_.host, &log = services_.log, folder = folder_, destination = request_.folder,
         installer = installer_] {
            PrepareDestination(host, destination, log);
            log.Write(L"Private folder: " + support::QuotedText(folder));
            // Its bytes are held only while they are written.
            const std::unique_ptr<payload::TLMDGenericListItem> loaded = installer->Load();
            const std::span<const std::uint8_t> bytes = loaded->Data().Bytes();
            InstallerFile file = host.Extract(folder, kInstallerFileName, bytes);
            log.Write(L"Wrote the installer: " + support::QuotedText(file->Path()) + L" (" +
                      std::to_wstring(bytes.size()) + L" bytes)");
            return file;
        },
        [this](Outcome<InstallerFile> written) {
            if (FailedWith(Stage::Writing, written.Error())) return;
            RunInstaller(std::move(written.Value()));
        });
}

void InstallRun::RunInstaller(InstallerFile file) {
    Enter(Stage::Running);
    // The file is moved into the mutable lambda so that its reference can be dropped there, after
    // the run, before the removal is logged.
    services_.background.Run<InstallerEnd>(
        [file = std::move(file), commandLine = commandLine_, &host = services_.host, &log = services_.log]() mutable {
            // Held until its tail is read, after the installer has ended.
            const PreparedInstallerLog installerLog = PrepareInstallerLog(host, log, commandLine);
            log.Write(L"Running the installer: " + support::QuotedText(installerLog.commandLine));
            const auto started = std::chrono::steady_clock::now();
            const InstallerEnd end = file->RunAndWait(installerLog.commandLine);
            const auto elapsed = std::chrono::steady_clock::now() - started;
            LogInstallerEnd(end, elapsed, log);
            // The installer's log tail is copied only when an exit code came back that is not
            // success and a log file was prepared. An installer that never started leaves no log
            // worth reading.
            if (end.exitCode && !support::exit_codes::IsSuccess(*end.exitCode) && installerLog.file) {
                CopyInstallerLogTail(*installerLog.file, log);
            }
            file.reset();
            log.Write(L"Removed the installer and its private folder");
            return end;
        },
        [this](Outcome<InstallerEnd> ran) {
            if (FailedWith(Stage::Running, ran.Error())) return;
            Finish(ran.Value());
        });
}

void InstallRun::Finish(const InstallerEnd& end) {
    // An empty result means the installer never started.
    const std::optional<std::int32_t> result = end.exitCode;
    installerResult_ = result;
    // After a failed installer the programs may not be there, nor even the
    // folder: an entry would let whatever is put there later take the
    // network.
    if (!result || !support::exit_codes::IsSuccess(*result)) {
        // exitCode_ takes the installer's own failing code, or kInstallerNotStarted when there is
        // none.
        exitCode_ = result ? *result : support::exit_codes::kInstallerNotStarted;
        services_.log.Write(L"No firewall entries: the product was not installed");
        Failure failed;
        failed.fault = result ? Fault::InstallerFailed : Fault::InstallerNotStarted;
        failed.step = Stage::Running;
        failed.installerExitCode = result;
        failed.launchError = end.launchError;
        return Fail(std::move(failed));
    }
    exitCode_ = *result;
    // A successful code may still ask for a restart, and it is passed on unchanged as the run's
    // exit code.
    if (support::exit_codes::NeedsRestart(*result)) {
        services_.log.Write(L"The installer succeeded; Windows must restart to complete the installation");
    }
    // Registering is always followed by Done; the firewall outcome only sets firewallIncomplete_.
    Enter(Stage::Registering);
    RegisterFirewallEntries();
    Enter(Stage::Done);
}

void InstallRun::RegisterFirewallEntries() {
    // Incomplete until each entry is known to be in: whatever escapes a
    // registration leaves it so.
    firewallIncomplete_ = true;
    support::IgnoreFailures([this] {
        const std::wstring& folder = request_.folder;
        bool added = true;
        if (RunsServer(request_.mode)) {
            added = addApplicationToFirewall(L"Oru Servidor", ProgramPath(folder, ProgramKind::Server),
                                             services_.automation, services_.log);
        }
        // The call comes before "&& added", so the admin entry is still attempted after a failed
        // server entry. For example, server failed and admin added gives added false and
        // firewallIncomplete_ true.
        added = addApplicationToFirewall(L"Oru Admin", ProgramPath(folder, ProgramKind::Admin), services_.automation,
                                         services_.log) &&
                added;
        firewallIncomplete_ = !added;
    });
}

}  // namespace oru::install
