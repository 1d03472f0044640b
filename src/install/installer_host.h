#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "install/folder_access.h"

namespace oru::install {

// What became of a folder the host was asked to make.
struct FolderMaking {
    enum class Result { Made, AlreadyThere, ParentMissing, Failed };
    Result result = Result::Made;
    // The system's reason, when it was not made.
    std::string reason;
};

// The installer written for one run; removing the object removes the file
// and its folder. While it exists, no other process can write, replace or
// move it.
class ExtractedInstaller {
public:
    virtual ~ExtractedInstaller() = default;
    virtual const std::wstring& Path() const = 0;
    // Starts the file with commandLine, in a folder of the system's, and
    // waits for it: its exit code, or nothing when it was not started, which
    // includes a file that is no longer the one written.
    virtual std::optional<std::int32_t> RunAndWait(const std::wstring& commandLine) = 0;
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
    // Removes what earlier runs left behind, creates folder (failing if it
    // exists), private to administrators when elevated, and writes the bytes
    // there as fileName. Throws on failure.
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
};

}  // namespace oru::install
