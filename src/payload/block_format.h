#pragma once

#include <cstddef>

// Item limits shared by the block encoder and decoder.
namespace oru::payload::block_format {

inline constexpr std::size_t kMaxDistance = 4095;
inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 18;
inline constexpr std::size_t kMinRun = 16;
inline constexpr std::size_t kMaxEncodedRun = 4095;
inline constexpr unsigned kItemsPerGroup = 16;

// Bytes each part takes in a compressed block.
inline constexpr std::size_t kControlWordBytes = 2;
inline constexpr std::size_t kCopyItemBytes = 2;
inline constexpr std::size_t kRunItemBytes = 4;

// A copy's 16-bit item holds a 12-bit distance and a 4-bit count; a run's
// first 12 bits are zero and the next 12 its count.
static_assert(kMaxDistance == (1u << 12) - 1);
static_assert(kMaxMatch == kMinMatch + 15);
// The longest run a decoder must accept, though the encoder stops at kMaxEncodedRun.
inline constexpr std::size_t kMaxRun = 0xFFF + kMinRun;
static_assert(kMaxEncodedRun <= kMaxRun);
// The control word has one bit per item.
static_assert(kItemsPerGroup == 8 * kControlWordBytes);

// No item yields more bytes per byte of block than a run does; this bounds
// what a block can decode to by its length.
inline constexpr std::size_t kMostBytesPerBlockByte = (kMaxRun + kRunItemBytes - 1) / kRunItemBytes;
static_assert(kMaxMatch <= kMostBytesPerBlockByte * kCopyItemBytes);

}  // namespace oru::payload::block_format
