#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "install/background_runner.h"
#include "install/run_state.h"
#include "install/stop_running_program.h"
#include "platform/automation.h"
#include "platform/log.h"

namespace oru::install {

// The installer written for one run; removing the object removes the file
// and its folder. While it exists, no other process can write, replace or
// move it.
class ExtractedInstaller {
public:
    virtual ~ExtractedInstaller() = default;
    virtual const std::wstring& Path() const = 0;
    // Starts the file with commandLine, in its own folder, and waits for it
    // when wait is set: its exit code (0 when not waited for), or nothing
    // when it was not started, which includes a file that is no longer the
    // one written.
    virtual std::optional<std::int32_t> RunAndWait(const std::wstring& commandLine, std::uint16_t show,
                                                   bool wait) = 0;
};

// What the sequence needs of the system to write and run the installer.
class InstallerHost {
public:
    virtual ~InstallerHost() = default;
    // Where the private folder goes: when elevated, a folder of the system
    // that ordinary users cannot change; otherwise the user's temporary
    // folder. Nothing when there is no usable one.
    virtual std::optional<std::wstring> PrivateFolderParent() = 0;
    virtual std::uint64_t UniqueNumber() = 0;
    // Removes what earlier runs left behind, creates folder (failing if it
    // exists), private to administrators when elevated, and writes the bytes
    // there as fileName. Throws on failure.
    virtual std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                        std::span<const std::uint8_t> bytes) = 0;
};

struct InstallServices {
    StopServices& stop;
    platform::Automation& automation;
    InstallerHost& host;
    // Where stopping programs, writing the installer and running it happen.
    BackgroundRunner& background;
    platform::Log& log;
};

// What is installed, and where.
struct InstallRequest {
    // As given: the installer's destination and the programs' folder.
    std::wstring folder;
    // This machine runs the server program: it is stopped, and gets its firewall entry.
    bool server = true;
    // The network administration station: "/type=Admin".
    bool networkAdmin = false;
    // The product installer; must stay until the sequence has ended.
    std::span<const std::uint8_t> installer;
};

// The sequence's long stages, each on the background runner.
enum class Stage { Stopping, Writing, Running };

// Why the sequence would not start; nothing was stopped or written.
enum class Refusal { NoTemporaryFolder, FolderTooLong };

// Whoever runs the sequence (the wizard, an unattended run) follows it
// here; every call comes on the user-interface thread.
class InstallObserver {
public:
    virtual ~InstallObserver() = default;
    virtual void Refused(Refusal why) = 0;
    virtual void StageStarted(Stage stage) = 0;
    // The product's programs are no longer running; RunState says which were.
    virtual void ProgramsStopped() = 0;
    // A stage threw; the sequence goes no further.
    virtual void StageFailed(Stage stage, std::exception_ptr error) = 0;
    // The installer ended with its exit code, or was not started (nothing).
    // RunState's exit code is already set when it failed.
    virtual void InstallerEnded(std::optional<std::int32_t> exitCode) = 0;
    // The firewall entries are registered after a successful installer: the
    // sequence is over.
    virtual void Completed() = 0;
};

// Stops the product's programs, writes the installer into a private folder,
// runs it silently with the request's folder and type, waits, removes it,
// and, when the installer succeeded, registers the firewall entries,
// telling observer each step and writing each to the log. state and services must outlive the sequence.
void RunInstallSequence(InstallRequest request, std::shared_ptr<InstallObserver> observer, RunState& state,
                        InstallServices& services);

}  // namespace oru::install
