// Shows the wizard's real form in this process, where each control's font
// can be measured, and checks that every text fits on each page and in the
// folder dialog, at the DPI the system is set to. Saves a picture of each.
//   text_fit_probe SCREENSHOT_FOLDER
// Prints one line per check and exits 0 only when all passed.
#include <windows.h>

#include <string>

#include "driver_support.h"
#include "shown_wizard.h"
#include "text_checks.h"
#include "ui/win32/win32_ui.h"
#include "wizard/frm_pri.h"

namespace {

using namespace e2e;
using namespace oru;

// As the program is: its own DPI on every monitor.
void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
    if (set == nullptr || !set(perMonitorV2)) SetProcessDPIAware();
}

std::wstring shots;
std::string at;

// Runs from the folder dialog's own message loop, which holds the wizard
// until the dialog closes.
void CALLBACK MeasureFolderDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND dialog = TopWindow(GetCurrentProcessId(), L"OruContainer", texts::kFolderPickerTitle);
    Check(dialog != nullptr, "the folder dialog opens");
    if (dialog == nullptr) return;
    CheckTextsFit(dialog, "the folder dialog" + at);
    SaveScreenshot(dialog, shots + L"folder.bmp");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    shots = std::wstring(argv[1]) + L"\\";
    BecomeDpiAware();
    at = " at " + std::to_string(GetDeviceCaps(GetDC(nullptr), LOGPIXELSY)) + " dpi";

    ShownWizard shown;
    wizard::TFrmPri& form = shown.form;
    HWND window = TopWindow(GetCurrentProcessId(), L"OruContainer");

    for (int page = 0; page < 4; ++page) {
        form.Paginas.SetActivePageIndex(page);
        if (page == 1) form.rbRede.SetChecked(true);
        // The longest phase the bottom bar shows while installing.
        if (page == 2) form.ShowInstallPhase(wizard::kCheckingPhase);
        Pump(300);
        const std::string name = "page " + std::to_string(page);
        CheckTextsFit(window, name + at);
        if (page == 2) {
            HWND bar = ProgressBar(window);
            Check(bar != nullptr && LiesWithin(GetParent(bar), bar),
                  name + at + ": the moving bar lies inside its bar");
        }
        SaveScreenshot(window, shots + L"page" + std::to_wstring(page) + L".bmp");
        if (page == 2) form.EndInstallPhases();
        if (page == 1) {
            SetTimer(nullptr, 0, 700, MeasureFolderDialog);
            form.btnPasta.Click();
        }
    }
    return Summary();
}
