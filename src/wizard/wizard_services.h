#pragma once

#include <string>

#include "platform/sound.h"
#include "ui/application.h"

namespace oru::wizard {

class TFrmPri;

// Which product program a path names.
enum class ProgramKind { Server = 1, Admin = 2 };

// Starts a program elevated through the shell, without waiting.
class ElevatedLauncher {
public:
    virtual ~ElevatedLauncher() = default;
    virtual bool RunAsAdmin(const std::wstring& path, const std::wstring& parameters) = 0;
};

// The folder and mode of an earlier installation, and the mode chosen now.
class ChoicesMemory {
public:
    virtual ~ChoicesMemory() = default;
    // May set edPasta, rbRede or rbLocal, and cbServ; may throw.
    virtual void LoadPreviousChoices(TFrmPri& form) = 0;
    // Stores the states of rbRede and cbServ; may throw.
    virtual void SaveChoices(const TFrmPri& form) = 0;
};

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The folder the user picked, or folder unchanged when they cancel.
    virtual std::wstring ObtemFolder(TFrmPri& owner, const std::wstring& folder) = 0;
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
    ChoicesMemory& choices;
    FolderPicker& folderPicker;
    InstallStep& installStep;
};

}  // namespace oru::wizard
