#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace oru::payload {

// The record is checked a chunk at a time: the build stores the SHA-256 of
// each chunk, so that its bytes can be decoded as soon as they are checked,
// while the rest is still being read.
inline constexpr std::size_t kCheckedChunkSize = std::size_t{1} << 20;
inline constexpr std::size_t kChunkDigestHexDigits = 64;

// The table the build stores: each chunkSize bytes' SHA-256 in hex, in
// order, nothing between them. An empty record has none.
std::string ChunkDigestTable(std::span<const std::uint8_t> record, std::size_t chunkSize = kCheckedChunkSize);

}  // namespace oru::payload
