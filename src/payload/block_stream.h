#pragma once

#include <cstddef>
#include <cstdint>

#include "payload/stream.h"

// The block stream frames a byte sequence of any length as independently
// coded blocks: a 4-byte little-endian total (the bytes that follow it), then
// for each block a 4-byte length and the block.
namespace oru::payload {

struct BlockStreamSummary {
    std::size_t blocks = 0;
    std::size_t storedBlocks = 0;
    std::int64_t decodedBytes = 0;
};

// Codes count bytes of source, from its position, into a block stream written
// at destination's position; destination must allow seeking back, since the
// total is written last. Leaves destination just after the last block.
// Throws StreamReadError when source holds fewer than count bytes.
void WriteBlockStream(Stream& source, Stream& destination, std::int64_t count);

// The memory that decoding the block stream at source's position into an
// empty MemoryStream takes at most: each stored block's bytes, at most a
// chunk for each compressed one (no more than its length lets it yield), and
// a whole decode area where each compressed block starts. Reads only the blocks' lengths and flags, and
// leaves source where it was; where the stream breaks off or turns
// malformed, counts only the blocks before.
std::int64_t BlockStreamDecodeRoom(Stream& source);

// Reads one block stream at source's position and appends what it decodes
// to at destination's position; leaves source just after the last block.
// A source that ends early gives StreamReadError, malformed blocks
// MalformedBlockStreamError naming the block; what was decoded before stays
// in destination.
BlockStreamSummary ReadBlockStream(Stream& source, Stream& destination);

}  // namespace oru::payload
