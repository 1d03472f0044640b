/*
 * Builds and reads folder access lists held as FolderAccess values. It makes the
 * administrators-only list a new destination gets and writes any list as a security descriptor
 * string. It also works out which accounts outside the administrative ones may change a folder,
 * and with which rights. OthersWhoMayChange walks the entries in their order, removes rights an
 * earlier entry denied, then adds the owner's implicit permission right. DescribeWriters turns
 * that result into log text with well-known names and readable right names.
 */
#include "install/folder_access.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace oru::install {
namespace {

using AccessEntries = std::vector<AccessEntry>;

// These are the accounts whose rights are never counted as another writer's.
bool IsAdministrative(const std::wstring& account) {
    return account == well_known::kAdministrators || account == well_known::kSystem ||
           account == well_known::kTrustedInstaller || account == well_known::kCreatorOwner;
}

// The letters come in the descriptor string's fixed order. For example, flags 0x3 give "OICI" and
// 0x13 give "OICIID"; flags of zero give an empty text.
std::wstring FlagsText(std::uint8_t flags) {
    std::wstring text;
    if (flags & ace_flags::kObjectInherit) text += L"OI";
    if (flags & ace_flags::kContainerInherit) text += L"CI";
    if (flags & ace_flags::kInheritOnly) text += L"IO";
    if (flags & ace_flags::kInherited) text += L"ID";
    return text;
}

// For example, kFullControl 0x1F01FF gives "0x1f01ff". The 16 units hold "0x", eight digits and
// the terminator.
std::wstring Hex(std::uint32_t value) {
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"0x%x", static_cast<unsigned>(value));
    return text;
}

// What entries before the one at end deny to account, directly or through everyone.
std::uint32_t DeniedBefore(const AccessEntries& entries, AccessEntries::const_iterator end,
                           const std::wstring& account) {
    // Only entries strictly before end count, so a deny placed after an allow does not take that
    // right back. For example, Deny Everyone 0x2 followed by Allow Users 0x6 leaves Users with 0x4
    // once the caller masks it.
    std::uint32_t denied = 0;
    for (auto entry = entries.begin(); entry != end; ++entry) {
        if (entry->kind == AccessEntry::Kind::Deny &&
            (entry->account == account || entry->account == well_known::kEveryone)) {
            denied |= entry->rights;
        }
    }
    return denied;
}

// Merging keeps each account once, at the place of its first entry, with the union of all its
// rights.
void Add(std::vector<OtherWriter>& writers, const std::wstring& account, std::uint32_t rights) {
    const auto known =
        std::find_if(writers.begin(), writers.end(), [&](const auto& w) { return w.account == account; });
    if (known != writers.end()) {
        known->rights |= rights;
    } else {
        writers.push_back({account, rights});
    }
}

// A known SID gives "Name (SID)", for example "Users (S-1-5-32-545)"; any other account is
// returned as its bare SID.
std::wstring AccountName(const std::wstring& account) {
    static const struct {
        const wchar_t* sid;
        const wchar_t* name;
    } names[] = {
        {well_known::kUsers, L"Users"},
        {well_known::kAuthenticatedUsers, L"Authenticated Users"},
        {well_known::kEveryone, L"Everyone"},
        {well_known::kInteractive, L"Interactive"},
    };
    for (const auto& n : names) {
        if (account == n.sid) return std::wstring(n.name) + L" (" + account + L")";
    }
    return account;
}

// Names follow the table's order, joined by ", ". For example, 0x6 gives "add files, add folders".
// Bits outside the table add nothing, so such a value alone gives an empty text.
std::wstring RightsText(std::uint32_t rights) {
    static const struct {
        std::uint32_t right;
        const wchar_t* name;
    } names[] = {
        {access_rights::kGenericAll, L"everything"},
        {access_rights::kGenericWrite, L"write"},
        {access_rights::kWriteData, L"add files"},
        {access_rights::kAppendData, L"add folders"},
        {access_rights::kDelete, L"delete"},
        {access_rights::kDeleteChild, L"delete what is inside"},
        {access_rights::kWriteDac, L"change permissions"},
        {access_rights::kWriteOwner, L"take ownership"},
    };
    std::wstring text;
    for (const auto& n : names) {
        if (rights & n.right) text += (text.empty() ? L"" : L", ") + std::wstring(n.name);
    }
    return text;
}

}  // namespace

FolderAccess AdministratorsOnlyFolder() {
    constexpr std::uint8_t kPassedOn = ace_flags::kObjectInherit | ace_flags::kContainerInherit;
    // Fields in declaration order: no owner (the maker's default applies), three allowing entries
    // passed to files and subfolders, and a protected list.
    return {{},
            AccessEntries{
                {AccessEntry::Kind::Allow, well_known::kAdministrators, access_rights::kFullControl, kPassedOn},
                {AccessEntry::Kind::Allow, well_known::kSystem, access_rights::kFullControl, kPassedOn},
                {AccessEntry::Kind::Allow, well_known::kUsers, access_rights::kReadAndExecute, kPassedOn},
            },
            true};
}

std::wstring SecurityDescriptorText(const FolderAccess& access) {
    // For example, no owner, protected, and one administrators entry give
    // "D:P(A;OICI;0x1f01ff;;;S-1-5-32-544)".
    std::wstring text = (access.owner.empty() ? L"" : L"O:" + access.owner) + L"D:";
    if (access.isProtected) text += L"P";
    // A missing list is written as NO_ACCESS_CONTROL rather than an empty list, because an empty
    // list would grant nothing.
    if (!access.entries) return text + L"NO_ACCESS_CONTROL";
    for (const AccessEntry& entry : *access.entries) {
        // Audit and callback entries are the system's to keep; no folder is made with one.
        if (entry.kind == AccessEntry::Kind::Other) continue;
        text += std::wstring(L"(") + (entry.kind == AccessEntry::Kind::Deny ? L"D" : L"A") + L";" +
                FlagsText(entry.flags) + L";" + Hex(entry.rights) + L";;;" + entry.account + L")";
    }
    return text;
}

std::vector<OtherWriter> OthersWhoMayChange(const FolderAccess& access) {
    std::vector<OtherWriter> writers;
    if (!access.entries) {
        // With no list, every account may do everything, so everyone is reported with generic all
        // rights.
        writers.push_back({well_known::kEveryone, access_rights::kGenericAll});
        return writers;
    }
    const AccessEntries& entries = *access.entries;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        // OWNER RIGHTS stands for whoever owns the folder.
        const std::wstring& account = entry->account == well_known::kOwnerRights ? access.owner : entry->account;
        // Deny and Other entries add no writer here; denials count only through DeniedBefore.
        if (entry->kind != AccessEntry::Kind::Allow || IsAdministrative(account)) continue;
        // Masking with kChanging drops the read and execute bits, so a read-only entry names
        // nobody.
        const std::uint32_t rights =
            entry->rights & access_rights::kChanging & ~DeniedBefore(entries, entry, entry->account);
        if (rights != 0) Add(writers, account, rights);
    }
    // An OWNER RIGHTS entry of any kind, deny included, suppresses the implicit owner right below.
    const bool ownerRightsListed = std::any_of(entries.begin(), entries.end(),
                                               [](const auto& e) { return e.account == well_known::kOwnerRights; });
    if (!access.owner.empty() && !IsAdministrative(access.owner) && !ownerRightsListed) {
        // The owner gets WRITE_DAC after the listed entries. If an allowing entry already named
        // the owner, that right merges into its earlier place.
        Add(writers, access.owner, access_rights::kWriteDac);
    }
    return writers;
}

std::wstring DescribeWriters(const std::vector<OtherWriter>& writers) {
    std::wstring text;
    for (const OtherWriter& writer : writers) {
        // For example, one writer, Users with 0x6, gives "Users (S-1-5-32-545): add files, add
        // folders"; further writers follow after "; ".
        text += (text.empty() ? L"" : L"; ") + AccountName(writer.account) + L": " + RightsText(writer.rights);
    }
    return text;
}

}  // namespace oru::install
