#pragma once

// The ids of the wizard's child windows, by which the end-to-end tests and
// probes find a control whatever its caption says. Each window's ids are
// distinct and above IDOK and IDCANCEL, which the system gives meanings of
// its own.
namespace oru::wizard::control_ids {

// TFrmPri, the wizard.
enum FrmPri : int {
    kPaginas = 100,
    kTsInicio,
    kTsDestinoRede,
    kTsInstalar,
    kTsConcluir,
    kBottomBar,  // LMDSimplePanel5
    kBtnAvancar,
    kBtnVoltar,
    kBtnCancelar,
    kLbFase,
    kPbInstalar,
    kWelcomePanel,  // LMDSimplePanel1
    kImage1,
    kLabel8,
    kLabel2,
    kDestinationHeader,  // LMDSimplePanel3
    kLabel9,
    kLabel10,
    kEdPasta,
    kBtnPasta,
    kCbServ,
    kRbLocal,
    kRbRede,
    kTermsHeader,  // LMDSimplePanel4
    kLabel11,
    kLabel12,
    kMeTermos,
    kCbConcordo,
    kImage6,
    kLabel16,
    kLabel15,
    kCbExec1,
};

// TFrmFolder, the folder picker.
enum FrmFolder : int {
    kEdit1 = 200,
    kTV,
    kFolderButtonBar,  // LMDSimplePanel1
    kBtnOk,
    kButton3,
};

// TFrmProgress, the small window of /silent.
enum FrmProgress : int {
    kProgressPhase = 300,  // lbFase
    kProgressBar,          // pbInstalar
};

}  // namespace oru::wizard::control_ids
