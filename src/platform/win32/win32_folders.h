#pragma once

#include "platform/folders.h"

namespace oru::platform::win32 {

// The file system's drives and folders. Hidden folders are left out, as the
// shell leaves them out, and a drive without media answers as empty instead
// of asking the user to insert a disk.
class Win32Folders final : public FolderSource {
public:
    std::vector<std::wstring> Drives() override;
    std::vector<std::wstring> Subfolders(const std::wstring& folder) override;
    bool HasSubfolders(const std::wstring& folder) override;
    bool RootExists(const std::wstring& root) override;
};

}  // namespace oru::platform::win32
