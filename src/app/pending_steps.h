#pragma once

#include "wizard/frm_pri.h"
#include "wizard/wizard_services.h"

// Stand-ins for the parts of the wizard that are not built yet: no memory of
// an earlier installation, no folder picker, and no installer run.
namespace oru::app {

class NoChoicesMemory final : public wizard::ChoicesMemory {
public:
    void LoadPreviousChoices(wizard::TFrmPri&) override {}
    void SaveChoices(const wizard::TFrmPri&) override {}
};

class NoFolderPicker final : public wizard::FolderPicker {
public:
    std::wstring ObtemFolder(wizard::TFrmPri&, const std::wstring& folder) override { return folder; }
};

// Goes straight to the finished page, as the install step does once the
// installer has ended.
class SkipInstallStep final : public wizard::InstallStep {
public:
    void Run(wizard::TFrmPri& form) override;
};

}  // namespace oru::app
