#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Who may change a folder, in the terms of a Windows security descriptor
// but with accounts as SID strings ("S-1-5-32-545"), so that what a folder
// is made with, and what an existing one allows, can be decided and tested
// without the system.
namespace oru::install {

namespace access_rights {
inline constexpr std::uint32_t kWriteData = 0x2;       // FILE_WRITE_DATA, FILE_ADD_FILE on a folder
inline constexpr std::uint32_t kAppendData = 0x4;      // FILE_APPEND_DATA, FILE_ADD_SUBDIRECTORY
inline constexpr std::uint32_t kDeleteChild = 0x40;    // FILE_DELETE_CHILD
inline constexpr std::uint32_t kDelete = 0x10000;      // DELETE
inline constexpr std::uint32_t kWriteDac = 0x40000;    // WRITE_DAC
inline constexpr std::uint32_t kWriteOwner = 0x80000;  // WRITE_OWNER
inline constexpr std::uint32_t kGenericAll = 0x10000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
// FILE_ALL_ACCESS, and FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
inline constexpr std::uint32_t kFullControl = 0x1F01FF;
inline constexpr std::uint32_t kReadAndExecute = 0x1200A9;
// What lets a holder put another program in the folder, or give itself the
// right to: the write, delete and permission rights, and the generic ones
// holding them. Attributes and extended attributes are left out: they
// replace no file.
inline constexpr std::uint32_t kChanging =
    kWriteData | kAppendData | kDeleteChild | kDelete | kWriteDac | kWriteOwner | kGenericAll | kGenericWrite;
}  // namespace access_rights

namespace ace_flags {
inline constexpr std::uint8_t kObjectInherit = 0x1;
inline constexpr std::uint8_t kContainerInherit = 0x2;
inline constexpr std::uint8_t kInheritOnly = 0x8;
inline constexpr std::uint8_t kInherited = 0x10;
}  // namespace ace_flags

namespace well_known {
inline constexpr const wchar_t* kAdministrators = L"S-1-5-32-544";
inline constexpr const wchar_t* kSystem = L"S-1-5-18";
inline constexpr const wchar_t* kUsers = L"S-1-5-32-545";
inline constexpr const wchar_t* kAuthenticatedUsers = L"S-1-5-11";
inline constexpr const wchar_t* kEveryone = L"S-1-1-0";
inline constexpr const wchar_t* kInteractive = L"S-1-5-4";
inline constexpr const wchar_t* kCreatorOwner = L"S-1-3-0";
inline constexpr const wchar_t* kOwnerRights = L"S-1-3-4";
inline constexpr const wchar_t* kTrustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
}  // namespace well_known

struct AccessEntry {
    // Other kinds (audit, callback, object entries) grant nothing here.
    enum class Kind { Allow, Deny, Other };
    Kind kind = Kind::Allow;
    std::wstring account;
    std::uint32_t rights = 0;
    std::uint8_t flags = 0;

    bool operator==(const AccessEntry&) const = default;
};

struct FolderAccess {
    // Empty in a folder to be made: the maker's own default owner, the
    // administrators or the system when elevated, which a share's server
    // also accepts, where naming another owner needs a right there.
    std::wstring owner;
    // Nothing: no access list at all, which lets everyone do everything.
    std::optional<std::vector<AccessEntry>> entries;
    // Takes nothing from the folder above (SE_DACL_PROTECTED).
    bool isProtected = false;
};

// What the elevated setup makes the destination (and the folders missing
// above it) with: full control for the administrators and the system, read and run for users, passed on to every folder
// and file inside, and nothing taken from the drive's root, whose access list lets every signed-in user change what is
// made below it.
FolderAccess AdministratorsOnlyFolder();

// access as a security descriptor string the system can read.
std::wstring SecurityDescriptorText(const FolderAccess& access);

// One account other than the administrators' own that may change a folder,
// and the rights that let it.
struct OtherWriter {
    std::wstring account;
    std::uint32_t rights = 0;

    bool operator==(const OtherWriter&) const = default;
};

// The accounts other than the administrators, the system, TrustedInstaller
// and CREATOR OWNER (the creator of each file, here the installer) that may
// change the folder or what is put in it, in the order the access list names
// them: by an allowing entry (inherit-only ones too, since they reach the
// files the installer writes) not denied before it to the same account or
// to everyone; by owning it, which lets the owner change the access list
// unless an OWNER RIGHTS entry says what the owner may (that entry then
// counts as the owner's); everyone with no list.
std::vector<OtherWriter> OthersWhoMayChange(const FolderAccess& access);

// writers for the log: each account by name where it has a well-known one,
// its SID, and its rights.
std::wstring DescribeWriters(const std::vector<OtherWriter>& writers);

}  // namespace oru::install
