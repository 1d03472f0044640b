#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "payload/buffer_memory.h"

// A small byte-stream abstraction: what the codec and the record need of a
// source or destination, and no more.
namespace oru::payload {

class Stream {
public:
    virtual ~Stream() = default;

    // Reads up to count bytes; returns how many were read (fewer only at the end).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes all count bytes or throws.
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::int64_t Position() const = 0;
    virtual void Seek(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;

    // Reads exactly count bytes or throws StreamReadError.
    void ReadExact(void* buffer, std::size_t count);
    std::int64_t Remaining() const;
};

// Integers of the payload formats, assembled byte by byte whatever the host's byte order.
std::uint8_t ReadUInt8(Stream& stream);
// The 4-byte little-endian number at bytes.
inline std::uint32_t LoadUInt32LE(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
std::int32_t ReadInt32LE(Stream& stream);
std::uint32_t ReadUInt32LE(Stream& stream);
void WriteUInt8(Stream& stream, std::uint8_t value);
void WriteUInt32LE(Stream& stream, std::uint32_t value);
void WriteInt32LE(Stream& stream, std::int32_t value);

// Copies exactly count bytes; throws StreamReadError when from ends first.
void CopyBytes(Stream& from, Stream& to, std::int64_t count);

// A growable in-memory buffer. Seeking past the end and writing there fills
// the gap with zeros.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::span<const std::uint8_t> bytes);
    MemoryStream(MemoryStream&& other) noexcept;
    MemoryStream& operator=(MemoryStream&& other) noexcept;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }

    std::span<const std::uint8_t> Bytes() const { return {buffer_.get(), size_}; }
    void Reserve(std::size_t capacity);
    // Room for up to count bytes at the position, for a producer that writes
    // in place; Commit then keeps the first count bytes written there.
    std::uint8_t* WriteArea(std::size_t count);
    void Commit(std::size_t count);
    // Empties the stream and releases its memory.
    void Clear();

private:
    void Grow(std::size_t needed);

    BufferMemory buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
};

// Reads bytes that live elsewhere (a resource, say) without copying them.
class ReadOnlyMemoryStream final : public Stream {
public:
    explicit ReadOnlyMemoryStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace oru::payload
