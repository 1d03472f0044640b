#pragma once

#include <cstdint>

#include "payload/sha256.h"
#include "payload/stream.h"

namespace oru::payload {

// Keeps nothing of what is written to it but its SHA-256 and its size.
// Written in order only: it cannot be read or moved about in.
class DigestStream final : public Stream {
public:
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override { return size_; }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override { return size_; }

    // The digest of every byte written; the stream is spent.
    Sha256Digest Finish() { return hasher_.Finish(); }

private:
    Sha256Hasher hasher_;
    std::int64_t size_ = 0;
};

}  // namespace oru::payload
