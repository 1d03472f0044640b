#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "oru-pack/file_system.h"
#include "payload/errors.h"
#include "support/file_error_text.h"

namespace oru::pack {
namespace {

// The partial file being written, for the signal handler: a fixed buffer and
// a flag, since a handler may touch nothing else.
char partialPath[4096];
volatile std::sig_atomic_t partialInProgress = 0;

extern "C" void RemovePartialAndEnd(int signal) {
    if (partialInProgress != 0) unlink(partialPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::string& toForMessage) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) throw payload::FileCreateError(toForMessage, error.message());
}

payload::FileStream CreatePartialFile(const std::filesystem::path& partial,
                                      std::optional<std::filesystem::perms> permissions) {
    const std::string name = partial.native();
    if (name.size() >= sizeof partialPath) {
        throw payload::FileCreateError(support::FullPathForMessage(partial), std::strerror(ENAMETOOLONG));
    }
    partialInProgress = 0;
    std::memcpy(partialPath, name.c_str(), name.size() + 1);
    partialInProgress = 1;
    // A stopped run's leftover, or whatever was planted under the name: the
    // name is removed, never followed, and made anew only by this run.
    if (unlink(name.c_str()) != 0 && errno != ENOENT) {
        partialInProgress = 0;
        throw payload::FileCreateError(support::FullPathForMessage(partial), std::strerror(errno));
    }
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        partialInProgress = 0;
        throw payload::FileCreateError(support::FullPathForMessage(partial), std::strerror(errno));
    }
    if (permissions && fchmod(fd, static_cast<mode_t>(*permissions & std::filesystem::perms::mask)) != 0) {
        const int error = errno;
        close(fd);
        throw payload::FileCreateError(support::FullPathForMessage(partial), std::strerror(error));
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        throw payload::FileCreateError(support::FullPathForMessage(partial), std::strerror(error));
    }
    return payload::FileStream(file);
}

void ForgetPartialFile() {
    partialInProgress = 0;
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

void RefuseLinkOthersPlanted(const std::filesystem::path& link, const std::filesystem::path& named) {
    struct stat linkStatus {};
    struct stat folderStatus {};
    if (lstat(link.c_str(), &linkStatus) != 0 || stat(link.parent_path().c_str(), &folderStatus) != 0) {
        throw payload::FileCreateError(support::FullPathForMessage(named), std::strerror(errno));
    }
    const bool othersMayPlant =
        (folderStatus.st_mode & S_ISVTX) != 0 && (folderStatus.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!othersMayPlant || linkStatus.st_uid == geteuid() || linkStatus.st_uid == folderStatus.st_uid) return;
    throw payload::FileCreateError(
        support::FullPathForMessage(named),
        "Not following the symbolic link \"" + support::FullPathForMessage(link) + "\" of user " +
            std::to_string(linkStatus.st_uid) +
            ": in a sticky folder that others may write to, only the links of this user or of "
            "the folder's owner are followed");
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace oru::pack
