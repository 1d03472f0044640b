#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "payload/stream.h"

namespace oru::payload {

// A file on disk as a Stream. Opening reports FileOpenError / FileCreateError
// with the full path; read and write failures report StreamReadError /
// StreamWriteError.
class FileStream final : public Stream {
public:
    enum class Mode { OpenRead, Create };

    FileStream(const std::filesystem::path& path, Mode mode);
    // Takes an open file over; it is closed with the stream.
    explicit FileStream(std::FILE* file) : file_(file) {}
    ~FileStream() override;
    FileStream(FileStream&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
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

}  // namespace oru::payload
