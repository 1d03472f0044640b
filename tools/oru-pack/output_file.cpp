/*
 * Chooses how an output is written from what OutputPlace finds at the target. A new path or a
 * plain file is written to a partial file that is renamed into place, and a replaced file's
 * permission bits carry over. Devices and pipes are written directly, and folders are refused.
 */
#include "oru-pack/output_file.h"

#include <system_error>

#include "oru-pack/file_system.h"
#include "payload/errors.h"
#include "payload/file_stream.h"
#include "support/file_error_text.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;

void WriteAtomically(OutputPlace& place, std::optional<fs::perms> permissions,
                     const std::function<void(payload::Stream&)>& writeContent) {
    try {
        {
            payload::FileStream out = place.CreatePartial(permissions);
            writeContent(out);
            out.Close();
        }
        place.PlacePartial();
    } catch (...) {
        place.RemovePartial();
        throw;
    }
}

}  // namespace

void WriteOutputFile(const fs::path& target, const std::function<void(payload::Stream&)>& writeContent,
                     bool makeMissingFolders) {
    OutputPlace place(target, makeMissingFolders);
    switch (place.What()) {
        case OutputPlace::Found::nothing:
            return WriteAtomically(place, std::nullopt, writeContent);
        case OutputPlace::Found::file:
            return WriteAtomically(place, place.Permissions(), writeContent);
        case OutputPlace::Found::folder:
            throw payload::FileCreateError(support::FullPathForMessage(target),
                                           std::make_error_code(std::errc::is_a_directory).message());
        case OutputPlace::Found::special: {
            // Nothing to rename here: a device or pipe receives the bytes as they are written, so
            // a failure part-way cannot be undone.
            payload::FileStream out = place.OpenSpecial();
            writeContent(out);
            out.Close();
            return;
        }
    }
}

}  // namespace oru::pack
