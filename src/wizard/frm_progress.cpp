#include "wizard/frm_progress.h"

#include "wizard/control_ids.h"
#include "wizard/texts.h"
#include "wizard/wizard_colors.h"

namespace oru::wizard {

TFrmProgress::TFrmProgress() : ui::Form(L"FrmProgress") {
    SetCaption(texts::kApplicationTitle);
    SetBounds({0, 0, 360, 84});
    SetFont({L"Segoe UI", 11, false, false, ui::kSystemColor});
    lbFase.SetId(control_ids::kProgressPhase);
    pbInstalar.SetId(control_ids::kProgressBar);
    lbFase.SetParent(*this);
    lbFase.SetBounds({16, 16, 328, 17});
    lbFase.SetFont({L"Segoe UI", 11, false, false, kQuietGrey});
    lbFase.SetAnnouncesCaption(true);
    // The longest phase, so that the room the font needs is made for it.
    lbFase.SetCaption(texts::kCheckingPhase);
    pbInstalar.SetParent(*this);
    pbInstalar.SetBounds({16, 42, 328, 14});
    pbInstalar.SetAccessibleName(texts::kProgressName);
    // The window's one place for the focus, where a screen reader finds it.
    pbInstalar.SetTabOrder(0);
    OnCloseQuery = [this](bool& canClose) { canClose = finished_; };
    SetBusyReason(texts::kInstallRunningMessage);
}

void TFrmProgress::ShowPhase(std::wstring phase) {
    lbFase.SetCaption(std::move(phase));
}

void TFrmProgress::Finish() {
    finished_ = true;
    SetBusyReason(L"");
    Close();
}

}  // namespace oru::wizard
