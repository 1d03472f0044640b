/*
 * Builds an InstallRequest from the folder, mode and audience, and logs the folder and mode each
 * with its origin. The installer switches, installed version and downgrade permission keep their
 * defaults here.
 */
#include "install/install_request.h"

#include <utility>

#include "support/quoted_text.h"

namespace oru::install {

InstallRequest MakeInstallRequest(std::wstring folder, std::wstring_view folderFrom, InstallMode mode,
                                  std::wstring_view modeFrom, InstallerAudience audience, platform::Log& log) {
    InstallRequest request{std::move(folder), mode, audience};
    log.Write(L"Folder: " + support::QuotedText(request.folder) + L" (" + std::wstring(folderFrom) + L")");
    log.Write(std::wstring(L"Mode: ") + ModeName(request.mode) + L" (" + std::wstring(modeFrom) + L")");
    return request;
}

}  // namespace oru::install
