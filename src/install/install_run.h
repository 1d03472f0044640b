#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "install/background_runner.h"
#include "install/carried_installer.h"
#include "install/install_command.h"
#include "install/install_mode.h"
#include "install/installer_host.h"
#include "install/run_state.h"
#include "install/stop_running_program.h"
#include "platform/automation.h"
#include "platform/log.h"

namespace oru::install {

struct InstallServices {
    StopServices& stop;
    platform::Automation& automation;
    InstallerHost& host;
    // Where checking, stopping programs, writing the installer and running it happen.
    BackgroundRunner& background;
    platform::Log& log;
};

// What is installed, and where.
struct InstallRequest {
    // As given: the installer's destination and the programs' folder.
    std::wstring folder;
    InstallMode mode = InstallMode::Local;
    InstallerAudience audience = InstallerAudience::Wizard;
};

// Where a run is. Checking, Stopping, Writing and Running are done on the
// background runner; Ready, Refused and Failed (but for a failed installer)
// take a new Start.
enum class Stage { Checking, Ready, Stopping, Writing, Running, Registering, Done, Refused, Failed };

// Why a run would not start; nothing was stopped or written.
enum class Refusal { NoTemporaryFolder, FolderTooLong };

// Whoever presents the run (the wizard, an unattended run) follows it here;
// every call comes on the user-interface thread, with the run already in
// its new stage.
class InstallObserver {
public:
    virtual ~InstallObserver() = default;
    virtual void StageChanged(Stage from, Stage to) = 0;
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
    // damaged-program exit code when not.
    void Check(std::shared_ptr<const CarriedInstaller> installer);
    // The installer is checked and no installation is under way.
    bool CanStart() const;
    // Installs request; refused (Refused) before anything is stopped or
    // written when the installer's command line cannot be made.
    void Start(InstallRequest request);

    Stage CurrentStage() const { return stage_; }
    // What the program ends with: 0, the damaged-program code, or the
    // installer's own code, a success that needs a restart (3010, 1641)
    // or a failure.
    int ExitCode() const { return exitCode_; }
    // Once Done: a firewall entry could not be added.
    bool FirewallIncomplete() const { return firewallIncomplete_; }
    // Which of the product's programs were found running and stopped.
    const RunState& Stopped() const { return stopped_; }
    const InstallRequest& Request() const { return request_; }
    // Why the run was Refused.
    Refusal WhyRefused() const { return refusal_; }
    // What the step that Failed threw; null when the installer failed.
    std::exception_ptr Error() const { return error_; }
    // Once Running is over: the installer's exit code, or nothing when it
    // was not started.
    std::optional<std::int32_t> InstallerResult() const { return installerResult_; }

private:
    void Enter(Stage stage);
    void Refuse(Refusal why);
    // Logs the error and enters Failed when there is one.
    bool FailedWith(Stage stage, const std::exception_ptr& error);
    void WriteInstaller();
    void RunInstaller(std::shared_ptr<ExtractedInstaller> file);
    void Finish(std::optional<std::int32_t> result);
    void RegisterFirewallEntries();

    InstallServices& services_;
    InstallObserver& observer_;
    Stage stage_ = Stage::Checking;
    std::shared_ptr<const CarriedInstaller> installer_;
    bool checked_ = false;
    InstallRequest request_;
    std::wstring folder_;
    std::wstring commandLine_;
    RunState stopped_;
    int exitCode_ = 0;
    Refusal refusal_ = Refusal::NoTemporaryFolder;
    std::exception_ptr error_;
    std::optional<std::int32_t> installerResult_;
    bool firewallIncomplete_ = false;
};

}  // namespace oru::install
