/*
 * Opens, creates and deletes keys under HKEY_LOCAL_MACHINE, always in the 32-bit registry view. An
 * open key is wrapped in Win32Key, which queries, sets and removes values. The key handle is owned
 * by UniqueKey and moved into Win32Key, so it lives exactly as long as that object.
 */
#include <windows.h>

#include "platform/win32/win32_registry.h"

#include "platform/win32/unique_key.h"

namespace oru::platform::win32 {
namespace {

constexpr REGSAM kReadRights = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
// The product's installer is a 32-bit program and records its entry in the
// 32-bit view; the 64-bit build must read and write that view too.
constexpr REGSAM k32BitView = KEY_WOW64_32KEY;

class Win32Key final : public RegistryKey {
public:
    explicit Win32Key(UniqueKey key) : key_(std::move(key)) {}

    // Asks for the size, sizes the buffer to it, then reads. If the value grew in between, it
    // starts again, up to four tries. A missing value, any other error or four misses all give
    // nullopt.
    std::optional<RegistryValue> Query(const std::wstring& name) override {
        RegistryValue value;
        DWORD type = 0;
        DWORD size = 0;
        // The value may grow between asking its size and reading it.
        for (int attempt = 0; attempt < 4; ++attempt) {
            LSTATUS status = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size);
            if (status != ERROR_SUCCESS) return std::nullopt;
            value.data.resize(size);
            status = RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, value.data.data(), &size);
            if (status == ERROR_MORE_DATA) continue;
            if (status != ERROR_SUCCESS) return std::nullopt;
            // The read writes back the byte count actually used, which may be smaller than the
            // size first reported.
            value.data.resize(size);
            value.type = type;
            return value;
        }
        return std::nullopt;
    }

    bool Set(const std::wstring& name, const RegistryValue& value) override {
        return RegSetValueExW(key_.get(), name.c_str(), 0, value.type, value.data.data(),
                              static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
    }

    // A value that is already absent counts as removed.
    bool Remove(const std::wstring& name) override {
        const LSTATUS status = RegDeleteValueW(key_.get(), name.c_str());
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }

private:
    UniqueKey key_;
};

}  // namespace

// Null when the key does not exist or the rights are refused.
std::unique_ptr<RegistryKey> Win32Registry::Open(const std::wstring& path, RegistryRights rights) {
    UniqueKey key;
    // Full maps to KEY_ALL_ACCESS; any other right maps to read-only access.
    const REGSAM access = rights == RegistryRights::Full ? KEY_ALL_ACCESS : kReadRights;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access | k32BitView, key.out()) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<Win32Key>(std::move(key));
}

std::unique_ptr<RegistryKey> Win32Registry::Create(const std::wstring& path) {
    UniqueKey key;
    // Opens the key if it already exists, and otherwise creates it along with any missing parent
    // keys.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | k32BitView, nullptr, key.out(), nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<Win32Key>(std::move(key));
}

bool Win32Registry::Delete(const std::wstring& path) {
    const LSTATUS deleted = RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), k32BitView, 0);
    // A key that is already gone counts as deleted.
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace oru::platform::win32
