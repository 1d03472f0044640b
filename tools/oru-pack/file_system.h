#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "payload/file_stream.h"

// The file-system calls behind oru-pack's all-or-nothing output, whose
// failures the user reads with the system's own reason.
namespace oru::pack {

// Where an output goes, found once and then written without its path being
// looked up again. On Linux the folder it lands in is held open and every
// call is made relative to it, and the way there is checked as a tool run as
// root on a build server must check it (FindOutputPlace in
// posix/file_system.cpp); Windows has no sticky folders, making a link there
// takes a privilege, and the system follows the links on the way.
class OutputPlace {
public:
    enum class Found { nothing, file, folder, special };

    // Throws FileCreateError naming target; makes the missing folders on the
    // way when asked to, else fails on them.
    OutputPlace(const std::filesystem::path& target, bool makeMissingFolders);
    ~OutputPlace();
    OutputPlace(const OutputPlace&) = delete;
    OutputPlace& operator=(const OutputPlace&) = delete;

    // What is under the name now: nothing, a plain file, a folder, or a
    // device, pipe or socket.
    Found What() const;
    // A plain file's permission bits.
    std::filesystem::perms Permissions() const;

    // Creates the partial file beside the name ("NAME.oru-pack-partial") for
    // writing, replacing what a stopped run left there but never writing
    // through a link planted in its place, with permissions when given (where
    // the system keeps them). Until PlacePartial or RemovePartial an
    // interruption removes it (see RemovePartialFileOnInterrupt).
    payload::FileStream CreatePartial(std::optional<std::filesystem::perms> permissions);
    // Gives the partial file the name, replacing what is there, in one step.
    void PlacePartial();
    void RemovePartial() noexcept;

    // The device or pipe found, opened for writing.
    payload::FileStream OpenSpecial();

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// From now on SIGINT and SIGTERM (Ctrl+C and Ctrl+Break on Windows) remove
// the partial file being written before the process ends as they make it.
void RemovePartialFileOnInterrupt();

// Both name one existing file, through links and other names.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace oru::pack
