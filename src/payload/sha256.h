#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace oru {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 on the processor's SHA extensions, about ten times faster than a
// portable implementation. Gives nothing on a processor without them; the
// caller then asks the system's implementation.
std::optional<Sha256Digest> Sha256OnProcessor(std::span<const std::uint8_t> bytes);

// Lower-case hexadecimal, as sha256sum prints it.
std::string ToHex(const Sha256Digest& digest);

}  // namespace oru
