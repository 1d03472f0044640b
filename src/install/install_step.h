#pragma once

#include "install/install_sequence.h"
#include "install/run_state.h"

namespace oru::wizard {
class TFrmPri;
}

namespace oru::install {

inline constexpr const wchar_t* kFolderTooLongMessage =
    L"O caminho da pasta de instalação é longo demais. Informe uma pasta com um caminho mais curto.";
inline constexpr const wchar_t* kNoTemporaryFolderMessage =
    L"Não foi possível usar a pasta temporária do Windows (variável TEMP). Verifique-a e tente de novo.";
inline constexpr const wchar_t* kInstallerNotStartedMessage =
    L"Não foi possível iniciar o programa de instalação do Oru.";

// What the window shows while a stage runs.
const wchar_t* PhaseText(Stage stage);

// The body of Timer2Timer: the install sequence with the wizard's choices,
// shown on the wizard. It ends on the finished page, or closes the wizard
// when the installer failed (its exit code left in state), or gives the
// wizard back on the terms page when it could not start. form, state and
// services must outlive the step.
void RunInstallStep(wizard::TFrmPri& form, RunState& state, InstallServices& services);

}  // namespace oru::install
