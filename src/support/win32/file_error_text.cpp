/*
 * Turns system error codes into UTF-8 message text. SystemErrorText takes the system's wording
 * from FormatMessageW and trims its trailing line break, falling back to a numbered text.
 * LastOpenErrorText prefers the runtime's system code to the errno text.
 */
#include <windows.h>

#include <cstdlib>
#include <system_error>

#include "support/file_error_text.h"
#include "support/utf8_text.h"
#include "support/win32/local_memory.h"

namespace oru::support {

std::string SystemErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // held releases the system-allocated buffer with LocalFree when the function returns; a null
    // text is never freed.
    const win32::LocalMemory<wchar_t> held(text);
    // When FormatMessageW fails it returns 0 and leaves text null, so message is empty and the
    // numbered fallback below is used.
    std::wstring message(text != nullptr ? text : L"", length);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    // For example, code 5 with no system text gives "System error 5".
    return message.empty() ? "System error " + std::to_string(code) : WideToUtf8(message);
}

std::string LastOpenErrorText(int errnoValue) {
    // The C runtime keeps the system's own code of its last failure beside errno.
    const auto code = static_cast<DWORD>(_doserrno);
    return code != 0 ? SystemErrorText(code) : std::generic_category().message(errnoValue);
}

}  // namespace oru::support
