/*
 * Wraps a C stdio FILE as a Stream, using the wide-character open call on Windows and 64-bit
 * offset calls on both platforms. The constructor turns a failed open into FileCreateError or
 * FileOpenError carrying the system's reason, and it refuses a folder opened for reading. Reads
 * and seeks report StreamReadError; writes and Close report StreamWriteError. Close is the only
 * way to learn whether buffered bytes reached the file, since the destructor closes without
 * reporting.
 */
#include "payload/file_stream.h"

#include <cerrno>
#include <system_error>

#include "payload/errors.h"
#include "support/file_error_text.h"
#include "support/utf8_text.h"

namespace oru::payload {
namespace {

std::FILE* OpenFile(const std::filesystem::path& path, FileStream::Mode mode) {
#ifdef _WIN32
    // "wb" creates or truncates and "rb" opens an existing file, both in binary mode, so no line
    // endings are translated.
    return _wfopen(path.c_str(), mode == FileStream::Mode::Create ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), mode == FileStream::Mode::Create ? "wb" : "rb");
#endif
}

// 64-bit offsets: the payload alone is tens of megabytes and inputs may pass 2 GiB.
std::int64_t Tell(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

bool SeekTo(std::FILE* file, std::int64_t offset, int origin) {
#ifdef _WIN32
    return _fseeki64(file, offset, origin) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), origin) == 0;
#endif
}

}  // namespace

FileStream::FileStream(const std::filesystem::path& path, Mode mode) {
    // Cleared first so that a value left by an earlier call is not reported as this open's reason;
    // EIO is reported when the open failed without setting errno.
    errno = 0;
#ifdef _WIN32
    _doserrno = 0;
#endif
    file_ = OpenFile(path, mode);
    if (file_ == nullptr) {
        const std::string reason = support::LastOpenErrorText(errno != 0 ? errno : EIO);
        if (mode == Mode::Create) throw FileCreateError(support::FullPathForMessage(path), reason);
        throw FileOpenError(support::FullPathForMessage(path), reason);
    }
    // A directory opens for reading on some systems; refuse it as the system would.
    if (mode == Mode::OpenRead && std::filesystem::is_directory(path)) {
        std::fclose(file_);
        file_ = nullptr;
        throw FileOpenError(support::FullPathForMessage(path), std::generic_category().message(EISDIR));
    }
}

FileStream::~FileStream() {
    if (file_ != nullptr) std::fclose(file_);
}

std::size_t FileStream::Read(void* buffer, std::size_t count) {
    // A short count with no stream error means end of file: the caller gets fewer bytes, not an
    // exception.
    const std::size_t n = std::fread(buffer, 1, count, file_);
    if (n < count && std::ferror(file_)) throw StreamReadError();
    return n;
}

void FileStream::Write(const void* buffer, std::size_t count) {
    // An empty write returns at once and touches nothing.
    if (count == 0) return;
    if (std::fwrite(buffer, 1, count, file_) != count) throw StreamWriteError();
}

std::int64_t FileStream::Position() const {
    return Tell(file_);
}

void FileStream::Seek(std::int64_t position) {
    // A failed seek is reported as a read failure, like the other positioning errors here.
    if (!SeekTo(file_, position, SEEK_SET)) throw StreamReadError();
}

std::int64_t FileStream::Size() const {
    // Measures by seeking to the end and back: for a 5000-byte file read up to position 100, it
    // returns 5000 and leaves the position at 100.
    const std::int64_t here = Tell(file_);
    if (!SeekTo(file_, 0, SEEK_END)) throw StreamReadError();
    const std::int64_t size = Tell(file_);
    if (!SeekTo(file_, here, SEEK_SET)) throw StreamReadError();
    return size;
}

void FileStream::Close() {
    if (file_ == nullptr) return;
    // file_ is cleared before flushing, so the destructor never closes the handle a second time,
    // even when this throws.
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    // fclose runs even after a failed flush, so the handle is released in every case.
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) throw StreamWriteError();
}

}  // namespace oru::payload
