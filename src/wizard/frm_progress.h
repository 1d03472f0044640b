#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace oru::wizard {

// The small window of an unattended run with /silent: the phase under a
// moving bar, as the wizard's bottom bar shows it. It asks nothing, cannot
// be closed by the user while the run goes on, and closes itself at the end.
class TFrmProgress : public ui::Form {
public:
    TFrmProgress();

    void ShowPhase(std::wstring phase);
    // The run is over: the window goes.
    void Finish();

    ui::Label lbFase{L"lbFase"};
    ui::ProgressBar pbInstalar{L"pbInstalar"};

private:
    bool finished_ = false;
};

}  // namespace oru::wizard
