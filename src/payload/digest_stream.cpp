/*
 * Hashes and counts what is written but keeps none of the bytes, so reading always throws.
 */
#include "payload/digest_stream.h"

#include <stdexcept>

namespace oru::payload {

std::size_t DigestStream::Read(void*, std::size_t) {
    throw std::logic_error("DigestStream::Read: nothing written is kept");
}

void DigestStream::Write(const void* buffer, std::size_t count) {
    hasher_.Update({static_cast<const std::uint8_t*>(buffer), count});
    size_ += static_cast<std::int64_t>(count);
}

void DigestStream::Seek(std::int64_t position) {
    // Only the current end is accepted, so seeking to where the writer already stands does
    // nothing.
    if (position != size_) throw std::logic_error("DigestStream::Seek: written in order only");
}

}  // namespace oru::payload
