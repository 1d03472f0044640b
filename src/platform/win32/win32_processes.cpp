/*
 * Finds processes by executable name or by full path in a Toolhelp snapshot, always leaving out
 * this process, and wraps each match in a Win32Process that offers four ways of ending it, from
 * mild to forceful. Close posts WM_CLOSE to the process's taskbar windows and falls back to Quit,
 * which posts WM_QUIT to threads. Exit_ runs ExitProcess inside the target through a remote
 * thread, and Terminate kills it outright. Window lookups run through EnumWindows, with a
 * WindowSearch handed to the callback as its LPARAM. The remaining classes are thin wrappers for
 * finding a window by class, posting to it and sleeping.
 */
#include <windows.h>

#include "platform/win32/win32_processes.h"

#include <algorithm>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "support/ansi_text.h"
#include "support/ascii_text.h"
#include <tlhelp32.h>

namespace oru::platform::win32 {
namespace {

// A window the taskbar shows: visible, top-level, without owner, not a tool window.
bool IsTaskbarWindow(HWND window) {
    return IsWindowVisible(window) && GetParent(window) == nullptr && GetWindow(window, GW_OWNER) == nullptr &&
           (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

// One top-level window of the searched process. thread is the thread that created it, which is
// where Quit sends WM_QUIT; taskbar holds the IsTaskbarWindow answer taken during enumeration.
struct ProcessWindow {
    HWND window;
    DWORD thread;
    bool taskbar;
};

// State shared with CollectWindow through the callback's LPARAM: the process to match and the
// windows found so far.
struct WindowSearch {
    DWORD processId;
    std::vector<ProcessWindow> found;
};

// A named callback: 32-bit Windows wants the stdcall convention, which a lambda lacks.
BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    // Returns the creating thread and writes the owning process id into owner.
    const DWORD thread = GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId) search->found.push_back({window, thread, IsTaskbarWindow(window)});
    // TRUE keeps the enumeration going, so every top-level window is checked.
    return TRUE;
}

std::vector<ProcessWindow> TopLevelWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    // EnumWindows returns only after the last callback, so the pointer to the local search stays
    // valid throughout.
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<DWORD> ThreadsOf(DWORD processId) {
    std::vector<DWORD> threads;
    // A thread snapshot covers the whole system, so the loop below filters by owner process.
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return threads;
    // dwSize must be set before Thread32First or the call fails.
    THREADENTRY32 entry{sizeof entry};
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == processId) threads.push_back(entry.th32ThreadID);
    }
    return threads;
}

bool PostQuitTo(const std::vector<DWORD>& threads) {
    bool posted = false;
    // The post comes first so that every thread is tried even after one succeeds; the result is
    // true if any post went through.
    for (const DWORD thread : threads) posted = PostThreadMessageW(thread, WM_QUIT, 0, 0) != FALSE || posted;
    return posted;
}

bool SameBitness(HANDLE process) {
    BOOL targetWow64 = FALSE;
    BOOL selfWow64 = FALSE;
    // If either query fails, the processes count as different bitness and Exit_ gives up.
    return IsWow64Process(process, &targetWow64) && IsWow64Process(GetCurrentProcess(), &selfWow64) &&
           targetWow64 == selfWow64;
}

class Win32Process final : public IProcess {
public:
    explicit Win32Process(DWORD id) : id_(id) {}

    // True if at least one WM_CLOSE was posted. With no taskbar window, Quit decides instead.
    bool Close() override {
        bool posted = false;
        bool any = false;
        for (const auto& w : TopLevelWindowsOf(id_)) {
            if (!w.taskbar) continue;
            any = true;
            posted = PostMessageW(w.window, WM_CLOSE, 0, 0) != FALSE || posted;
        }
        return any ? posted : Quit();
    }

    // Picks the narrowest set of threads that exists: threads owning taskbar windows, then any
    // window's threads, then every thread of the process. Duplicates are removed so each thread
    // gets one WM_QUIT. Example: windows on threads 8, 8 and 12, only thread 8's on the taskbar,
    // post to 8 alone.
    bool Quit() override {
        const auto windows = TopLevelWindowsOf(id_);
        std::vector<DWORD> taskbarThreads;
        std::vector<DWORD> windowThreads;
        for (const auto& w : windows) {
            windowThreads.push_back(w.thread);
            if (w.taskbar) taskbarThreads.push_back(w.thread);
        }
        const auto unique = [](std::vector<DWORD> threads) {
            std::sort(threads.begin(), threads.end());
            threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
            return threads;
        };
        if (!taskbarThreads.empty()) return PostQuitTo(unique(taskbarThreads));
        if (!windowThreads.empty()) return PostQuitTo(unique(windowThreads));
        return PostQuitTo(ThreadsOf(id_));
    }

    bool Exit_(std::uint32_t exitCode) override {
        // The rights CreateRemoteThread needs, plus SYNCHRONIZE for the waits below.
        UniqueHandle process(OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                             PROCESS_VM_WRITE | PROCESS_VM_READ | SYNCHRONIZE,
                                         FALSE, id_));
        // kernel32 sits at the same address in every process of one bitness;
        // across bitness ExitProcess is elsewhere, so do no harm and give up.
        if (!process || !SameBitness(process.get())) return false;
        // The address is resolved in this process and used in the target, which the bitness check
        // above allows.
        const auto exitProcess = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "ExitProcess")));
        if (exitProcess == nullptr) return false;
        // The thread parameter reaches ExitProcess as its exit code.
        UniqueHandle thread(CreateRemoteThread(process.get(), nullptr, 0, exitProcess,
                                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(exitCode)), 0,
                                               nullptr));
        if (!thread) return false;
        // Waits up to one second for the thread, then up to one more for the process; the result
        // depends only on whether the process has ended.
        WaitForSingleObject(thread.get(), 1000);
        return WaitForSingleObject(process.get(), 1000) == WAIT_OBJECT_0;
    }

    bool Terminate(std::uint32_t exitCode) override {
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id_));
        return process && TerminateProcess(process.get(), exitCode) != FALSE;
    }

private:
    DWORD id_;
};

class Win32ProcessList final : public IProcesses {
public:
    int ItemCount() const override { return static_cast<int>(items_.size()); }
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws too.
    IProcess& Items(int index) override { return *items_.at(static_cast<std::size_t>(index)); }
    void Add(DWORD id) { items_.push_back(std::make_unique<Win32Process>(id)); }

private:
    std::vector<std::unique_ptr<Win32Process>> items_;
};

// The full path of a process's executable, or empty when it cannot be read.
std::wstring ImagePath(DWORD processId) {
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    // Twice MAX_PATH; a longer path makes the query fail and yields an empty string. size goes in
    // as the capacity and comes back as the length.
    wchar_t path[MAX_PATH * 2];
    DWORD size = static_cast<DWORD>(std::size(path));
    return QueryFullProcessImageNameW(process.get(), 0, path, &size) ? std::wstring(path, size) : std::wstring();
}

bool CaseInsensitiveEqual(const std::wstring& a, const std::wstring& b) {
    // Ordinal comparison with case ignored, the same on every locale.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::unique_ptr<IProcesses> Win32ProcessTable::Processes(const std::string& name) {
    auto list = std::make_unique<Win32ProcessList>();
    const std::wstring wanted = support::AnsiToWide(name);
    // A separator or colon means a full path, compared with each process's image path; otherwise
    // the bare file name, so "app.exe" matches the snapshot's szExeFile.
    const bool hasFolder = wanted.find_first_of(L"\\/:") != std::wstring::npos;
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return list;
    PROCESSENTRY32W entry{sizeof entry};
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        const std::wstring candidate = hasFolder ? ImagePath(entry.th32ProcessID) : std::wstring(entry.szExeFile);
        // An image path that cannot be read is empty and never matches.
        if (!candidate.empty() && CaseInsensitiveEqual(candidate, wanted)) list->Add(entry.th32ProcessID);
    }
    return list;
}

WindowMessages::Handle Win32WindowMessages::FindTopLevelWindow(const std::wstring& className) {
    return reinterpret_cast<Handle>(FindWindowW(className.c_str(), nullptr));
}

bool Win32WindowMessages::Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return PostMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam) != FALSE;
}

void Win32Sleeper::Sleep(unsigned milliseconds) {
    ::Sleep(milliseconds);
}

}  // namespace oru::platform::win32
