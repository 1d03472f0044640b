#include "wizard/choices_memory.h"

#include "platform/registry_accessor.h"
#include "wizard/frm_pri.h"

// The choices memory: where the earlier installation put the product, and
// the mode chosen last time. Reading asks for read rights only, so a run
// without administrator rights still finds the earlier folder.
namespace oru::wizard {

std::wstring FolderPartOf(const std::wstring& path) {
    const auto at = path.find_last_of(L"\\:");
    if (at == std::wstring::npos) return {};
    if (path[at] == L'\\' && at > 0 && path[at - 1] != L'\\' && path[at - 1] != L':') return path.substr(0, at);
    return path.substr(0, at + 1);
}

void TFrmPri::LoadPreviousChoices() {
    platform::RegistryAccessor registry(services_.registry, platform::RegistryRights::Read);
    if (!registry.KeyExists(std::wstring(kUninstallKey) + kInstallerEntry)) return;
    ReadInstallLocation(registry, kInstallerEntry);
    const std::wstring wizardKey = std::wstring(kUninstallKey) + kWizardEntry;
    if (registry.KeyExists(wizardKey)) {
        registry.OpenKey(wizardKey);
        rbRede.SetChecked(registry.ReadBool(L"rbRede"));
        cbServ.SetChecked(registry.ReadBool(L"cbServ"));
        cbServ.SetEnabled(rbRede.Checked());
        registry.CloseKey();
    } else {
        rbLocal.SetChecked(true);
        cbServ.SetChecked(true);
        cbServ.SetEnabled(false);
    }
}

void TFrmPri::ReadInstallLocation(platform::RegistryAccessor& registry, const std::wstring& entry) {
    registry.OpenKey(kUninstallKey + entry);
    edPasta.SetText(FolderPartOf(registry.ReadString(L"InstallLocation")));
    registry.CloseKey();
}

void TFrmPri::SaveChoices() {
    platform::RegistryAccessor registry(services_.registry, platform::RegistryRights::Full);
    const std::wstring wizardKey = std::wstring(kUninstallKey) + kWizardEntry;
    if (!registry.KeyExists(wizardKey)) registry.CreateKey(wizardKey);
    registry.OpenKey(wizardKey);
    registry.WriteBool(L"rbRede", rbRede.Checked());
    registry.WriteBool(L"cbServ", cbServ.Checked());
    registry.CloseKey();
}

}  // namespace oru::wizard
