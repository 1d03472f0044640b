/*
 * Shared helpers for the end-to-end drivers: Check feeds a failure counter that Summary reports,
 * and timed polling is stretched by a factor read from the environment. Window lookup is built on
 * FirstWindow, which walks top-level or descendant windows with a predicate, and texts are read
 * with timed messages so a busy target cannot block a driver. Start launches the wizard,
 * optionally swapping its file while it is suspended, and waits for its window, after which
 * InstallIn drives the pages by control id. Registry, file, process and screen readers let checks
 * inspect what a run left behind.
 */
#include "driver_support.h"

#include <tlhelp32.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <thread>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/unique_key.h"

namespace e2e {

using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueHandle;

namespace {
// Counts failed checks for the whole driver; only Check raises it and only Summary reads it.
int failures = 0;
}  // namespace

void Check(bool ok, const std::string& what) {
    // Flushed at once so each line reaches the output in order, even if the driver ends abruptly
    // later.
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

// Empty while the window's thread is busy: the setup program does not answer
// while it waits for the installer.
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    // Each message gives up after 500 ms, so a hung window costs at most about a second and reads
    // as empty.
    if (SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 500, &length) == 0) return {};
    // One extra character for the terminator that WM_GETTEXT writes; the buffer size passed
    // includes it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()),
                            SMTO_NORMAL, 500, &copied) == 0) {
        return {};
    }
    // Trimmed to the characters actually copied, which can be fewer than the first length if the
    // text changed between the two messages.
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

DWORD Patience(DWORD milliseconds) {
    // The factor is read once and cached for the process. A value that is unset, 16 characters or
    // longer, unparsable (wcstoul gives 0) or above 100 gives 1. For example, ORU_E2E_SLOWDOWN=5
    // turns 8000 ms into 40000 ms.
    static const DWORD factor = [] {
        wchar_t value[16] = {};
        const DWORD length = GetEnvironmentVariableW(L"ORU_E2E_SLOWDOWN", value, 16);
        const unsigned long parsed = length > 0 && length < 16 ? std::wcstoul(value, nullptr, 10) : 1;
        return parsed >= 1 && parsed <= 100 ? static_cast<DWORD>(parsed) : 1UL;
    }();
    return milliseconds * factor;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience(static_cast<DWORD>(milliseconds)));
    // Polls every 50 ms, and the final check after the deadline gives a condition that turned true
    // during the last sleep one more chance.
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

HWND FirstWindow(HWND parent, const std::function<bool(HWND)>& matches) {
    struct Search {
        const std::function<bool(HWND)>& matches;
        HWND found;
    } search{matches, nullptr};
    // A captureless lambda converts to the plain callback pointer, and the search state rides in
    // the LPARAM instead.
    const WNDENUMPROC visit = [](HWND hwnd, LPARAM data) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // Hidden windows are skipped before matches runs, and returning FALSE stops the walk at
        // the first hit.
        if (!IsWindowVisible(hwnd) || !s->matches(hwnd)) return TRUE;
        s->found = hwnd;
        return FALSE;
    };
    if (parent == nullptr) {
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    } else {
        // EnumChildWindows visits all descendants, not only direct children, so nested controls
        // are found too.
        EnumChildWindows(parent, visit, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64];
    // Class names longer than 63 characters are cut, and a failed call, for example on a window
    // already destroyed, yields an empty string.
    return GetClassNameW(hwnd, name, 64) > 0 ? name : L"";
}

HWND TopWindow(DWORD process, const wchar_t* className, const wchar_t* caption) {
    return FirstWindow(nullptr, [&](HWND hwnd) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        // The owner test comes first so that TextOf's timed messages are sent only to this
        // process's windows.
        return owner == process && TextOf(hwnd) == caption && ClassOf(hwnd) == className;
    });
}

HWND WindowCaptioned(const std::wstring& prefix) {
    // rfind from position 0 tests for a prefix without searching the rest of the caption.
    return FirstWindow(nullptr, [&](HWND hwnd) { return TextOf(hwnd).rfind(prefix, 0) == 0; });
}

HWND Child(HWND parent, const std::wstring& text) {
    return FirstWindow(parent, [&](HWND hwnd) { return TextOf(hwnd) == text; });
}

HWND ById(HWND parent, int id) {
    return FirstWindow(parent, [&](HWND hwnd) { return GetDlgCtrlID(hwnd) == id; });
}

bool Shows(HWND parent, const std::wstring& text) {
    return Child(parent, text) != nullptr;
}

void Press(HWND control) {
    // Posted rather than sent, so the driver does not block while the program handles the click.
    PostMessageW(control, BM_CLICK, 0, 0);
}

void ClickLink(HWND control) {
    // A press and release at (5, 5) in the control's client coordinates, near its corner, as a
    // mouse click would arrive.
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Copies the screen area under the window, so anything overlapping it is captured too; rows are
// top-down (negative height) at 24 bits.
void SaveScreenshot(HWND window, const std::wstring& path) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes: a 101-pixel row is 303 bytes and is stored as
    // 304.
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    // The file size counts both headers plus the pixel rows, and the pixels start right after the
    // two headers.
    BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + imageSize,
                            0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    // CREATE_ALWAYS overwrites an earlier picture at the same path.
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), &header, sizeof header, &written, nullptr);
    WriteFile(file.get(), &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr);
    WriteFile(file.get(), bits, imageSize, &written, nullptr);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

namespace {

// width x height pixels (0x00RRGGBB), drawn by draw into a DC of that size.
std::vector<std::uint32_t> PixelsDrawn(int width, int height, const std::function<void(HDC)>& draw) {
    // At 32 bits per pixel, top-down rows need no padding, so the bits map straight onto
    // width*height values, row by row from the top.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory);
    // Makes sure all queued drawing has reached the DIB before its bits are read.
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

long long Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Sums the absolute differences of the blue, green and red bytes of each pixel pair, ignoring
    // the top byte; vectors of different lengths are compared only over the shorter one.
    long long sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
        }
    }
    return sum;
}

}  // namespace

std::string MessageIconOf(HWND box) {
    // The icon is the first visible Static descendant with the SS_ICON style, with the class name
    // compared without regard to case.
    HWND icon = FirstWindow(box, [](HWND hwnd) {
        return _wcsicmp(ClassOf(hwnd).c_str(), L"Static") == 0 &&
               (GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    });
    RECT rect{};
    if (icon == nullptr || !GetWindowRect(icon, &rect)) return "none";
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return "none";
    const auto shown = PixelsDrawn(width, height, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
    // The system's icons leave their corners clear: there the box's own colour shows.
    const COLORREF background = RGB((shown[0] >> 16) & 0xFF, (shown[0] >> 8) & 0xFF, shown[0] & 0xFF);
    const struct {
        const char* name;
        const wchar_t* id;
    } candidates[] = {
        {"none", nullptr}, {"error", IDI_ERROR}, {"warning", IDI_WARNING}, {"information", IDI_INFORMATION}};
    std::string closest = "none";
    long long least = -1;
    for (const auto& c : candidates) {
        const auto drawn = PixelsDrawn(width, height, [&](HDC dc) {
            HBRUSH brush = CreateSolidBrush(background);
            const RECT all{0, 0, width, height};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            if (c.id != nullptr) DrawIconEx(dc, 0, 0, LoadIconW(nullptr, c.id), 0, 0, 0, nullptr, DI_NORMAL);
        });
        const long long difference = Difference(shown, drawn);
        // The candidate with the smallest sum wins, and on a tie the one earlier in the list is
        // kept.
        if (least < 0 || difference < least) {
            least = difference;
            closest = c.name;
        }
    }
    return closest;
}

std::wstring TextStartingWith(HWND parent, const std::wstring& prefix) {
    std::wstring found;
    // The predicate keeps the matching text itself, so each window's text is read only once.
    FirstWindow(parent, [&](HWND hwnd) {
        std::wstring text = TextOf(hwnd);
        if (text.rfind(prefix, 0) != 0) return false;
        found = std::move(text);
        return true;
    });
    return found;
}

Program Start(const std::wstring& exe, const std::wstring& replacement, const std::wstring& arguments) {
    Program program;
    // NOELEV always comes first, and any given arguments follow after one space.
    std::wstring commandLine = L"\"" + exe + L"\" NOELEV" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{sizeof startup};
    // With a replacement the process starts suspended, so its file is swapped before any of its
    // code runs.
    const DWORD flags = replacement.empty() ? 0 : CREATE_SUSPENDED;
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                        &program.process)) {
        Check(false, "OruSetup.exe starts");
        return program;
    }
    if (!replacement.empty()) {
        // The running image is renamed to exe.started, replacing an earlier one, and the copy is
        // then put at the freed path; both steps must succeed for the check to pass.
        Check(MoveFileExW(exe.c_str(), (exe + L".started").c_str(), MOVEFILE_REPLACE_EXISTING) &&
                  CopyFileW(replacement.c_str(), exe.c_str(), FALSE),
              "the file at the running program's path is replaced");
        ResumeThread(program.process.hThread);
    }
    // The window must have the class OruContainer and the default caption, within 30 s stretched
    // by Patience.
    WaitFor([&] { return (program.window = TopWindow(program.process.dwProcessId, L"OruContainer")) != nullptr; },
            30000);
    Check(program.window != nullptr, "the wizard window appears with its caption");
    return program;
}

Program StartInFront(const std::wstring& exe) {
    Program program = Start(exe);
    // Without a window there is nothing to bring forward, and Start has already reported the
    // failure.
    if (program.window == nullptr) return program;
    SetForegroundWindow(program.window);
    Check(WaitFor([&] { return GetForegroundWindow() == program.window; }), "the wizard is the active window");
    return program;
}

void ExpectExit(Program& program, const std::string& how, DWORD expected) {
    const DWORD waited = WaitForSingleObject(program.process.hProcess, Patience(10000));
    // Starts at 1 so that an unread exit code still fails the check unless 1 was expected.
    DWORD code = 1;
    GetExitCodeProcess(program.process.hProcess, &code);
    Check(waited == WAIT_OBJECT_0 && code == expected,
          how + " ends the program with exit code " + std::to_string(expected) + " (got " + std::to_string(code) + ")");
    // A program still running after the stretched 10 s has already failed the check and is killed
    // here.
    if (waited != WAIT_OBJECT_0) TerminateProcess(program.process.hProcess, 1);
    const StartedProcess ended(program.process);
}

bool IsChecked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND ProgressBar(HWND window) {
    return FirstWindow(window, [](HWND hwnd) { return ClassOf(hwnd) == L"msctls_progress32"; });
}

bool LiesWithin(HWND outer, HWND inner) {
    RECT client;
    GetClientRect(outer, &client);
    // The RECT is treated as two POINTs and mapped from client to screen coordinates, so it can be
    // compared with GetWindowRect's screen rectangle.
    MapWindowPoints(outer, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT shown;
    GetWindowRect(inner, &shown);
    RECT common;
    // Inner lies within when its overlap with the client area equals its own rectangle; any
    // clipped part makes the overlap smaller.
    return IntersectRect(&common, &client, &shown) != FALSE && EqualRect(&common, &shown) != FALSE;
}

HWND FocusOf(const Program& program) {
    GUITHREADINFO info{sizeof info};
    // The focus is asked of the thread CreateProcessW returned for the program.
    GetGUIThreadInfo(program.process.dwThreadId, &info);
    return info.hwndFocus;
}

void PressKey(const Program& program, WPARAM key) {
    HWND target = FocusOf(program);
    if (target == nullptr) target = program.window;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // The key-up lParam carries the flags a real release has; the pause gives the program time to
    // act on the key.
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

namespace {

constexpr wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Opens the entry under HKLM's uninstall key in the given registry view; false when the key or
// value is missing, of another type, or larger than size.
bool ReadValue(const wchar_t* entry, const wchar_t* name, DWORD type, void* data, DWORD size, REGSAM view) {
    oru::platform::win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kUninstall) + entry).c_str(), 0, KEY_QUERY_VALUE | view,
                      key.out()) != ERROR_SUCCESS) {
        return false;
    }
    return RegGetValueW(key.get(), nullptr, name, type, nullptr, data, &size) == ERROR_SUCCESS;
}

}  // namespace

std::wstring InstallLocation(REGSAM view) {
    wchar_t value[MAX_PATH] = {};
    // A missing value leaves the zeroed buffer, so the result is empty.
    ReadValue(L"Oru_is1", L"InstallLocation", RRF_RT_REG_SZ, value, sizeof value, view);
    return value;
}

std::wstring DisplayVersion() {
    wchar_t value[MAX_PATH] = {};
    ReadValue(L"Oru_is1", L"DisplayVersion", RRF_RT_REG_SZ, value, sizeof value, KEY_WOW64_32KEY);
    return value;
}

long long RememberedChoice(const wchar_t* name) {
    DWORD value = 0;
    return ReadValue(L"Oru", name, RRF_RT_REG_DWORD, &value, sizeof value, KEY_WOW64_32KEY)
               ? static_cast<long long>(value)
               : -1;
}

std::wstring ReadText(const std::wstring& path) {
    // Shared for reading and writing so that a log another process still has open can be read.
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    // One read of at most 64 KiB; a longer file is cut at that point.
    std::string bytes(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    // Converted from UTF-8 in two passes: first the needed length, then the text itself.
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::vector<DWORD> ProcessesRunning(const std::wstring& path) {
    std::vector<DWORD> found;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{sizeof entry};
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        // Processes that cannot be opened are skipped, and image paths are compared without regard
        // to case.
        const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        wchar_t image[MAX_PATH];
        DWORD length = MAX_PATH;
        if (process && QueryFullProcessImageNameW(process.get(), 0, image, &length) &&
            lstrcmpiW(image, path.c_str()) == 0) {
            found.push_back(entry.th32ProcessID);
        }
    }
    return found;
}

std::wstring DemoLog() {
    wchar_t path[MAX_PATH];
    // An unset variable gives an empty log without any file being read.
    return GetEnvironmentVariableW(L"ORU_DEMO_LOG", path, MAX_PATH) == 0 ? std::wstring() : ReadText(path);
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool AnyPrivateFolderLeft() {
    wchar_t user[MAX_PATH];
    GetTempPathW(MAX_PATH, user);
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // Both the user's temp folder and the Windows folder's Temp are searched; the pattern is
    // appended directly, so each folder must end with a backslash.
    for (const std::wstring& folder : {std::wstring(user), std::wstring(windows) + L"\\Temp\\"}) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"oru-setup-*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        // The setup's logs (Oru-Setup-….log) share the name's start but for its case.
        bool left = false;
        do {
            // Only a directory counts, and the walk stops at the first one found.
            left = left || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        } while (!left && FindNextFileW(search, &found));
        FindClose(search);
        if (left) return true;
    }
    return false;
}

HWND FolderField(HWND window) {
    return ById(window, ids::kEdPasta);
}

void InstallIn(Program& program, const std::wstring& folder, bool network, bool server) {
    HWND w = program.window;
    Press(ById(w, ids::kBtnAvancar));
    WaitFor([&] { return Shows(w, texts::kDestinationHeading); });
    SendMessageW(FolderField(w), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    // The mode's radio button is pressed first, because it decides whether the server box is
    // enabled.
    Press(ById(w, network ? ids::kRbRede : ids::kRbLocal));
    HWND box = ById(w, ids::kCbServ);
    // The server box is enabled only in network mode, and waiting for that state keeps the next
    // step from reading a stale box.
    WaitFor([&] { return (IsWindowEnabled(box) != FALSE) == network; });
    // Pressed only in network mode and only when its state differs, so an earlier run's choice is
    // overturned; in local mode it is left as it is, and the next wait expects it already to equal
    // server.
    if (network && IsChecked(box) != server) Press(box);
    WaitFor([&] { return IsChecked(box) == server; });
    Press(ById(w, ids::kBtnAvancar));
    WaitFor([&] { return Shows(w, texts::kTermsHeading); });
    // This last press is made on the terms page, after the wait above for its heading.
    Press(ById(w, ids::kBtnAvancar));
}

int Summary() {
    std::printf("%d check(s) failed\n", failures);
    // Exit code 1 when any check failed, otherwise 0.
    return failures == 0 ? 0 : 1;
}

}  // namespace e2e
