/*
 * Tests CheckedChunkPipe, which stands between a reader feeding a record and a decoder reading it
 * on another thread. The record is hashed chunk by chunk against a table made by ChunkDigestTable,
 * and only chunks that match are handed to Checked(). Feed runs on the calling thread. It returns
 * the whole record's SHA-256, or throws MalformedRecordError naming the first bad chunk. The
 * decoder calls Abandon once it finishes or stops, and it meets StreamReadError where the record
 * goes on past the last good chunk.
 */
#include "payload/checked_chunks.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "payload/errors.h"
#include <gtest/gtest.h>

namespace oru::payload {
namespace {

// Adapts std::mutex and std::condition_variable to PipeSignal. Wait is entered with the mutex
// already held through Lock. adopt_lock takes that ownership for the wait, and release hands it
// back without unlocking, so the caller's own Unlock still matches.
class StandardSignal final : public PipeSignal {
public:
    void Lock() override { mutex_.lock(); }
    void Unlock() override { mutex_.unlock(); }
    void Wait() override {
        std::unique_lock<std::mutex> held(mutex_, std::adopt_lock);
        condition_.wait(held);
        held.release();
    }
    void WakeAll() override { condition_.notify_all(); }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
};

constexpr std::size_t kChunk = 64;

std::vector<std::uint8_t> Record(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // Deterministic bytes that vary from position to position, so a record is the same on every
    // run.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 7);
    return bytes;
}

struct Piped {
    std::vector<std::uint8_t> decoderSaw;
    bool decoderStopped = false;  // by an error, not by the record's end
    // Empty when Feed threw; fault then holds the error's message.
    std::optional<Sha256Digest> digest;
    std::string fault;
};

// The record as the program's file holds it (read) sent through the pipe
// against the table the build made of the genuine record, while a decoder
// on another thread reads what it is handed, a few bytes at a time.
Piped Pipe(std::span<const std::uint8_t> file, std::string_view table, std::size_t buffers = 2) {
    StandardSignal signal;
    CheckedChunkPipe pipe(signal, file.size(), table, kChunk, buffers);
    Piped piped;
    std::thread decoder([&] {
        try {
            std::uint8_t piece[10];
            // Reads in 10-byte pieces, smaller than a chunk, so chunk boundaries fall inside
            // reads. A zero-byte read means the record ended cleanly.
            while (const std::size_t n = pipe.Checked().Read(piece, sizeof piece)) {
                piped.decoderSaw.insert(piped.decoderSaw.end(), piece, piece + n);
            }
        } catch (const StreamReadError&) {
            piped.decoderStopped = true;
        }
        // Called on both paths, so Feed is not left waiting on a decoder that has stopped.
        pipe.Abandon();
    });
    try {
        piped.digest = pipe.Feed([&](std::uint64_t position, void* buffer, std::size_t count) {
            // Serves at most what remains of the file after position.
            const std::size_t n = std::min<std::size_t>(count, file.size() - position);
            std::memcpy(buffer, file.data() + position, n);
            return n;
        });
    } catch (const MalformedRecordError& error) {
        piped.fault = error.what();
    }
    decoder.join();
    return piped;
}

TEST(CheckedChunkPipe, TheDecoderIsHandedOnlyChunksThatMatchedTheirChecksum) {
    const std::vector<std::uint8_t> genuine = Record(10 * kChunk + 17);
    const std::string table = ChunkDigestTable(genuine, kChunk);
    // Ten full chunks and a 17-byte last one make 11 chunks, at 64 characters each in the table.
    ASSERT_EQ(table.size(), 11u * 64);
    const struct {
        const char* name;
        std::size_t changedByte;
        std::size_t checkedChunks;
    } cases[] = {
        {"the first chunk", 3, 0},
        {"a chunk in the middle", 4 * kChunk + 10, 4},
        {"the last byte of a chunk", 7 * kChunk - 1, 6},
        {"the short last chunk", 10 * kChunk + 16, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> replaced = genuine;
        replaced[c.changedByte] ^= 0x01;
        const Piped piped = Pipe(replaced, table);
        EXPECT_FALSE(piped.digest) << "the check fails";
        EXPECT_EQ(piped.fault,
                  "chunk " + std::to_string(c.changedByte / kChunk) + " of the record does not match its checksum");
        // The decoder must have seen exactly the checked chunks' bytes of the genuine record.
        const std::vector<std::uint8_t> checked(genuine.begin(), genuine.begin() + c.checkedChunks * kChunk);
        EXPECT_EQ(piped.decoderSaw, checked) << "the decoder gets the chunks before the changed one, no byte more";
        EXPECT_TRUE(piped.decoderStopped) << "and an error where the record goes on";
    }
}

TEST(CheckedChunkPipe, ASoundRecordReachesTheDecoderWholeWithItsDigest) {
    // Sizes of zero, exactly one chunk, and a ragged length, each run with one buffer and with
    // three.
    for (const std::size_t size : {std::size_t{0}, kChunk, 10 * kChunk + 17}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> record = Record(size);
        for (const std::size_t buffers : {1, 3}) {
            const Piped piped = Pipe(record, ChunkDigestTable(record, kChunk), buffers);
            EXPECT_EQ(piped.decoderSaw, record);
            EXPECT_FALSE(piped.decoderStopped);
            ASSERT_TRUE(piped.digest);
            EXPECT_EQ(*piped.digest, Sha256(record));
        }
    }
}

TEST(CheckedChunkPipe, ATableThatDoesNotFitTheRecordHandsNothingOn) {
    const std::vector<std::uint8_t> record = Record(3 * kChunk);
    const std::string table = ChunkDigestTable(record, kChunk);
    // Tables for two chunks, for four chunks, and for none, all against a three-chunk record. The
    // decoder gets no byte at all and ends on an error.
    for (const std::string& wrong : {table.substr(0, 2 * 64), table + table.substr(0, 64), std::string()}) {
        const Piped piped = Pipe(record, wrong);
        EXPECT_FALSE(piped.digest);
        EXPECT_TRUE(piped.decoderSaw.empty());
        EXPECT_TRUE(piped.decoderStopped);
    }
}

// A decoder that stops early (its record is malformed) leaves the reader
// free to check the rest of the record, which it still must.
TEST(CheckedChunkPipe, ADecoderThatStopsEarlyDoesNotHoldTheReaderUp) {
    const std::vector<std::uint8_t> record = Record(20 * kChunk);
    StandardSignal signal;
    CheckedChunkPipe pipe(signal, record.size(), ChunkDigestTable(record, kChunk), kChunk, 2);
    std::thread decoder([&] {
        std::uint8_t piece[kChunk];
        pipe.Checked().ReadExact(piece, sizeof piece);
        pipe.Abandon();
    });
    // The decoder takes one chunk and abandons. Feed must still check and hash all 20 chunks
    // through only two buffers, and return the whole record's digest.
    const Sha256Digest digest = pipe.Feed([&](std::uint64_t position, void* buffer, std::size_t count) {
        std::memcpy(buffer, record.data() + position, count);
        return count;
    });
    decoder.join();
    EXPECT_EQ(digest, Sha256(record));
}

}  // namespace
}  // namespace oru::payload
