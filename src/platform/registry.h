#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace oru::platform {

// The value types the setup program reads and writes (winnt.h's numbers).
enum class RegistryType : std::uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4 };

struct RegistryValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

// Read: STANDARD_RIGHTS_READ, KEY_QUERY_VALUE and KEY_ENUMERATE_SUB_KEYS.
// Full: KEY_ALL_ACCESS, which a process without administrator rights is
// refused under HKEY_LOCAL_MACHINE.
enum class RegistryRights { Read, Full };

// An open key; destroying it closes it.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // Nothing when the value is missing or cannot be read.
    virtual std::optional<RegistryValue> Query(const std::wstring& name) = 0;
    // Whether the value was written.
    virtual bool Set(const std::wstring& name, const RegistryValue& value) = 0;
    // Whether the value is gone: removed, or never there.
    virtual bool Remove(const std::wstring& name) = 0;
};

// HKEY_LOCAL_MACHINE in its 32-bit view, whichever build asks. Paths are
// relative to it.
class Registry {
public:
    virtual ~Registry() = default;
    // Nothing when the key is missing or the rights are refused.
    virtual std::unique_ptr<RegistryKey> Open(const std::wstring& path, RegistryRights rights) = 0;
    // Creates the key (or opens it when it exists) with full rights, not
    // volatile; nothing when that is refused.
    virtual std::unique_ptr<RegistryKey> Create(const std::wstring& path) = 0;
    // Removes the key, which has no subkeys, with its values: whether it is
    // gone (a missing one is).
    virtual bool Delete(const std::wstring& path) = 0;
};

}  // namespace oru::platform
