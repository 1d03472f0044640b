#include "app/unattended_install.h"

#include <memory>

#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/ignore_failures.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

using SharedInstaller = std::shared_ptr<std::unique_ptr<TLMDGenericListItem>>;

struct Ending {
    platform::Log& log;
    install::RunState& state;
    wizard::TFrmProgress& window;

    void operator()(int exitCode, const std::wstring& outcome) const {
        log.Write(L"Outcome: " + outcome);
        state.ExitCode = exitCode;
        window.Finish();
    }
};

class UnattendedObserver final : public install::InstallObserver {
public:
    UnattendedObserver(SharedInstaller installer, Ending end) : installer_(std::move(installer)), end_(end) {}

    void Refused(install::Refusal why) override {
        if (why == install::Refusal::FolderTooLong) {
            end_(exit_codes::kBadArguments, L"nothing installed: the folder is too long");
        } else {
            end_(exit_codes::kInstallFailure, L"nothing installed: no usable temporary folder");
        }
    }
    void StageStarted(install::Stage stage) override {
        end_.window.ShowPhase(stage == install::Stage::Stopping  ? wizard::kClosingPhase
                              : stage == install::Stage::Writing ? wizard::kPreparingPhase
                                                                 : wizard::kInstallingPhase);
    }
    void ProgramsStopped() override {}
    void StageFailed(install::Stage, std::exception_ptr) override {
        end_(exit_codes::kInstallFailure, L"not installed: the installation could not go on");
    }
    void InstallerEnded(std::optional<std::int32_t> exitCode) override { installerExitCode_ = exitCode; }
    void Completed() override {
        end_(end_.state.ExitCode, installerExitCode_ == 0 ? L"installed"
                                  : installerExitCode_     ? L"not installed: the installer failed"
                                                           : L"not installed: the installer could not be started");
    }

private:
    // The bytes the sequence runs from stay while it runs.
    SharedInstaller installer_;
    Ending end_;
    std::optional<std::int32_t> installerExitCode_;
};

// The folder and mode of this run, and where each came from.
struct Choices {
    std::wstring folder;
    wizard::InstallMode mode;
};

Choices ChooseFolderAndMode(const CommandLineOptions& options, platform::Registry& registry, platform::Log& log) {
    wizard::RememberedChoices found;
    try {
        wizard::ReadRememberedChoices(registry, found);
    } catch (...) {
        log.Write(L"Could not read all of the earlier installation's choices: " + ErrorText(std::current_exception()));
    }
    // An earlier installation that left no usable folder gives none.
    const bool remembered = found.folder && wizard::CheckFolder(*found.folder) == wizard::FolderFault::None;
    Choices choices{options.folder ? *options.folder : remembered ? *found.folder : wizard::kDefaultFolder,
                    options.mode.value_or(found.Mode())};
    log.Write(L"Folder: " + choices.folder +
              (options.folder ? L" (from /dir)" : remembered ? L" (the earlier installation's)" : L" (the default)"));
    log.Write(std::wstring(L"Mode: ") + ModeName(choices.mode) +
              (options.mode ? L" (from /mode)" : found.folder ? L" (the earlier installation's)" : L" (the default)"));
    return choices;
}

}  // namespace

void RunUnattended(const CommandLineOptions& options, InstallerLoader load, UnattendedServices& services,
                   install::RunState& state, wizard::TFrmProgress& window) {
    window.ShowPhase(wizard::kCheckingPhase);
    auto installer = std::make_shared<std::unique_ptr<TLMDGenericListItem>>();
    services.install.background.Run(
        [installer, load = std::move(load)] { *installer = load(); },
        [installer, options, &services, &state, &window](std::exception_ptr error) {
            platform::Log& log = services.install.log;
            const Ending end{log, state, window};
            LogInstallerCheck(log, installer->get(), error);
            if (error) return end(exit_codes::kDamagedProgram, L"nothing installed: the carried installer is damaged");

            const Choices choices = ChooseFolderAndMode(options, services.registry, log);
            const bool network = choices.mode != wizard::InstallMode::Local;
            const bool server = choices.mode != wizard::InstallMode::Admin;
            // As in the wizard, a mode that cannot be remembered does not stop the installation.
            IgnoreFailures([&] { wizard::RememberMode(services.registry, network, server, log); });
            install::InstallRequest request{choices.folder, server, !server, (*installer)->Data().Bytes()};
            install::RunInstallSequence(std::move(request),
                                        std::make_shared<UnattendedObserver>(installer, end), state,
                                        services.install);
        });
}

}  // namespace oru::app
