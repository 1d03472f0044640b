#include "app/win32/named_log.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/log_file_choice.h"
#include "platform/win32/elevation.h"
#include "platform/win32/file_owner.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::app {
namespace {

std::vector<std::uint8_t> WellKnown(WELL_KNOWN_SID_TYPE type) {
    std::vector<std::uint8_t> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

// A SID's bytes are the same for the same account.
FileOwner OwnerOf(HANDLE file) {
    const std::vector<std::uint8_t> owner = platform::win32::OwnerOf(file);
    if (owner.empty()) return FileOwner::Other;
    if (owner == platform::win32::ProcessUser()) return FileOwner::ThisAccount;
    if (owner == WellKnown(WinBuiltinAdministratorsSid)) return FileOwner::Administrators;
    if (owner == WellKnown(WinLocalSystemSid)) return FileOwner::System;
    return FileOwner::Other;
}

}  // namespace

std::wstring OpenNamedLog(const std::wstring& path, bool elevated, std::optional<platform::win32::FileLog>& log) {
    // Decided on the name alone, so that nothing reaches a host on the network.
    std::wstring refused = RefusedLogPath(KindOfLogPath(path), elevated);
    if (!refused.empty()) return refused;
    platform::win32::UniqueHandle file = platform::win32::OpenLogFile(path, OPEN_ALWAYS);
    if (!file) return support::Utf8ToWide(support::SystemErrorText(GetLastError()));
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    const LogFileFacts facts{existed, platform::win32::IsLink(file.get()),
                             platform::win32::IsPlainFileWithOneName(file.get()),
                             elevated ? OwnerOf(file.get()) : FileOwner::ThisAccount};
    refused = RefusedLogFile(facts, elevated);
    if (refused.empty()) log.emplace(path, std::move(file));
    return refused;
}

}  // namespace oru::app
