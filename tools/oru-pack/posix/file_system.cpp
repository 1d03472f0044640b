// oru-pack runs as root on build servers, where another local user may
// plant links, make folders or swap names in shared folders like /tmp while
// it works. So the way to an output is walked one folder at a time, each held
// open (O_PATH, never following a link) and checked on its descriptor; every
// later call (creating the partial file, renaming it, removing it) is made
// relative to the folder held, and no path is looked up twice.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "oru-pack/file_system.h"
#include "payload/errors.h"
#include "support/file_error_text.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;

// Links within links are followed as the system would, a few dozen deep.
constexpr int kMaxLinks = 40;
// Folders made on the way, like mkdir -p's, before the umask.
constexpr mode_t kNewFolderMode = 0777;
constexpr char kPartialSuffix[] = ".oru-pack-partial";

// The partial file being written, for the signal handler: the folder's
// descriptor and a fixed buffer, since a handler may touch nothing else.
char partialName[4096];
volatile std::sig_atomic_t partialFolder = -1;

extern "C" void RemovePartialAndEnd(int signal) {
    if (partialFolder >= 0) unlinkat(partialFolder, partialName, 0);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A folder on the way, held, as it was when opened.
struct HeldFolder {
    Descriptor fd;
    struct stat status;
    fs::path shown;  // the way it was reached, for messages
};

bool OthersMayWrite(const struct stat& folder) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A sticky folder that others may write to (world- or group-writable, like
// /tmp): they may add names there, but rename or remove only their own.
bool SharedSticky(const struct stat& folder) {
    return OthersMayWrite(folder) && (folder.st_mode & S_ISVTX) != 0;
}

// In a shared sticky folder, what another user made is theirs to swap: the
// kernel's protected_symlinks and protected_fifos rules trust only the user
// following or opening it and the folder's owner.
bool TrustedIn(const struct stat& folder, uid_t owner) {
    return !SharedSticky(folder) || owner == geteuid() || owner == folder.st_uid;
}

}  // namespace

struct OutputPlace::Held {
    fs::path named;  // the target as the caller gave it
    bool makeMissingFolders = false;
    HeldFolder folder;
    std::string name;  // in folder
    Found found = Found::nothing;
    struct stat status {};
    Descriptor special;  // O_PATH, for a device or pipe found

    [[noreturn]] void Fail(const std::string& reason) const {
        throw payload::FileCreateError(support::FullPathForMessage(named), reason);
    }
    [[noreturn]] void FailWithErrno() const { Fail(std::strerror(errno)); }
    std::string Partial() const { return name + kPartialSuffix; }

    HeldFolder OpenRoot() const {
        HeldFolder root{Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), {}, "/"};
        if (root.fd.get() < 0 || fstat(root.fd.get(), &root.status) != 0) FailWithErrno();
        CheckFolder(root, nullptr);
        return root;
    }

    // Others who may rename what lands in a folder may swap the output, or a
    // folder or link on the way, for their own.
    void CheckFolder(const HeldFolder& folder, const HeldFolder* parent) const {
        if (OthersMayWrite(folder.status) && (folder.status.st_mode & S_ISVTX) == 0) {
            Fail("Not writing through the folder \"" + support::FullPathForMessage(folder.shown) +
                 "\": others may write to it and it is not sticky, so they could rename what lands in it");
        }
        if (parent != nullptr && folder.status.st_uid != 0 && !TrustedIn(parent->status, folder.status.st_uid)) {
            Fail("Not writing through the folder \"" + support::FullPathForMessage(folder.shown) + "\" of user " +
                 std::to_string(folder.status.st_uid) +
                 ": in a sticky folder that others may write to, only the folders of root, of this user or of "
                 "the folder's owner are used");
        }
    }

    void CheckLink(const HeldFolder& folder, const fs::path& link, const struct stat& linkStatus) const {
        if (TrustedIn(folder.status, linkStatus.st_uid)) return;
        Fail("Not following the symbolic link \"" + support::FullPathForMessage(link) + "\" of user " +
             std::to_string(linkStatus.st_uid) +
             ": in a sticky folder that others may write to, only the links of this user or of the folder's owner "
             "are followed");
    }

    // Walks from the root to the folder the output lands in, holding each
    // folder, making the missing ones, following links as the kernel's
    // protected_symlinks rule allows whatever the machine's setting, and
    // stops at the last name with what is there, opened without following it.
    void Find() {
        const fs::path whole = fs::absolute(named);
        const fs::path names = whole.relative_path();
        std::deque<fs::path> pending(names.begin(), names.end());
        std::vector<HeldFolder> way;
        way.push_back(OpenRoot());
        int links = 0;
        int folderMakings = 0;
        while (!pending.empty()) {
            const std::string next = pending.front().native();
            pending.pop_front();
            if (next.empty() || next == ".") continue;
            if (next == "..") {
                // What is held was reached without links, so its parent is the
                // folder held before it.
                if (way.size() > 1) way.pop_back();
                continue;
            }
            const HeldFolder& parent = way.back();
            const fs::path shown = parent.shown / next;
            const bool last = pending.empty();
            Descriptor entry(openat(parent.fd.get(), next.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (entry.get() < 0 && errno == ENOENT && last) {
                return Settle(std::move(way.back()), next, Found::nothing, {}, Descriptor());
            }
            if (entry.get() < 0 && errno == ENOENT && makeMissingFolders) {
                // Made here, then opened and checked as any folder: whoever
                // made one under the name first (EEXIST) is seen.
                if (++folderMakings > kMaxLinks) Fail(std::strerror(ENOENT));
                if (mkdirat(parent.fd.get(), next.c_str(), kNewFolderMode) != 0 && errno != EEXIST) FailWithErrno();
                pending.push_front(next);
                continue;
            }
            struct stat status {};
            if (entry.get() < 0 || fstat(entry.get(), &status) != 0) FailWithErrno();
            if (S_ISLNK(status.st_mode)) {
                if (++links > kMaxLinks) Fail(std::strerror(ELOOP));
                CheckLink(parent, shown, status);
                const fs::path leadsTo = ReadLink(entry);
                if (leadsTo.is_absolute()) way.resize(1);
                const fs::path leadsToNames = leadsTo.relative_path();
                pending.insert(pending.begin(), leadsToNames.begin(), leadsToNames.end());
                continue;
            }
            if (S_ISDIR(status.st_mode) && !last) {
                HeldFolder folder{std::move(entry), status, shown};
                CheckFolder(folder, &parent);
                way.push_back(std::move(folder));
                continue;
            }
            if (!last) Fail(std::strerror(ENOTDIR));
            const Found found = S_ISDIR(status.st_mode)   ? Found::folder
                                : S_ISREG(status.st_mode) ? Found::file
                                                          : Found::special;
            return Settle(std::move(way.back()), next, found, status, std::move(entry));
        }
        Fail(std::strerror(EISDIR));  // the root, or a folder reached by ".."
    }

    // The link entry names, read from the link opened (readlinkat with an
    // empty name reads the link the descriptor holds).
    fs::path ReadLink(const Descriptor& link) const {
        std::vector<char> text(256);
        for (;;) {
            const ssize_t length = readlinkat(link.get(), "", text.data(), text.size());
            if (length < 0) FailWithErrno();
            if (static_cast<std::size_t>(length) < text.size()) return std::string(text.data(), length);
            text.resize(text.size() * 2);
        }
    }

    void Settle(HeldFolder held, const std::string& last, Found what, const struct stat& entryStatus,
                Descriptor entry) {
        folder = std::move(held);
        name = last;
        found = what;
        status = entryStatus;
        if (found == Found::special) special = std::move(entry);
    }
};

OutputPlace::OutputPlace(const fs::path& target, bool makeMissingFolders) : held_(std::make_unique<Held>()) {
    held_->named = target;
    held_->makeMissingFolders = makeMissingFolders;
    held_->Find();
}

OutputPlace::~OutputPlace() = default;

OutputPlace::Found OutputPlace::What() const {
    return held_->found;
}

fs::perms OutputPlace::Permissions() const {
    return fs::perms(held_->status.st_mode & 07777);
}

payload::FileStream OutputPlace::CreatePartial(std::optional<fs::perms> permissions) {
    const std::string partial = held_->Partial();
    if (partial.size() >= sizeof partialName) held_->Fail(std::strerror(ENAMETOOLONG));
    const int folder = held_->folder.fd.get();
    partialFolder = -1;
    std::memcpy(partialName, partial.c_str(), partial.size() + 1);
    partialFolder = folder;
    // A stopped run's leftover, or whatever was planted under the name: the
    // name is removed, never followed, and made anew only by this run.
    if (unlinkat(folder, partial.c_str(), 0) != 0 && errno != ENOENT) {
        partialFolder = -1;
        held_->FailWithErrno();
    }
    Descriptor file(openat(folder, partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        partialFolder = -1;
        held_->FailWithErrno();
    }
    if (permissions && fchmod(file.get(), static_cast<mode_t>(*permissions & fs::perms::mask)) != 0) {
        held_->FailWithErrno();
    }
    std::FILE* stream = fdopen(file.get(), "wb");
    if (stream == nullptr) held_->FailWithErrno();
    file.release();
    return payload::FileStream(stream);
}

void OutputPlace::PlacePartial() {
    const int folder = held_->folder.fd.get();
    if (renameat(folder, held_->Partial().c_str(), folder, held_->name.c_str()) != 0) held_->FailWithErrno();
    partialFolder = -1;
}

void OutputPlace::RemovePartial() noexcept {
    unlinkat(held_->folder.fd.get(), held_->Partial().c_str(), 0);
    partialFolder = -1;
}

payload::FileStream OutputPlace::OpenSpecial() {
    // The kernel's protected_fifos rule, decided on what was opened: another
    // user's pipe or device in a shared sticky folder may be one they swap in
    // under the name to take what is written.
    if (!TrustedIn(held_->folder.status, held_->status.st_uid)) {
        held_->Fail("Not writing to \"" + support::FullPathForMessage(held_->folder.shown / held_->name) +
                    "\" of user " + std::to_string(held_->status.st_uid) +
                    ": in a sticky folder that others may write to, only the pipes and devices of this user or of "
                    "the folder's owner are written to");
    }
    // Opened again through the descriptor held, not by name: the very node
    // that was checked.
    const std::string self = "/proc/self/fd/" + std::to_string(held_->special.get());
    Descriptor file(open(self.c_str(), O_WRONLY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || fstat(file.get(), &opened) != 0) held_->FailWithErrno();
    if (opened.st_dev != held_->status.st_dev || opened.st_ino != held_->status.st_ino) {
        held_->Fail("The file changed while it was opened");
    }
    std::FILE* stream = fdopen(file.get(), "wb");
    if (stream == nullptr) held_->FailWithErrno();
    file.release();
    return payload::FileStream(stream);
}

void RemovePartialFileOnInterrupt() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = RemovePartialAndEnd;
        sigemptyset(&action.sa_mask);
        struct sigaction before {};
        sigaction(signal, &action, &before);
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (before.sa_handler == SIG_IGN) sigaction(signal, &before, nullptr);
    }
}

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace oru::pack
