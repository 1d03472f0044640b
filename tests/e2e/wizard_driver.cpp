// Drives the real OruSetup.exe as a user would: finds its window, reads the
// texts of its controls, presses its buttons, and saves a picture of each
// page. Runs inside Wine next to the program.
//   wizard_driver OruSetup.exe SCREENSHOT_FOLDER
//                 [--startup | --damaged | --foreign INSTALLER_CAPTION_START
//                  | --install FOLDER [--replaced-by PROGRAM] | --input | --keyboard | --unelevated
//                  | --long-install | --unattended | --command-line | --outcomes | --shell-window-attack
//                  | --lifecycle DEMO_INSTALLER]
// Prints one line per check and exits 0 only when all passed.
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "command_line_scenarios.h"
#include "driver_support.h"
#include "input_scenarios.h"
#include "keyboard_scenarios.h"
#include "lifecycle_scenarios.h"
#include "limited_token.h"
#include "long_install.h"
#include "outcome_scenarios.h"
#include "platform/win32/unique_handle.h"
#include "shell_window_attack.h"
#include "support/utf8_text.h"
#include "unattended_scenarios.h"
#include "unelevated_scenarios.h"

namespace {

using namespace e2e;
using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueHandle;

// The moment the program's check of its payload ended: the worker thread it
// starts behind the window goes away. A check too quick to be seen ends at
// the first look; ten seconds at the most.
std::chrono::steady_clock::time_point CheckEnded(DWORD process) {
    // Each call takes a fresh snapshot of every thread on the system and counts those whose owner
    // is the given process. UniqueHandle releases the snapshot handle when the call returns, so
    // repeated looks do not pile up handles.
    const auto threads = [process] {
        const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
        // Thread32First needs dwSize set beforehand. The brace initializer stores sizeof entry in
        // dwSize, the struct's first member, and zeroes the rest.
        THREADENTRY32 entry{sizeof entry};
        int count = 0;
        for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
            if (entry.th32OwnerProcessID == process) ++count;
        }
        return count;
    };
    const auto start = std::chrono::steady_clock::now();
    // most holds the highest thread count seen so far. The first look that finds fewer threads
    // than that is taken as the end of the worker thread.
    int most = threads();
    // changed marks the last time the count rose. The wait ends one second after the latest rise
    // if no thread has ended by then.
    auto changed = start;
    // There are two limits: one second with no new thread, or ten seconds in all. For example, 3
    // threads at the start, 4 at 200 ms and then no change stops the loop at about 1200 ms, and
    // the function returns start.
    while (std::chrono::steady_clock::now() - changed < std::chrono::seconds(1) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        // Each look is a call to Wine's server; looking too often slows the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = threads();
        // The time of the look that saw the drop is returned. Its precision is roughly the 10 ms
        // sleep plus one snapshot.
        if (now < most) return std::chrono::steady_clock::now();
        if (now > most) {
            most = now;
            changed = std::chrono::steady_clock::now();
        }
    }
    // With no drop seen, start is returned. Since start is taken after the window was found, the
    // benchmark's checked_ms then comes out close to startup_ms.
    return start;
}

// What the setup's log says of a start of the product, described as the log
// quotes it. The stand-in shell has UAC's limited token, but Wine reports
// every token at high integrity, so there the elevated wizard starts nothing
// with it, and says why.
bool RefusedAtHighIntegrity(const std::wstring& logFile, const std::wstring& what) {
    // The fixed sentence and what must appear together as one run of text. what is the command
    // line as the log quotes it, so callers pass its backslashes doubled.
    return ReadText(logFile).find(
               L"Did not start the product: the desktop shell window belongs to a process above "
               L"medium integrity, not to the user's shell with limited rights: " +
               what) != std::wstring::npos;
}

// The desktop shell Windows has while UAC is on: a process with the limited
// token. Wine's virtual desktop has none.
class StandInShell {
public:
    // Starts stand_in_shell.exe from the driver's own folder with the limited token, then waits
    // until GetShellWindow reports a shell window. A failure is only recorded through Check, and
    // the walk goes on.
    StandInShell() {
        wchar_t driver[MAX_PATH];
        // length is the number of characters written, so the path string is built without relying
        // on the buffer's terminator.
        const DWORD length = GetModuleFileNameW(nullptr, driver, MAX_PATH);
        std::wstring path(driver, length);
        // rfind finds the last backslash and the +1 keeps it. For example, C:\t\wizard_driver.exe
        // becomes C:\t\stand_in_shell.exe. With no backslash, npos + 1 wraps to 0 and only the
        // bare name is left.
        path = path.substr(0, path.rfind(L'\\') + 1) + L"stand_in_shell.exe";
        // The path is quoted so that a folder with spaces stays a single first token of the
        // command line.
        Check(StartWithLimitedToken(L"\"" + path + L"\"", process_, false) &&
                  WaitFor([] { return GetShellWindow() != nullptr; }),
              "a desktop shell with the limited token");
    }
    // Ends the shell when wmain returns, so no process with the limited token outlives the
    // driver's run.
    ~StandInShell() {
        // A null hProcess is still the zero from the field's initializer: no shell was started, so
        // there is nothing to end.
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 0);
        // Waits up to ten seconds for the killed shell to exit before its process information is
        // given up.
        WaitForSingleObject(process_.hProcess, 10000);
        // process_ is handed to a StartedProcess that lives only until the destructor ends. The
        // same pattern is used for the running server and the failing run below.
        const StartedProcess ended(process_);
    }
    // Copying is deleted because each copy's destructor would terminate and give up the same
    // process.
    StandInShell(const StandInShell&) = delete;
    StandInShell& operator=(const StandInShell&) = delete;

private:
    // Zero-initialized, so the destructor can tell a start that never happened by its null
    // hProcess.
    PROCESS_INFORMATION process_{};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Fewer than two arguments prints the usage and returns 2. This keeps a wrong call apart from
    // 1, which means the program's window never appeared.
    if (argc < 3) {
        std::fprintf(stderr, "usage: wizard_driver OruSetup.exe SCREENSHOT_FOLDER\n");
        return 2;
    }
    const std::wstring exe = argv[1];
    // The trailing backslash lets picture names be appended directly, as in shots + L"page0.bmp".
    const std::wstring shots = std::wstring(argv[2]) + L"\\";

    // Starts the program and closes its window. For the start-up benchmark:
    // time to the wizard's window, time until the carried installer has been
    // checked behind it, and peak memory.
    if (argc > 3 && std::wstring(argv[3]) == L"--startup") {
        // start is taken before Start, so startup_ms includes creating the process as well as
        // waiting for its window.
        const auto start = std::chrono::steady_clock::now();
        Program program = Start(exe);
        const auto shown = std::chrono::steady_clock::now();
        if (program.window == nullptr) return 1;
        // CheckEnded only begins watching once the window has been found. A worker that had
        // already ended by then is never seen, which gives the "first look" case.
        const auto checked = CheckEnded(program.process.dwProcessId);
        // The brace initializer sets cb, the first member, which GetProcessMemoryInfo requires.
        PROCESS_MEMORY_COUNTERS memory{sizeof memory};
        // PeakPagefileUsage is the peak commit charge private to the process, printed as
        // peak_private_bytes next to the peak working set.
        GetProcessMemoryInfo(program.process.hProcess, &memory, sizeof memory);
        // since turns a time point into whole milliseconds after start. For example, a moment
        // 1234.7 ms later prints as 1234.
        const auto since = [&](auto moment) {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(moment - start).count());
        };
        std::printf("startup_ms=%lld checked_ms=%lld peak_private_bytes=%llu peak_working_set_bytes=%llu\n",
                    since(shown), since(checked), static_cast<unsigned long long>(memory.PeakPagefileUsage),
                    static_cast<unsigned long long>(memory.PeakWorkingSetSize));
        PostMessageW(program.window, WM_CLOSE, 0, 0);
        // Closing the window before any installation must end the program with
        // kLeftBeforeInstalling, the same code expected after refusals and Cancelar.
        ExpectExit(program, "closing", kLeftBeforeInstalling);
        // Summary gives the driver's exit status, 0 only when every Check so far passed.
        return Summary();
    }

    // The version the carried installer states, as the welcome page and the
    // terms name it: SHOWN, as the user reads it.
    if (argc > 4 && std::wstring(argv[3]) == L"--shows-version") {
        // SHOWN comes from argv[4]. The welcome label must equal exactly the text built from it,
        // and the terms must contain it.
        const std::wstring shown = argv[4];
        Program program = Start(exe);
        if (program.window == nullptr) return 1;
        // kLabel2 is the welcome label that is read here.
        const std::wstring welcome = TextOf(ById(program.window, ids::kLabel2));
        Check(welcome == texts::WelcomeText(shown),
              "page 0 names version " + oru::support::WideToUtf8(shown) + ": " + oru::support::WideToUtf8(welcome));
        SaveScreenshot(program.window, shots + L"page0.bmp");
        Press(ById(program.window, ids::kBtnAvancar));
        Check(WaitFor([&] { return Shows(program.window, texts::kDestinationHeading); }), "Avançar shows page 1");
        Press(ById(program.window, ids::kBtnAvancar));
        Check(WaitFor([&] { return Shows(program.window, texts::kTermsHeading); }), "Avançar shows the terms");
        const std::wstring terms = TextOf(ById(program.window, ids::kMeTermos));
        // The version must sit on a line of its own between CRLF pairs, as a multi-line edit
        // control holds text. This rules out a match inside a longer version string.
        Check(terms.find(L"\r\nVersão " + shown + L"\r\n") != std::wstring::npos,
              "the terms are those of version " + oru::support::WideToUtf8(shown));
        PostMessageW(program.window, WM_CLOSE, 0, 0);
        ExpectExit(program, "closing", kLeftBeforeInstalling);
        return Summary();
    }

    // Each mode here hands the whole run to its scenario function and then reports Summary. Every
    // scenario except --input also gets the picture folder.
    if (argc > 3 && std::wstring(argv[3]) == L"--input") {
        RunRealInputScenarios(exe);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--keyboard") {
        RunKeyboardScenarios(exe, shots);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--long-install") {
        RunLongInstallScenario(exe, shots);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--unattended") {
        RunUnattendedScenarios(exe, shots);
        return Summary();
    }
    // --lifecycle needs argv[4], the demo installer, hence argc > 4. Without it the call falls
    // through to the full walk.
    if (argc > 4 && std::wstring(argv[3]) == L"--lifecycle") {
        RunLifecycleScenarios(exe, argv[4], shots);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--command-line") {
        RunCommandLineScenarios(exe, shots);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--outcomes") {
        RunOutcomeScenarios(exe, shots);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--shell-window-attack") {
        RunShellWindowAttack(exe, shots);
        return Summary();
    }
    if (argc > 3 && std::wstring(argv[3]) == L"--unelevated") {
        RunUnelevatedScenarios(exe, shots);
        return Summary();
    }

    // A program whose payload was damaged says so over its wizard, and ends
    // before anything is installed.
    if (argc > 3 && std::wstring(argv[3]) == L"--damaged") {
        // CreateProcessW may write into its command-line buffer, so the command line is a
        // modifiable string. The program path is both the module name and the quoted first token.
        std::wstring commandLine = L"\"" + exe + L"\" NOELEV";
        STARTUPINFOW startup{sizeof startup};
        Program program;
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &program.process)) {
            Check(false, "the damaged program starts");
            return 1;
        }
        HWND message = nullptr;
        // #32770 is the window class of standard dialogs, message boxes among them. The driver
        // waits up to 30 seconds for one owned by the program.
        Check(WaitFor([&] { return (message = TopWindow(program.process.dwProcessId, L"#32770")) != nullptr; }, 30000),
              "a damaged payload is reported in a message box captioned with the title");
        // Checked while the box is still up, so the refusal must come before any private folder is
        // created.
        Check(!AnyPrivateFolderLeft(), "before anything is written");
        if (message != nullptr) {
            bool mentions = false;
            // EnumChildWindows visits every descendant of the box. The callback sets the bool
            // through the LPARAM and returns TRUE to go on, so any child's text can match.
            EnumChildWindows(
                message,
                [](HWND child, LPARAM found) CALLBACK -> BOOL {
                    if (TextOf(child).find(L"danificado") != std::wstring::npos) *reinterpret_cast<bool*>(found) = true;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&mentions));
            Check(mentions, "the message says the setup program is damaged");
            SaveScreenshot(message, shots + L"damaged.bmp");
            // Posting WM_COMMAND with IDOK closes the box as its OK button would, without blocking
            // the driver on the box's thread.
            PostMessageW(message, WM_COMMAND, IDOK, 0);
        }
        // If the wait runs out, waited is WAIT_TIMEOUT rather than WAIT_OBJECT_0, and the
        // exit-code check fails.
        const DWORD waited = WaitForSingleObject(program.process.hProcess, Patience(10000));
        DWORD code = 0;
        GetExitCodeProcess(program.process.hProcess, &code);
        // ERROR_INVALID_DATA is the system error code 13.
        Check(waited == WAIT_OBJECT_0 && code == ERROR_INVALID_DATA, "the program ends with exit code 13");
        // A program that took its payload for sound keeps its wizard open.
        if (waited != WAIT_OBJECT_0) TerminateProcess(program.process.hProcess, 1);
        return Summary();
    }

    // One installation in local mode, whatever happens around it: prints
    // "outcome=finished" or "outcome=message", then ends the program. With
    // --replaced-by, the file at the program's path is another once it runs.
    if (argc > 4 && std::wstring(argv[3]) == L"--install") {
        // --replaced-by is recognized only as argv[5], with its program in argv[6]. Any other
        // extra arguments are ignored.
        const bool replaced = argc > 6 && std::wstring(argv[5]) == L"--replaced-by";
        // An empty second argument means no replacement program.
        Program program = Start(exe, replaced ? argv[6] : L"");
        if (program.window == nullptr) return 1;
        // The flags are network then server, as the network server (true, true) and network admin
        // (true, false) runs below show. So false, true is local mode.
        InstallIn(program, argv[4], false, true);
        HWND message = nullptr;
        // The lambda updates message on every look. After two minutes at most, message holds the
        // box if one appeared, even when the finished page also shows.
        const bool ended = WaitFor(
            [&] {
                message = TopWindow(program.process.dwProcessId, L"#32770");
                return message != nullptr || Shows(program.window, texts::kFinishedHeading);
            },
            120000);
        Check(ended, "the installation finishes or is refused with a message");
        // "message" wins over "finished". "none" is printed only when neither happened before the
        // timeout.
        std::printf("outcome=%s\n", message != nullptr ? "message" : ended ? "finished" : "none");
        if (message != nullptr) {
            SaveScreenshot(message, shots + L"message.bmp");
            PostMessageW(message, WM_COMMAND, IDOK, 0);
            // The driver waits for the box to go or be hidden before closing the wizard, so
            // WM_CLOSE does not arrive while the box is still up.
            WaitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); });
            PostMessageW(program.window, WM_CLOSE, 0, 0);
        } else if (ended) {
            // The "open Oru" box can be absent, as the network server run shows. When present it
            // is cleared, so Concluir does not ask to open the product.
            HWND open = ById(program.window, ids::kCbExec1);
            if (open != nullptr) Press(open);
            // With no box, open is null and the wait ends at once.
            WaitFor([&] { return open == nullptr || !IsChecked(open); });
            Press(ById(program.window, ids::kBtnAvancar));
        }
        // After a refusal's message the wizard is left before installing.
        ExpectExit(program, "ending the installation", message != nullptr ? kLeftBeforeInstalling : 0);
        return Summary();
    }

    // A product installer that shows its own pages, as one not made for this
    // setup program does: walk the wizard, then press each of the installer's
    // pages' default button (Next, Install, Close) until the wizard finishes.
    if (argc > 4 && std::wstring(argv[3]) == L"--foreign") {
        // argv[4] is the start of the foreign installer's window caption, matched by
        // WindowCaptioned.
        const std::wstring caption = argv[4];
        Program program = Start(exe);
        if (program.window == nullptr) return 1;
        // Local mode into C:\Oru, the same flags as the --install run.
        InstallIn(program, L"C:\\Oru", false, true);
        int pressed = 0;
        // Each look either sees the finished page, which ends the wait, or presses the installer
        // page's IDOK button when it is visible and enabled. pressed counts the presses.
        const bool finished = WaitFor(
            [&] {
                if (Shows(program.window, texts::kFinishedHeading)) return true;
                HWND page = WindowCaptioned(caption);
                HWND button = page == nullptr ? nullptr : GetDlgItem(page, IDOK);
                if (button != nullptr && IsWindowVisible(button) && IsWindowEnabled(button)) {
                    // Only the first of the installer's pages is saved as a picture.
                    if (pressed == 0) SaveScreenshot(page, shots + L"foreign.bmp");
                    Press(button);
                    ++pressed;
                    // The 700 ms pause gives the installer time to move to its next page, so the
                    // same button is not pressed twice.
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                }
                return false;
            },
            120000);
        Check(pressed > 0, "the installer carried inside shows its own pages");
        Check(finished, "the wizard reaches the finished page once that installer ends");
        HWND open = ById(program.window, ids::kCbExec1);
        if (open != nullptr) {
            Press(open);
            WaitFor([&] { return !IsChecked(open); });
        }
        Press(ById(program.window, ids::kBtnAvancar));
        ExpectExit(program, "Concluir");
        return Summary();
    }

    // A full walk: pages 0 to 3, the terms refusal, going back, finishing.
    const StandInShell shell;
    Program program = Start(exe);
    if (program.window == nullptr) return 1;
    HWND w = program.window;

    RECT client;
    GetClientRect(w, &client);
    // Checks the exact client size of 495 by 358 pixels.
    Check(client.right == 495 && client.bottom == 358, "client area is 495 x 358 at 96 dpi");
    // Timer1 nudges the window 24 pixels up from the centre of the desktop shortly after it shows.
    RECT frame;
    // The desktop is measured as the virtual screen, covering every monitor.
    const int desktopHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int desktopWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    // Polls until the top edge is 24 pixels above centre. For example, a desktop 768 high and a
    // window 397 high give (768 - 397) / 2 - 24 = 185 - 24 = 161, with integer division.
    const bool nudged = WaitFor([&] {
        GetWindowRect(w, &frame);
        return frame.top == (desktopHeight - (frame.bottom - frame.top)) / 2 - 24;
    });
    // Horizontal centring is checked once, using the frame from the last poll.
    Check(nudged && frame.left == (desktopWidth - (frame.right - frame.left)) / 2,
          "the window sits 24 pixels above the centre of the desktop");

    Check(Shows(w, texts::kProductHeading), "page 0 shows its title");
    Check(Shows(w, DemoWelcomeText()), "page 0 welcomes");
    HWND next = ById(w, ids::kBtnAvancar);
    Check(TextOf(next) == texts::kNextCaption, "the next button reads '&Avançar >' at start");
    // Voltar must be disabled on page 0, while Cancelar stays enabled.
    Check(!IsWindowEnabled(ById(w, ids::kBtnVoltar)), "Voltar is disabled on page 0");
    Check(IsWindowEnabled(ById(w, ids::kBtnCancelar)), "Cancelar is enabled on page 0");
    SaveScreenshot(w, shots + L"page0.bmp");

    Press(next);
    Check(WaitFor([&] { return Shows(w, texts::kDestinationHeading); }), "Avançar shows page 1");
    Check(Shows(w, L"C:\\Oru"), "the folder starts as C:\\Oru");
    Check(Shows(w, texts::kLocalCaption) && Shows(w, texts::kNetworkCaption), "page 1 offers both modes");
    HWND server = ById(w, ids::kCbServ);
    // At the start the mode is local: the server box is checked but cannot be changed.
    Check(server != nullptr && IsChecked(server) && !IsWindowEnabled(server), "the server box is checked and disabled");
    Check(TextOf(ById(w, ids::kBtnAvancar)) == texts::kNextCaptionLater, "the caption loses its accelerator");
    SaveScreenshot(w, shots + L"page1.bmp");

    // "Procurar..." opens the folder dialog on drive C: whatever the folder field holds.
    HWND folderField = FolderField(w);
    // browse opens the folder dialog, checks where it starts and that it is centred, presses the
    // button numbered press, and checks that the wizard takes input again. how prefixes every
    // check's text.
    const auto browse = [&](int press, const std::string& how) {
        Press(ById(w, ids::kBtnPasta));
        HWND dialog = nullptr;
        Check(WaitFor([&] {
                  // The dialog is found by its OruContainer class and the picker's title, among
                  // the program's own windows.
                  return (dialog = TopWindow(program.process.dwProcessId, L"OruContainer",
                                             texts::kFolderPickerTitle)) != nullptr;
              }),
              how + ": the folder dialog opens");
        // With no dialog, the remaining checks are skipped; the opening check has already failed.
        if (dialog == nullptr) return;
        Check(WaitFor([&] { return Shows(dialog, L"C:\\Oru"); }), how + ": it starts on drive C: with C:\\Oru");
        Check(!IsWindowEnabled(w), how + ": the wizard takes no input meanwhile");
        RECT box;
        GetWindowRect(dialog, &box);
        // The dialog is checked against the primary screen (SM_CXSCREEN), while the wizard was
        // checked against the virtual screen.
        Check(box.left == (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2 &&
                  box.top == (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2,
              how + ": the dialog is centred on the screen");
        // Only the Ok run saves a picture of the dialog.
        if (press == ids::kBtnOk) SaveScreenshot(dialog, shots + L"folder.bmp");
        Press(ById(dialog, press));
        Check(WaitFor([&] { return !IsWindow(dialog); }), how + ": the dialog goes when it closes");
        Check(WaitFor([&] { return IsWindowEnabled(w); }), how + ": the wizard takes input again");
    };
    // D:\Antes lets Cancelar show the field kept as it was. Ok then shows it replaced by C:\Oru,
    // where the dialog starts.
    SendMessageW(folderField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"D:\\Antes"));
    browse(ids::kButton3, "Cancelar");
    Check(TextOf(folderField) == L"D:\\Antes", "Cancelar keeps the folder field");
    browse(ids::kBtnOk, "Ok");
    Check(TextOf(folderField) == L"C:\\Oru", "Ok at once gives C:\\Oru");

    // A folder on a drive or a share this PC does not have is refused on the
    // page, its drive or share named, and the folder field gets the focus back.
    Check(GetDriveTypeW(L"Q:\\") == DRIVE_NO_ROOT_DIR, "the prefix has no drive Q:");
    // Each entry pairs a typed folder with the root its message must name: a drive root, or
    // \\host\share\.
    const struct {
        const wchar_t* folder;
        const wchar_t* root;
    } missing[] = {{L"Q:\\Oru", L"Q:\\"}, {L"\\\\oru-no-host\\lojas\\Oru", L"\\\\oru-no-host\\lojas\\"}};
    // For each missing root: Avançar, the message naming it, OK, focus back on the field, and page
    // 1 kept with the text unchanged.
    for (const auto& m : missing) {
        const std::string name = oru::support::WideToUtf8(m.folder);
        SendMessageW(folderField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m.folder));
        Press(ById(w, ids::kBtnAvancar));
        HWND refusal = nullptr;
        Check(WaitFor([&] { return (refusal = TopWindow(program.process.dwProcessId, L"#32770")) != nullptr; }),
              name + ": Avançar shows a message");
        if (refusal != nullptr) {
            Check(Shows(refusal, texts::RootNotFoundMessage(m.root)), name + ": which names its drive or share");
            SaveScreenshot(refusal, shots + L"no-drive.bmp");
            PostMessageW(refusal, WM_COMMAND, IDOK, 0);
            Check(WaitFor([&] { return !IsWindow(refusal) || !IsWindowVisible(refusal); }), name + ": OK closes it");
        }
        Check(WaitFor([&] { return FocusOf(program) == folderField; }), name + ": the focus goes to the folder field");
        Check(Shows(w, texts::kDestinationHeading) && TextOf(folderField) == m.folder,
              name + ": the wizard stays on page 1 with the folder as typed");
    }
    // C:\Oru is put back so the walk installs there, which the file and uninstall checks after the
    // keyboard run depend on.
    SendMessageW(folderField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"C:\\Oru"));

    Press(ById(w, ids::kBtnAvancar));
    Check(WaitFor([&] { return Shows(w, texts::kTermsHeading); }), "Avançar shows page 2");
    HWND install = ById(w, ids::kBtnAvancar);
    Check(TextOf(install) == texts::kInstallCaption, "the next button reads 'Instalar!'");
    HWND agree = ById(w, ids::kCbConcordo);
    Check(agree != nullptr && IsChecked(agree), "the terms start accepted");
    SaveScreenshot(w, shots + L"page2.bmp");

    // Clearing the accepted terms box sets up the refusal.
    Press(agree);
    Check(WaitFor([&] { return !IsChecked(agree); }), "clearing the terms box");
    Press(install);
    HWND message = nullptr;
    Check(WaitFor([&] { return (message = TopWindow(program.process.dwProcessId, L"#32770")) != nullptr; }),
          "Instalar! without the terms shows a message captioned with the title");
    if (message != nullptr) {
        Check(Shows(message, texts::kMustAgreeMessage), "the refusal text");
        SaveScreenshot(message, shots + L"refusal.bmp");
        PostMessageW(message, WM_COMMAND, IDOK, 0);
        Check(WaitFor([&] { return !IsWindow(message) || !IsWindowVisible(message); }), "OK closes the message");
    }
    // After the refusal the focus must be on the terms box itself, not just somewhere on page 2.
    Check(WaitFor([&] { return FocusOf(program) == agree; }), "the focus goes to the terms box");
    Check(Shows(w, texts::kTermsHeading), "the wizard stays on page 2");

    // Going back and forth checks that the cleared box keeps its state.
    Press(ById(w, ids::kBtnVoltar));
    Check(WaitFor([&] { return Shows(w, texts::kDestinationHeading); }), "Voltar shows page 1");
    Press(ById(w, ids::kBtnAvancar));
    Check(WaitFor([&] { return Shows(w, texts::kTermsHeading); }) && !IsChecked(agree),
          "the cleared terms box survives going back and forth");
    // The box is checked again so Instalar! proceeds.
    Press(agree);
    WaitFor([&] { return IsChecked(agree); });
    Press(ById(w, ids::kBtnAvancar));
    Check(WaitFor([&] { return Shows(w, texts::kFinishedHeading); }), "Instalar! reaches page 3");
    HWND finish = ById(w, ids::kBtnAvancar);
    Check(TextOf(finish) == texts::kFinishCaption && !IsWindowEnabled(ById(w, ids::kBtnCancelar)),
          "page 3: Concluir, and no cancelling");
    HWND open = ById(w, ids::kCbExec1);
    Check(open != nullptr && IsChecked(open), "page 3 offers to open Oru");
    SaveScreenshot(w, shots + L"page3.bmp");
    // Clearing the box keeps Concluir from asking to open Oru.
    Press(open);
    WaitFor([&] { return !IsChecked(open); });
    Press(finish);
    ExpectExit(program, "Concluir");

    // The keyboard, then Cancelar from the terms page.
    Program second = Start(exe);
    // The second run uses only keys, sent through PressKey, until Cancelar.
    if (second.window != nullptr) {
        HWND v = second.window;
        PressKey(second, VK_RETURN);
        Check(WaitFor([&] { return Shows(v, texts::kDestinationHeading); }), "Enter presses Avançar");
        HWND local = ById(v, ids::kRbLocal);
        HWND network = ById(v, ids::kRbRede);
        // Up to eight Tabs are pressed until the focus reaches the local radio button; the check
        // below fails if it never does.
        for (int i = 0; i < 8 && FocusOf(second) != local; ++i) PressKey(second, VK_TAB);
        Check(FocusOf(second) == local, "Tab reaches the checked mode");
        PressKey(second, VK_DOWN);
        Check(WaitFor([&] { return IsChecked(network) && FocusOf(second) == network; }),
              "the arrow key chooses the network mode");
        Check(IsWindowEnabled(ById(v, ids::kCbServ)), "network mode enables the server box");
        PressKey(second, VK_ESCAPE);
        Check(WaitFor([&] { return Shows(v, DemoWelcomeText()); }), "Esc presses Voltar");
        // Esc is pressed on page 0. Then two Enters go from page 0 through page 1 to the terms.
        PressKey(second, VK_ESCAPE);
        PressKey(second, VK_RETURN);
        PressKey(second, VK_RETURN);
        Check(WaitFor([&] { return Shows(v, texts::kTermsHeading); }), "Esc does nothing on page 0; Enter goes on");
        ClickLink(ById(v, ids::kBtnCancelar));
        ExpectExit(second, "Cancelar", kLeftBeforeInstalling);
    }

    // The first walk installed the demo product in local mode into C:\Oru.
    Check(Exists(L"C:\\Oru\\OruServ.exe") && Exists(L"C:\\Oru\\OruAdmin.exe"), "the stand-ins were installed");
    // tipo.txt holds the installed type; local mode gives Servidor.
    Check(ReadText(L"C:\\Oru\\tipo.txt") == L"Servidor", "local mode installs the Servidor type");
    Check(InstallLocation() == L"C:\\Oru\\", "the installer wrote its uninstall entry");
    // KEY_WOW64_64KEY asks for the 64-bit registry view, where no entry must exist.
    Check(InstallLocation(KEY_WOW64_64KEY).empty(), "only in the 32-bit view, as the product's installer does");

    // Network server mode into a folder with spaces, with the server running.
    {
        // Starts the OruServ.exe installed by the first walk, so the next installation meets a
        // running server.
        std::wstring serverLine = L"\"C:\\Oru\\OruServ.exe\"";
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION running{};
        CreateProcessW(L"C:\\Oru\\OruServ.exe", serverLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &running);
        // The wizard starts only once the demo log shows " ready". This wait's result is not
        // checked.
        WaitFor([&] { return DemoLog().find(L" ready") != std::wstring::npos; });
        // The /log= argument is quoted because the picture folder may contain spaces. Its log is
        // read after Concluir.
        Program third = Start(exe, {}, L"\"/log=" + shots + L"server.log\"");
        if (third.window != nullptr) {
            const std::wstring folder = L"C:\\Pasta com espaços";
            InstallIn(third, folder, true, true);
            Check(WaitFor([&] { return Shows(third.window, texts::kFinishedHeading); }, 60000),
                  "network server mode reaches the finished page");
            // A zero wait returns WAIT_OBJECT_0 only if the server process has already ended.
            Check(WaitForSingleObject(running.hProcess, 0) == WAIT_OBJECT_0, "the running server was stopped first");
            // A null result means the "open Oru" box is not there at all.
            Check(ById(third.window, ids::kCbExec1) == nullptr, "a stopped program hides 'Abrir o Oru!'");
            Check(Exists(folder + L"\\OruServ.exe") && ReadText(folder + L"\\tipo.txt") == L"Servidor",
                  "installed into the folder with spaces, type Servidor");
            Press(ById(third.window, ids::kBtnAvancar));
            ExpectExit(third, "Concluir after a network server installation");
            // The expected command line has its backslashes doubled because the log quotes it that
            // way.
            Check(
                RefusedAtHighIntegrity(shots + L"server.log", L"\"C:\\\\Pasta com espaços\\\\OruServ.exe\" afterinst"),
                "Concluir asks for the server with afterinst (the hidden box stays checked), and the elevated "
                "wizard starts it with no token above medium integrity");
            // Had it been started, it was before the wizard ended.
            Check(ProcessesRunning(folder + L"\\OruServ.exe").empty(), "nothing started it");
        }
        // running is handed to a StartedProcess at the end of the block.
        const StartedProcess stopped(running);
    }

    // Network admin mode.
    Program fourth = Start(exe, {}, L"\"/log=" + shots + L"admin.log\"");
    // Network admin mode: network set, server clear.
    if (fourth.window != nullptr) {
        const std::wstring folder = L"C:\\Admin Oru";
        InstallIn(fourth, folder, true, false);
        Check(WaitFor([&] { return Shows(fourth.window, texts::kFinishedHeading); }, 60000),
              "network admin mode reaches the finished page");
        Check(ReadText(folder + L"\\tipo.txt") == L"Admin", "network admin mode installs the Admin type");
        // RememberedChoice returns the stored state of each control: rbRede 1, cbServ 0.
        Check(RememberedChoice(L"rbRede") == 1 && RememberedChoice(L"cbServ") == 0,
              "the mode is remembered: rbRede 1, cbServ 0");
        Press(ById(fourth.window, ids::kBtnAvancar));
        ExpectExit(fourth, "Concluir after a network admin installation");
        // Unlike the server, the admin program is asked for with no afterinst argument.
        Check(RefusedAtHighIntegrity(shots + L"admin.log", L"\"C:\\\\Admin Oru\\\\OruAdmin.exe\""),
              "Concluir asks for OruAdmin.exe without parameters, and starts it with no token above medium integrity");
        Check(ProcessesRunning(folder + L"\\OruAdmin.exe").empty(), "nothing started it");
    }

    // The next run shows the folder and mode of the last installation.
    Program again = Start(exe);
    // This run checks the remembered folder and mode from the admin installation before it.
    if (again.window != nullptr) {
        HWND v = again.window;
        Press(ById(v, ids::kBtnAvancar));
        Check(WaitFor([&] { return Shows(v, texts::kDestinationHeading); }), "the next run: page 1");
        Check(Shows(v, L"C:\\Admin Oru"), "the next run shows the folder of the last installation");
        HWND serverBox = ById(v, ids::kCbServ);
        Check(IsChecked(ById(v, ids::kRbRede)) && serverBox != nullptr && !IsChecked(serverBox) &&
                  IsWindowEnabled(serverBox),
              "and its network administration mode");
        SaveScreenshot(v, shots + L"remembered.bmp");
        // Closed from outside while its folder dialog is open, the program still ends.
        Press(ById(v, ids::kBtnPasta));
        Check(WaitFor([&] {
                  return TopWindow(again.process.dwProcessId, L"OruContainer", texts::kFolderPickerTitle) != nullptr;
              }),
              "the folder dialog opens over the remembered folder");
        // WM_CLOSE is posted to the wizard while it is disabled under the open folder dialog.
        PostMessageW(v, WM_CLOSE, 0, 0);
        ExpectExit(again, "closing the wizard under the folder dialog", kLeftBeforeInstalling);
    }

    // A failing installer is told over the wizard, with its code, what the
    // code means and where the log is; the setup then ends with that code.
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", L"5");
    // ORU_DEMO_EXIT is set in the driver's environment before Start, so any child that inherits
    // the environment sees 5.
    Program fifth = Start(exe);
    if (fifth.window != nullptr) {
        InstallIn(fifth, L"C:\\Falha", false, true);
        HWND message = nullptr;
        Check(WaitFor([&] { return (message = TopWindow(fifth.process.dwProcessId, L"#32770")) != nullptr; }, 60000),
              "a failing installer is told in a message box");
        if (message != nullptr) {
            // told is the failure text, a blank line, then the log text; the log's path follows it
            // directly.
            const std::wstring told = std::wstring(texts::InstallerFailedMessage(5)) + L"\n\n" + texts::kLogIsInText;
            // An empty result means no text in the box starts with told.
            const std::wstring text = TextStartingWith(message, told);
            Check(!text.empty(), "that says Oru was not installed, the installer's code 5 and what it means");
            // std::min keeps substr within range. For example, told of 80 characters in a text of
            // 120 leaves the last 40 as the log path.
            const std::wstring log = text.substr(std::min(told.size(), text.size()));
            Check(!log.empty() &&
                      ReadText(log).find(L"Outcome: not installed: the installer failed") != std::wstring::npos,
                  "and names the log, which tells the outcome");
            // The icon is polled, and its name is reported in the check's text when it is not
            // "error".
            Check(WaitFor([&] { return MessageIconOf(message) == "error"; }),
                  "with the error icon (got " + MessageIconOf(message) + ")");
            Check(IsWindow(fifth.window) && IsWindowVisible(fifth.window), "over the wizard, still open");
            SaveScreenshot(message, shots + L"failure.bmp");
            PostMessageW(message, WM_COMMAND, IDOK, 0);
        }
        const DWORD waited = WaitForSingleObject(fifth.process.hProcess, Patience(60000));
        DWORD code = 0;
        GetExitCodeProcess(fifth.process.hProcess, &code);
        // The setup's exit code must be the 5 given through ORU_DEMO_EXIT.
        Check(waited == WAIT_OBJECT_0 && code == 5, "a failing installer ends the setup with its exit code");
        const StartedProcess ended(fifth.process);
    }
    // Passing nullptr removes the variable from the driver's environment.
    SetEnvironmentVariableW(L"ORU_DEMO_EXIT", nullptr);

    // The last check: no private folder left behind by any of the runs above.
    Check(!AnyPrivateFolderLeft(), "the temporary folders are clean afterwards");

    // The result covers every check in the walk.
    return Summary();
}
