#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "payload/block_format.h"

// One block of the LZRW1/KH scheme: a chunk of up to 32781 bytes coded on its
// own, either stored (flag 0x80) or compressed (flag 0x40) as groups of a
// big-endian 16-bit control word and up to 16 literal, copy or run items.
namespace oru::payload {

inline constexpr std::size_t kChunkSize = 32781;
inline constexpr std::size_t kMaxBlockLength = kChunkSize + 1;
inline constexpr std::uint8_t kStoredFlag = 0x80;
inline constexpr std::uint8_t kCompressedFlag = 0x40;

// The encoder only notices that its output does not fit after finishing the
// item during which it passed n, by which time it may have written n + 5.
constexpr std::size_t CompressWorkAreaSize(std::size_t chunkLength) {
    return chunkLength + block_format::kControlWordBytes + block_format::kRunItemBytes;
}

// The decoder copies in whole words and may write this far past the last
// decoded byte; the bytes there are scratch.
inline constexpr std::size_t kDecodeSlack = 32;
inline constexpr std::size_t kDecompressAreaSize = kChunkSize + kDecodeSlack;

// Codes chunk (0 to kChunkSize bytes) into block, which must hold at least
// CompressWorkAreaSize(chunk.size()) bytes. Returns the block's length, 1 to
// chunk.size() + 1. Throws LzrwError when the hash table cannot be obtained.
std::size_t CompressBlock(std::span<const std::uint8_t> chunk, std::span<std::uint8_t> block);

enum class BlockFault {
    None,
    BadLength,
    ControlWordCutShort,
    ItemCutShort,
    DistanceTooFar,
    OutputTooLong,
};

struct BlockDecodeResult {
    std::size_t decodedLength = 0;
    BlockFault fault = BlockFault::None;
    std::size_t faultOffset = 0;  // offset in the block of the offending item
};

// Decodes block into output without throwing; never reads outside block nor
// writes outside output, whatever the block holds.
BlockDecodeResult DecodeBlock(std::span<const std::uint8_t> block,
                              std::span<std::uint8_t, kDecompressAreaSize> output) noexcept;

std::string DescribeBlockFault(const BlockDecodeResult& result);

// Decodes block into output and returns the number of bytes it decodes to
// (0 to kChunkSize). Throws MalformedBlockStreamError for a malformed block.
std::size_t DecompressBlock(std::span<const std::uint8_t> block, std::span<std::uint8_t, kDecompressAreaSize> output);

}  // namespace oru::payload
