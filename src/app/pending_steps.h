#pragma once

#include "wizard/frm_pri.h"
#include "wizard/wizard_services.h"

// Stand-ins for the parts of the wizard that are not built yet: no memory of
// an earlier installation, and no folder picker.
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

}  // namespace oru::app
