#pragma once

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/page_control.h"
#include "wizard/choices_memory.h"
#include "wizard/texts.h"
#include "wizard/wizard_services.h"

namespace oru::wizard {

// The setup program's main window: a four-page wizard that collects the
// destination folder, the installation mode and the acceptance of the terms,
// then arms Timer2, whose first tick runs the install step.
//
// The controls are public, as the form's designer would have them, because
// the choices memory and the install step work on them directly.
class TFrmPri : public ui::Form {
public:
    // installerVersion: what the carried installer states, which the welcome
    // and the terms name (ShownVersion); none, the designed one.
    explicit TFrmPri(WizardServices services, std::wstring_view installerVersion = {});

    // The window has been created and not yet shown.
    void FormCreate();

    // The full path of a product program in the chosen folder.
    std::wstring fullexe(ProgramKind kind) const;

    // Whether this machine is the server: local mode, or network server mode.
    bool IsServerMachine() const { return rbLocal.Checked() || cbServ.Checked(); }

    ui::PageControl Paginas{L"Paginas"};
    ui::TabSheet tsInicio{L"tsInicio"};
    ui::TabSheet tsDestinoRede{L"tsDestinoRede"};
    ui::TabSheet tsInstalar{L"tsInstalar"};
    ui::TabSheet tsConcluir{L"tsConcluir"};

    ui::Panel LMDSimplePanel5{L"LMDSimplePanel5"};
    ui::Button btnAvancar{L"btnAvancar", ui::Button::Style::Flat};
    ui::Button btnVoltar{L"btnVoltar", ui::Button::Style::Flat};
    ui::LinkLabel btnCancelar{L"btnCancelar"};
    // What the install step is doing, shown while it runs.
    ui::Label lbFase{L"lbFase"};
    ui::ProgressBar pbInstalar{L"pbInstalar"};

    ui::Panel LMDSimplePanel1{L"LMDSimplePanel1"};
    ui::Picture Image1{L"Image1"};
    ui::Label Label8{L"Label8"};
    ui::Label Label2{L"Label2"};

    ui::Panel LMDSimplePanel3{L"LMDSimplePanel3"};
    ui::Label Label9{L"Label9"};
    ui::Label Label10{L"Label10"};
    ui::Edit edPasta{L"edPasta"};
    ui::Button btnPasta{L"btnPasta", ui::Button::Style::Push};
    ui::CheckBox cbServ{L"cbServ"};
    ui::RadioButton rbLocal{L"rbLocal"};
    ui::RadioButton rbRede{L"rbRede"};

    ui::Panel LMDSimplePanel4{L"LMDSimplePanel4"};
    ui::Label Label11{L"Label11"};
    ui::Label Label12{L"Label12"};
    ui::Memo meTermos{L"meTermos"};
    ui::CheckBox cbConcordo{L"cbConcordo"};

    ui::Picture Image6{L"Image6"};
    ui::Label Label16{L"Label16"};
    ui::Label Label15{L"Label15"};
    ui::CheckBox cbExec1{L"cbExec1"};

    ui::Timer Timer1{true, 100};
    ui::Timer Timer2{false, 100};

    // The earlier installation's folder and mode, read from the registry;
    // may throw, leaving what it set so far.
    void LoadPreviousChoices();
    // Checks the mode's choices as a user would.
    void ChooseMode(install::InstallMode mode);

    // Event handlers, named after the control and the event.
    void FormCloseQuery(bool& canClose);
    void PaginasChange();
    void btnAvancarClick();
    void btnVoltarClick();
    void btnCancelarClick();
    void btnPastaClick();
    void rbLocalClick();
    void rbRedeClick();
    void Timer1Timer();
    void Timer2Timer();

    WizardServices& Services() { return services_; }

    // From the install step's first action to its last: the phase it is in
    // is shown with a moving bar, the window cannot be closed, and Windows
    // is asked to hold off logging off.
    bool InstallRunning() const { return installRunning_; }
    void ShowInstallPhase(std::wstring phase);
    void EndInstallPhases();
    // The finished page, when the installer asked for Windows to restart.
    void AskForRestart();

private:
    void LayOutBottomBar();
    void LayOutWelcomePage(const std::wstring& version);
    void LayOutDestinationPage();
    void LayOutTermsPage(const std::wstring& version);
    void LayOutFinishedPage();
    // Each control's id (control_ids.h), by which tests find its window.
    void GiveIds();
    void WireEvents();
    void LaunchInstalledProgram(ProgramKind kind);
    void ShowRememberedChoices(const RememberedChoices& found);
    // The phase's text and the moving bar in the bottom bar.
    void ShowPhase(std::wstring phase);
    // The moving bar, holding the focus the disabled buttons gave up.
    void ShowBar();

    WizardServices services_;
    bool installRunning_ = false;
    // The message that asks to wait for the step's end is shown.
    bool waitMessageOpen_ = false;
};

}  // namespace oru::wizard
