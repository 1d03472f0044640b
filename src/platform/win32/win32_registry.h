/*
 * Registry access under HKEY_LOCAL_MACHINE's 32-bit view; Open and Create return null on failure,
 * and Delete reports whether the key is gone.
 */
#pragma once

#include "platform/registry.h"

namespace oru::platform::win32 {

class Win32Registry final : public Registry {
public:
    std::unique_ptr<RegistryKey> Open(const std::wstring& path, RegistryRights rights) override;
    std::unique_ptr<RegistryKey> Create(const std::wstring& path) override;
    bool Delete(const std::wstring& path) override;
};

}  // namespace oru::platform::win32
