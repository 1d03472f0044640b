#pragma once

// What the end-to-end drivers share: checks that print one line each, and
// finding, reading and pressing the real program's windows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/exit_codes.h"
#include "wizard/control_ids.h"
#include "wizard/shown_version.h"
#include "wizard/texts.h"

namespace e2e {

// Controls are found by their ids, and the texts they should show are the
// wizard's own, never a copy of them.
namespace ids = oru::wizard::control_ids;
namespace texts = oru::wizard::texts;

// The welcome of the program built here, which carries the demo installer:
// that states the project's version, ORU_DEMO_VERSION.
inline std::wstring DemoWelcomeText() {
    return texts::WelcomeText(oru::wizard::ShownVersion(ORU_DEMO_VERSION));
}

// The wizard's exit code when left before installing.
inline constexpr DWORD kLeftBeforeInstalling = oru::support::exit_codes::kUserExit;

// Prints "ok: what" or "FAIL: what" and counts the failures.
void Check(bool ok, const std::string& what);
// Prints how many checks failed; the driver's exit code.
int Summary();

// A window's text; empty while the window's thread is busy.
std::wstring TextOf(HWND hwnd);
// A time limit of the drivers, stretched by ORU_E2E_SLOWDOWN (a whole factor,
// 1 when unset) on machines that run Windows programs far slower than this
// one, as the 32-bit level's emulated guest does. Only limits are stretched:
// what must happen still must, and nothing waits longer than it needs.
DWORD Patience(DWORD milliseconds);
// Waits up to Patience(milliseconds) for a condition, polling.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 8000);
// The first visible window that matches: a descendant of parent, or a
// top-level window of any process when parent is null.
HWND FirstWindow(HWND parent, const std::function<bool(HWND)>& matches);
std::wstring ClassOf(HWND hwnd);
HWND TopWindow(DWORD process, const wchar_t* className, const wchar_t* caption = texts::kApplicationTitle);
// A top-level window of any process whose caption begins with prefix.
HWND WindowCaptioned(const std::wstring& prefix);
// The visible descendant of parent whose control id is id (ids::…).
HWND ById(HWND parent, int id);
// A descendant of parent whose text is exactly text.
HWND Child(HWND parent, const std::wstring& text);
bool Shows(HWND parent, const std::wstring& text);
bool IsChecked(HWND box);
// The visible progress bar among window's descendants.
HWND ProgressBar(HWND window);
// Wholly inside outer's client area: nothing of inner cut off by its edges.
bool LiesWithin(HWND outer, HWND inner);

// Which of the system's icons a message box shows: "error", "warning",
// "information", or "none". Told by its pixels on the screen against the
// system's own icons drawn here: the box is another process's, whose icon
// handle means nothing in this one.
std::string MessageIconOf(HWND box);
// The text of a visible descendant of parent that begins with prefix; empty
// when none does.
std::wstring TextStartingWith(HWND parent, const std::wstring& prefix);

// Presses a button by message, where the test is not about input.
void Press(HWND control);
void ClickLink(HWND control);
void SaveScreenshot(HWND window, const std::wstring& path);

struct Program {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};

// Starts the setup program with NOELEV and arguments and waits for its
// wizard window. With a replacement, the file at exe's path is moved aside
// once the program is loaded and before it runs, and a copy of replacement
// put there.
Program Start(const std::wstring& exe, const std::wstring& replacement = {}, const std::wstring& arguments = {});
// Starts it and makes its wizard the active window, which the system's own
// input goes to.
Program StartInFront(const std::wstring& exe);
// Waits for the program to end with expected (ERROR_INSTALL_USEREXIT, 1602,
// when the wizard was left before installing).
void ExpectExit(Program& program, const std::string& how, DWORD expected = 0);
HWND FocusOf(const Program& program);
// A key posted to whatever control has the focus.
void PressKey(const Program& program, WPARAM key);

std::wstring ReadText(const std::wstring& path);
bool Exists(const std::wstring& path);
// The running processes whose program is the file at path.
std::vector<DWORD> ProcessesRunning(const std::wstring& path);
// What the demo product's stand-in programs wrote of their starts and stops.
std::wstring DemoLog();
// A private folder of the setup in the user's or the system's temporary folder.
bool AnyPrivateFolderLeft();

// The product installer's "InstallLocation"; view: KEY_WOW64_32KEY, where
// the product's installer records its entry, or KEY_WOW64_64KEY.
std::wstring InstallLocation(REGSAM view = KEY_WOW64_32KEY);
// The product installer's "DisplayVersion", in the 32-bit view; empty when none.
std::wstring DisplayVersion();
// One of the setup's remembered choices (32-bit view); -1 when it is missing
// or not a REG_DWORD.
long long RememberedChoice(const wchar_t* name);

// The folder field on page 1, while it shows.
HWND FolderField(HWND window);
// Walks a fresh wizard to "Instalar!" in a mode and folder, whatever an
// earlier installation left in the fields, and presses it.
void InstallIn(Program& program, const std::wstring& folder, bool network, bool server);

}  // namespace e2e
