/*
 * Tests the single-block codec four ways: fixed vectors that pin the exact bytes CompressBlock
 * writes, byte-for-byte agreement with a reference encoder over varied input, decoding of item
 * forms the encoder never emits, and rejection of malformed blocks. The helpers give each call
 * exactly the buffer it needs, so AddressSanitizer turns any overrun into a failure. DecodeBlock
 * reports a fault code, where it occurred and how much was decoded. DecompressBlock must throw
 * MalformedBlockStreamError on every block that DecodeBlock faults, and the rejection tests check
 * both for each case.
 */
#include "payload/block_codec.h"

#include <array>
#include <memory>

#include "payload/errors.h"
#include "reference_encoder.h"
#include "test_support.h"
#include <gtest/gtest.h>

namespace oru::payload {
namespace {

using test::Bytes;
using test::Hex;

// The encoder gets exactly the work area it documents, so AddressSanitizer
// sees any write past it.
Bytes Compress(const Bytes& chunk) {
    // The area is sized before compressing and then cut down to the length CompressBlock returns,
    // so the result holds the block and nothing after it.
    Bytes area(CompressWorkAreaSize(chunk.size()));
    area.resize(CompressBlock(chunk, area));
    return area;
}

Bytes Decompress(const Bytes& block) {
    // The area is a whole kDecompressAreaSize array held on the heap; only its first n bytes, the
    // decoded length, are returned.
    auto area = std::make_unique<std::array<std::uint8_t, kDecompressAreaSize>>();
    const std::size_t n = DecompressBlock(block, *area);
    return Bytes(area->begin(), area->begin() + static_cast<std::ptrdiff_t>(n));
}

// The block sits in a heap buffer of exactly its size, so AddressSanitizer
// sees any read past it.
BlockFault FaultOf(const Bytes& block) {
    auto area = std::make_unique<std::array<std::uint8_t, kDecompressAreaSize>>();
    const auto exact = std::make_unique<std::uint8_t[]>(block.size());
    std::copy(block.begin(), block.end(), exact.get());
    // Only the fault code is kept. The deep-block test checks the offset and decoded length.
    return DecodeBlock({exact.get(), block.size()}, *area).fault;
}

// Pairs a chunk with the exact block it must encode to; name labels failures through SCOPED_TRACE.
struct BlockVector {
    const char* name;
    Bytes chunk;
    Bytes block;
};

TEST(BlockCodec, KnownBlocksEncodeAndDecodeExactly) {
    // Each vector is checked in both directions. Six equal bytes show the choice: stored they
    // would take 7 bytes (flag plus six), compressed they take 6, so the compressed form is kept.
    const BlockVector vectors[] = {
        {"empty", {}, Hex("80")},
        {"two bytes", Hex("78 79"), Hex("80 78 79")},
        {"abc is stored: compressed would take 6", Hex("61 62 63"), Hex("80 61 62 63")},
        {"five equal bytes are stored", Bytes(5, 0x61), Hex("80 61 61 61 61 61")},
        {"six equal bytes: compressed as long as the input", Bytes(6, 0x61), Hex("40 40 00 61 00 12")},
        {"fifteen equal bytes: literal and copy, not a run", Bytes(15, 0x61), Hex("40 40 00 61 00 1B")},
        {"sixteen equal bytes: one run", Bytes(16, 0x61), Hex("40 80 00 00 00 00 61")},
        {"seventeen equal bytes: one run", Bytes(17, 0x61), Hex("40 80 00 00 00 01 61")},
        {"abc six times", test::Repeat(Hex("61 62 63"), 6), Hex("40 10 00 61 62 63 00 3C")},
        {"full chunk of one byte", Bytes(kChunkSize, 0x41),
         test::Concat({Hex("40 FF 80"), test::Repeat(Hex("00 0F EF 41"), 8), Hex("00 00 05 41")})},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Compress(v.chunk), v.block);
        EXPECT_EQ(Decompress(v.block), v.chunk);
    }
}

TEST(BlockCodec, FullChunkOfRandomBytesIsStored) {
    // Random bytes give the encoder nothing to match, so it stores the chunk: kStoredFlag and then
    // the chunk itself, which is exactly kMaxBlockLength bytes.
    const Bytes chunk = test::RandomBytes(kChunkSize, 7);
    const Bytes block = Compress(chunk);
    ASSERT_EQ(block.size(), kMaxBlockLength);
    EXPECT_EQ(block[0], kStoredFlag);
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), block.begin() + 1));
    EXPECT_EQ(Decompress(block), chunk);
}

// The reference encoder fixes every encoding choice, so matching it byte for byte is stricter than
// round-tripping. The lengths sit on either side of limits the other tests use, such as 4111, the
// longest run, and 32781, the chunk size.
TEST(BlockCodec, MatchesTheReferenceEncoderOnVariedInput) {
    std::vector<Bytes> inputs;
    for (const std::size_t n : {0u,  1u,   2u,    3u,    4u,    5u,     6u,     7u,     17u,    18u,
                                19u, 100u, 4095u, 4096u, 4111u, 20000u, 32767u, 32768u, 32780u, 32781u}) {
        // Each length is tried with structured and random content, seeded by the length so that a
        // failure reproduces.
        inputs.push_back(test::StructuredBytes(n, static_cast<std::uint32_t>(n)));
        inputs.push_back(test::RandomBytes(n, static_cast<std::uint32_t>(n) + 1));
    }
    // Runs of every interesting length, next to text.
    for (const std::size_t run : {3u, 15u, 16u, 17u, 4094u, 4095u, 4096u, 4111u, 8190u, 8191u}) {
        Bytes input = test::StructuredBytes(300, 3);
        input.insert(input.end(), run, 0x20);
        const Bytes tail = test::StructuredBytes(300, 4);
        input.insert(input.end(), tail.begin(), tail.end());
        inputs.push_back(input);
    }
    // Short periods, whose copies overlap what they write.
    for (std::size_t period = 1; period <= 17; ++period) {
        // Each period is repeated 300 / period times, giving close to 300 bytes; period 7, for
        // example, repeats 42 times for 294.
        inputs.push_back(test::Repeat(test::RandomBytes(period, static_cast<std::uint32_t>(period)), 300 / period));
    }
    // Sparse data: long zero stretches with scattered bytes, the look of an executable's padding.
    Bytes sparse(kChunkSize, 0);
    // Every 37th byte gets a value derived from its index; all other bytes stay zero.
    for (std::size_t i = 0; i < sparse.size(); i += 37) sparse[i] = static_cast<std::uint8_t>(i * 7);
    inputs.push_back(sparse);

    for (const auto& input : inputs) {
        SCOPED_TRACE("length " + std::to_string(input.size()));
        const Bytes block = Compress(input);
        EXPECT_EQ(block, test::ReferenceCompressBlock(input));
        EXPECT_EQ(Decompress(block), input);
        // No block may exceed its input by more than the stored flag byte.
        EXPECT_LE(block.size(), input.size() + 1);
    }
}

// Positions 32768 and up do not fit a signed 16-bit table entry, so the
// encoder can never copy from there.
TEST(BlockCodec, NeverCopiesFromPositionsAbove32767) {
    const Bytes tail = Hex("41 42 43 44 41 42 43 44 41 42 43 44 41");  // ABCD ABCD ABCD A
    // The 13-byte tail starts at kChunkSize - 13 = 32768, so every byte of it lies where the
    // encoder may not copy from, even though the tail repeats every four bytes.
    Bytes chunk(kChunkSize - tail.size(), 0);
    chunk.insert(chunk.end(), tail.begin(), tail.end());
    ASSERT_EQ(chunk.size(), kChunkSize);

    const Bytes block = Compress(chunk);
    EXPECT_EQ(Decompress(block), chunk);
    // The 13 tail bytes are all literals: six end the second group, then a
    // control word of seven clear bits, then the last seven.
    const Bytes expectedEnd = test::Concat({Hex("41 42 43 44 41 42"), Hex("00 00"), Hex("43 44 41 42 43 44 41")});
    ASSERT_GE(block.size(), expectedEnd.size());
    // expectedEnd is 6 + 2 + 7 = 15 bytes, so it is compared against the block's last 15.
    EXPECT_TRUE(std::equal(expectedEnd.begin(), expectedEnd.end(), block.end() - 15));

    // The same bytes earlier in a chunk are copied.
    Bytes shorter(1000, 0);
    shorter.insert(shorter.end(), tail.begin(), tail.end());
    const Bytes shortBlock = Compress(shorter);
    EXPECT_EQ(Decompress(shortBlock), shorter);
    // At offset 1000 the tail can be copied. ABCD goes out as literals, and the other nine bytes
    // become one copy reaching four back, which overlaps what it writes.
    EXPECT_EQ(shortBlock.back(), 0x46) << "a copy of distance 4 and length 9 ends the block";
}

// The decoder accepts more than the encoder produces, so these blocks are checked by decompression
// alone. Distance 8 with 8 literals gives 8 + 18 = 26 bytes, three periods and two more. Distance
// 9 gives 27, three whole periods.
TEST(BlockCodec, DecodesItemsTheEncoderNeverWrites) {
    const BlockVector vectors[] = {
        {"any flag but 0x80 means compressed", Hex("61"), Hex("00 00 00 61")},
        {"stored block of length 1", {}, Hex("80")},
        {"compressed block with no items", {}, Hex("40 00 00")},
        {"copy of 18 at distance 8 repeats",
         test::Concat({test::Repeat(Hex("31 32 33 34 35 36 37 38"), 3), Hex("31 32")}),
         Hex("40 00 80 31 32 33 34 35 36 37 38 00 8F")},
        {"copy of 18 at distance 9", test::Concat({test::Repeat(Hex("31 32 33 34 35 36 37 38 39"), 3)}),
         Hex("40 00 40 31 32 33 34 35 36 37 38 39 00 9F")},
        {"run of 4111, the longest a run item holds", Bytes(4111, 0x7A), Hex("40 80 00 00 0F FF 7A")},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Decompress(v.block), v.chunk);
    }
}

TEST(BlockCodec, RejectsMalformedBlocksWithoutTouchingOutsideThem) {
    struct Case {
        const char* name;
        Bytes block;
        BlockFault fault;
    };
    // Sixteen literals fill the first group, so in the second-control-word cases the fault falls
    // on the next group's control word.
    const Bytes sixteenLiterals = Bytes(16, 0x61);
    const Case cases[] = {
        {"empty block", {}, BlockFault::BadLength},
        {"block longer than a stored full chunk", Bytes(kMaxBlockLength + 1, 0x80), BlockFault::BadLength},
        {"no control word", Hex("40"), BlockFault::ControlWordCutShort},
        {"half a control word", Hex("40 80"), BlockFault::ControlWordCutShort},
        {"second control word cut short", test::Concat({Hex("40 00 00"), sixteenLiterals, Hex("80")}),
         BlockFault::ControlWordCutShort},
        {"control word with no item after it", test::Concat({Hex("40 00 00"), sixteenLiterals, Hex("00 00")}),
         BlockFault::ItemCutShort},
        {"copy cut short", Hex("40 40 00 61 00"), BlockFault::ItemCutShort},
        {"run cut short", Hex("40 80 00 00 00 00"), BlockFault::ItemCutShort},
        {"copy before any output", Hex("40 80 00 00 10"), BlockFault::DistanceTooFar},
        {"copy reaching before the block's output", Hex("40 40 00 61 00 2F"), BlockFault::DistanceTooFar},
        {"largest distance on a short output", Hex("40 40 00 61 FF F0"), BlockFault::DistanceTooFar},
        {"runs past 32781 bytes", test::Concat({Hex("40 FF 80"), test::Repeat(Hex("00 0F FF 41"), 9)}),
         BlockFault::OutputTooLong},
        {"copy past 32781 bytes",
         test::Concat({Hex("40 FF C0"), test::Repeat(Hex("00 0F EF 41"), 8), Hex("00 00 04 41"), Hex("00 1F")}),
         BlockFault::OutputTooLong},
        {"literal past 32781 bytes",
         test::Concat({Hex("40 FF 80"), test::Repeat(Hex("00 0F EF 41"), 8), Hex("00 00 05 41"), Hex("42")}),
         BlockFault::OutputTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FaultOf(c.block), c.fault);
        // The same block must also make DecompressBlock throw, not just produce a fault code.
        EXPECT_THROW(Decompress(c.block), MalformedBlockStreamError);
    }
}

// Far from both ends the decoder takes items by the group; the same faults
// must be found there, at the same item.
TEST(BlockCodec, RejectsMalformedItemsDeepInALongBlock) {
    // Eight groups, each a zero control word and sixteen literals, take 8 × 18 = 144 block bytes
    // and decode to 128. The 120-byte tail keeps the bad item far from the block's end.
    const Bytes literalGroups = test::Repeat(test::Concat({Hex("00 00"), Bytes(16, 0x61)}), 8);
    const Bytes tail(120, 0x62);
    const struct {
        const char* name;
        Bytes items;
        BlockFault fault;
    } cases[] = {
        {"a copy reaching before the block's output", Hex("80 00 FF F0"), BlockFault::DistanceTooFar},
        {"a copy one byte too far", Hex("80 00 08 10"), BlockFault::DistanceTooFar},
        {"a run past 32781 bytes", test::Concat({Hex("FF FF"), test::Repeat(Hex("00 0F FF 41"), 16)}),
         BlockFault::OutputTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = test::Concat({Hex("40"), literalGroups, c.items, tail});
        auto area = std::make_unique<std::array<std::uint8_t, kDecompressAreaSize>>();
        const BlockDecodeResult result = DecodeBlock(block, *area);
        EXPECT_EQ(result.fault, c.fault);
        if (c.fault == BlockFault::DistanceTooFar) {
            // 1 + 144 + 2 = 147: the flag byte, the literal groups, and the control word of the
            // group that holds the bad item.
            EXPECT_EQ(result.faultOffset, 1 + literalGroups.size() + 2) << "the offending item";
            // Only the 128 literal bytes are decoded before the fault stops decoding.
            EXPECT_EQ(result.decodedLength, 128u);
        }
    }
}

TEST(BlockCodec, RefusesAChunkLongerThan32781OrAShortWorkArea) {
    // The work area is sized for the oversized chunk, so only the chunk length can be refused
    // here. The second call is refused on its 9-byte work area.
    Bytes area(CompressWorkAreaSize(kChunkSize + 1));
    EXPECT_THROW(CompressBlock(Bytes(kChunkSize + 1, 1), area), std::invalid_argument);
    Bytes small(9);
    EXPECT_THROW(CompressBlock(Bytes(4, 1), small), std::invalid_argument);
}

}  // namespace
}  // namespace oru::payload
