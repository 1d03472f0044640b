#pragma once

#include <string>
#include <vector>

namespace oru::platform {

// The computer's drives and the folders in them, as a folder tree shows
// them. Folders that cannot be read, or that vanished, are simply absent.
class FolderSource {
public:
    virtual ~FolderSource() = default;
    // Root paths such as "C:\", in drive order.
    virtual std::vector<std::wstring> Drives() = 0;
    // The names of the folders directly inside folder, sorted without regard to case.
    virtual std::vector<std::wstring> Subfolders(const std::wstring& folder) = 0;
    // Whether folder has at least one folder inside; cheaper than listing them.
    virtual bool HasSubfolders(const std::wstring& folder) = 0;
    // Whether root, a drive's ("C:\") or a share's ("\\server\share\"), is
    // there on this computer: a letter with a drive behind it, a share that
    // answers. A share that answers but refuses this process is there; so is
    // a drive without media.
    virtual bool RootExists(const std::wstring& root) = 0;
};

}  // namespace oru::platform
