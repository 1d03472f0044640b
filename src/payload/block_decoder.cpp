#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "payload/block_codec.h"
#include "payload/block_format.h"
#include "payload/errors.h"

namespace oru::payload {
namespace {

using namespace block_format;

// The fast path moves this many literal bytes at each step whatever their
// number, which is at most a group's items.
constexpr std::size_t kLiteralBurst = 16;
static_assert(kItemsPerGroup <= kLiteralBurst);

// CopyBack writes this many bytes whatever the count, so every copy fits.
constexpr std::size_t kCopyWrite = 3 * 8;
static_assert(kMaxMatch <= kCopyWrite);
// Near the output's end a copy is only checked against its own count, so
// the decode area's slack takes the rest of the write.
static_assert(kDecodeSlack >= kCopyWrite - kMinMatch);
// A stored block is copied into the decode area whole.
static_assert(kMaxBlockLength - 1 <= kDecompressAreaSize);

// With this much input and output left, a whole group can be decoded without
// checking its items against the ends: 16 items take at most 64 input bytes
// (plus a 16-byte literal read) and, runs aside, write at most 16 x 24 bytes
// counting the word copies' overshoot.
constexpr std::ptrdiff_t kFastInput = kItemsPerGroup * kRunItemBytes + kLiteralBurst;
constexpr std::ptrdiff_t kFastOutput = kItemsPerGroup * std::max(kCopyWrite, kLiteralBurst);

// The smallest whole number of periods that is at least 8 bytes long, for the
// periods under 8.
constexpr std::uint8_t kWordPeriod[8] = {0, 8, 8, 9, 8, 10, 12, 14};

// Reading a word from a whole number of periods back repeats the pattern only
// if those bytes are written already (8 or more back) and lie within the
// copy's own reach (at most 8 + distance back).
constexpr bool WordPeriodsRepeatWrittenBytes() {
    for (std::size_t distance = 1; distance < 8; ++distance) {
        const std::size_t period = kWordPeriod[distance];
        if (period % distance != 0 || period < 8 || period > 8 + distance) return false;
    }
    return true;
}
static_assert(WordPeriodsRepeatWrittenBytes());

// Copies count bytes from distance back, byte by byte in effect, so a
// distance shorter than the count repeats the last bytes. Writes up to 24
// bytes; the caller guarantees the room.
inline void CopyBack(std::uint8_t* op, std::size_t distance, std::size_t count) {
    const std::uint8_t* from = op - distance;
    if (distance >= 8) [[likely]] {
        // Three words whatever the count: a branch on it would be mispredicted
        // far more often than the stores it saves cost.
        std::memcpy(op, from, 8);
        std::memcpy(op + 8, from + 8, 8);
        std::memcpy(op + 16, from + 16, 8);
    } else {
        // A short period: lay down its first eight bytes one at a time, then
        // continue in words from a whole number of periods back, at least 8.
        for (std::size_t i = 0; i < 8; ++i) op[i] = from[i];
        if (count > 8) {
            const std::size_t period = kWordPeriod[distance];
            std::memcpy(op + 8, op + 8 - period, 8);
            std::memcpy(op + 16, op + 16 - period, 8);
        }
    }
}

// The control word sits in the top 16 bits with a marker bit below it. Each
// item shifts the marker up, so counting leading zeros never runs past the
// group's last item, and the group is used up when only the marker is left.
constexpr std::uint32_t kMarker = 0x8000;
constexpr std::uint32_t kGroupUsedUp = kMarker << 16;
constexpr std::uint32_t kCopyOrRun = 0x80000000;  // the next item's bit

inline std::uint32_t LoadControl(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 | kMarker;
}

// The low bits are always clear, so setting one spares the count its test
// for zero.
inline unsigned LeadingLiterals(std::uint32_t control) {
    return static_cast<unsigned>(std::countl_zero(control | 1));
}

}  // namespace

BlockDecodeResult DecodeBlock(std::span<const std::uint8_t> block,
                              std::span<std::uint8_t, kDecompressAreaSize> output) noexcept {
    const std::size_t length = block.size();
    if (length == 0 || length > kMaxBlockLength) return {0, BlockFault::BadLength, 0};
    const std::uint8_t* const in = block.data();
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
    std::uint32_t control = LoadControl(in + 1);

    const auto fail = [&](BlockFault fault, const std::uint8_t* at) {
        return BlockDecodeResult{static_cast<std::size_t>(op - outStart), fault, static_cast<std::size_t>(at - in)};
    };

    while (ip < end) {
        if (control == kGroupUsedUp) {
            if (end - ip < 2) return fail(BlockFault::ControlWordCutShort, ip);
            control = LoadControl(ip);
            ip += 2;
            // A control word is only written when an item follows it.
            if (ip == end) return fail(BlockFault::ItemCutShort, ip);
        }

        if (end - ip >= kFastInput && outEnd - op >= kFastOutput) {
            // Whole groups away from both ends, each step a run of literals
            // and the copy or run item that ends it: one unpredictable
            // branch per copy rather than one per item.
            for (;;) {
                const unsigned literals = LeadingLiterals(control);
                std::memcpy(op, ip, kLiteralBurst);
                op += literals;
                ip += literals;
                control <<= literals;
                if (control == kGroupUsedUp) {
                    if (end - ip < kFastInput + 2 || outEnd - op < kFastOutput) break;
                    control = LoadControl(ip);
                    ip += 2;
                    continue;
                }
                control <<= 1;
                const std::uint32_t item = static_cast<std::uint32_t>(ip[0]) << 8 | ip[1];
                const std::size_t distance = item >> 4;
                // One test for both rare cases: a run (distance 0) and a copy
                // reaching before the block's output.
                if (distance - 1 >= static_cast<std::size_t>(op - outStart)) [[unlikely]] {
                    if (distance == 0) {
                        const std::size_t count = (item << 8 | ip[2]) + kMinRun;
                        if (static_cast<std::size_t>(outEnd - op) < count) return fail(BlockFault::OutputTooLong, ip);
                        std::memset(op, ip[3], count);
                        op += count;
                        ip += 4;
                        break;  // a run may use up the output room; look again
                    }
                    return fail(BlockFault::DistanceTooFar, ip);
                }
                const std::size_t count = (item & 0x0Fu) + kMinMatch;
                CopyBack(op, distance, count);
                op += count;
                ip += 2;
            }
            continue;
        }

        // Near either end: one item, every limit checked.
        if ((control & kCopyOrRun) == 0) {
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
                if (distance > static_cast<std::size_t>(op - outStart)) return fail(BlockFault::DistanceTooFar, ip);
                if (static_cast<std::size_t>(outEnd - op) < count) return fail(BlockFault::OutputTooLong, ip);
                // The decode area's slack takes the word copies' overshoot.
                CopyBack(op, distance, count);
                op += count;
                ip += 2;
            }
        }
        control <<= 1;
    }
    return {static_cast<std::size_t>(op - outStart), BlockFault::None, 0};
}

std::string DescribeBlockFault(const BlockDecodeResult& result) {
    const std::string at = " at byte " + std::to_string(result.faultOffset) + " of the block";
    switch (result.fault) {
        case BlockFault::None:
            return "no fault";
        case BlockFault::BadLength:
            return "block length outside 1 to " + std::to_string(kMaxBlockLength);
        case BlockFault::ControlWordCutShort:
            return "control word cut short" + at;
        case BlockFault::ItemCutShort:
            return "item cut short" + at;
        case BlockFault::DistanceTooFar:
            return "copy distance beyond the " + std::to_string(result.decodedLength) + " bytes decoded so far" + at;
        case BlockFault::OutputTooLong:
            return "output longer than " + std::to_string(kChunkSize) + " bytes" + at;
    }
    return "unknown fault";
}

std::size_t DecompressBlock(std::span<const std::uint8_t> block, std::span<std::uint8_t, kDecompressAreaSize> output) {
    const BlockDecodeResult result = DecodeBlock(block, output);
    if (result.fault != BlockFault::None) {
        throw MalformedBlockStreamError("Malformed block: " + DescribeBlockFault(result));
    }
    return result.decodedLength;
}

}  // namespace oru::payload
