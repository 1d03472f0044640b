/*
 * Leaves the install step: stops Timer2, restores both cursors, re-enables the pages and Next,
 * switches to page index 3 and disables Cancel.
 */
#include "app/pending_steps.h"

namespace oru::app {

void SkipInstallStep::Run(wizard::TFrmPri& form) {
    form.Timer2.SetEnabled(false);
    form.Services().screen.SetCursor(ui::Cursor::Default);
    form.SetCursor(ui::Cursor::Default);
    form.Paginas.SetEnabled(true);
    form.btnAvancar.SetEnabled(true);
    form.Paginas.SetActivePageIndex(3);
    form.btnCancelar.SetEnabled(false);
}

}  // namespace oru::app
