#include "wizard/frm_pri.h"

#include <algorithm>
#include <utility>

#include "install/destination_folder.h"
#include "support/ignore_failures.h"
#include "wizard/control_ids.h"
#include "wizard/frm_folder.h"
#include "wizard/shown_version.h"
#include "wizard/texts.h"
#include "wizard/wizard_colors.h"

namespace oru::wizard {
namespace {

constexpr int kClientWidth = 495;
constexpr int kClientHeight = 358;
constexpr int kBottomBarHeight = 46;
constexpr int kPageHeight = kClientHeight - kBottomBarHeight;
constexpr int kHeaderHeight = 59;
constexpr int kBannerWidth = 164;

// Why page 1 will not take folder, or nothing.
std::wstring FolderProblem(const std::wstring& folder, platform::FolderSource& folders) {
    switch (install::CheckFolder(folder)) {
        case install::FolderFault::Empty:
            return texts::kEmptyFolderMessage;
        case install::FolderFault::UnsafeCharacter:
            return texts::kUnsafeFolderMessage;
        case install::FolderFault::NotWholePath:
            return texts::kNotWholePathMessage;
        case install::FolderFault::None:
            break;
    }
    const std::wstring root = install::FolderRoot(folder);
    return folders.RootExists(root) ? std::wstring() : texts::RootNotFoundMessage(root);
}

ui::Font SegoeUi(int height, bool bold = false, std::uint32_t color = ui::kSystemColor) {
    return {L"Segoe UI", height, bold, false, color};
}

ui::Font SegoeUiSemibold(int height) {
    return {L"Segoe UI Semibold", height, true, false, kBlack};
}

ui::Font TahomaBold12() {
    return {L"Tahoma", 12, true, false, ui::kSystemColor};
}

void Place(ui::Control& control, ui::Control& parent, ui::Rect bounds) {
    control.SetParent(parent);
    control.SetBounds(bounds);
}

void PlaceLabel(ui::Label& label, ui::Control& parent, ui::Rect bounds, std::wstring caption, ui::Font font,
                bool wordWrap) {
    Place(label, parent, bounds);
    label.SetCaption(std::move(caption));
    label.SetFont(std::move(font));
    label.SetWordWrap(wordWrap);
}

// A white band across the top of a page, with a line along its bottom edge.
void PlaceHeader(ui::Panel& band, ui::TabSheet& page) {
    Place(band, page, {0, 0, kClientWidth, kHeaderHeight});
    band.SetAlign(ui::Align::Top);
    band.SetColor(kWhite);
    band.SetEdgeLine(ui::Panel::Line::Bottom);
}

}  // namespace

TFrmPri::TFrmPri(WizardServices services, std::wstring_view installerVersion)
    : ui::Form(L"FrmPri"), services_(services) {
    SetCaption(texts::kApplicationTitle);
    SetBounds({0, 0, kClientWidth, kClientHeight});
    SetFont(SegoeUi(11));

    Place(Paginas, *this, {0, 0, kClientWidth, kPageHeight});
    Paginas.SetAlign(ui::Align::Client);
    Paginas.SetTabOrder(0);
    for (ui::TabSheet* page : {&tsInicio, &tsDestinoRede, &tsInstalar, &tsConcluir}) {
        Paginas.AddPage(*page);
        page->SetBounds({0, 0, kClientWidth, kPageHeight});
    }
    LayOutBottomBar();
    const std::wstring version = ShownVersion(installerVersion);
    LayOutWelcomePage(version);
    LayOutDestinationPage();
    LayOutTermsPage(version);
    LayOutFinishedPage();
    GiveIds();
    Realign();
    // The page shown when the window is loaded, before any handler is wired.
    Paginas.SetActivePageIndex(0);
    WireEvents();
}

void TFrmPri::GiveIds() {
    namespace ids = control_ids;
    const std::pair<ui::Control*, int> given[] = {
        {&Paginas, ids::kPaginas},
        {&tsInicio, ids::kTsInicio},
        {&tsDestinoRede, ids::kTsDestinoRede},
        {&tsInstalar, ids::kTsInstalar},
        {&tsConcluir, ids::kTsConcluir},
        {&LMDSimplePanel5, ids::kBottomBar},
        {&btnAvancar, ids::kBtnAvancar},
        {&btnVoltar, ids::kBtnVoltar},
        {&btnCancelar, ids::kBtnCancelar},
        {&lbFase, ids::kLbFase},
        {&pbInstalar, ids::kPbInstalar},
        {&LMDSimplePanel1, ids::kWelcomePanel},
        {&Image1, ids::kImage1},
        {&Label8, ids::kLabel8},
        {&Label2, ids::kLabel2},
        {&LMDSimplePanel3, ids::kDestinationHeader},
        {&Label9, ids::kLabel9},
        {&Label10, ids::kLabel10},
        {&edPasta, ids::kEdPasta},
        {&btnPasta, ids::kBtnPasta},
        {&cbServ, ids::kCbServ},
        {&rbLocal, ids::kRbLocal},
        {&rbRede, ids::kRbRede},
        {&LMDSimplePanel4, ids::kTermsHeader},
        {&Label11, ids::kLabel11},
        {&Label12, ids::kLabel12},
        {&meTermos, ids::kMeTermos},
        {&cbConcordo, ids::kCbConcordo},
        {&Image6, ids::kImage6},
        {&Label16, ids::kLabel16},
        {&Label15, ids::kLabel15},
        {&cbExec1, ids::kCbExec1},
    };
    for (const auto& [control, id] : given) control->SetId(id);
}

void TFrmPri::LayOutBottomBar() {
    Place(LMDSimplePanel5, *this, {0, kPageHeight, kClientWidth, kBottomBarHeight});
    LMDSimplePanel5.SetAlign(ui::Align::Bottom);
    // The panel's 2-pixel bevel, inside which the buttons keep their margins.
    LMDSimplePanel5.SetPadding({2, 2, 2, 2});
    LMDSimplePanel5.SetEdgeLine(ui::Panel::Line::Top);
    LMDSimplePanel5.SetTabOrder(1);

    // Right-aligned from the right edge, each with its margins.
    Place(btnAvancar, LMDSimplePanel5, {0, 0, 93, 28});
    btnAvancar.SetMargins({10, 8, 10, 6});
    btnAvancar.SetAlign(ui::Align::Right);
    btnAvancar.SetCaption(texts::kNextCaption);
    btnAvancar.SetFont({L"Segoe UI Semibold", 13, true, false, ui::kSystemColor});
    btnAvancar.SetDefault(true);
    btnAvancar.SetTabOrder(0);

    Place(btnVoltar, LMDSimplePanel5, {0, 0, 96, 28});
    btnVoltar.SetMargins({8, 8, 0, 6});
    btnVoltar.SetAlign(ui::Align::Right);
    btnVoltar.SetCaption(texts::kBackCaption);
    btnVoltar.SetFont(SegoeUi(13));
    btnVoltar.SetEnabled(false);
    btnVoltar.SetCancel(true);
    btnVoltar.SetTabOrder(1);

    Place(btnCancelar, LMDSimplePanel5, {0, 0, 60, kBottomBarHeight});
    btnCancelar.SetMargins({10, 0, 10, 0});
    btnCancelar.SetAlign(ui::Align::Left);
    btnCancelar.SetCaption(texts::kCancelCaption);
    btnCancelar.SetFont({L"Segoe UI", 13, false, true, kQuietGrey});
    btnCancelar.SetTabOrder(2);

    // Between Cancelar and the buttons, which stay disabled meanwhile. The
    // phase has room for two lines, which a wider font than Segoe UI needs,
    // above the bar: pushed below, the bar would pass the window's edge.
    Place(lbFase, LMDSimplePanel5, {84, 3, 190, 27});
    lbFase.SetFont(SegoeUi(11, false, kQuietGrey));
    lbFase.SetAnnouncesCaption(true);
    // The longest phase, so that the room the font needs is made for it.
    lbFase.SetCaption(texts::kCheckingPhase);
    lbFase.SetVisible(false);
    Place(pbInstalar, LMDSimplePanel5, {84, 32, 190, 10});
    pbInstalar.SetAccessibleName(texts::kProgressName);
    pbInstalar.SetVisible(false);
    // Holds the focus while the buttons are disabled.
    pbInstalar.SetTabOrder(3);
}

void TFrmPri::LayOutWelcomePage(const std::wstring& version) {
    Place(LMDSimplePanel1, tsInicio, {0, 0, kClientWidth, kPageHeight});
    LMDSimplePanel1.SetAlign(ui::Align::Client);
    LMDSimplePanel1.SetColor(kWhite);
    Place(Image1, LMDSimplePanel1, {0, 0, kBannerWidth, kPageHeight});
    Image1.SetAlign(ui::Align::Left);
    Image1.SetImageResource(L"BANNER_WELCOME");
    PlaceLabel(Label8, LMDSimplePanel1, {184, 16, kClientWidth - 184, 22}, texts::kProductHeading, SegoeUiSemibold(16),
               false);
    PlaceLabel(Label2, LMDSimplePanel1, {184, 50, 297, 63}, texts::WelcomeText(version), SegoeUi(17), true);
}

void TFrmPri::LayOutDestinationPage() {
    PlaceHeader(LMDSimplePanel3, tsDestinoRede);
    PlaceLabel(Label9, LMDSimplePanel3, {16, 6, 200, 15}, texts::kDestinationHeading, TahomaBold12(), false);
    PlaceLabel(Label10, LMDSimplePanel3, {32, 24, 384, 28}, texts::kDestinationHint, SegoeUi(11), true);

    Place(edPasta, tsDestinoRede, {72, 96, 411, 21});
    edPasta.SetText(kDefaultFolder);
    edPasta.SetAccessibleName(texts::kFolderFieldName);
    edPasta.SetTabOrder(1);

    Place(btnPasta, tsDestinoRede, {408, 123, 75, 21});
    btnPasta.SetCaption(texts::kBrowseCaption);
    btnPasta.SetFont({L"Tahoma", 12, false, false, kBrowseGrey});
    btnPasta.SetTabOrder(2);

    // Below the radio buttons and 16 pixels further right.
    Place(cbServ, tsDestinoRede, {88, 207, 257, 17});
    cbServ.SetCaption(texts::kServerCaption);
    cbServ.SetChecked(true);
    cbServ.SetEnabled(false);
    cbServ.SetCursor(ui::Cursor::HandPoint);
    cbServ.SetTabOrder(3);

    Place(rbLocal, tsDestinoRede, {72, 160, 257, 17});
    rbLocal.SetCaption(texts::kLocalCaption);
    rbLocal.SetChecked(true);
    rbLocal.SetCursor(ui::Cursor::HandPoint);
    rbLocal.SetTabOrder(4);

    Place(rbRede, tsDestinoRede, {72, 184, 337, 17});
    rbRede.SetCaption(texts::kNetworkCaption);
    rbRede.SetCursor(ui::Cursor::HandPoint);
    rbRede.SetTabOrder(5);
}

void TFrmPri::LayOutTermsPage(const std::wstring& version) {
    PlaceHeader(LMDSimplePanel4, tsInstalar);
    PlaceLabel(Label11, LMDSimplePanel4, {16, 9, 200, 15}, texts::kTermsHeading, TahomaBold12(), false);
    PlaceLabel(Label12, LMDSimplePanel4, {32, 24, 407, 26}, texts::kTermsHint, SegoeUi(11), true);

    // Along the bottom edge, margins 15 left, 10 right, 15 bottom.
    constexpr int kCheckHeight = 17;
    constexpr int kCheckTop = kPageHeight - 15 - kCheckHeight;
    Place(cbConcordo, tsInstalar, {15, kCheckTop, kClientWidth - 15 - 10, kCheckHeight});
    cbConcordo.SetMargins({15, 0, 10, 15});
    cbConcordo.SetAlign(ui::Align::Bottom);
    cbConcordo.SetCaption(texts::kAgreeCaption);
    cbConcordo.SetChecked(true);
    cbConcordo.SetFont({L"Segoe UI", 12, true, false, kNavy});
    cbConcordo.SetCursor(ui::Cursor::HandPoint);
    cbConcordo.SetTabOrder(1);

    // The rest of the page, with margins of 15 on every side.
    Place(meTermos, tsInstalar, {15, kHeaderHeight + 15, kClientWidth - 30, kCheckTop - 15 - (kHeaderHeight + 15)});
    meTermos.SetMargins({15, 15, 15, 15});
    meTermos.SetAlign(ui::Align::Client);
    meTermos.SetColor(kWhite);
    meTermos.SetLines(texts::TermsOfServiceLines(version));
    meTermos.SetAccessibleName(texts::kTermsName);
    meTermos.SetTabOrder(0);
}

void TFrmPri::LayOutFinishedPage() {
    tsConcluir.SetColor(kWhite);
    Place(Image6, tsConcluir, {0, 0, kBannerWidth, kPageHeight});
    Image6.SetAlign(ui::Align::Left);
    Image6.SetImageResource(L"BANNER_FINISHED");
    PlaceLabel(Label16, tsConcluir, {186, 22, 306, 48}, texts::kFinishedHeading, SegoeUiSemibold(17), true);
    PlaceLabel(Label15, tsConcluir, {186, 59, 287, 95}, texts::FinishedText(false), SegoeUi(12, false, kDarkGrey),
               true);
    Place(cbExec1, tsConcluir, {186, 167, 220, 17});
    cbExec1.SetCaption(texts::kOpenProductCaption);
    cbExec1.SetChecked(true);
    cbExec1.SetTabOrder(0);
}

void TFrmPri::WireEvents() {
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    Paginas.OnChange = [this] { PaginasChange(); };
    btnAvancar.OnClick = [this] { btnAvancarClick(); };
    btnVoltar.OnClick = [this] { btnVoltarClick(); };
    btnCancelar.OnClick = [this] { btnCancelarClick(); };
    btnPasta.OnClick = [this] { btnPastaClick(); };
    rbLocal.OnClick = [this] { rbLocalClick(); };
    rbRede.OnClick = [this] { rbRedeClick(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
}

void TFrmPri::FormCreate() {
    Paginas.SetActivePageIndex(0);
    support::IgnoreFailures([this] { LoadPreviousChoices(); });
}

void TFrmPri::FormCloseQuery(bool& canClose) {
    // Closed half-way, the product would be left half-installed with its
    // programs stopped. Each try is told at once why nothing happens, but
    // one message at a time: a close that reaches the window behind an open
    // one adds nothing.
    canClose = !installRunning_;
    if (canClose || waitMessageOpen_) return;
    // The step's end closes the message; the window then shows how it ended
    // rather than vanishing with it.
    waitMessageOpen_ = true;
    services_.messages.ShowMessage(ui::MessageKind::Warning, texts::kInstallRunningMessage);
    waitMessageOpen_ = false;
}

void TFrmPri::ShowPhase(std::wstring phase) {
    lbFase.SetCaption(std::move(phase));
    lbFase.SetVisible(true);
    ShowBar();
}

// A disabled button loses the focus and gives it to nobody: keys would then
// do nothing and a screen reader would say nothing. The bar takes it, unless
// the user has moved it to what still takes it (Cancelar).
void TFrmPri::ShowBar() {
    pbInstalar.SetVisible(true);
    const ui::Control* focused = FocusedControl();
    if (focused == nullptr || !focused->CanFocus()) pbInstalar.SetFocus();
}

void TFrmPri::ShowInstallPhase(std::wstring phase) {
    installRunning_ = true;
    ShowPhase(std::move(phase));
    SetBusyReason(texts::kInstallRunningMessage);
}

void TFrmPri::EndInstallPhases() {
    installRunning_ = false;
    lbFase.SetVisible(false);
    pbInstalar.SetVisible(false);
    SetBusyReason(L"");
    // "Aguarde o seu término" is over; left open, the box would stand over
    // the page the step ends on.
    if (waitMessageOpen_) services_.messages.CloseMessages();
}

void TFrmPri::PaginasChange() {
    const int i = Paginas.ActivePageIndex();
    btnAvancar.SetCaption(i == 2 ? texts::kInstallCaption : i == 3 ? texts::kFinishCaption : texts::kNextCaptionLater);
    btnVoltar.SetEnabled(i != 0 && i != 3);
    btnCancelar.SetEnabled(i != 3);
    // Read with the button the focus lands on when the install is done.
    btnAvancar.SetAccessibleDescription(i == 3 ? Label16.Caption() : L"");
}

void TFrmPri::btnAvancarClick() {
    switch (Paginas.ActivePageIndex()) {
        case 2:
            if (cbConcordo.Checked()) {
                btnAvancar.SetEnabled(false);
                btnVoltar.SetEnabled(false);
                Paginas.SetEnabled(false);
                ShowBar();
                SetCursor(ui::Cursor::HourGlass);
                Paginas.SetCursor(ui::Cursor::HourGlass);
                tsInstalar.SetCursor(ui::Cursor::HourGlass);
                services_.screen.SetCursor(ui::Cursor::HourGlass);
                Timer2.SetEnabled(true);
            } else {
                services_.sound.DefaultBeep();
                services_.messages.ShowMessage(ui::MessageKind::Warning, texts::kMustAgreeMessage);
                cbConcordo.SetFocus();
            }
            return;
        case 3:
            if (cbExec1.Checked()) LaunchInstalledProgram(IsServerMachine() ? ProgramKind::Server : ProgramKind::Admin);
            Close();
            return;
        case 1:
            if (const std::wstring problem = FolderProblem(edPasta.Text(), services_.folders); !problem.empty()) {
                services_.messages.ShowMessage(ui::MessageKind::Warning, problem);
                edPasta.SetFocus();
                return;
            }
            Paginas.SetActivePageIndex(2);
            return;
        default:
            Paginas.SetActivePageIndex(Paginas.ActivePageIndex() + 1);
            return;
    }
}

void TFrmPri::AskForRestart() {
    Label15.SetCaption(texts::FinishedText(true));
}

void TFrmPri::btnVoltarClick() {
    Paginas.SetActivePageIndex(Paginas.ActivePageIndex() - 1);
}

void TFrmPri::btnCancelarClick() {
    Close();
}

void TFrmPri::btnPastaClick() {
    // A fresh dialog for each use; it goes when the handler returns.
    TFrmFolder dialog(services_.dialogs, services_.folders);
    edPasta.SetText(dialog.ObtemFolder(edPasta.Text()));
}

void TFrmPri::rbLocalClick() {
    cbServ.SetEnabled(false);
    cbServ.SetChecked(true);
}

void TFrmPri::rbRedeClick() {
    cbServ.SetEnabled(true);
}

void TFrmPri::Timer1Timer() {
    Timer1.SetEnabled(false);
    SetPosition(Left(), Top() - 24);
}

void TFrmPri::Timer2Timer() {
    // Timer2 stays armed while the programs are being stopped; its ticks
    // meanwhile must not start the step again.
    if (installRunning_) return;
    // The carried installer is still being checked: the step starts at the
    // first tick after. Nothing has been touched yet, so closing stays allowed.
    if (!services_.installStep.Ready()) {
        ShowPhase(texts::kCheckingPhase);
        return;
    }
    services_.installStep.Run(*this);
}

std::wstring TFrmPri::fullexe(ProgramKind kind) const {
    return ProgramPath(edPasta.Text(), kind);
}

const wchar_t* ProgramParameters(ProgramKind kind) {
    return kind == ProgramKind::Server ? L"afterinst" : L"";
}

void TFrmPri::LaunchInstalledProgram(ProgramKind kind) {
    services_.launcher.Start(kind, edPasta.Text());
}

}  // namespace oru::wizard
