#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/unique_handle.h"

namespace oru::install::win32 {

// A folder made for one run and held open, with delete access and without
// delete sharing, from the moment it exists until it is removed through that
// same handle: nobody can delete, rename or replace it in between, so a path
// inside it names what this program put there.
class HeldFolder {
public:
    // Creates path, failing if anything is there; when adminOnly, owned by
    // the administrators and open to them and the system only. Throws
    // FileCreateError (InstallerFileError when what was made is no plain folder).
    HeldFolder(std::wstring path, bool adminOnly);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    const std::wstring& Path() const { return path_; }

private:
    // Marks the folder, which must be empty, for deletion through the held
    // handle: it goes when the handle closes.
    void MarkForRemoval();

    std::wstring path_;
    platform::win32::UniqueHandle handle_;
};

}  // namespace oru::install::win32
