#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "payload/stream.h"
#include "platform/win32/unique_handle.h"

namespace oru::app {

// The bytes of a resource as the program's file holds them, read through a
// handle into a small buffer used over and over. Reading a large resource
// that way spares the process a page mapping for each of its pages, which
// can cost more than working through the bytes (a virtual machine that maps
// each page for its guest on its first touch). The file at the program's
// path need not be the one running: what is read must be checked against
// what the running program carries.
class ProgramFileRecord {
public:
    // Nothing when the file cannot be opened or does not hold resource
    // where the running image says it does.
    static std::optional<ProgramFileRecord> Open(HINSTANCE instance, std::span<const std::uint8_t> resource);

    std::uint64_t Size() const { return size_; }
    // Reads up to count bytes at position within the resource; fewer only at
    // its end. Safe to call from several threads at once.
    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const;

private:
    ProgramFileRecord(platform::win32::UniqueHandle file, std::uint64_t offset, std::uint64_t size)
        : file_(std::move(file)), offset_(offset), size_(size) {}

    platform::win32::UniqueHandle file_;
    std::uint64_t offset_;
    std::uint64_t size_;
};

// A ProgramFileRecord read in order, a buffer at a time.
class ProgramFileStream final : public payload::Stream {
public:
    explicit ProgramFileStream(const ProgramFileRecord& record) : record_(record), buffer_(kBufferSize) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(record_.Size()); }

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    const ProgramFileRecord& record_;
    std::vector<std::uint8_t> buffer_;
    // The buffer holds the record's bytes from bufferStart_, bufferSize_ of them.
    std::uint64_t bufferStart_ = 0;
    std::size_t bufferSize_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace oru::app
