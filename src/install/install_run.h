#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "install/background_runner.h"
#include "install/carried_installer.h"
#include "install/install_command.h"
#include "install/install_mode.h"
#include "install/install_request.h"
#include "install/installer_file_error.h"
#include "install/installer_host.h"
#include "install/run_state.h"
#include "install/stop_running_program.h"
#include "platform/automation.h"
#include "platform/folders.h"
#include "platform/log.h"

namespace oru::install {

struct InstallServices {
    StopServices& stop;
    platform::Automation& automation;
    InstallerHost& host;
    // Whether the destination's drive or share is there.
    platform::FolderSource& folders;
    // Where checking, stopping programs, writing the installer and running it happen.
    BackgroundRunner& background;
    platform::Log& log;
};

// Where a run is. Checking, Stopping, Writing and Running are done on the
// background runner; Ready, Refused and Failed (but for a damaged or a
// failed installer) take a new Start. Which stage may follow which is the
// run's transition table (MayFollow in install_run.cpp); every switch on a
// Stage names each one, so that a new stage is handled everywhere before
// the program builds.
enum class Stage { Checking, Ready, Stopping, Writing, Running, Registering, Done, Refused, Failed };

// Why a run would not start; nothing was stopped or written.
// DriveNotFound: the folder's drive, or its share, is not there on this PC.
// EarlierInstallerRunning: an installer a run ended part-way started still
// runs, and a second would install into the same folder at once.
// NewerVersionInstalled: the product installed is newer than the carried
// installer, and the request does not allow a downgrade.
enum class Refusal { NoTemporaryFolder, FolderTooLong, DriveNotFound, EarlierInstallerRunning, NewerVersionInstalled };

// What went wrong with a run that ended Refused or Failed.
enum class Fault {
    Refused,              // it would not start, for Failure::refusal
    DamagedInstaller,     // the carried installer failed its check
    DestinationNotMade,   // the destination folder could not be made
    StepFailed,           // stopping the programs, writing or running the installer threw
    InstallerNotStarted,  // the installer could not be started, or was no longer the file written
    InstallerFailed,      // the installer ended with a failure of its own
};

// Why a run ended Refused or Failed, as its observer is told it: enough for
// a presenter to say it in its own words, without the error itself.
struct Failure {
    Fault fault = Fault::Refused;
    // The stage the run failed in: Checking, Stopping, Writing or Running;
    // for a refusal, the stage it was asked to start from.
    Stage step = Stage::Ready;
    // Refused: why; for DriveNotFound, the drive's or share's root is in
    // folder.
    Refusal refusal = Refusal::NoTemporaryFolder;
    // DamagedInstaller, DestinationNotMade and StepFailed: what the error
    // said of itself, as the log has it.
    std::wstring detail;
    // DestinationNotMade: the folder and the system's reason.
    std::wstring folder;
    std::wstring reason;
    // StepFailed because a file could not be created: the file, and the
    // system's reason; or, when the installer's own file or folder was not
    // as written, which fault (and no reason).
    std::optional<InstallerFileFault> fileFault;
    std::wstring file;
    // Refused for NewerVersionInstalled: the version installed, and the
    // carried installer's.
    std::wstring installedVersion;
    std::wstring carriedVersion;
    // InstallerFailed: the installer's exit code.
    std::optional<std::int32_t> installerExitCode;
    // InstallerNotStarted: the system's error code when Windows would not
    // start it; nothing when the file was no longer the one written.
    std::optional<std::uint32_t> launchError;
};

// Whoever presents the run (the wizard, an unattended run) follows it here;
// every call comes on the user-interface thread, with the run already in
// its new stage. An observer only looks at the run: it never starts or
// checks it from inside a call (test builds end the program if it does).
class InstallObserver {
public:
    virtual ~InstallObserver() = default;
    // The run has entered to, any stage but Refused and Failed.
    virtual void StageChanged(Stage from, Stage to) = 0;
    // The run has entered Refused or Failed, for failure.
    virtual void RunFailed(const Failure& failure) = 0;
};

// One installation of the carried installer: its check, then, once started,
// the product's programs stopped, the destination made for administrators
// only (PrepareDestination), the installer written into a private folder,
// run silently with the request's folder and type, waited for and removed,
// and, when it succeeded (a restart asked for is a success), the firewall
// entries registered. Each step is written to the log. The services and the observer must outlive
// the run, and the run the works it gave the background runner.
class InstallRun {
public:
    InstallRun(InstallServices& services, InstallObserver& observer) : services_(services), observer_(observer) {}
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Checks the carried installer: Ready when it is sound, Failed with the
    // damaged-program exit code when not. Once Ready and the observer told,
    // whenReady (if any) is called: where a run with no one to press
    // "Instalar!" starts.
    void Check(std::shared_ptr<const CarriedInstaller> installer, std::function<void()> whenReady = nullptr);
    // The installer is checked and no installation is under way.
    bool CanStart() const;
    // Installs request; refused (Refused) before anything is stopped or
    // written when the installer's command line cannot be made, the
    // folder's drive or share is not there, an earlier run's installer still
    // runs, or a newer version is installed and no downgrade allowed (ending
    // with its own exit code). The private folders earlier runs left are
    // removed first.
    void Start(InstallRequest request);

    Stage CurrentStage() const { return stage_; }
    // The carried installer's version, as it states it; empty when none.
    std::wstring CarriedVersion() const { return installer_ ? installer_->Version() : std::wstring(); }
    // What the program ends with: 0, the damaged-program code, the
    // newer-version code, or the installer's own code, a success that
    // needs a restart (3010, 1641) or a failure.
    int ExitCode() const { return exitCode_; }
    // Once Done: a firewall entry could not be added.
    bool FirewallIncomplete() const { return firewallIncomplete_; }
    // Which of the product's programs were found running and stopped.
    const RunState& Stopped() const { return stopped_; }
    const InstallRequest& Request() const { return request_; }
    // Once Running is over: the installer's exit code, or nothing when it
    // was not started.
    std::optional<std::int32_t> InstallerResult() const { return installerResult_; }

private:
    void Enter(Stage stage);
    // Enters Refused or Failed, as failure says.
    void Fail(Failure failure);
    // Calls the observer, which may not call back in meanwhile.
    void Tell(const std::function<void()>& call);
    // Ends test builds when a rule of the run is broken.
    void Expect(bool kept, const char* what) const;
    // Logs the error and enters Failed when there is one.
    bool FailedWith(Stage stage, const std::exception_ptr& error);
    // Removes and logs what earlier runs left: false when one's installer still runs.
    bool ClearEarlierRuns(const std::wstring& parent);
    // Logs both versions; true when the run must not replace a newer one.
    bool RefusesDowngrade();
    void WriteInstaller();
    void RunInstaller(std::shared_ptr<ExtractedInstaller> file);
    void Finish(const InstallerEnd& end);
    void RegisterFirewallEntries();

    InstallServices& services_;
    InstallObserver& observer_;
    Stage stage_ = Stage::Checking;
    bool telling_ = false;
    std::shared_ptr<const CarriedInstaller> installer_;
    bool checked_ = false;
    InstallRequest request_;
    std::wstring folder_;
    std::wstring commandLine_;
    RunState stopped_;
    int exitCode_ = 0;
    Failure failure_;
    std::optional<std::int32_t> installerResult_;
    bool firewallIncomplete_ = false;
};

}  // namespace oru::install
