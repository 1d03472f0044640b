#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "payload/block_codec.h"
#include "payload/block_format.h"
#include "payload/errors.h"

namespace oru::payload {
namespace {

using namespace block_format;

constexpr std::size_t kHashTableEntries = 4096;

inline std::uint32_t Hash(std::uint32_t b0, std::uint32_t b1, std::uint32_t b2) {
    return ((((b0 << 4) ^ b1) << 4 ^ b2) * 40543u >> 4) & 0xFFFu;
}

// Three bytes as a little-endian number; reads four, so p[3] must exist.
inline std::uint32_t Load3(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return word & 0xFFFFFFu;
    } else {
        return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
    }
}

// The same without reading past the third byte, for the end of a chunk.
inline std::uint32_t Load3Last(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
}

// How many of the bytes a[0..limit) equal b[0..limit); reads up to 16 bytes
// past both starts, so the caller guarantees they exist.
inline std::size_t CommonPrefix16(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
    for (std::size_t i = 0; i < 16; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const std::uint64_t diff = x ^ y;
            const int firstDifferent =
                std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff);
            return std::min(limit, i + static_cast<std::size_t>(firstDifferent) / 8);
        }
    }
    return limit;
}

inline void PutControlWord(std::uint8_t* at, std::uint32_t word) {
    at[0] = static_cast<std::uint8_t>(word >> 8);
    at[1] = static_cast<std::uint8_t>(word);
}

}  // namespace

std::size_t CompressBlock(std::span<const std::uint8_t> chunk, std::span<std::uint8_t> block) {
    const std::size_t n = chunk.size();
    if (n > kChunkSize || block.size() < CompressWorkAreaSize(n)) {
        throw std::invalid_argument("CompressBlock: chunk too long or work area too small");
    }
    // Entries are signed 16-bit: a position of 32768 or more reads back
    // negative and can never be the start of a match.
    std::unique_ptr<std::int16_t[]> table(new (std::nothrow) std::int16_t[kHashTableEntries]);
    if (!table) throw LzrwError();
    std::fill_n(table.get(), kHashTableEntries, std::int16_t{-1});

    const std::uint8_t* in = chunk.data();
    std::uint8_t* out = block.data();
    out[0] = kCompressedFlag;
    std::size_t p = 0;
    std::size_t o = 3;
    std::size_t q = 1;
    unsigned k = 0;
    std::uint32_t w = 0;  // only its low 16 bits are ever stored

    while (p < n && o <= n) {
        if (k == kItemsPerGroup) {
            PutControlWord(out + q, w);
            q = o;
            o += 2;
            k = 0;
        }
        ++k;
        const std::uint8_t c = in[p];
        if (p + 1 < n && in[p + 1] == c) {
            const std::size_t runLimit = std::min(kMaxEncodedRun, n - p);
            std::size_t r = 2;
            while (r < runLimit && in[p + r] == c) ++r;
            if (r >= kMinRun) {
                const std::size_t field = r - kMinRun;
                out[o] = 0;
                out[o + 1] = static_cast<std::uint8_t>(field >> 8);
                out[o + 2] = static_cast<std::uint8_t>(field);
                out[o + 3] = c;
                o += 4;
                p += r;
                w = w << 1 | 1;
                continue;
            }
        }
        // Fewer than three bytes left: no match is possible, and the table is
        // never probed again in this block.
        if (n - p >= kMinMatch) {
            // The three bytes at p, and past them a fourth when there is one.
            const std::uint32_t current = n - p > kMinMatch ? Load3(in + p) : Load3Last(in + p);
            const std::uint32_t h = Hash(current & 0xFF, current >> 8 & 0xFF, current >> 16);
            const int e = table[h];
            table[h] = static_cast<std::int16_t>(p);
            // Decide on the first three bytes without branching on the entry's
            // age, which is a coin toss on poorly compressible data: an entry
            // out of reach compares position 0 and is then ignored.
            const auto entry = static_cast<std::size_t>(static_cast<std::uint16_t>(e));
            const std::size_t distance = p - entry;  // wraps for the empty entry
            const std::size_t usable =
                static_cast<std::size_t>(distance - 1 < kMaxDistance) & static_cast<std::size_t>(e >= 0);
            const std::uint8_t* earlier = in + (entry & (std::size_t{0} - usable));
            // earlier[3] is at most in[p + 2], or in[3] with at least four bytes behind p.
            const std::uint32_t before = n - p > kMinMatch ? Load3(earlier) : Load3Last(earlier);
            if ((usable != 0) & (before == current)) {
                const std::size_t matchLimit = std::min(kMaxMatch, n - p);
                std::size_t m;
                if (n - p >= kMinMatch + 16) {
                    m = kMinMatch + CommonPrefix16(in + p + kMinMatch, earlier + kMinMatch, matchLimit - kMinMatch);
                } else {
                    m = kMinMatch;
                    while (m < matchLimit && in[p + m] == earlier[m]) ++m;
                }
                out[o] = static_cast<std::uint8_t>(distance >> 4);
                out[o + 1] = static_cast<std::uint8_t>((distance & 0xF) << 4 | (m - kMinMatch));
                o += 2;
                p += m;
                w = w << 1 | 1;
                continue;
            }
        }
        out[o++] = c;
        ++p;
        w <<= 1;
    }
    PutControlWord(out + q, w << (kItemsPerGroup - k));

    if (o > n) {
        out[0] = kStoredFlag;
        if (n > 0) std::memcpy(out + 1, in, n);
        return n + 1;
    }
    return o;
}

}  // namespace oru::payload
