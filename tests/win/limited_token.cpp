/*
 * Finds the limited token linked to this process's elevated token and starts the command line
 * under it with CreateProcassAsUserW; any failed step returns false before a process starts.
 */
#include "limited_token.h"

#include "platform/win32/unique_handle.h"

namespace e2e {

bool StartWithLimitedToken(std::wstring commandLine, PROCESS_INFORMATION& started, bool shareStdHandles) {
    using oru::platform::win32::UniqueHandle;
    UniqueHandle own;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, own.out())) return false;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!GetTokenInformation(own.get(), TokenLinkedToken, &linked, sizeof linked, &size)) return false;
    const UniqueHandle limited(linked.LinkedToken);
    STARTUPINFOW startup{sizeof startup};
    if (shareStdHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    // Inheritance is on only when the standard handles are passed, since a child can use them only
    // if they are inherited; started receives the new handles for the caller.
    return CreateProcessAsUserW(limited.get(), nullptr, commandLine.data(), nullptr, nullptr,
                                shareStdHandles ? TRUE : FALSE, 0, nullptr, nullptr, &startup, &started) != FALSE;
}

}  // namespace e2e
