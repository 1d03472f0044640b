#pragma once

#include <string>

#include "payload/errors.h"

namespace oru::install {

// Why the installer's file or its private folder could not be made, where
// the system itself saw nothing wrong.
enum class InstallerFileFault {
    // Something other than a plain folder was found where the folder was made.
    NotPlainFolder,
    // The file read back is not what was written.
    ChangedAfterWriting,
};

// The installer could not be written, for a reason of this program's own.
// Its text is English, for the log; a window words it from Fault().
class InstallerFileError : public payload::FileCreateError {
public:
    InstallerFileError(const std::string& fullPath, InstallerFileFault fault)
        : payload::FileCreateError(fullPath, EnglishReason(fault)), fault_(fault) {}

    InstallerFileFault Fault() const { return fault_; }

private:
    static std::string EnglishReason(InstallerFileFault fault) {
        switch (fault) {
            case InstallerFileFault::NotPlainFolder:
                return "The folder is not a plain folder.";
            case InstallerFileFault::ChangedAfterWriting:
                return "The file was changed after it was written.";
        }
        return {};
    }

    InstallerFileFault fault_;
};

}  // namespace oru::install
