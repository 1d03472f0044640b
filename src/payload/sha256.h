#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace oru::payload {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of bytes that come in pieces.
class Sha256Hasher {
public:
    // Runs count 64-byte blocks through the compression function, updating state.
    using Compressor = void (*)(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

    // On the processor's SHA extensions where it has them, else in portable C++.
    Sha256Hasher();
    explicit Sha256Hasher(Compressor compress);

    void Update(std::span<const std::uint8_t> bytes);
    // The digest of every byte given; the hasher is spent.
    Sha256Digest Finish();

private:
    static constexpr std::size_t kBlockSize = 64;

    Compressor compress_;
    std::uint32_t state_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The start of a block whose end has not come yet.
    std::uint8_t pending_[kBlockSize] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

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
