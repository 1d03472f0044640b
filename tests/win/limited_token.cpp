#include "limited_token.h"

namespace e2e {

bool StartWithLimitedToken(std::wstring commandLine, PROCESS_INFORMATION& started, bool shareStdHandles) {
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own)) return false;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    const BOOL found = GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size);
    CloseHandle(own);
    if (!found) return false;
    STARTUPINFOW startup{sizeof startup};
    if (shareStdHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    const BOOL ok = CreateProcessAsUserW(linked.LinkedToken, nullptr, commandLine.data(), nullptr, nullptr,
                                         shareStdHandles ? TRUE : FALSE, 0, nullptr, nullptr, &startup, &started);
    CloseHandle(linked.LinkedToken);
    return ok != FALSE;
}

}  // namespace e2e
