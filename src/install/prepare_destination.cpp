/*
 * Makes the installer's destination folder when elevated, before the installer runs, so that only
 * the administrators and the system may change it. PrepareDestination trims trailing separators,
 * then MakeWithFoldersAbove asks the host for the folder; when its parent is missing, it makes the
 * parents first through recursion and retries. A folder that is already there, or a root, is left
 * as it is, and ReportExisting only logs who else may change it. Drive roots and \\server\share
 * roots are never made.
 */
#include "install/prepare_destination.h"

#include <optional>

#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::install {
namespace {

using Result = FolderMaking::Result;

constexpr const wchar_t* kSeparators = L"\\/";

// Where the root ends: after C:\ or after \\server\share.
std::size_t RootLength(const std::wstring& path) {
    // Any path not starting with two separators is taken to have a three-character drive root such
    // as C:\.
    if (!path.starts_with(L"\\\\")) return 3;
    const std::size_t share = path.find_first_of(kSeparators, 2);
    if (share == std::wstring::npos) return path.size();
    // For \\srv\data\app, the separator after the server is at 5 and the one after the share is at
    // 10, so the root is \\srv\data. For \\srv alone, the whole path is the root.
    const std::size_t end = path.find_first_of(kSeparators, share + 1);
    return end == std::wstring::npos ? path.size() : end;
}

std::wstring WithoutTrailingSeparators(std::wstring path) {
    const std::size_t root = RootLength(path);
    while (path.size() > root && std::wstring_view(kSeparators).find(path.back()) != std::wstring_view::npos) {
        path.pop_back();
    }
    return path;
}

// The folder above path; nothing for a root, which is never made.
std::optional<std::wstring> FolderAbove(const std::wstring& path) {
    const std::size_t root = RootLength(path);
    if (path.size() <= root) return std::nullopt;
    const std::size_t last = path.find_last_of(kSeparators);
    if (last == std::wstring::npos || last < root) return path.substr(0, root);
    return path.substr(0, last);
}

// Makes path, and first the folders missing above it, each with access.
// Throws for destination when path cannot be made.
Result MakeWithFoldersAbove(InstallerHost& host, const std::wstring& path, const FolderAccess& access,
                            const std::wstring& destination, platform::Log& log) {
    FolderMaking made = host.MakeFolder(path, access);
    const std::optional<std::wstring> above = FolderAbove(path);
    if (made.result == Result::ParentMissing && above && FolderAbove(*above)) {
        // AlreadyThere means another process made the parent meanwhile; it is not logged, but the
        // retry still goes ahead.
        if (MakeWithFoldersAbove(host, *above, access, destination, log) == Result::Made) {
            log.Write(L"Made the missing folder " + support::QuotedText(*above) +
                      L" above the destination; only the administrators and the system may change it");
        }
        made = host.MakeFolder(path, access);
    }
    if (made.result == Result::Failed || made.result == Result::ParentMissing) {
        // The error names the destination as given, even when a parent failed.
        throw DestinationFolderError(destination, made.reason);
    }
    return made.result;
}

void ReportExisting(InstallerHost& host, const std::wstring& folder, platform::Log& log) {
    const std::wstring named = L"The destination folder " + support::QuotedText(folder) + L" exists";
    FolderAccess access;
    try {
        access = host.ReadAccess(folder);
    } catch (const std::exception& error) {
        log.Write(named + L"; its permissions could not be read: " +
                  support::QuotedText(support::Utf8ToWide(error.what())));
        // A failure to read the permissions is logged and swallowed, so the installation goes on.
        return;
    }
    const std::vector<OtherWriter> writers = OthersWhoMayChange(access);
    if (writers.empty()) {
        log.Write(named + L"; only the administrators and the system may change it");
        return;
    }
    log.Write(named +
              L" and others than the administrators may change it, and so replace the programs installed "
              L"there: " +
              support::QuotedText(DescribeWriters(writers)) + L"; its permissions are left as they are");
}

}  // namespace

DestinationFolderError::DestinationFolderError(const std::wstring& folder, const std::string& reason)
    : std::runtime_error("Could not make the destination folder " + support::WideToUtf8(support::QuotedText(folder)) +
                         ": " + support::WideToUtf8(support::QuotedText(support::Utf8ToWide(reason)))),
      folder_(folder),
      reason_(reason) {}

void PrepareDestination(InstallerHost& host, const std::wstring& folder, platform::Log& log) {
    if (!host.Elevated()) {
        log.Write(L"Not elevated: the installer makes the destination folder with this user's rights");
        return;
    }
    const std::wstring path = WithoutTrailingSeparators(folder);
    // A root, or a folder that is already there, falls through to ReportExisting, which leaves its
    // permissions unchanged.
    if (FolderAbove(path) &&
        MakeWithFoldersAbove(host, path, AdministratorsOnlyFolder(), folder, log) == Result::Made) {
        log.Write(L"Made the destination folder " + support::QuotedText(path) +
                  L"; only the administrators and the system may change it");
        return;
    }
    ReportExisting(host, path, log);
}

}  // namespace oru::install
