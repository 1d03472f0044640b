/*
 * Drives the wizard with keys alone. One run installs through every page into a typed folder and
 * then checks the installed location and the remembered choices; the other runs reach Cancelar by
 * Tab and press it with Enter, Space and Esc. TabTo moves the focus, PixelsOf compares screen
 * captures to detect the focus rectangle, and screenshots are written under the shots prefix.
 * Cancelar runs first, and the install runs last.
 */
#include "keyboard_scenarios.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver_support.h"
#include "real_input.h"

namespace e2e {
namespace {

constexpr wchar_t kFolder[] = L"C:\\Oru Teclado";

// Tab, at most a round of any page's stops, until target has the focus.
bool TabTo(const Program& program, HWND target) {
    for (int i = 0; i < 10 && FocusOf(program) != target; ++i) TypeKey(VK_TAB);
    return target != nullptr && FocusOf(program) == target;
}

// What the window shows on the screen, pixel by pixel.
std::vector<std::uint32_t> PixelsOf(HWND window) {
    // Captures the screen area under the window's rectangle. Anything drawn over the window at
    // that moment is captured too.
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // One 32-bit entry per pixel. For example, a 100 by 30 control gives 3000 entries.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // The bitmap is deselected before GetDIBits, because GetDIBits needs the bitmap not to be
    // selected into a device context.
    SelectObject(memory, old);
    BITMAPINFO info{};
    // The negative height asks for a top-down layout, so row 0 of the vector is the top row of the
    // window.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Every page by keys: Enter on the welcome page, the folder typed, the mode
// chosen with the arrows and Space, Instalar! reached with Tab, and the
// finished page's controls.
void InstallByKeyboardOnly(const std::wstring& exe, const std::wstring& shots) {
    // Long enough to look at the window while the installer runs.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", L"4");
    Program program = StartInFront(exe);
    // The child takes the environment when it starts, so clearing the variable right after the
    // launch keeps it out of later runs.
    SetEnvironmentVariableW(L"ORU_DEMO_SECONDS", nullptr);
    if (program.window == nullptr) return;
    HWND w = program.window;
    Check(WaitFor([&] { return FocusOf(program) == ById(w, ids::kBtnAvancar); }),
          "the wizard opens with Avançar focused");
    TypeKey(VK_RETURN);
    Check(WaitFor([&] { return Shows(w, texts::kDestinationHeading); }), "Enter goes to the destination page");

    HWND folder = FolderField(w);
    Check(TabTo(program, folder), "Tab reaches the folder field");
    // End and then Shift+Home select the field's whole text, so the typed folder replaces the
    // default instead of being added to it.
    TypeKey(VK_END);
    TypeKey(VK_HOME, {VK_SHIFT});
    TypeText(kFolder);
    Check(WaitFor([&] { return TextOf(folder) == kFolder; }), "the folder is typed into it");
    HWND network = ById(w, ids::kRbRede);
    HWND server = ById(w, ids::kCbServ);
    Check(TabTo(program, ById(w, ids::kRbLocal)), "Tab reaches the checked mode");
    TypeKey(VK_DOWN);
    Check(WaitFor([&] { return IsChecked(network) && FocusOf(program) == network; }),
          "the down arrow chooses the network mode");
    Check(TabTo(program, server), "Tab reaches the server box");
    TypeKey(VK_SPACE);
    Check(WaitFor([&] { return !IsChecked(server); }), "Space clears it: a network administration station");
    TypeKey(VK_RETURN);
    Check(WaitFor([&] { return Shows(w, texts::kTermsHeading); }), "Enter goes to the terms page");

    Check(TabTo(program, ById(w, ids::kBtnAvancar)), "Tab reaches Instalar!");
    TypeKey(VK_RETURN);
    HWND bar = nullptr;
    // The lambda stores the found bar in bar, so the checks after the wait can use the control it
    // found.
    Check(WaitFor([&] { return (bar = ProgressBar(w)) != nullptr && FocusOf(program) == bar; }),
          "while it installs the focus rests on the moving bar");
    Check(bar != nullptr && LiesWithin(w, bar), "which lies inside the window");
    SaveScreenshot(w, shots + L"keyboard-installing.bmp");

    Check(WaitFor([&] { return Shows(w, texts::kFinishedHeading); }, 60000),
          "the installation reaches the finished page");
    HWND concluir = ById(w, ids::kBtnAvancar);
    HWND open = ById(w, ids::kCbExec1);
    Check(WaitFor([&] { return concluir != nullptr && FocusOf(program) == concluir; }), "with the focus on Concluir");
    TypeKey(VK_TAB);
    Check(open != nullptr && FocusOf(program) == open, "Tab reaches Abrir o Oru!");
    TypeKey(VK_SPACE);
    Check(WaitFor([&] { return !IsChecked(open); }), "Space clears it");
    TypeKey(VK_TAB);
    Check(FocusOf(program) == concluir, "and Tab comes back to Concluir");
    SaveScreenshot(w, shots + L"keyboard-finished.bmp");
    TypeKey(VK_RETURN);
    ExpectExit(program, "Enter on Concluir");
    // The installer records the folder with a trailing backslash, so the expected value is the
    // typed folder plus one.
    Check(InstallLocation() == std::wstring(kFolder) + L"\\", "the product is installed in the typed folder");
    Check(RememberedChoice(L"rbRede") == 1 && RememberedChoice(L"cbServ") == 0, "in the mode chosen by keys");
}

// A link, reached with Tab like a button and pressed with Enter or Space.
void CancelarByKeyboard(const std::wstring& exe, const std::wstring& shots) {
    // One fresh wizard per key, because each press of Cancelar ends that copy.
    for (const WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
        const std::string name = key == VK_RETURN ? "Enter" : "Space";
        Program program = StartInFront(exe);
        if (program.window == nullptr) return;
        HWND cancel = ById(program.window, ids::kBtnCancelar);
        // Captured before Tab. A later capture that differs shows that the link drew a focus
        // rectangle.
        const std::vector<std::uint32_t> unfocused = PixelsOf(cancel);
        Check(TabTo(program, cancel), "Tab reaches Cancelar (before " + name + ")");
        Check(WaitFor([&] { return PixelsOf(cancel) != unfocused; }), "which shows a focus rectangle");
        // Only the Enter pass saves a screenshot, so the file is written once.
        if (key == VK_RETURN) SaveScreenshot(program.window, shots + L"keyboard-cancel.bmp");
        TypeKey(key);
        ExpectExit(program, name + " on Cancelar", kLeftBeforeInstalling);
    }
    Program program = StartInFront(exe);
    if (program.window == nullptr) return;
    TypeKey('A', {VK_MENU});
    Check(WaitFor([&] { return Shows(program.window, texts::kDestinationHeading); }),
          "Alt+A goes to the destination page");
    Check(TabTo(program, ById(program.window, ids::kBtnCancelar)), "Tab reaches Cancelar there");
    // Esc on page 1 is expected to act as Voltar, even while the focus rests on Cancelar.
    TypeKey(VK_ESCAPE);
    Check(WaitFor([&] { return Shows(program.window, DemoWelcomeText()); }), "Esc on Cancelar still presses Voltar");
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    ExpectExit(program, "closing after Esc", kLeftBeforeInstalling);
}

}  // namespace

void RunKeyboardScenarios(const std::wstring& exe, const std::wstring& shots) {
    // Cancelar goes first. Its copies exit before the installing run, whose finished install the
    // last checks read.
    CancelarByKeyboard(exe, shots);
    InstallByKeyboardOnly(exe, shots);
}

}  // namespace e2e
