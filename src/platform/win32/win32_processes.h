#pragma once

#include "platform/processes.h"

namespace oru::platform::win32 {

// The process list from a Toolhelp snapshot, and the four ways to end a process.
class Win32ProcessTable final : public ProcessTable {
public:
    std::unique_ptr<IProcesses> Processes(const std::string& name) override;
};

class Win32WindowMessages final : public WindowMessages {
public:
    Handle FindTopLevelWindow(const std::wstring& className) override;
    bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
};

class Win32Sleeper final : public Sleeper {
public:
    void Sleep(unsigned milliseconds) override;
};

}  // namespace oru::platform::win32
