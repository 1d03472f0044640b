/*
 * Tests the folder access model in four parts. AdministratorsOnlyFolder builds a protected access
 * list, and SecurityDescriptorText renders that list as SDDL text. OthersWhoMayChange reports
 * which accounts beyond the administrators' own could change a folder, given its owner and ordered
 * allow and deny entries. DescribeWriters turns that report into log text. The table-driven test
 * fixes how inheritance flags, entry order, generic rights, owners and OWNER RIGHTS combine into
 * each reported account's rights.
 */
#include "install/folder_access.h"

#include <ostream>

#include "support/utf8_text.h"
#include <gtest/gtest.h>

namespace oru::install {

// gtest finds this PrintTo through argument-dependent lookup in OtherWriter's namespace, so a
// failed comparison prints each writer as its account in UTF-8 followed by its rights in hex.
void PrintTo(const OtherWriter& writer, std::ostream* out) {
    *out << support::WideToUtf8(writer.account) << " 0x" << std::hex << writer.rights;
}

namespace {

namespace known = well_known;
namespace rights = access_rights;
using Kind = AccessEntry::Kind;

// Object- and container-inherit together: the entry applies to the folder and is passed on to both
// files and subfolders inside it.
constexpr std::uint8_t kPassedOn = ace_flags::kObjectInherit | ace_flags::kContainerInherit;
// Also marked as inherited, as the entries a folder receives from its parent are.
constexpr std::uint8_t kInheritedAndPassedOn = kPassedOn | ace_flags::kInherited;
// Inherit-only: the entry is passed on to what is created inside but does not apply to the folder
// itself, yet the cases still count it as letting that account change the folder.
constexpr std::uint8_t kForWhatIsInside = kPassedOn | ace_flags::kInheritOnly;
// "Modify": read, write, run and delete.
constexpr std::uint32_t kModify = 0x1301BF;
// A SID of no well-known account, used below both as a grantee and as the folder's owner.
const std::wstring kSomeUser = L"S-1-5-21-1004336348-1177238915-682003330-1001";

TEST(FolderAccess, TheDestinationIsMadeForAdministratorsAndTheSystemOnly) {
    const FolderAccess made = AdministratorsOnlyFolder();
    // Protected, so entries that the parent would pass on are not merged in and only the three
    // listed apply.
    EXPECT_TRUE(made.isProtected) << "nothing may come from the drive's root";
    ASSERT_TRUE(made.entries);
    EXPECT_EQ(*made.entries, (std::vector<AccessEntry>{
                                 {Kind::Allow, known::kAdministrators, rights::kFullControl, kPassedOn},
                                 {Kind::Allow, known::kSystem, rights::kFullControl, kPassedOn},
                                 {Kind::Allow, known::kUsers, rights::kReadAndExecute, kPassedOn},
                             }));
    // read-and-execute shares no bit with kChanging, which is why the Users entry adds no writer.
    EXPECT_EQ(rights::kReadAndExecute & rights::kChanging, 0u);
    EXPECT_TRUE(OthersWhoMayChange(made).empty());
    // In SDDL, "D:P" opens a protected DACL and each parenthesised entry gives type, inheritance
    // flags, mask and SID, in the same order as the entries vector.
    EXPECT_EQ(SecurityDescriptorText(made),
              L"D:P(A;OICI;0x1f01ff;;;S-1-5-32-544)(A;OICI;0x1f01ff;;;S-1-5-18)(A;OICI;0x1200a9;;;S-1-5-32-545)");
}

TEST(FolderAccess, WhoElseMayChangeAFolder) {
    const std::vector<AccessEntry> adminsOnly = *AdministratorsOnlyFolder().entries;
    // Appends the entries under test after the setup's own, so each case reads as the made folder
    // plus one change.
    const auto with = [&](std::vector<AccessEntry> more) {
        std::vector<AccessEntry> entries = adminsOnly;
        entries.insert(entries.end(), more.begin(), more.end());
        return entries;
    };
    // The cases fix these rules. Modify is reported only as write data, append data and delete.
    // Generic rights are reported as given. A deny before a grant, to the same account or to
    // Everyone, removes those bits; a deny placed after the grant removes nothing. A deny to one
    // account leaves another's grant whole. Entries of Kind::Other grant nothing. Two grants to
    // one account merge into one writer.
    const struct {
        const char* name;
        std::wstring owner;
        // nullopt means the folder has no access list at all, which must be reported as Everyone
        // holding generic-all.
        std::optional<std::vector<AccessEntry>> entries;
        // Expected writers, one per account with its rights merged. Owner cases: a user owner is
        // reported with write-DAC, unless an OWNER RIGHTS entry replaces that with what it grants.
        // OWNER RIGHTS adds nothing when the administrators own the folder.
        std::vector<OtherWriter> writers;
    } cases[] = {
        {"made by the setup", known::kAdministrators, adminsOnly, {}},
        {"a folder made below C:\\ with what the root passes on",
         known::kAdministrators,
         std::vector<AccessEntry>{
             {Kind::Allow, known::kAdministrators, rights::kFullControl, kInheritedAndPassedOn},
             {Kind::Allow, known::kSystem, rights::kFullControl, kInheritedAndPassedOn},
             {Kind::Allow, known::kUsers, rights::kReadAndExecute, kInheritedAndPassedOn},
             {Kind::Allow, known::kAuthenticatedUsers, kModify, kInheritedAndPassedOn},
         },
         {{known::kAuthenticatedUsers, rights::kWriteData | rights::kAppendData | rights::kDelete}}},
        {"an entry only for what is put inside",
         known::kAdministrators,
         with({{Kind::Allow, known::kAuthenticatedUsers, kModify, kForWhatIsInside}}),
         {{known::kAuthenticatedUsers, rights::kWriteData | rights::kAppendData | rights::kDelete}}},
        {"users may add files",
         known::kAdministrators,
         with({{Kind::Allow, known::kUsers, rights::kWriteData, 0}}),
         {{known::kUsers, rights::kWriteData}}},
        {"everyone may do everything",
         known::kAdministrators,
         with({{Kind::Allow, known::kEveryone, rights::kGenericAll, 0}}),
         {{known::kEveryone, rights::kGenericAll}}},
        {"interactive users may write",
         known::kAdministrators,
         with({{Kind::Allow, known::kInteractive, rights::kGenericWrite, kPassedOn}}),
         {{known::kInteractive, rights::kGenericWrite}}},
        {"a user may add folders",
         known::kAdministrators,
         with({{Kind::Allow, kSomeUser, rights::kAppendData, 0}}),
         {{kSomeUser, rights::kAppendData}}},
        {"users may change the permissions, take ownership, delete",
         known::kAdministrators,
         with({{Kind::Allow, known::kUsers, rights::kWriteDac, 0},
               {Kind::Allow, known::kUsers, rights::kWriteOwner, 0},
               {Kind::Allow, known::kUsers, rights::kDelete | rights::kDeleteChild, 0}}),
         {{known::kUsers, rights::kWriteDac | rights::kWriteOwner | rights::kDelete | rights::kDeleteChild}}},
        {"attributes alone replace nothing",
         known::kAdministrators,
         with({{Kind::Allow, known::kUsers, 0x100 | 0x10, 0}}),
         {}},
        {"the administrators' own accounts",
         known::kSystem,
         std::vector<AccessEntry>{{Kind::Allow, known::kTrustedInstaller, rights::kFullControl, 0},
                                  {Kind::Allow, known::kCreatorOwner, rights::kGenericAll, kForWhatIsInside},
                                  {Kind::Allow, known::kSystem, rights::kFullControl, 0}},
         {}},
        {"denied to the same account first",
         known::kAdministrators,
         with({{Kind::Deny, known::kUsers, rights::kWriteData, 0},
               {Kind::Allow, known::kUsers, rights::kWriteData | rights::kDelete, 0}}),
         {{known::kUsers, rights::kDelete}}},
        {"denied to everyone first",
         known::kAdministrators,
         std::vector<AccessEntry>{{Kind::Deny, known::kEveryone, rights::kChanging, 0},
                                  {Kind::Allow, known::kAuthenticatedUsers, kModify, 0}},
         {}},
        {"denied only after it is granted",
         known::kAdministrators,
         with(
             {{Kind::Allow, known::kUsers, rights::kWriteData, 0}, {Kind::Deny, known::kUsers, rights::kWriteData, 0}}),
         {{known::kUsers, rights::kWriteData}}},
        {"denied to another account",
         known::kAdministrators,
         with({{Kind::Deny, known::kUsers, rights::kChanging, 0},
               {Kind::Allow, known::kAuthenticatedUsers, rights::kWriteData, 0}}),
         {{known::kAuthenticatedUsers, rights::kWriteData}}},
        {"an entry of another kind grants nothing",
         known::kAdministrators,
         with({{Kind::Other, known::kUsers, rights::kGenericAll, 0}}),
         {}},
        {"two entries of one account",
         known::kAdministrators,
         with({{Kind::Allow, known::kUsers, rights::kWriteData, 0}, {Kind::Allow, known::kUsers, rights::kDelete, 0}}),
         {{known::kUsers, rights::kWriteData | rights::kDelete}}},
        {"no access list at all", known::kAdministrators, std::nullopt, {{known::kEveryone, rights::kGenericAll}}},
        {"owned by a user, who may change the permissions", kSomeUser, adminsOnly, {{kSomeUser, rights::kWriteDac}}},
        {"owned by a user whom OWNER RIGHTS lets only read",
         kSomeUser,
         with({{Kind::Allow, known::kOwnerRights, rights::kReadAndExecute, 0}}),
         {}},
        {"owned by a user whom OWNER RIGHTS lets write",
         kSomeUser,
         with({{Kind::Allow, known::kOwnerRights, rights::kWriteData, 0}}),
         {{kSomeUser, rights::kWriteData}}},
        {"OWNER RIGHTS of a folder the administrators own",
         known::kAdministrators,
         with({{Kind::Allow, known::kOwnerRights, rights::kFullControl, 0}}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is built with the same trailing true as FolderAccess's third member, so only
        // owner and entries vary between cases.
        EXPECT_EQ(OthersWhoMayChange({c.owner, c.entries, true}), c.writers);
    }
}

TEST(FolderAccess, TheLogNamesEachAccountAndItsRights) {
    // A well-known account is written as its name followed by the SID in parentheses, and any
    // other account as the bare SID. Rights are joined by commas and writers by semicolons.
    EXPECT_EQ(
        DescribeWriters({{known::kAuthenticatedUsers, rights::kWriteData | rights::kAppendData | rights::kDelete},
                         {kSomeUser, rights::kWriteDac}}),
        L"Authenticated Users (S-1-5-11): add files, add folders, delete; " + kSomeUser + L": change permissions");
}

}  // namespace
}  // namespace oru::install
