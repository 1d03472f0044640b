#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/registry.h"

namespace oru::platform {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One current key at a time, opened with the rights the accessor was made
// with. Key paths begin with a backslash and are taken from the root.
class RegistryAccessor {
public:
    RegistryAccessor(Registry& registry, RegistryRights rights) : registry_(registry), rights_(rights) {}

    // Tried with read rights only, so it answers where full rights are refused.
    bool KeyExists(const std::wstring& path);
    // Makes the key current; false, with no key current, when it cannot be opened.
    bool OpenKey(const std::wstring& path);
    // Creates the key without making it current; throws RegistryError when refused.
    void CreateKey(const std::wstring& path);
    void CloseKey() { key_.reset(); }

    // Empty for a missing or empty value, or when no key is current; up to
    // the first NUL. Throws RegistryError for a value that is not text.
    std::wstring ReadString(const std::wstring& name);
    // A REG_DWORD, non-zero being true. Throws RegistryError when the value
    // is missing or of another type, or no key is current.
    bool ReadBool(const std::wstring& name);
    // A REG_DWORD of 1 or 0. Throws RegistryError when it cannot be written.
    void WriteBool(const std::wstring& name, bool value);
    // A REG_SZ. Throws RegistryError when it cannot be written.
    void WriteString(const std::wstring& name, const std::wstring& text);
    // Throws RegistryError when the value is still there.
    void RemoveValue(const std::wstring& name);

private:
    Registry& registry_;
    RegistryRights rights_;
    std::unique_ptr<RegistryKey> key_;
};

}  // namespace oru::platform
