/*
 * Defines the byte-stream helpers. Stream builds ReadExact and Remaining on each subclass's
 * virtual Read, Size and Position, and the free functions assemble fixed-width little-endian
 * integers on top of them. MemoryStream owns a growable buffer that may hold a gap beyond its
 * size; writing there zero-fills the gap first. Producers can write in place through WriteArea
 * followed by Commit. ReadOnlyMemoryStream reads a borrowed span and rejects writes.
 */
#include "payload/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "payload/errors.h"

namespace oru::payload {

void Stream::ReadExact(void* buffer, std::size_t count) {
    if (Read(buffer, count) != count) throw StreamReadError();
}

std::int64_t Stream::Remaining() const {
    // Clamps to zero when a seek has moved the position past the end.
    return std::max<std::int64_t>(0, Size() - Position());
}

std::uint8_t ReadUInt8(Stream& stream) {
    std::uint8_t value = 0;
    stream.ReadExact(&value, 1);
    return value;
}

std::uint32_t ReadUInt32LE(Stream& stream) {
    std::uint8_t b[4];
    stream.ReadExact(b, 4);
    return LoadUInt32LE(b);
}

std::int32_t ReadInt32LE(Stream& stream) {
    // The unsigned value is reinterpreted bit for bit, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(ReadUInt32LE(stream));
}

void WriteUInt8(Stream& stream, std::uint8_t value) {
    stream.Write(&value, 1);
}

void WriteUInt32LE(Stream& stream, std::uint32_t value) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    stream.Write(b, 4);
}

void WriteInt32LE(Stream& stream, std::int32_t value) {
    WriteUInt32LE(stream, static_cast<std::uint32_t>(value));
}

void CopyBytes(Stream& from, Stream& to, std::int64_t count) {
    std::uint8_t buffer[65536];
    while (count > 0) {
        // Copies in chunks of at most 64 KiB through the stack buffer, e.g. 150000 bytes go as
        // 65536, 65536 and 18928. A count of zero or less copies nothing.
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, sizeof buffer));
        from.ReadExact(buffer, n);
        to.Write(buffer, n);
        count -= static_cast<std::int64_t>(n);
    }
}

MemoryStream::MemoryStream(std::span<const std::uint8_t> bytes) {
    Write(bytes.data(), bytes.size());
    // Write has advanced the position to the end, so it is reset to make reads start at the first
    // byte.
    position_ = 0;
}

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      position_(std::exchange(other.position_, 0)) {}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
    buffer_ = std::move(other.buffer_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    position_ = std::exchange(other.position_, 0);
    return *this;
}

std::size_t MemoryStream::Read(void* buffer, std::size_t count) {
    // An empty read may come with no buffer at all (an empty block's output).
    if (count == 0 || position_ >= size_) return 0;
    const std::size_t n = std::min(count, size_ - position_);
    std::memcpy(buffer, buffer_.get() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return;
    std::memcpy(WriteArea(count), buffer, count);
    Commit(count);
}

std::uint8_t* MemoryStream::WriteArea(std::size_t count) {
    // Checks that position + count cannot overflow before the addition is made.
    if (count > std::numeric_limits<std::size_t>::max() - position_) throw StreamWriteError();
    const std::size_t end = position_ + count;
    if (end > capacity_) Grow(end);
    // Writing past the end zero-fills the gap and raises size_. For example, size 10, position 20
    // and count 4 zero bytes 10 to 19 and set size 20.
    if (position_ > size_) {
        std::memset(buffer_.get() + size_, 0, position_ - size_);
        size_ = position_;
    }
    return buffer_.get() + position_;
}

void MemoryStream::Commit(std::size_t count) {
    position_ += count;
    // max keeps the size unchanged when writing over the middle.
    size_ = std::max(size_, position_);
}

void MemoryStream::Seek(std::int64_t position) {
    if (position < 0) throw std::invalid_argument("MemoryStream::Seek: negative position");
    // There is no upper bound; a later write fills the gap.
    position_ = static_cast<std::size_t>(position);
}

void MemoryStream::Reserve(std::size_t capacity) {
    // Never shrinks. Only the first size_ bytes are carried into the new buffer.
    if (capacity > capacity_) {
        BufferMemory grown = AllocateBuffer(capacity);
        if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    }
}

void MemoryStream::Clear() {
    buffer_.reset();
    size_ = capacity_ = position_ = 0;
}

void MemoryStream::Grow(std::size_t needed) {
    // Geometric growth keeps appending block by block linear overall.
    const std::size_t doubled = capacity_ > std::numeric_limits<std::size_t>::max() / 2 ? needed : capacity_ * 2;
    Reserve(std::max({needed, doubled, std::size_t{4096}}));
}

std::size_t ReadOnlyMemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ >= bytes_.size()) return 0;
    const std::size_t n = std::min(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void ReadOnlyMemoryStream::Write(const void*, std::size_t) {
    throw StreamWriteError();
}

void ReadOnlyMemoryStream::Seek(std::int64_t position) {
    if (position < 0) throw std::invalid_argument("ReadOnlyMemoryStream::Seek: negative position");
    position_ = static_cast<std::size_t>(position);
}

}  // namespace oru::payload
