#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The running processes, listed by executable name, and what can be done to
// one of them. Stands in for the process-list library the setup relied on.
namespace oru::platform {

class IProcess {
public:
    virtual ~IProcess() = default;
    // WM_CLOSE to each taskbar window; without one, as Quit.
    virtual bool Close() = 0;
    // WM_QUIT to the threads that own taskbar windows, else any window, else all.
    virtual bool Quit() = 0;
    // The process itself calls ExitProcess(exitCode); waits up to 1 s for the
    // call and up to 1 s for the end.
    virtual bool Exit_(std::uint32_t exitCode) = 0;
    virtual bool Terminate(std::uint32_t exitCode) = 0;
};

// A snapshot taken when it was asked for; never refreshed.
class IProcesses {
public:
    virtual ~IProcesses() = default;
    virtual int ItemCount() const = 0;
    virtual IProcess& Items(int index) = 0;
};

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    // The processes whose executable file name equals name (8-bit, in the
    // ANSI code page), letter case ignored; only the file-name part is
    // compared when name has no folder. An empty list when the snapshot fails.
    virtual std::unique_ptr<IProcesses> Processes(const std::string& name) = 0;
};

// Top-level windows by class, and posting to them.
class WindowMessages {
public:
    virtual ~WindowMessages() = default;
    using Handle = std::uintptr_t;
    // 0 when no top-level window of the class exists.
    virtual Handle FindTopLevelWindow(const std::wstring& className) = 0;
    virtual bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(unsigned milliseconds) = 0;
};

}  // namespace oru::platform
