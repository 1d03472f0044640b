/*
 * Writes an output file so that a failure leaves the old contents in place. WriteOutputFile first
 * follows the target through any chain of links and then looks at what lies at its end. A missing
 * or regular file is written to a partial file beside it, which is then moved over it, and a
 * regular file's permissions are kept. A folder, or a status that cannot be read, is refused, and
 * any other kind of file is written in place. ForgetPartialFile follows both the move and every
 * failure.
 */
#include "payload/output_file.h"

#include <system_error>

#include "payload/errors.h"
#include "payload/file_stream.h"
#include "payload/file_system.h"

namespace oru {
namespace {

namespace fs = std::filesystem;

// Links within links are followed as the system would, a few dozen deep.
constexpr int kMaxLinks = 40;

// The file a chain of links leads to (target itself when it is no link).
fs::path ThroughLinks(const fs::path& target) {
    fs::path path = target;
    std::error_code error;
    // symlink_status does not follow the link itself; an error from it reads as no link and ends
    // the loop.
    for (int depth = 0; fs::is_symlink(fs::symlink_status(path, error)); ++depth) {
        // A chain of 40 links is followed and a 41st is refused, so a loop of links ends in an
        // error.
        if (depth == kMaxLinks) throw FileCreateError(FullPathForMessage(target), "Too many levels of symbolic links");
        const fs::path next = fs::read_symlink(path, error);
        if (error) throw FileCreateError(FullPathForMessage(target), error.message());
        // A relative link is read from the link's own folder: /out/app linking to ../bin/app gives
        // /out/../bin/app.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

void WriteAtomically(const fs::path& target, const fs::path& named, std::optional<fs::perms> permissions,
                     const std::function<void(Stream&)>& writeContent) {
    const fs::path partial = PartialFileOf(target);
    try {
        {
            // The inner block closes the stream before the move, so the file is complete and no
            // handle is open when it is renamed.
            FileStream out = CreatePartialFile(partial, permissions);
            writeContent(out);
            out.Close();
        }
        MoveReplacing(partial, target, FullPathForMessage(named));
        ForgetPartialFile();
    } catch (...) {
        // Any failure, in writing or in moving, removes the partial file; errors from removing it
        // are ignored so that the first failure is the one reported.
        std::error_code ignored;
        fs::remove(partial, ignored);
        ForgetPartialFile();
        try {
            // The exception is rethrown unchanged, except that a FileCreateError, which may name
            // the partial file, is reworded to name the path the caller gave.
            throw;
        } catch (const FileCreateError& e) {
            // The partial name is ours; the caller asked for the target.
            throw FileCreateError(FullPathForMessage(named), e.Reason());
        }
    }
}

}  // namespace

fs::path PartialFileOf(const fs::path& target) {
    fs::path partial = target;
    // For /data/app.bin the partial file is /data/app.bin.oru-pack-partial, in the same folder as
    // its target.
    partial += ".oru-pack-partial";
    return partial;
}

void WriteOutputFile(const fs::path& target, const std::function<void(Stream&)>& writeContent) {
    // Links are resolved first, so the partial file sits beside the real file and the move
    // replaces that file, not the link.
    const fs::path file = ThroughLinks(target);
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    switch (status.type()) {
        case fs::file_type::not_found:
            // There is no file yet, so no permissions are passed on.
            return WriteAtomically(file, target, std::nullopt, writeContent);
        case fs::file_type::regular:
            // The existing file's permissions are carried over to its replacement.
            return WriteAtomically(file, target, status.permissions(), writeContent);
        // A type of none means the status could not be read, and error holds the system's reason.
        case fs::file_type::none:
            throw FileCreateError(FullPathForMessage(target), error.message());
        case fs::file_type::directory:
            throw FileCreateError(FullPathForMessage(target),
                                  std::make_error_code(std::errc::is_a_directory).message());
        // Any other kind of file is opened and written directly, with no partial file.
        default: {
            FileStream out(file, FileStream::Mode::Create);
            writeContent(out);
            out.Close();
            return;
        }
    }
}

}  // namespace oru
