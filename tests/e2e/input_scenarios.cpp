/*
 * Drives fresh copies of the wizard with real mouse and keyboard input and checks focus, page
 * changes and how each copy exits. Each scenario starts its own copy, returns at once when no
 * window appeared, and must end that copy itself, either through Close or through ExpectExit after
 * a button or key. The scenarios then run one after another against the same executable. Page 0 is
 * the welcome page, page 1 the destination page, and the terms page follows it.
 */
#include "input_scenarios.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "driver_support.h"
#include "real_input.h"

namespace e2e {
namespace {

bool ShowsDestination(HWND window) {
    return Shows(window, texts::kDestinationHeading);
}

bool ShowsTerms(HWND window) {
    return Shows(window, texts::kTermsHeading);
}

// A fresh wizard moved on to page 1 with Alt+A.
Program OnDestinationPage(const std::wstring& exe) {
    Program program = StartInFront(exe);
    if (program.window == nullptr) return program;
    TypeKey('A', {VK_MENU});
    WaitFor([&] { return ShowsDestination(program.window); });
    return program;
}

// A control a person can see the focus on, not one of the page containers.
bool FocusIsVisible(const Program& program) {
    HWND focus = FocusOf(program);
    // The page containers are excluded because they can hold the focus while showing no focus mark
    // a person could see.
    return focus != nullptr && IsWindowVisible(focus) && ClassOf(focus) != L"OruContainer";
}

void Close(Program& program, const std::string& how) {
    // The message is posted rather than sent, so the test thread does not block while the wizard
    // handles the close. ExpectExit then waits for the exit and checks the code.
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    ExpectExit(program, how, kLeftBeforeInstalling);
}

// A round trip through the two accelerators. Alt+V is only tried after Alt+A reached page 1,
// because Voltar does nothing useful on page 0.
void Accelerators(const std::wstring& exe) {
    Program program = StartInFront(exe);
    if (program.window == nullptr) return;
    TypeKey('A', {VK_MENU});
    Check(WaitFor([&] { return ShowsDestination(program.window); }), "Alt+A on page 0 presses Avançar");
    TypeKey('V', {VK_MENU});
    Check(WaitFor([&] { return Shows(program.window, DemoWelcomeText()); }), "Alt+V on page 1 presses Voltar");
    Close(program, "closing after the accelerators");
}

// The focus on Voltar, then a click on a mode: Enter must press the default
// button, and the arrow keys move between the modes.
void ClickOnAModeTakesTheFocus(const std::wstring& exe) {
    Program program = OnDestinationPage(exe);
    if (program.window == nullptr) return;
    HWND w = program.window;
    HWND back = ById(w, ids::kBtnVoltar);
    // Presses Tab at most 8 times so a focus that never reaches Voltar cannot loop forever. The
    // Check below reports that case.
    for (int i = 0; i < 8 && FocusOf(program) != back; ++i) TypeKey(VK_TAB);
    Check(FocusOf(program) == back, "Tab reaches Voltar on page 1");

    HWND local = ById(w, ids::kRbLocal);
    HWND network = ById(w, ids::kRbRede);
    // The click both checks the network mode and must move the focus off Voltar. Otherwise the
    // Enter below would press Voltar instead of the default button.
    ClickOn(network);
    Check(IsChecked(network) && FocusOf(program) == network, "a click on the network mode checks it and focuses it");
    TypeKey(VK_UP);
    Check(WaitFor([&] { return IsChecked(local) && FocusOf(program) == local; }),
          "the up arrow then moves to the local mode");
    TypeKey(VK_DOWN);
    Check(WaitFor([&] { return IsChecked(network) && FocusOf(program) == network; }),
          "and the down arrow back to the network mode");
    TypeKey(VK_RETURN);
    Check(WaitFor([&] { return ShowsTerms(w); }), "Enter after the click presses Avançar, not Voltar");
    Close(program, "closing on the terms page");
}

void FocusStaysOnTheClickedMode(const std::wstring& exe) {
    Program program = OnDestinationPage(exe);
    if (program.window == nullptr) return;
    HWND w = program.window;
    HWND network = ById(w, ids::kRbRede);
    HWND server = ById(w, ids::kCbServ);
    // Clicks network, server, local and network in that order. The single click on the server box
    // toggles it once, and the last click leaves the focus on the network mode.
    for (HWND control : {network, server, ById(w, ids::kRbLocal), network}) ClickOn(control);
    Check(FocusOf(program) == network, "after clicks on the modes and the server box the focus is on the last clicked");
    // The server state is read after the clicks, so the check compares against whatever those
    // clicks left rather than a fixed value.
    const bool serverChecked = IsChecked(server);
    TypeKey(VK_SPACE);
    Check(IsChecked(server) == serverChecked, "Space does not toggle the server box");
    Close(program, "closing after the clicks on the modes");
}

void PageChangesLeaveAVisibleFocus(const std::wstring& exe) {
    Program program = OnDestinationPage(exe);
    if (program.window == nullptr) return;
    HWND w = program.window;
    ClickOn(FolderField(w));
    TypeKey(VK_RETURN);
    Check(WaitFor([&] { return ShowsTerms(w); }), "Enter in the folder field goes to the terms page");
    Check(FocusIsVisible(program), "and the focus is on a visible control of that page");
    // Finds the terms text box as the first child window with the multiline edit style, and clicks
    // it to move the focus off the page buttons before Alt+V.
    ClickOn(FirstWindow(w, [](HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE) != 0; }));
    TypeKey('V', {VK_MENU});
    Check(WaitFor([&] { return ShowsDestination(w); }), "Alt+V from the terms box goes back to page 1");
    Check(FocusIsVisible(program), "and the focus is on a visible control of page 1");
    Close(program, "closing after the page changes");
}

// "Instalar!" takes the place of "Avançar >" under the pointer; the second
// click of a double click must not press it.
void DoubleClickMovesOnePage(const std::wstring& exe) {
    Program program = OnDestinationPage(exe);
    if (program.window == nullptr) return;
    HWND w = program.window;
    DoubleClickOn(ById(w, ids::kBtnAvancar));
    Check(WaitFor([&] { return ShowsTerms(w); }), "a double click on Avançar shows the terms page");
    // The one-second pause gives a stray second click time to press Instalar!. The checks after it
    // then see a started installation if there was one.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Check(ShowsTerms(w) && IsWindowEnabled(ById(w, ids::kBtnAvancar)) && !AnyPrivateFolderLeft(),
          "and the installation does not start");
    Close(program, "closing after the double click");
}

// Pressed on the page, slid onto the link and released there.
void ReleaseAloneOnCancelarEndsNothing(const std::wstring& exe) {
    Program program = StartInFront(exe);
    if (program.window == nullptr) return;
    // Converts a point in client coordinates to screen coordinates. It is meant to lie on the page
    // background, away from any control.
    POINT background{300, 250};
    ClientToScreen(program.window, &background);
    HWND cancel = ById(program.window, ids::kBtnCancelar);
    DragOnto(background, cancel);
    // A 1000 ms wait that times out shows the process is still alive after the drag was released
    // on Cancelar.
    Check(WaitForSingleObject(program.process.hProcess, 1000) == WAIT_TIMEOUT,
          "a press elsewhere released on Cancelar does not end the setup");
    ClickOn(cancel);
    ExpectExit(program, "a click on Cancelar", kLeftBeforeInstalling);
}

void ClosingBeforeTheInstallWritesNothing(const std::wstring& exe) {
    const std::wstring folder = L"C:\\Fechado";
    Program program = OnDestinationPage(exe);
    if (program.window == nullptr) return;
    HWND w = program.window;
    // Sets the folder with WM_SETTEXT, without typing, so only Enter and the later click count as
    // input.
    SendMessageW(FolderField(w), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    TypeKey(VK_RETURN);
    WaitFor([&] { return ShowsTerms(w); });
    // Alt+F4 follows the click on Instalar! at once. The test needs the close to land before
    // anything is written to the folder.
    ClickThenType(ById(w, ids::kBtnAvancar), VK_F4, {VK_MENU});
    ExpectExit(program, "Alt+F4 right after Instalar!", kLeftBeforeInstalling);
    Check(!Exists(folder) && !AnyPrivateFolderLeft(), "nothing was written");
}

void ClosingTheFinishedPageStartsNothing(const std::wstring& exe) {
    Program program = StartInFront(exe);
    if (program.window == nullptr) return;
    InstallIn(program, L"C:\\Oru", false, true);
    Check(WaitFor([&] { return Shows(program.window, texts::kFinishedHeading); }, 60000),
          "an installation reaches the last page");
    Check(IsChecked(ById(program.window, ids::kCbExec1)), "with 'Abrir o Oru!' checked");
    // Takes a snapshot of the demo log before closing. After the one-second wait, any program that
    // closing the last page started would have changed it.
    const std::wstring before = DemoLog();
    SetForegroundWindow(program.window);
    TypeKey(VK_F4, {VK_MENU});
    ExpectExit(program, "Alt+F4 on the last page");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Check(DemoLog() == before, "closing the last page starts nothing");
}

}  // namespace

void RunRealInputScenarios(const std::wstring& exe) {
    // Each scenario starts and ends its own copy, so a failed Check in one does not stop the ones
    // after it.
    for (auto scenario : {Accelerators, ClickOnAModeTakesTheFocus, FocusStaysOnTheClickedMode,
                          PageChangesLeaveAVisibleFocus, DoubleClickMovesOnePage, ReleaseAloneOnCancelarEndsNothing,
                          ClosingBeforeTheInstallWritesNothing, ClosingTheFinishedPageStartsNothing}) {
        scenario(exe);
    }
}

}  // namespace e2e
