#pragma once

#include <string>

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "ui/application.h"

namespace oru::wizard {

class TFrmPri;

// Which product program a path names.
enum class ProgramKind { Server = 1, Admin = 2 };

// The full path of a product program in an installation folder.
std::wstring ProgramPath(const std::wstring& folder, ProgramKind kind);

// Starts a program elevated through the shell, without waiting.
class ElevatedLauncher {
public:
    virtual ~ElevatedLauncher() = default;
    virtual bool RunAsAdmin(const std::wstring& path, const std::wstring& parameters) = 0;
};

// Run by the first tick of Timer2: installs the product and leaves the
// wizard on its finished page, or closes it when the installer failed.
class InstallStep {
public:
    virtual ~InstallStep() = default;
    virtual void Run(TFrmPri& form) = 0;
};

struct WizardServices {
    ui::Screen& screen;
    ui::MessageBoxes& messages;
    platform::Sound& sound;
    ElevatedLauncher& launcher;
    // Where the earlier installation's folder and mode are remembered.
    platform::Registry& registry;
    // What the folder picker's tree shows.
    platform::FolderSource& folders;
    ui::ModalDialogs& dialogs;
    InstallStep& installStep;
    platform::Log& log;
};

}  // namespace oru::wizard
