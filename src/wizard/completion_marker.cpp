/*
 * Clears and sets the SetupCompleted value under the wizard's uninstall entry. Both functions take
 * full rights, open the key and treat a failed open as an error. Both catch every failure, log it
 * and return, so a registry failure never reaches the caller, and the success line is written only
 * after the try block completes.
 */
#include "wizard/completion_marker.h"

#include "platform/registry_accessor.h"
#include "support/error_text.h"
#include "support/quoted_text.h"
#include "wizard/choices_memory.h"

namespace oru::wizard {
namespace {

std::wstring WizardKey() {
    return std::wstring(kUninstallKey) + kWizardEntry;
}

}  // namespace

void ForgetSetupCompleted(platform::Registry& registry, platform::Log& log) {
    const std::wstring key = WizardKey();
    try {
        platform::RegistryAccessor accessor(registry, platform::RegistryRights::Full);
        // No wizard key means no marker to remove; nothing is logged.
        if (!accessor.KeyExists(key)) return;
        if (!accessor.OpenKey(key)) throw platform::RegistryError("Failed to open the key with full rights");
        accessor.RemoveValue(kSetupCompletedValue);
    } catch (...) {
        // Returning the log call skips the success line below.
        return log.Write(L"Could not remove " + std::wstring(kSetupCompletedValue) + L" from HKLM" + key +
                         L"; an earlier run's marker may stay if this one fails: " +
                         support::ErrorText(std::current_exception()));
    }
    log.Write(L"Removed any earlier " + std::wstring(kSetupCompletedValue) + L" from HKLM" + key +
              L" (32-bit view) until this run completes");
}

void MarkSetupCompleted(platform::Registry& registry, const std::wstring& version, platform::Log& log) {
    const std::wstring key = WizardKey();
    try {
        platform::RegistryAccessor accessor(registry, platform::RegistryRights::Full);
        // On a first run the key does not exist yet and is created before it is opened.
        if (!accessor.KeyExists(key)) accessor.CreateKey(key);
        if (!accessor.OpenKey(key)) throw platform::RegistryError("Failed to open the key with full rights");
        accessor.WriteString(kSetupCompletedValue, version);
    } catch (...) {
        return log.Write(L"Could not mark the setup completed in HKLM" + key + L": " +
                         support::ErrorText(std::current_exception()));
    }
    log.Write(L"Marked the setup completed in HKLM" + key + L" (32-bit view): " + kSetupCompletedValue + L"=" +
              support::QuotedText(version));
}

}  // namespace oru::wizard
