#pragma once

#include <stdexcept>
#include <string>

#include "install/installer_host.h"
#include "platform/log.h"

namespace oru::install {

// The destination could not be made, so nothing was written or run.
class DestinationFolderError : public std::runtime_error {
public:
    DestinationFolderError(const std::wstring& folder, const std::string& reason);
    const std::wstring& Folder() const { return folder_; }
    // The system's own text, UTF-8.
    const std::string& Reason() const { return reason_; }

private:
    std::wstring folder_;
    std::string reason_;
};

// Before the installer runs. Elevated: the destination, and each folder
// missing above it, is made so that only the administrators and the system
// may change it (AdministratorsOnlyFolder): an installer keeps what a new
// folder inherits, and below a drive's root that lets every signed-in user
// replace the programs the firewall entries let in and the administrator
// starts. A folder missing above the destination gets the same, since whoever
// may rename it may put another destination in its place. A destination
// already there keeps its permissions (changing them on a guess could break
// what else is kept there); the log names whoever else may change it. Not
// elevated, the installer runs with the user's own rights and makes the
// folder as before: there is no one with fewer rights to keep out, and a
// folder closed to the user would stop the user's own installer.
// Throws DestinationFolderError when the destination cannot be made.
void PrepareDestination(InstallerHost& host, const std::wstring& folder, platform::Log& log);

}  // namespace oru::install
