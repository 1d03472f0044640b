#include "app/unattended_install.h"

#include <memory>

#include "install/install_step.h"
#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/ignore_failures.h"
#include "support/quoted_text.h"
#include "wizard/frm_pri.h"

namespace oru::app {
namespace {

// The carried installer, between the check that makes it and the sequence
// that runs from its bytes.
using SharedItem = std::shared_ptr<std::unique_ptr<TLMDGenericListItem>>;

// The folder and mode of this run.
struct Choices {
    std::wstring folder;
    wizard::InstallMode mode;
    bool folderFromOptions;
};

class UnattendedObserver final : public install::InstallObserver {
public:
    UnattendedObserver(SharedItem installer, Choices choices, UnattendedRun& run)
        : installer_(std::move(installer)), choices_(std::move(choices)), run_(run) {}

    void Refused(install::Refusal why) override {
        if (why == install::Refusal::NoTemporaryFolder) {
            return run_.End(exit_codes::kInstallFailure, L"nothing installed: no usable temporary folder");
        }
        // Only a folder the command line gave is a bad argument.
        run_.End(choices_.folderFromOptions ? exit_codes::kBadArguments : exit_codes::kInstallFailure,
                 L"nothing installed: the folder is too long");
    }
    void StageStarted(install::Stage stage) override {
        run_.window.ShowPhase(install::PhaseText(stage));
        // Remembered once the installation is under way, as "Instalar!"
        // does; a run refused before that leaves the earlier mode.
        if (stage != install::Stage::Stopping) return;
        const bool network = choices_.mode != wizard::InstallMode::Local;
        const bool server = choices_.mode != wizard::InstallMode::Admin;
        // As in the wizard, a mode that cannot be remembered does not stop the installation.
        IgnoreFailures([&] { wizard::RememberMode(run_.registry, network, server, run_.log); });
    }
    void ProgramsStopped() override {}
    void StageFailed(install::Stage, std::exception_ptr) override {
        run_.End(exit_codes::kInstallFailure, L"not installed: the installation could not go on");
    }
    void InstallerEnded(std::optional<std::int32_t> exitCode) override { installerExitCode_ = exitCode; }
    void Completed() override {
        run_.End(run_.state.ExitCode, installerExitCode_ == 0 ? L"installed"
                                      : installerExitCode_    ? L"not installed: the installer failed"
                                                              : L"not installed: the installer could not be started");
    }

private:
    // The bytes the sequence runs from stay while it runs.
    SharedItem installer_;
    Choices choices_;
    UnattendedRun& run_;
    std::optional<std::int32_t> installerExitCode_;
};

Choices ChooseFolderAndMode(const CommandLineOptions& options, platform::Registry& registry, platform::Log& log) {
    wizard::RememberedChoices found;
    try {
        wizard::ReadRememberedChoices(registry, found);
    } catch (...) {
        log.Write(L"Could not read all of the earlier installation's choices: " + ErrorText(std::current_exception()));
    }
    const std::optional<std::wstring> earlier = options.folder ? std::nullopt : wizard::UsableEarlierFolder(found, log);
    Choices choices{options.folder.value_or(earlier.value_or(wizard::kDefaultFolder)),
                    options.mode.value_or(found.Mode()), options.folder.has_value()};
    log.Write(L"Folder: " + QuotedText(choices.folder) +
              (options.folder ? L" (from /dir)" : earlier ? L" (the earlier installation's)" : L" (the default)"));
    log.Write(std::wstring(L"Mode: ") + ModeName(choices.mode) +
              (options.mode ? L" (from /mode)" : found.folder ? L" (the earlier installation's)" : L" (the default)"));
    return choices;
}

}  // namespace

void UnattendedRun::End(int exitCode, const std::wstring& outcome) {
    if (window.Closed()) return;
    log.Write(L"Outcome: " + outcome);
    state.ExitCode = exitCode;
    window.Finish();
}

void RunUnattended(const CommandLineOptions& options, InstallerLoader load, UnattendedRun& run) {
    run.window.ShowPhase(wizard::kCheckingPhase);
    auto installer = std::make_shared<std::unique_ptr<TLMDGenericListItem>>();
    run.install.background.Run(
        [installer, load = std::move(load)] { *installer = load(); },
        [installer, options, &run](std::exception_ptr error) {
            LogInstallerCheck(run.log, installer->get(), error);
            if (error) return run.End(exit_codes::kDamagedProgram, L"nothing installed: the carried installer is damaged");
            Choices choices = ChooseFolderAndMode(options, run.registry, run.log);
            const bool server = choices.mode != wizard::InstallMode::Admin;
            install::InstallRequest request{choices.folder, server, !server, (*installer)->Data().Bytes()};
            install::RunInstallSequence(std::move(request),
                                        std::make_shared<UnattendedObserver>(installer, std::move(choices), run),
                                        run.state, run.install);
        });
}

}  // namespace oru::app
