#pragma once

#include <cstdint>
#include <span>
#include <string>

// The version a Windows program states of itself in its version resource.
namespace oru::pe {

// The "ProductVersion" text of the version resource, in UTF-8, or, when it
// has none, its fixed product version as "A.B.C.D"; empty when the bytes are
// not a Windows program or carry no version resource. Throws Failure when
// the headers or the resource are broken.
std::string ProductVersion(std::span<const std::uint8_t> image);

}  // namespace oru::pe
