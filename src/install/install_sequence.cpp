/*
 * Runs one installation as a chain of background stages. It refuses up front when there is no
 * parent for a private folder or the command line would be too long; otherwise it stops the
 * product's programs, writes the carried installer into a fresh private folder, runs it, waits for
 * it and removes it. Each stage goes through Run::Background, which on success passes a copy of
 * the Run to the next stage. The RunState and services are held by reference and must outlive the
 * whole chain, since Finish writes ExitCode into the state at its end.
 */
#include "install/install_sequence.h"

#include <chrono>
#include <cwchar>

#include "support/error_text.h"
#include "install/firewall.h"
#include "install/install_command.h"
#include "support/exit_codes.h"
#include "support/ignore_failures.h"
#include "support/quoted_text.h"
#include "wizard/wizard_services.h"

namespace oru::install {
namespace {

constexpr std::uint16_t kShowNormal = 1;  // SW_SHOWNORMAL

// Gives the log's wording for the three background stages; any other stage yields an empty text.
const wchar_t* StageName(Stage stage) {
    switch (stage) {
        case Stage::Stopping:
            return L"stopping the product's programs";
        case Stage::Writing:
            return L"writing the installer";
        case Stage::Running:
            return L"running the installer";
    }
    return L"";
}

// Formats a span as seconds with one decimal: 1234 ms becomes "1.2 s".
std::wstring Seconds(std::chrono::steady_clock::duration elapsed) {
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%.1f s", std::chrono::duration<double>(elapsed).count());
    return text;
}

// The installer written for this run, between the stages that use it.
using SharedInstaller = std::shared_ptr<std::unique_ptr<ExtractedInstaller>>;

// Everything the stages share. Each completion captures its own copy, so request, folder and
// command line are copied, while state and services stay references.
struct Run {
    InstallRequest request;
    std::shared_ptr<InstallObserver> observer;
    RunState& state;
    InstallServices& services;
    std::wstring folder;
    std::wstring commandLine;

    // Runs a stage's work in the background; next continues on the
    // user-interface thread when it succeeded.
    template <typename Work, typename Next>
    void Background(Stage stage, Work work, Next next) const {
        observer->StageStarted(stage);
        // The completion copies this Run rather than capturing this, because the Run in
        // RunInstallSequence is a local that is gone once that function returns.
        services.background.Run(std::move(work), [run = *this, stage, next](std::exception_ptr error) {
            // An error ends the chain here: next is not called, so later stages never start and
            // Completed is never sent.
            if (error) {
                run.services.log.Write(L"Failed while " + std::wstring(StageName(stage)) + L": " + ErrorText(error));
                run.observer->StageFailed(stage, error);
                return;
            }
            next(run);
        });
    }
};

// The server entry is added only for a server install; the admin entry always is. Both point into
// the request's folder.
void RegisterFirewallEntries(const Run& run) {
    IgnoreFailures([&run] {
        const std::wstring& folder = run.request.folder;
        platform::Automation& automation = run.services.automation;
        platform::Log& log = run.services.log;
        if (run.request.server) {
            addApplicationToFirewall(L"Oru Servidor", wizard::ProgramPath(folder, wizard::ProgramKind::Server),
                                     automation, log);
        }
        addApplicationToFirewall(L"Oru Admin", wizard::ProgramPath(folder, wizard::ProgramKind::Admin), automation,
                                 log);
    });
}

void Finish(const Run& run, std::optional<std::int32_t> result) {
    // An empty result compares unequal to 0, so an installer that was not started sets
    // kInstallerNotStarted. Any other nonzero code, such as 3010, is stored as it is, and 0 leaves
    // ExitCode untouched.
    if (result != 0) run.state.ExitCode = result ? *result : exit_codes::kInstallerNotStarted;
    run.observer->InstallerEnded(result);
    // After a failed installer the programs may not be there, nor even the
    // folder: an entry would let whatever is put there later take the
    // network.
    if (result == 0) {
        RegisterFirewallEntries(run);
    } else {
        run.services.log.Write(L"No firewall entries: the product was not installed");
    }
    run.observer->Completed();
}

void RunInstaller(const Run& run, const SharedInstaller& file) {
    // Filled by the background work and read by the next step once that work has ended.
    auto result = std::make_shared<std::optional<std::int32_t>>();
    run.Background(
        Stage::Running,
        [file, result, commandLine = run.commandLine, &log = run.services.log] {
            log.Write(L"Running the installer: " + QuotedText(commandLine));
            const auto started = std::chrono::steady_clock::now();
            *result = (*file)->RunAndWait(commandLine, kShowNormal, true);
            const auto elapsed = std::chrono::steady_clock::now() - started;
            log.Write(*result ? L"The installer ended with exit code " + std::to_wstring(**result) + L" after " +
                                    Seconds(elapsed)
                              : L"The installer could not be started, or was no longer the file written");
            // Resetting the slot destroys the ExtractedInstaller while still in the background,
            // before Finish runs.
            file->reset();
            log.Write(L"Removed the installer and its private folder");
        },
        [result](const Run& after) { Finish(after, *result); });
}

void WriteInstaller(const Run& run) {
    // Empty until the Writing work fills it; RunInstaller shares this slot and dereferences it.
    auto file = std::make_shared<std::unique_ptr<ExtractedInstaller>>();
    run.Background(
        Stage::Writing,
        [file, &host = run.services.host, &log = run.services.log, folder = run.folder,
         bytes = run.request.installer] {
            log.Write(L"Private folder: " + QuotedText(folder));
            *file = host.Extract(folder, kInstallerFileName, bytes);
            log.Write(L"Wrote the installer: " + QuotedText((*file)->Path()) + L" (" + std::to_wstring(bytes.size()) +
                      L" bytes)");
        },
        [file](const Run& after) { RunInstaller(after, file); });
}

}  // namespace

void RunInstallSequence(InstallRequest request, std::shared_ptr<InstallObserver> observer, RunState& state,
                        InstallServices& services) {
    platform::Log& log = services.log;
    const std::optional<std::wstring> parent = services.host.PrivateFolderParent();
    // Without a folder of its own the installer would land wherever the
    // current drive's root is, perhaps a share or a stick.
    if (!parent) {
        log.Write(L"Refused: no usable folder for the installer (the system's temporary folder when elevated, "
                  L"else TEMP)");
        observer->Refused(Refusal::NoTemporaryFolder);
        return;
    }
    // Each run gets its own folder from UniqueNumber. The path and command line are fixed here, so
    // the length check covers the exact text that is launched.
    const std::wstring folder = PrivateFolderPath(*parent, services.host.UniqueNumber());
    const std::wstring installer = folder + L"\\" + kInstallerFileName;
    const std::wstring commandLine =
        InstallCommandLine(installer, request.folder, SetupTypeOption(request.networkAdmin));
    // Refused before anything is stopped or written: the system could not take it.
    if (commandLine.size() > kMaxCommandLine) {
        log.Write(L"Refused: the installer's command line would be " + std::to_wstring(commandLine.size()) +
                  L" characters, over " + std::to_wstring(kMaxCommandLine) + L"; the folder is too long");
        observer->Refused(Refusal::FolderTooLong);
        return;
    }

    const Run run{std::move(request), std::move(observer), state, services, folder, commandLine};
    run.Background(
        Stage::Stopping,
        [&state, &stop = services.stop, server = run.request.server] {
            StopRunningProgram(L"OruAdmin.exe", state, stop);
            if (server) StopRunningProgram(L"OruServ.exe", state, stop);
        },
        [](const Run& after) {
            // The observer hears ProgramsStopped before the Writing stage starts.
            after.observer->ProgramsStopped();
            WriteInstaller(after);
        });
}

}  // namespace oru::install
