#pragma once

#include <cstdint>

// The wizard's designed colours, as 0xRRGGBB. With high contrast on, the
// theme's colours take their place (ui/shown_colors.h).
namespace oru::wizard {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
// The quiet texts beside the buttons: "Cancelar" and the install's phase.
inline constexpr std::uint32_t kQuietGrey = 0x4F4F4F;
inline constexpr std::uint32_t kBrowseGrey = 0x4A4A4A;
inline constexpr std::uint32_t kDarkGrey = 0x303030;
inline constexpr std::uint32_t kNavy = 0x000080;

}  // namespace oru::wizard
