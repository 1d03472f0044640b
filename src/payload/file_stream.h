#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "payload/stream.h"

namespace oru {

// A file on disk as a Stream. Opening reports FileOpenError / FileCreateError
// with the full path; read and write failures report StreamReadError /
// StreamWriteError.
class FileStream final : public Stream {
public:
    enum class Mode { OpenRead, Create };

    FileStream(const std::filesystem::path& path, Mode mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override;
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;

    // Flushes and closes; throws StreamWriteError if buffered bytes cannot be written.
    void Close();

private:
    std::FILE* file_ = nullptr;
};

// Replaces target with what writeContent writes, all or nothing: the bytes go
// to a new file beside the target, which takes the target's name only once it
// is complete. On any failure the partial file is removed and the target is
// left as it was.
void WriteFileAtomically(const std::filesystem::path& target, const std::function<void(Stream&)>& writeContent);

}  // namespace oru
