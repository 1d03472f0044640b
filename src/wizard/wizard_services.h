#pragma once

#include <string>

#include "install/product_programs.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "ui/application.h"

namespace oru::wizard {

class TFrmPri;

using install::ProgramKind;
using install::ProgramPath;

// What a product program is started with: "afterinst" for the server,
// nothing for the administration program.
const wchar_t* ProgramParameters(ProgramKind kind);

// Starts the installed product program of a folder for the user at the
// desktop, with the user's own rights, never the setup's elevated ones; does
// not wait for it. A launch that fails leaves the wizard as it is.
class ProductStarter {
public:
    virtual ~ProductStarter() = default;
    virtual void Start(ProgramKind kind, const std::wstring& folder) = 0;
};

// Run by the first tick of Timer2 once Ready: installs the product and
// leaves the wizard on its finished page, or closes it when the installer
// failed.
class InstallStep {
public:
    virtual ~InstallStep() = default;
    // The carried installer is checked, and no installation is under way.
    virtual bool Ready() const = 0;
    virtual void Run(TFrmPri& form) = 0;
};

struct WizardServices {
    ui::Screen& screen;
    ui::MessageBoxes& messages;
    platform::Sound& sound;
    ProductStarter& launcher;
    // Where the earlier installation's folder and mode are remembered.
    platform::Registry& registry;
    // What the folder picker's tree shows.
    platform::FolderSource& folders;
    ui::ModalDialogs& dialogs;
    InstallStep& installStep;
    platform::Log& log;
};

}  // namespace oru::wizard
