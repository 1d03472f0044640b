#pragma once

#include <windows.h>

#include <string>

namespace oru::install::win32 {

// A folder made for one run and held open, with delete access and without
// delete sharing, from the moment it exists until it is removed through that
// same handle: nobody can delete, rename or replace it in between, so a path
// inside it names what this program put there.
class HeldFolder {
public:
    // Creates path, failing if anything is there; when adminOnly, owned by
    // the administrators and open to them and the system only. Throws
    // FileCreateError.
    HeldFolder(std::wstring path, bool adminOnly);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    const std::wstring& Path() const { return path_; }

private:
    // Deletes the folder, which must be empty, through the held handle.
    void Remove();

    std::wstring path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace oru::install::win32
