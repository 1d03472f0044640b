#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "install/background_runner.h"
#include "install/run_state.h"
#include "install/stop_running_program.h"
#include "platform/automation.h"

namespace oru::wizard {
class TFrmPri;
}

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

// What the step needs of the system to write and run the installer.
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
};

inline constexpr const wchar_t* kFolderTooLongMessage =
    L"O caminho da pasta de instalação é longo demais. Informe uma pasta com um caminho mais curto.";
inline constexpr const wchar_t* kNoTemporaryFolderMessage =
    L"Não foi possível usar a pasta temporária do Windows (variável TEMP). Verifique-a e tente de novo.";
inline constexpr const wchar_t* kInstallerNotStartedMessage =
    L"Não foi possível iniciar o programa de instalação do Oru.";

// The body of Timer2Timer: stops the product's programs, writes and runs the
// installer, shows the finished page (or closes the wizard when the
// installer failed, leaving its exit code in state), and registers the
// firewall entries. The stopping, writing and running happen in the
// background while the window shows the phase; everything that touches the
// form happens on its thread, in the same order. form, state and services
// must outlive the step.
void RunInstallStep(wizard::TFrmPri& form, RunState& state, InstallServices& services);

}  // namespace oru::install
