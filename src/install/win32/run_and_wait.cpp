#include <windows.h>

#include "install/win32/run_and_wait.h"

#include <cstring>
#include <map>

#include "install/install_command.h"
#include "platform/win32/unique_handle.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::install::win32 {

namespace {

using platform::win32::UniqueHandle;

InstallerEnd NotStarted(DWORD error) {
    return {std::nullopt, error, support::Utf8ToWide(support::SystemErrorText(error))};
}

bool LimitJob(HANDLE job, DWORD limits) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION information{};
    information.BasicLimitInformation.LimitFlags = limits;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &information, sizeof information) != FALSE;
}

// A job that ends its processes when its last handle closes, which is this
// process's, also when this process is killed. Breaking away is not allowed,
// so whatever the program starts stays inside.
UniqueHandle MakeJob(HANDLE port) {
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job || !LimitJob(job.get(), JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE)) return UniqueHandle();
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job.get(), port};
    if (!SetInformationJobObject(job.get(), JobObjectAssociateCompletionPortInformation, &association,
                                 sizeof association)) {
        return UniqueHandle();
    }
    return job;
}

// Reads the job's messages until its last process has ended: the exit code
// of the process that ended last. A process is opened as it joins, so its
// code can still be read once it has ended; one that could not be opened
// counts as the program itself.
DWORD WaitForEveryProcess(HANDLE port, HANDLE program) {
    std::map<DWORD, UniqueHandle> joined;
    HANDLE last = program;
    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED detail = nullptr;
        if (!GetQueuedCompletionStatus(port, &message, &key, &detail, INFINITE)) {
            // No more messages can come; the program's end is all there is.
            WaitForSingleObject(program, INFINITE);
            last = program;
            break;
        }
        const auto processId = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message == JOB_OBJECT_MSG_NEW_PROCESS) {
            joined.emplace(processId, UniqueHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                                               processId)));
        } else if (message == JOB_OBJECT_MSG_EXIT_PROCESS || message == JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS) {
            const auto found = joined.find(processId);
            last = found != joined.end() && found->second ? found->second.get() : program;
        } else if (message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
            break;
        }
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(last, &exitCode);
    return exitCode;
}

}  // namespace

InstallerEnd RunAndWait(const std::wstring& program, const std::wstring& commandLine, const std::wstring& directory,
                        WaitUntil until) {
    if (commandLine.size() > kMaxCommandLine) return NotStarted(ERROR_BAD_LENGTH);
    wchar_t buffer[kMaxCommandLine + 1];
    std::memcpy(buffer, commandLine.c_str(), (commandLine.size() + 1) * sizeof(wchar_t));
    const UniqueHandle port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    if (!port) return NotStarted(GetLastError());
    const UniqueHandle job = MakeJob(port.get());
    if (!job) return NotStarted(GetLastError());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    // The program is named as well as begun by the command line, so a space
    // in its path cannot make the system start something else. It starts
    // suspended, so that it is in the job before it can start anything.
    if (!CreateProcessW(program.c_str(), buffer, nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | CREATE_SUSPENDED | NORMAL_PRIORITY_CLASS, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &started)) {
        return NotStarted(GetLastError());
    }
    const platform::win32::StartedProcess process(started);
    if (!AssignProcessToJobObject(job.get(), process.process.get())) {
        const DWORD error = GetLastError();
        TerminateProcess(process.process.get(), error);
        return NotStarted(error);
    }
    ResumeThread(process.thread.get());
    DWORD exitCode = 0;
    switch (until) {
        case WaitUntil::ProgramEnds:
            WaitForSingleObject(process.process.get(), INFINITE);
            GetExitCodeProcess(process.process.get(), &exitCode);
            LimitJob(job.get(), 0);
            break;
        case WaitUntil::EveryProcessEnds:
            exitCode = WaitForEveryProcess(port.get(), process.process.get());
            break;
    }
    return {static_cast<std::int32_t>(exitCode), std::nullopt, L""};
}

}  // namespace oru::install::win32
