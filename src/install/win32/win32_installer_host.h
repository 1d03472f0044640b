#pragma once

#include "install/installer_host.h"

namespace oru::install::win32 {

class Win32InstallerHost final : public InstallerHost {
public:
    // elevated: whether this process runs with administrator rights, which
    // decides where the private folder goes and who may enter it.
    explicit Win32InstallerHost(bool elevated) : elevated_(elevated) {}
    std::optional<std::wstring> PrivateFolderParent() override;
    std::uint64_t UniqueNumber() override;
    EarlierRuns ClearEarlierRuns(const std::wstring& parent) override;
    std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                std::span<const std::uint8_t> bytes) override;
    bool Elevated() const override { return elevated_; }
    FolderMaking MakeFolder(const std::wstring& folder, const FolderAccess& access) override;
    FolderAccess ReadAccess(const std::wstring& path) override;
    InstallerLogOpening OpenInstallerLog(const std::wstring& path) override;
    InstallerLogOpening NewInstallerLog() override;

private:
    bool elevated_;
};

}  // namespace oru::install::win32
