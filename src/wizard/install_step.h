#pragma once

#include <string>
#include <utility>
#include <vector>

#include "install/install_run.h"
#include "wizard/texts.h"
#include "wizard/wizard_services.h"

namespace oru::wizard {

// What the window shows while a stage runs.
const wchar_t* PhaseText(install::Stage stage);

// The install run, shown on the wizard. It ends on the finished page, or
// closes the wizard when the installer failed, or gives the wizard back on
// the terms page, told why, when it could not start or a step before the
// installer's own failed. services must outlive the step.
class InstallStepPresenter final : public InstallStep, private install::InstallObserver {
public:
    // allowDowngrade: installs even over a newer version of the product.
    explicit InstallStepPresenter(install::InstallServices& services, bool allowDowngrade = false)
        : log_(services.log), allowDowngrade_(allowDowngrade), run_(services, *this) {}

    // Checks the carried installer in the background while the wizard
    // shows, so that the window appears at once. A damaged one is reported
    // over the wizard, which then closes, before anything could be stopped
    // or written. form must outlive the step.
    void CheckInstaller(TFrmPri& form, std::shared_ptr<const install::CarriedInstaller> installer);
    bool Ready() const override { return run_.CanStart(); }
    // The installer's own switches the command line gave, for its command
    // line (install::InstallerSwitchText's).
    void PassOn(std::vector<std::wstring> installerSwitches) { installerSwitches_ = std::move(installerSwitches); }
    // Installs with the wizard's choices.
    void Run(TFrmPri& form) override;

    const install::InstallRun& Install() const { return run_; }
    // Once the wizard has closed: the program's exit code, the cancel code
    // when it was left before the installer ran, and that outcome logged.
    int WizardExitCode();

private:
    void StageChanged(install::Stage from, install::Stage to) override;
    void RunFailed(const install::Failure& failure) override;
    // A message about a failure, with where its story can be read.
    void ShowFailure(const std::wstring& text);
    void LogOutcome(const std::wstring& outcome);

    platform::Log& log_;
    bool allowDowngrade_;
    TFrmPri* form_ = nullptr;
    bool outcomeLogged_ = false;
    std::vector<std::wstring> installerSwitches_;
    install::InstallRun run_;
};

}  // namespace oru::wizard
