/*
 * Adds and removes a program's authorized-application entry in the Windows Firewall's current
 * profile through automation objects. Both functions walk from the firewall manager through its
 * local policy and current profile to the authorized-applications collection. Each logs one line
 * per outcome, built from the same entry text. Any std::exception along the way becomes that
 * logged line and a false return.
 */
#include "install/firewall.h"

#include <exception>

#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::install {
namespace {

constexpr std::int32_t kScopeAll = 0;      // NET_FW_SCOPE_ALL
constexpr std::int32_t kIpVersionAny = 2;  // NET_FW_IP_VERSION_ANY

// For example, name N and path P give: Firewall entry, then the quoted N, then "for", then the
// quoted P. Both the success and failure lines start with this text.
std::wstring EntryText(const std::wstring& name, const std::wstring& path) {
    return L"Firewall entry " + support::QuotedText(name) + L" for " + support::QuotedText(path);
}

}  // namespace

bool addApplicationToFirewall(const std::wstring& name, const std::wstring& path, platform::Automation& automation,
                              platform::Log& log) {
    const std::wstring entry = EntryText(name, path);
    try {
        const auto manager = automation.Create(L"HNetCfg.FwMgr");
        const auto policy = manager->GetObject(L"LocalPolicy");
        const auto profile = policy->GetObject(L"CurrentProfile");
        // The new application object is filled in completely before Add is called. A property that
        // cannot be set therefore throws before the profile is touched.
        const auto application = automation.Create(L"HNetCfg.FwAuthorizedApplication");
        application->PutString(L"ProcessImageFileName", path);
        application->PutString(L"Name", name);
        application->PutInt32(L"Scope", kScopeAll);
        application->PutInt32(L"IpVersion", kIpVersionAny);
        application->PutBool(L"Enabled", true);
        const auto applications = profile->GetObject(L"AuthorizedApplications");
        // Nothing is logged as added until this call returns without throwing.
        applications->CallWithObject(L"Add", *application);
        log.Write(entry + L": added");
        return true;
    } catch (const std::exception& error) {
        // The objects made so far are released on the way out.
        log.Write(entry + L": not added: " + support::Utf8ToWide(error.what()));
        return false;
    }
}

bool removeApplicationFromFirewall(const std::wstring& name, const std::wstring& path, platform::Automation& automation,
                                   platform::Log& log) {
    const std::wstring entry = EntryText(name, path);
    try {
        const auto manager = automation.Create(L"HNetCfg.FwMgr");
        const auto policy = manager->GetObject(L"LocalPolicy");
        const auto profile = policy->GetObject(L"CurrentProfile");
        // Removal names only the program path, which is how the collection finds the entry; name
        // serves only the log line.
        profile->GetObject(L"AuthorizedApplications")->CallWithString(L"Remove", path);
        log.Write(entry + L": removed");
        return true;
    } catch (const std::exception& error) {
        log.Write(entry + L": not removed: " + support::Utf8ToWide(error.what()));
        return false;
    }
}

}  // namespace oru::install
