#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "install/folder_access.h"
#include "install/installer_log.h"

namespace oru::install {

// What became of a folder the host was asked to make.
struct FolderMaking {
    enum class Result { Made, AlreadyThere, ParentMissing, Failed };
    Result result = Result::Made;
    // The system's reason, when it was not made.
    std::string reason;
};

// How a run of the installer ended: its exit code, or, when it was not
// started, the system's error code and its text when Windows would not start
// it (nothing when the file was no longer the one written).
struct InstallerEnd {
    std::optional<std::int32_t> exitCode;
    std::optional<std::uint32_t> launchError;
    std::wstring launchErrorText;
};

// What runs of the setup ended part-way (killed, or by a power cut) left in
// the private folders' parent.
struct EarlierRuns {
    // Their private folders, now removed.
    std::vector<std::wstring> removed;
    // Folders of their naming left as they were: not provably this
    // program's (not owned by the administrators), or not removable.
    std::vector<std::wstring> left;
    // An installer one of them started that is still running from its
    // private folder (that run's setup was older than jobs, or its job
    // outlived it): its file and process id. Its folder stays.
    std::wstring runningInstaller;
    unsigned long runningProcessId = 0;
};

// The installer written for one run; removing the object removes the file
// and its folder. While it exists, no other process can write, replace or
// move it.
class ExtractedInstaller {
public:
    virtual ~ExtractedInstaller() = default;
    virtual const std::wstring& Path() const = 0;
    // Starts the file with commandLine, in a folder of the system's, and
    // waits for it.
    virtual InstallerEnd RunAndWait(const std::wstring& commandLine) = 0;
};

// What an install run needs of the system to write and run the installer.
class InstallerHost {
public:
    virtual ~InstallerHost() = default;
    // Where the private folder goes: when elevated, a folder of the system
    // that ordinary users cannot change; otherwise the user's temporary
    // folder. Nothing when there is no usable one.
    virtual std::optional<std::wstring> PrivateFolderParent() = 0;
    virtual std::uint64_t UniqueNumber() = 0;
    // Removes the private folders earlier runs left in parent, but for one
    // whose installer still runs, which it names.
    virtual EarlierRuns ClearEarlierRuns(const std::wstring& parent) = 0;
    // Creates folder (failing if it exists), private to administrators when
    // elevated, and writes the bytes there as fileName. Throws on failure.
    virtual std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                        std::span<const std::uint8_t> bytes) = 0;

    // Whether this process, and so the installer, runs with administrator rights.
    virtual bool Elevated() const = 0;
    // Makes folder with access, in one step, failing when anything is
    // already there.
    virtual FolderMaking MakeFolder(const std::wstring& folder, const FolderAccess& access) = 0;
    // The owner and access list of what is at path, itself and not what a
    // link there leads to. Throws, with the system's reason, when they
    // cannot be read.
    virtual FolderAccess ReadAccess(const std::wstring& path) = 0;

    // The installer's log at path, beside the setup's own, taken by the rules
    // the setup's log keeps (platform/log_file_choice.h): no link followed, a
    // plain file with one name, and, elevated, on a drive and made new or
    // owned by this account, the administrators or the system. Emptied, for
    // Inno Setup overwrites it.
    virtual InstallerLogOpening OpenInstallerLog(const std::wstring& path) = 0;
    // A new installer's log of the program's own naming in the temporary
    // folder the default log goes to.
    virtual InstallerLogOpening NewInstallerLog() = 0;
};

}  // namespace oru::install
