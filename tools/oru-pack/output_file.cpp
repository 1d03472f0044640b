#include "oru-pack/output_file.h"

#include <deque>
#include <system_error>

#include "oru-pack/file_system.h"
#include "payload/errors.h"
#include "payload/file_stream.h"
#include "support/file_error_text.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;

// Links within links are followed as the system would, a few dozen deep.
constexpr int kMaxLinks = 40;

// The path target names with every link on it followed, in a folder on the
// way as in its last name, each one checked before it is followed, so that
// what the kernel would refuse to follow is not followed here either. The
// result holds no link, so the system follows none when it is used.
fs::path ThroughLinks(const fs::path& target) {
    const fs::path whole = fs::absolute(target);
    const fs::path names = whole.relative_path();
    std::deque<fs::path> pending(names.begin(), names.end());
    fs::path resolved = whole.root_path();
    int links = 0;
    while (!pending.empty()) {
        const fs::path name = pending.front();
        pending.pop_front();
        // What is resolved holds no link, so its parent is found by name.
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            resolved = resolved.parent_path();
            continue;
        }
        const fs::path next = resolved / name;
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            resolved = next;
            continue;
        }
        if (++links > kMaxLinks)
            throw payload::FileCreateError(support::FullPathForMessage(target), "Too many levels of symbolic links");
        RefuseLinkOthersPlanted(next, target);
        const fs::path leadsTo = fs::read_symlink(next, error);
        if (error) throw payload::FileCreateError(support::FullPathForMessage(target), error.message());
        if (leadsTo.is_absolute()) resolved = leadsTo.root_path();
        const fs::path leadsToNames = leadsTo.relative_path();
        pending.insert(pending.begin(), leadsToNames.begin(), leadsToNames.end());
    }
    return resolved;
}

void WriteAtomically(const fs::path& target, const fs::path& named, std::optional<fs::perms> permissions,
                     const std::function<void(payload::Stream&)>& writeContent) {
    const fs::path partial = PartialFileOf(target);
    try {
        {
            payload::FileStream out = CreatePartialFile(partial, permissions);
            writeContent(out);
            out.Close();
        }
        MoveReplacing(partial, target, support::FullPathForMessage(named));
        ForgetPartialFile();
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        ForgetPartialFile();
        try {
            throw;
        } catch (const payload::FileCreateError& e) {
            // The partial name is ours; the caller asked for the target.
            throw payload::FileCreateError(support::FullPathForMessage(named), e.Reason());
        }
    }
}

}  // namespace

fs::path PartialFileOf(const fs::path& target) {
    fs::path partial = target;
    partial += ".oru-pack-partial";
    return partial;
}

void WriteOutputFile(const fs::path& target, const std::function<void(payload::Stream&)>& writeContent) {
    const fs::path file = ThroughLinks(target);
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    switch (status.type()) {
        case fs::file_type::not_found:
            return WriteAtomically(file, target, std::nullopt, writeContent);
        case fs::file_type::regular:
            return WriteAtomically(file, target, status.permissions(), writeContent);
        case fs::file_type::none:
            throw payload::FileCreateError(support::FullPathForMessage(target), error.message());
        case fs::file_type::directory:
            throw payload::FileCreateError(support::FullPathForMessage(target),
                                           std::make_error_code(std::errc::is_a_directory).message());
        default: {
            payload::FileStream out(file, payload::FileStream::Mode::Create);
            writeContent(out);
            out.Close();
            return;
        }
    }
}

}  // namespace oru::pack
