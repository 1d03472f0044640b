/*
 * Tests the block stream built on the codec: a little-endian 32-bit total, then for each chunk of
 * input a 32-bit block length and the block. The tests pin exact stream bytes and round-trip
 * across chunk boundaries. They check that reading and writing begin at the streams' current
 * positions and stop where the total ends. BlockStreamDecodeRoom must read the room from headers
 * alone, and reserving that room must keep decoded bytes from ever being moved. Truncated streams
 * must raise StreamReadError while keeping every whole block, and corrupted blocks must raise
 * MalformedBlockStreamError naming the block.
 */
#include "payload/block_stream.h"

#include <array>
#include <memory>

#include "payload/block_codec.h"
#include "payload/errors.h"
#include "payload/stream.h"
#include "test_support.h"
#include <gtest/gtest.h>

namespace oru::payload {
namespace {

using test::Bytes;
using test::Hex;

Bytes Encode(const Bytes& input) {
    MemoryStream source(input);
    MemoryStream destination;
    WriteBlockStream(source, destination, static_cast<std::int64_t>(input.size()));
    // The destination is left at its end, so a later write would append after the stream.
    EXPECT_EQ(destination.Position(), destination.Size()) << "destination stands after the last block";
    return {destination.Bytes().begin(), destination.Bytes().end()};
}

Bytes Decode(const Bytes& stream, BlockStreamSummary* summary = nullptr) {
    MemoryStream source(stream);
    MemoryStream destination;
    const BlockStreamSummary result = ReadBlockStream(source, destination);
    if (summary != nullptr) *summary = result;
    // The source must be consumed exactly to the stream's end. When summary is given, it receives
    // the block counts.
    EXPECT_EQ(source.Position(), source.Size()) << "source stands after the last block";
    return {destination.Bytes().begin(), destination.Bytes().end()};
}

TEST(BlockStream, KnownStreams) {
    const struct {
        const char* name;
        Bytes input;
        Bytes stream;
    } vectors[] = {
        {"empty input", {}, Hex("00 00 00 00")},
        {"two bytes: one stored block", Hex("78 79"), Hex("07 00 00 00 03 00 00 00 80 78 79")},
        {"a chunk and one byte", Bytes(kChunkSize + 1, 0x41),
         test::Concat({Hex("31 00 00 00"), Hex("27 00 00 00 40 FF 80"), test::Repeat(Hex("00 0F EF 41"), 8),
                       Hex("00 00 05 41"), Hex("02 00 00 00 80 41")})},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Encode(v.input), v.stream);
        EXPECT_EQ(Decode(v.stream), v.input);
    }
}

// No encoder writes an empty stored block, but a stream may hold one; as the
// first block it meets a destination that has no memory yet.
TEST(BlockStream, EmptyStoredBlocksDecodeToNothing) {
    // A stored block of just its flag comes first; the total 0x0C = 12 is 4 + 1 + 4 + 3. The
    // second call has that empty block alone.
    EXPECT_EQ(Decode(Hex("0C 00 00 00 01 00 00 00 80 03 00 00 00 80 78 79")), Hex("78 79"));
    EXPECT_EQ(Decode(Hex("05 00 00 00 01 00 00 00 80")), Bytes{});
}

TEST(BlockStream, RoundTripsAtEveryChunkBoundary) {
    // The lengths straddle one and two chunks: 32780/32781/32782, and 65561/65562/65563 around
    // 65562 = 2 × 32781.
    for (const std::size_t n : {1u, 5u, 6u, 1000u, 32780u, 32781u, 32782u, 65561u, 65562u, 65563u, 100000u}) {
        for (const bool random : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (random ? " random" : " structured"));
            const Bytes input = random ? test::RandomBytes(n, static_cast<std::uint32_t>(n))
                                       : test::StructuredBytes(n, static_cast<std::uint32_t>(n));
            BlockStreamSummary summary;
            const Bytes stream = Encode(input);
            EXPECT_EQ(Decode(stream, &summary), input);
            // The block count is n rounded up to whole chunks; 32782, for example, needs 2.
            EXPECT_EQ(summary.blocks, (n + kChunkSize - 1) / kChunkSize);
            EXPECT_EQ(summary.decodedBytes, static_cast<std::int64_t>(n));
        }
    }
}

// Each chunk is coded alone: a chunk that repeats the one before it is no
// smaller for it.
TEST(BlockStream, BlocksShareNoHistory) {
    const Bytes chunk = test::RandomBytes(kChunkSize, 11);
    const Bytes stream = Encode(test::Concat({chunk, chunk}));
    // Two random chunks are both stored: the 4-byte total plus two blocks, each a 4-byte length
    // and kMaxBlockLength bytes.
    EXPECT_EQ(stream.size(), 4 + 2 * (4 + kMaxBlockLength));
}

TEST(BlockStream, ShippedPayloadSizeGives1631Blocks) {
    // 53,458,816 = 1630 × 32781 + 25,786, so 1630 full chunks and a last one of 25,786 bytes make
    // 1631 blocks. Random data leaves them all stored.
    constexpr std::size_t kPayloadSize = 53'458'816;
    const Bytes input = test::RandomBytes(kPayloadSize, 2024);
    MemoryStream source(input);
    MemoryStream encoded;
    WriteBlockStream(source, encoded, kPayloadSize);

    encoded.Seek(0);
    const std::int32_t total = ReadInt32LE(encoded);
    // The total counts every byte after its own four.
    EXPECT_EQ(total, encoded.Size() - 4);
    MemoryStream decoded;
    encoded.Seek(0);
    const BlockStreamSummary summary = ReadBlockStream(encoded, decoded);
    EXPECT_EQ(summary.blocks, 1631u);
    EXPECT_EQ(summary.storedBlocks, 1631u);
    // The last block is the one whose length field leaves exactly itself to the end.
    const auto bytes = encoded.Bytes();
    // Walks the length fields to the last block. The three low bytes of each field are enough,
    // since a valid length never exceeds kMaxBlockLength.
    std::size_t last = 4;
    for (std::size_t at = 4; at < bytes.size();) {
        last = at;
        at += 4 + (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16);
    }
    auto area = std::make_unique<std::array<std::uint8_t, kDecompressAreaSize>>();
    // The last stored block holds the 25,786-byte remainder.
    EXPECT_EQ(DecompressBlock(bytes.subspan(last + 4), *area), 25'786u);
    // Each of the 1631 blocks adds 5 bytes over its data.
    EXPECT_EQ(total, static_cast<std::int64_t>(kPayloadSize + 1631 * 5)) << "stored blocks: flag + 4-byte length";
    ASSERT_EQ(decoded.Size(), static_cast<std::int64_t>(kPayloadSize));
    EXPECT_TRUE(std::equal(input.begin(), input.end(), decoded.Bytes().begin()));
}

TEST(BlockStream, WritesAfterWhatTheDestinationAlreadyHolds) {
    MemoryStream source(Hex("00 01 02 78 79"));
    // Encoding starts at the source's position, skipping 00 01 02, and appends at the
    // destination's position, leaving AA BB ahead of the stream.
    source.Seek(3);
    MemoryStream destination(Hex("AA BB"));
    destination.Seek(2);
    WriteBlockStream(source, destination, 2);
    EXPECT_EQ(Bytes(destination.Bytes().begin(), destination.Bytes().end()),
              Hex("AA BB 07 00 00 00 03 00 00 00 80 78 79"));
}

TEST(BlockStream, DecodingInsideADestinationLeavesWhatFollowsAlone) {
    MemoryStream destination(Bytes(64, 0xEE));
    // Decoding writes from position 2 and overwrites only the 12 decoded bytes. The 50 bytes after
    // them keep 0xEE, and the size stays 64.
    destination.Seek(2);
    MemoryStream source(Encode(test::Repeat(Hex("61 62 63"), 4)));
    ReadBlockStream(source, destination);
    EXPECT_EQ(Bytes(destination.Bytes().begin(), destination.Bytes().end()),
              test::Concat({Bytes(2, 0xEE), test::Repeat(Hex("61 62 63"), 4), Bytes(50, 0xEE)}));
}

// A large destination's memory comes from the system rather than the heap;
// the bytes must come through the move from one to the other, and a whole
// stream of that size must decode into it.
TEST(BlockStream, DestinationsLargeEnoughForSystemPagesKeepEveryByte) {
    const Bytes small = test::RandomBytes(1000, 7);
    MemoryStream destination(small);
    // Positioned at its end, so the decoded bytes follow the first 1000 instead of overwriting
    // them.
    destination.Seek(static_cast<std::int64_t>(small.size()));
    const Bytes large = test::Concat({test::RandomBytes(kSystemPagesFrom, 8), test::StructuredBytes(300000, 9)});
    MemoryStream source(Encode(large));
    ReadBlockStream(source, destination);
    EXPECT_EQ(Bytes(destination.Bytes().begin(), destination.Bytes().end()), test::Concat({small, large}));
    // The same stream must also decode into an empty destination.
    EXPECT_EQ(Decode(Encode(large)), large);
}

// The room is read off the block headers alone, and leaves the source where it was.
std::int64_t DecodeRoom(const Bytes& stream) {
    // The two leading bytes start the source away from 0, so the check shows the position is
    // restored, not reset.
    MemoryStream source(test::Concat({Hex("EE EE"), stream}));
    source.Seek(2);
    const std::int64_t room = BlockStreamDecodeRoom(source);
    EXPECT_EQ(source.Position(), 2);
    return room;
}

TEST(BlockStream, DecodeRoomCountsStoredBytesAndAWholeAreaForCompressedBlocks) {
    // A stored block counts only its data, 2 bytes here. The abc stream, a single compressed
    // block, is granted a whole decompress area. In the mixed stream, the compressed chunk that is
    // not last counts kChunkSize, and the stored 100 bytes count themselves.
    EXPECT_EQ(DecodeRoom(Hex("07 00 00 00 03 00 00 00 80 78 79")), 2);
    EXPECT_EQ(DecodeRoom(Hex("FF FF FF FF 03 00 00 00 80 78 79")), 0) << "a negative total holds no block";
    EXPECT_EQ(DecodeRoom(Encode(test::Repeat(Hex("61 62 63"), 4))), static_cast<std::int64_t>(kDecompressAreaSize));
    // A whole compressed chunk, then 100 stored bytes after it.
    const Bytes mixed = test::Concat({Bytes(kChunkSize, 0x61), test::RandomBytes(100, 3)});
    EXPECT_EQ(DecodeRoom(Encode(mixed)), static_cast<std::int64_t>(kChunkSize + 100));
}

TEST(BlockStream, DecodeRoomClaimsNoMoreThanTheBlocksCanYield) {
    // A 5-byte compressed block: a control word and one run, at most 4111 bytes.
    EXPECT_EQ(DecodeRoom(Hex("09 00 00 00 05 00 00 00 40 80 00 00 FF")),
              static_cast<std::int64_t>(kDecompressAreaSize));
    const Bytes twoShort = Hex("12 00 00 00 05 00 00 00 40 80 00 00 FF 05 00 00 00 40 80 00 00 FF");
    // Of two such blocks, the one that is not last is granted room bounded by its length, so
    // together they claim less than two whole areas.
    EXPECT_EQ(DecodeRoom(twoShort), static_cast<std::int64_t>(4 * 1028 + kDecompressAreaSize));
    // Where the stream breaks off or turns malformed, only the blocks before count.
    EXPECT_EQ(DecodeRoom(Hex("0E 00 00 00 03 00 00 00 80 78 79 00 00 00 00 80")), 2);
    EXPECT_EQ(DecodeRoom(Hex("0E 00 00 00 03 00 00 00 80 78 79 05 00 00")), 2);
}

TEST(BlockStream, DecodingIntoTheRoomNeverMovesTheBytes) {
    const Bytes input = test::Concat(
        {test::StructuredBytes(3 * kChunkSize, 5), test::RandomBytes(kChunkSize, 7), test::StructuredBytes(700, 6)});
    MemoryStream source(Encode(input));
    MemoryStream destination;
    // Reserving the room and recording WriteArea(0)'s address lets the test see whether the buffer
    // was ever reallocated. The input mixes chunks that compress with a random, stored one and a
    // short tail.
    destination.Reserve(static_cast<std::size_t>(BlockStreamDecodeRoom(source)));
    const std::uint8_t* const start = destination.WriteArea(0);
    ReadBlockStream(source, destination);
    ASSERT_EQ(destination.Size(), static_cast<std::int64_t>(input.size()));
    EXPECT_EQ(destination.Bytes().data(), start) << "the room was too small: the bytes were moved to a larger area";
    EXPECT_TRUE(std::equal(input.begin(), input.end(), destination.Bytes().begin()));
}

TEST(BlockStream, ASourceShorterThanTheCountIsAReadError) {
    MemoryStream source(Bytes(40000, 1));
    MemoryStream destination;
    // A count of 80000 over a 40000-byte source is a read error, not a malformed stream.
    EXPECT_THROW(WriteBlockStream(source, destination, 80000), StreamReadError);
}

TEST(BlockStream, StopsWhenTheTotalIsUsedUp) {
    // Bytes after the stream belong to whoever comes next.
    const Bytes stream = test::Concat({Hex("07 00 00 00 03 00 00 00 80 78 79"), Hex("05 66 6F 6F")});
    MemoryStream source(stream);
    MemoryStream destination;
    ReadBlockStream(source, destination);
    // 11 is the total's 4 bytes plus the 7 it counts; the trailing bytes stay unread.
    EXPECT_EQ(source.Position(), 11);
    // A negative total reads no block.
    MemoryStream negative(Hex("FF FF FF FF 03 00 00 00 80 78 79"));
    MemoryStream nothing;
    ReadBlockStream(negative, nothing);
    EXPECT_EQ(nothing.Size(), 0);
    // Only the 4-byte total is consumed.
    EXPECT_EQ(negative.Position(), 4);
}

TEST(BlockStream, TruncationAtAnyByteIsAReadErrorThatKeepsWholeBlocks) {
    const Bytes input = test::StructuredBytes(3 * kChunkSize + 500, 5);
    const Bytes stream = Encode(input);
    // Where each block ends in the stream, and how much input lies before it.
    std::vector<std::pair<std::size_t, std::size_t>> blockEnds;
    // For each block, records where its bytes end in the stream and how much input is decoded once
    // it is whole. The fourth block holds the 500-byte remainder.
    for (std::size_t at = 4, decoded = 0; at < stream.size();) {
        const std::size_t length = stream[at] | stream[at + 1] << 8 | stream[at + 2] << 16;
        at += 4 + length;
        decoded = std::min(decoded + kChunkSize, input.size());
        blockEnds.emplace_back(at, decoded);
    }
    ASSERT_EQ(blockEnds.size(), 4u);

    // Every prefix must throw, and the destination must hold exactly the blocks that fit inside it
    // whole. A cut anywhere inside block 2, for example, leaves kChunkSize bytes.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        MemoryStream source(std::span(stream.data(), cut));
        MemoryStream destination;
        EXPECT_THROW(ReadBlockStream(source, destination), StreamReadError) << "cut at " << cut;
        std::size_t whole = 0;
        for (const auto& [end, decoded] : blockEnds) {
            if (end <= cut) whole = decoded;
        }
        ASSERT_EQ(destination.Size(), static_cast<std::int64_t>(whole)) << "cut at " << cut;
        EXPECT_TRUE(std::equal(destination.Bytes().begin(), destination.Bytes().end(), input.begin()));
    }
}

TEST(BlockStream, CorruptedBlocksAreErrorsNamingTheBlock) {
    const Bytes input = test::StructuredBytes(2 * kChunkSize, 9);
    const Bytes good = Encode(input);
    // Block 1's length fits in its two low bytes, since no valid block exceeds kMaxBlockLength.
    const std::size_t second = 4 + 4 + (good[4] | good[5] << 8);  // offset of block 2's length

    const auto expectError = [](const Bytes& stream, const std::string& fragment) {
        MemoryStream source(stream);
        MemoryStream destination;
        try {
            ReadBlockStream(source, destination);
            ADD_FAILURE() << "no error; expected " << fragment;
        } catch (const MalformedBlockStreamError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    };
    // Zero, a negative length, one past a stored full chunk, and the largest int32 are each
    // refused. The message names block 2, its offset and the length read.
    for (const std::int32_t length : {0, -1, 32783, 0x7FFFFFFF}) {
        Bytes bad = good;
        // Writes the length little-endian over block 2's length field.
        for (int i = 0; i < 4; ++i) bad[second + i] = static_cast<std::uint8_t>(length >> (8 * i));
        expectError(bad, "block 2 (at offset " + std::to_string(second) + "): length " + std::to_string(length));
    }
    {
        Bytes bad = good;
        // second + 4 is block 2's flag byte, so offsets 5 and 6 are its control word.
        bad[second + 5] = 0xFF;  // block 2's first control word: every item a copy or run
        bad[second + 6] = 0xFF;
        expectError(bad, "block 2");
    }
    {
        Bytes bad = good;
        // Byte 8 is block 1's flag, bytes 9 and 10 its control word, and byte 11 onward its first
        // item. Setting 0x80 at byte 9 makes bytes 11 and 12 a copy, and with nothing decoded yet
        // no distance is near enough.
        bad[4 + 4 + 3] = 0x00;  // block 1's first item becomes a copy with no output behind it
        bad[4 + 4 + 4] = 0x10;
        bad[4 + 4 + 1] |= 0x80;
        expectError(bad, "block 1 (at offset 4): copy distance beyond the 0 bytes decoded so far");
    }
}

}  // namespace
}  // namespace oru::payload
