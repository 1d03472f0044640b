#pragma once

#include "install/install_step.h"

namespace oru::install::win32 {

class Win32InstallerHost final : public InstallerHost {
public:
    std::wstring GetTempFolder() override;
    std::uint64_t UniqueNumber() override;
    std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                std::span<const std::uint8_t> bytes) override;
    std::int32_t RunAndWait(const std::wstring& program, const std::wstring& commandLine, std::uint16_t show,
                            bool wait) override;
};

}  // namespace oru::install::win32
