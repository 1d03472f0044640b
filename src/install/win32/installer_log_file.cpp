#include "install/win32/installer_log_file.h"

#include <stdexcept>

#include "platform/log_file_choice.h"
#include "platform/win32/file_log.h"
#include "platform/win32/unique_handle.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::install::win32 {
namespace {

using platform::win32::UniqueHandle;

// No delete sharing: while the handle is held, the name can be neither
// removed nor renamed, so it leads to this file and to no link put there.
constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::wstring LastErrorText() {
    return support::Utf8ToWide(support::SystemErrorText(GetLastError()));
}

bool SameFile(HANDLE one, HANDLE other) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return GetFileInformationByHandle(one, &a) && GetFileInformationByHandle(other, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

class HeldInstallerLog final : public InstallerLogFile {
public:
    HeldInstallerLog(std::wstring path, UniqueHandle held) : path_(std::move(path)), held_(std::move(held)) {}
    const std::wstring& Path() const override { return path_; }

    std::string ReadTail(std::size_t maxBytes) override {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(held_.get(), &size)) throw std::runtime_error(support::SystemErrorText(GetLastError()));
        const auto whole = static_cast<unsigned long long>(size.QuadPart);
        LARGE_INTEGER from{};
        from.QuadPart = static_cast<LONGLONG>(whole > maxBytes ? whole - maxBytes : 0);
        if (!SetFilePointerEx(held_.get(), from, nullptr, FILE_BEGIN)) {
            throw std::runtime_error(support::SystemErrorText(GetLastError()));
        }
        std::string tail(static_cast<std::size_t>(whole - static_cast<unsigned long long>(from.QuadPart)), '\0');
        std::size_t done = 0;
        for (DWORD got = 0; done < tail.size(); done += got) {
            if (!ReadFile(held_.get(), tail.data() + done, static_cast<DWORD>(tail.size() - done), &got, nullptr)) {
                throw std::runtime_error(support::SystemErrorText(GetLastError()));
            }
            if (got == 0) break;
        }
        tail.resize(done);
        return tail;
    }

private:
    std::wstring path_;
    UniqueHandle held_;
};

}  // namespace

InstallerLogOpening OpenInstallerLogFile(const std::wstring& path, DWORD disposition, bool elevated) {
    if (disposition == OPEN_ALWAYS) {
        // Decided on the name alone, so that nothing reaches a host on the network.
        std::wstring refused = platform::RefusedLogPath(platform::KindOfLogPath(path), elevated);
        if (!refused.empty()) return {nullptr, refused};
    }
    // Writing only to empty it, before anything is judged or written: the
    // link itself is opened, never what it leads to.
    const UniqueHandle writer(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, kShared, nullptr,
                                          disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!writer) return {nullptr, LastErrorText()};
    const bool existed = disposition == OPEN_ALWAYS && GetLastError() == ERROR_ALREADY_EXISTS;
    std::wstring refused =
        platform::RefusedLogFile(platform::win32::FactsOf(writer.get(), existed, elevated), elevated);
    if (!refused.empty()) return {nullptr, refused};
    if (!SetEndOfFile(writer.get())) return {nullptr, LastErrorText()};
    // The writer, still held, keeps the name on this file while the reader opens it.
    UniqueHandle reader(CreateFileW(path.c_str(), GENERIC_READ, kShared, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!reader) return {nullptr, LastErrorText()};
    if (!SameFile(reader.get(), writer.get())) return {nullptr, L"the name no longer led to the file made"};
    return {std::make_unique<HeldInstallerLog>(path, std::move(reader)), L""};
}

}  // namespace oru::install::win32
