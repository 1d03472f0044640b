/*
 * Codes one chunk of up to kChunkSize bytes into a block and back. CompressBlock takes, at each
 * position, a run of one byte, a copy of earlier bytes found through a hash table of positions, or
 * a literal. It packs up to sixteen items behind each 16-bit control word, whose bits, from the
 * top, mark copies and runs. Output that would outgrow the chunk is replaced by the chunk stored
 * raw. DecodeBlock undoes both forms, checking lengths as it goes, and DecompressBlock throws on
 * the first fault it reports.
 */
#include "payload/block_codec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "payload/errors.h"

namespace oru {
namespace {

constexpr std::size_t kHashTableEntries = 4096;
// A copy's distance fills 12 bits, a byte and a nibble; distance 0 is left for runs.
constexpr std::size_t kMaxDistance = 4095;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
constexpr std::size_t kMinRun = 16;
// Keeps a run's field, r - kMinRun, at most 0x0FEF, so the high nibble of its second byte stays 0
// and reads as distance 0.
constexpr std::size_t kMaxRun = 4095;
constexpr unsigned kItemsPerGroup = 16;

// Mixes the three bytes at bytes into a 12-bit table index; the caller must have three bytes left.
inline std::uint32_t Hash(const std::uint8_t* bytes) {
    const std::uint32_t mixed = ((static_cast<std::uint32_t>(bytes[0]) << 4 ^ bytes[1]) << 4) ^ bytes[2];
    return (mixed * 40543u >> 4) & 0xFFFu;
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
    // p reads the chunk, o writes the block, q holds the current group's control word, k counts
    // its items and w gathers their bits, the first highest.
    std::size_t p = 0;
    std::size_t o = 3;
    std::size_t q = 1;
    unsigned k = 0;
    std::uint32_t w = 0;  // only its low 16 bits are ever stored

    // Stops once the output passes the chunk's length, since the block will then be stored
    // instead.
    while (p < n && o <= n) {
        // A full group: its control word fills its two bytes, and two more are held for the next.
        if (k == kItemsPerGroup) {
            PutControlWord(out + q, w);
            q = o;
            o += 2;
            k = 0;
        }
        const std::uint8_t c = in[p];
        const std::size_t runLimit = std::min(kMaxRun, n - p);
        std::size_t r = 1;
        while (r < runLimit && in[p + r] == c) ++r;

        // A run item is 0, the field's two bytes and the byte: 20 copies of c give 00 00 04 c,
        // read back as distance 0 and count 4 + 16.
        if (r >= kMinRun) {
            const std::size_t field = r - kMinRun;
            out[o] = 0;
            out[o + 1] = static_cast<std::uint8_t>(field >> 8);
            out[o + 2] = static_cast<std::uint8_t>(field);
            out[o + 3] = c;
            o += 4;
            p += r;
            w = w << 1 | 1;
        } else {
            std::size_t m = 0;
            // Fewer than three bytes left: no match is possible and the table
            // is never probed again in this block.
            if (n - p >= kMinMatch) {
                const std::uint32_t h = Hash(in + p);
                const int e = table[h];
                // Updated before the old entry is tried, so later probes find the nearest
                // occurrence.
                table[h] = static_cast<std::int16_t>(p);
                if (e >= 0 && p - static_cast<std::size_t>(e) <= kMaxDistance) {
                    const std::uint8_t* earlier = in + e;
                    const std::size_t matchLimit = std::min(kMaxMatch, n - p);
                    while (m < matchLimit && in[p + m] == earlier[m]) ++m;
                    if (m >= kMinMatch) {
                        const std::size_t distance = p - static_cast<std::size_t>(e);
                        // Distance 300 (0x12C) with length 5 gives 0x12 and 0xC2, rebuilt as 0x12
                        // << 4 | 0xC = 300 and 2 + 3 = 5.
                        out[o] = static_cast<std::uint8_t>(distance >> 4);
                        out[o + 1] = static_cast<std::uint8_t>((distance & 0xF) << 4 | (m - kMinMatch));
                        o += 2;
                        p += m;
                        w = w << 1 | 1;
                    }
                }
            }
            if (m < kMinMatch) {
                out[o++] = c;
                ++p;
                w <<= 1;
            }
        }
        ++k;
    }
    // Moves the last group's k bits to the top of the word, unused bits 0: with k = 3, a shift of
    // 13.
    PutControlWord(out + q, w << (kItemsPerGroup - k));

    // The block becomes the flag and the chunk, n + 1 bytes. An empty chunk lands here too, as o
    // starts at 3, giving a block of 1.
    if (o > n) {
        out[0] = kStoredFlag;
        if (n > 0) std::memcpy(out + 1, in, n);
        return n + 1;
    }
    return o;
}

BlockDecodeResult DecodeBlock(std::span<const std::uint8_t> block,
                              std::span<std::uint8_t, kDecompressAreaSize> output) noexcept {
    const std::size_t length = block.size();
    if (length == 0 || length > kMaxBlockLength) return {0, BlockFault::BadLength, 0};
    const std::uint8_t* const in = block.data();
    // Any first byte other than kStoredFlag is read as compressed; a stored block's rest is the
    // chunk.
    if (in[0] == kStoredFlag) {
        std::memcpy(output.data(), in + 1, length - 1);
        return {length - 1, BlockFault::None, 0};
    }
    if (length < 3) return {0, BlockFault::ControlWordCutShort, 1};

    const std::uint8_t* ip = in + 3;
    const std::uint8_t* const end = in + length;
    std::uint8_t* const outStart = output.data();
    std::uint8_t* op = outStart;
    std::uint8_t* const outEnd = outStart + kChunkSize;
    std::uint32_t control = static_cast<std::uint32_t>(in[1]) << 8 | in[2];
    unsigned bits = kItemsPerGroup;

    const auto fail = [&](BlockFault fault, const std::uint8_t* at) {
        return BlockDecodeResult{static_cast<std::size_t>(op - outStart), fault,
                                 static_cast<std::size_t>(at - in)};
    };

    while (ip < end) {
        if (bits == 0) {
            if (end - ip < 2) return fail(BlockFault::ControlWordCutShort, ip);
            control = static_cast<std::uint32_t>(ip[0]) << 8 | ip[1];
            ip += 2;
            bits = kItemsPerGroup;
        }
        // A whole group of literals is common in poorly compressible data.
        if (bits == kItemsPerGroup && (control & 0xFFFF) == 0 && end - ip >= 16 && outEnd - op >= 16) {
            std::memcpy(op, ip, 16);
            op += 16;
            ip += 16;
            bits = 0;
            continue;
        }
        if ((control & 0x8000) == 0) {
            if (op == outEnd) return fail(BlockFault::OutputTooLong, ip);
            *op++ = *ip++;
        } else {
            if (end - ip < 2) return fail(BlockFault::ItemCutShort, ip);
            const std::size_t distance = static_cast<std::size_t>(ip[0]) << 4 | ip[1] >> 4;
            if (distance == 0) {
                if (end - ip < 4) return fail(BlockFault::ItemCutShort, ip);
                const std::size_t count = (static_cast<std::size_t>(ip[1]) << 8 | ip[2]) + kMinRun;
                if (static_cast<std::size_t>(outEnd - op) < count) return fail(BlockFault::OutputTooLong, ip);
                std::memset(op, ip[3], count);
                op += count;
                ip += 4;
            } else {
                const std::size_t count = (ip[1] & 0x0Fu) + kMinMatch;
                if (distance > static_cast<std::size_t>(op - outStart)) {
                    return fail(BlockFault::DistanceTooFar, ip);
                }
                if (static_cast<std::size_t>(outEnd - op) < count) return fail(BlockFault::OutputTooLong, ip);
                const std::uint8_t* from = op - distance;
                // Word copies are exact as long as each word's source lies
                // wholly in output already written; the slack absorbs the tail.
                if (distance >= 8) {
                    // Each 8-byte read ends before op + i since distance is 8 or more; a count of
                    // 18 writes 24 bytes, 6 into the slack.
                    for (std::size_t i = 0; i < count; i += 8) std::memcpy(op + i, from + i, 8);
                } else {
                    // Bytes repeat a short period: distance 1 with count 5 writes the last byte
                    // five times.
                    for (std::size_t i = 0; i < count; ++i) op[i] = from[i];
                }
                op += count;
                ip += 2;
            }
        }
        control <<= 1;
        --bits;
    }
    return {static_cast<std::size_t>(op - outStart), BlockFault::None, 0};
}

std::string DescribeBlockFault(const BlockDecodeResult& result) {
    const std::string at = " at byte " + std::to_string(result.faultOffset) + " of the block";
    switch (result.fault) {
        case BlockFault::None: return "no fault";
        case BlockFault::BadLength: return "block length outside 1 to " + std::to_string(kMaxBlockLength);
        case BlockFault::ControlWordCutShort: return "control word cut short" + at;
        case BlockFault::ItemCutShort: return "item cut short" + at;
        case BlockFault::DistanceTooFar:
            return "copy distance beyond the " + std::to_string(result.decodedLength) +
                   " bytes decoded so far" + at;
        case BlockFault::OutputTooLong:
            return "output longer than " + std::to_string(kChunkSize) + " bytes" + at;
    }
    // Reached only by a value outside the enum.
    return "unknown fault";
}

std::size_t DecompressBlock(std::span<const std::uint8_t> block,
                            std::span<std::uint8_t, kDecompressAreaSize> output) {
    const BlockDecodeResult result = DecodeBlock(block, output);
    if (result.fault != BlockFault::None) {
        throw MalformedBlockStreamError("Malformed block: " + DescribeBlockFault(result));
    }
    return result.decodedLength;
}

}  // namespace oru
