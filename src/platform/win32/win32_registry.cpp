#include <windows.h>

#include "platform/win32/win32_registry.h"

namespace oru::platform::win32 {
namespace {

constexpr REGSAM kReadRights = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
// The product's installer is a 32-bit program and records its entry in the
// 32-bit view; the 64-bit build must read and write that view too.
constexpr REGSAM k32BitView = KEY_WOW64_32KEY;

class Win32Key final : public RegistryKey {
public:
    explicit Win32Key(HKEY key) : key_(key) {}
    ~Win32Key() override { RegCloseKey(key_); }
    Win32Key(const Win32Key&) = delete;
    Win32Key& operator=(const Win32Key&) = delete;

    std::optional<RegistryValue> Query(const std::wstring& name) override {
        RegistryValue value;
        DWORD type = 0;
        DWORD size = 0;
        // The value may grow between asking its size and reading it.
        for (int attempt = 0; attempt < 4; ++attempt) {
            LSTATUS status = RegQueryValueExW(key_, name.c_str(), nullptr, &type, nullptr, &size);
            if (status != ERROR_SUCCESS) return std::nullopt;
            value.data.resize(size);
            status = RegQueryValueExW(key_, name.c_str(), nullptr, &type, value.data.data(), &size);
            if (status == ERROR_MORE_DATA) continue;
            if (status != ERROR_SUCCESS) return std::nullopt;
            value.data.resize(size);
            value.type = type;
            return value;
        }
        return std::nullopt;
    }

    bool Set(const std::wstring& name, const RegistryValue& value) override {
        return RegSetValueExW(key_, name.c_str(), 0, value.type, value.data.data(),
                              static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
    }

private:
    HKEY key_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::Open(const std::wstring& path, RegistryRights rights) {
    HKEY key = nullptr;
    const REGSAM access = rights == RegistryRights::Full ? KEY_ALL_ACCESS : kReadRights;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access | k32BitView, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32Key>(key);
}

std::unique_ptr<RegistryKey> Win32Registry::Create(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | k32BitView, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<Win32Key>(key);
}

}  // namespace oru::platform::win32
