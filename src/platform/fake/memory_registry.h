#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/registry.h"

namespace oru::platform::fake {

// HKEY_LOCAL_MACHINE in memory, with its rights: anyone may read, only an
// elevated process may open with full rights or create keys.
class MemoryRegistry final : public Registry {
public:
    explicit MemoryRegistry(bool elevated = true) : elevated_(elevated) {}

    std::unique_ptr<RegistryKey> Open(const std::wstring& path, RegistryRights rights) override;
    std::unique_ptr<RegistryKey> Create(const std::wstring& path) override;
    bool Delete(const std::wstring& path) override;

    // For tests: what is stored, set and read without any rights check.
    using Values = std::map<std::wstring, RegistryValue>;
    void Put(const std::wstring& path, const std::wstring& name, RegistryValue value);
    void PutKey(const std::wstring& path) { keys_[Fold(path)]; }
    bool HasKey(const std::wstring& path) const { return keys_.count(Fold(path)) != 0; }
    const Values* ValuesOf(const std::wstring& path) const;

    static RegistryValue Text(const std::wstring& text, RegistryType type = RegistryType::String);
    static RegistryValue Dword(std::uint32_t number);

private:
    // Key paths are compared without regard to case, as the system does.
    static std::wstring Fold(const std::wstring& path);

    bool elevated_;
    std::map<std::wstring, Values> keys_;
};

}  // namespace oru::platform::fake
