#pragma once

#include <cstddef>

// Item limits shared by the block encoder and decoder.
namespace oru::block_format {

inline constexpr std::size_t kMaxDistance = 4095;
inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 18;
inline constexpr std::size_t kMinRun = 16;
inline constexpr std::size_t kMaxEncodedRun = 4095;
inline constexpr unsigned kItemsPerGroup = 16;

}  // namespace oru::block_format
