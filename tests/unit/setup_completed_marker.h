#pragma once

#include <optional>
#include <string>

#include "platform/fake/memory_registry.h"
#include "platform/registry_accessor.h"
#include "wizard/completion_marker.h"

// The setup's completion marker as a deployment tool's detection rule reads it.
namespace oru::test {

inline const std::wstring kWizardKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";

// The text of SetupCompleted; nothing when it is missing, "(not REG_SZ)"
// when it is of another type.
inline std::optional<std::wstring> SetupCompletedIn(platform::fake::MemoryRegistry& registry) {
    const auto* values = registry.ValuesOf(kWizardKey);
    if (values == nullptr || !values->contains(wizard::kSetupCompletedValue)) return std::nullopt;
    if (values->at(wizard::kSetupCompletedValue).type != static_cast<std::uint32_t>(platform::RegistryType::String)) {
        return L"(not REG_SZ)";
    }
    platform::RegistryAccessor accessor(registry, platform::RegistryRights::Read);
    accessor.OpenKey(kWizardKey);
    return accessor.ReadString(wizard::kSetupCompletedValue);
}

// What an earlier, successful run left.
inline void PutSetupCompleted(platform::fake::MemoryRegistry& registry, const std::wstring& version) {
    registry.Put(kWizardKey, wizard::kSetupCompletedValue, platform::fake::MemoryRegistry::Text(version));
}

}  // namespace oru::test
