#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace oru::payload {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 on the processor's SHA extensions where it has them, else in
// portable C++. Computed here rather than by Windows' CNG, whose bcrypt.dll
// the loader would look for beside the program first.
Sha256Digest Sha256(std::span<const std::uint8_t> bytes);

// On the processor's SHA extensions, about ten times faster than the portable
// one. Gives nothing on a processor without them.
std::optional<Sha256Digest> Sha256OnProcessor(std::span<const std::uint8_t> bytes);

// On any processor.
Sha256Digest Sha256Portable(std::span<const std::uint8_t> bytes);

// Lower-case hexadecimal, as sha256sum prints it.
std::string ToHex(const Sha256Digest& digest);

}  // namespace oru::payload
