#include "payload/block_stream.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>

#include "payload/block_codec.h"
#include "payload/block_format.h"
#include "payload/errors.h"
#include "support/plural.h"

namespace oru::payload {
namespace {

constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();
// Block lengths travel as signed 32-bit fields.
static_assert(kMaxBlockLength <= static_cast<std::size_t>(kMaxTotal));

// Blocks are counted from 1 in messages; the offset is that of the block's
// length field in the source.
[[noreturn]] void ThrowMalformed(std::size_t blockNumber, std::int64_t offset, const std::string& what) {
    throw MalformedBlockStreamError("Malformed block stream: block " + std::to_string(blockNumber) + " (at offset " +
                                    std::to_string(offset) + "): " + what);
}

// Where in a block stream a read is, for the message when the source ends.
struct BlockPart {
    std::size_t blockNumber;
    std::int64_t offset;
    const char* what;
    std::size_t whole;
};

// Reads count bytes of a part of which `before` were read already, or says
// how far the source went.
void ReadBlockBytes(Stream& source, void* buffer, std::size_t count, std::size_t before, const BlockPart& part) {
    const std::size_t got = source.Read(buffer, count);
    if (got != count) {
        throw StreamReadError("the block stream ends inside block " + std::to_string(part.blockNumber) +
                              " (at offset " + std::to_string(part.offset) + "): " + std::to_string(before + got) +
                              " of the " + support::CountOf(static_cast<std::int64_t>(part.whole), "byte") +
                              " of its " + part.what);
    }
}

}  // namespace

void WriteBlockStream(Stream& source, Stream& destination, std::int64_t count) {
    struct Areas {
        std::array<std::uint8_t, kChunkSize> chunk;
        std::array<std::uint8_t, CompressWorkAreaSize(kChunkSize)> block;
    };
    const auto areas = std::make_unique<Areas>();

    const std::int64_t start = destination.Position();
    destination.Seek(start + 4);
    std::int64_t total = 0;
    while (count > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, kChunkSize));
        source.ReadExact(areas->chunk.data(), n);
        const std::size_t length = CompressBlock({areas->chunk.data(), n}, areas->block);
        total += static_cast<std::int64_t>(length) + 4;
        if (total > kMaxTotal) {
            throw MalformedBlockStreamError("Block stream too large: the total must stay under 2 GiB");
        }
        WriteInt32LE(destination, static_cast<std::int32_t>(length));
        destination.Write(areas->block.data(), length);
        count -= static_cast<std::int64_t>(n);
    }
    const std::int64_t end = destination.Position();
    destination.Seek(start);
    WriteInt32LE(destination, static_cast<std::int32_t>(total));
    destination.Seek(end);
}

std::int64_t BlockStreamDecodeRoom(Stream& source) {
    const std::int64_t start = source.Position();
    // The most the blocks so far decode to, and the room that decoding needed.
    std::int64_t decoded = 0;
    std::int64_t room = 0;
    std::uint8_t field[5];
    if (source.Read(field, 4) == 4) {
        std::int64_t remaining = static_cast<std::int32_t>(LoadUInt32LE(field));
        while (remaining > 0 && source.Read(field, 5) == 5) {
            const auto length = static_cast<std::int32_t>(LoadUInt32LE(field));
            if (length < 1 || length > static_cast<std::int32_t>(kMaxBlockLength)) break;
            const auto blockBytes = static_cast<std::size_t>(length) - 1;
            if (field[4] == kStoredFlag) {
                decoded += static_cast<std::int64_t>(blockBytes);
            } else {
                // Decoding asks for a whole decode area, whatever the block yields.
                room = std::max(room, decoded + static_cast<std::int64_t>(kDecompressAreaSize));
                decoded +=
                    static_cast<std::int64_t>(std::min(kChunkSize, blockBytes * block_format::kMostBytesPerBlockByte));
            }
            remaining -= length + 4;
            source.Seek(source.Position() + length - 1);
        }
    }
    source.Seek(start);
    return std::max(room, decoded);
}

BlockStreamSummary ReadBlockStream(Stream& source, Stream& destination) {
    struct Areas {
        std::array<std::uint8_t, kMaxBlockLength> block;
        std::array<std::uint8_t, kDecompressAreaSize> output;
    };
    const auto areas = std::make_unique<Areas>();

    // Decoding straight into a memory destination spares a copy of every
    // decoded byte, which is most of the program's start-up work. Decoding
    // scribbles past its output, so only where nothing follows the position.
    auto* const memory = dynamic_cast<MemoryStream*>(&destination);
    const bool inPlace = memory != nullptr && memory->Position() >= memory->Size();

    BlockStreamSummary summary;
    const std::int64_t start = source.Position();
    std::uint8_t field[4];
    const std::size_t got = source.Read(field, sizeof field);
    if (got != sizeof field) {
        throw StreamReadError("the block stream ends inside its total (at offset " + std::to_string(start) +
                              "): " + std::to_string(got) + " of its 4 bytes");
    }
    std::int64_t remaining = static_cast<std::int32_t>(LoadUInt32LE(field));
    while (remaining > 0) {
        const std::int64_t blockOffset = source.Position();
        ReadBlockBytes(source, field, sizeof field, 0, {summary.blocks + 1, blockOffset, "length", sizeof field});
        const auto length = static_cast<std::int32_t>(LoadUInt32LE(field));
        if (length < 1 || length > static_cast<std::int32_t>(kMaxBlockLength)) {
            ThrowMalformed(summary.blocks + 1, blockOffset,
                           "length " + std::to_string(length) + " outside 1 to " + std::to_string(kMaxBlockLength));
        }
        const auto blockLength = static_cast<std::size_t>(length);
        std::size_t decodedLength = 0;
        const BlockPart block{summary.blocks + 1, blockOffset, "block", blockLength};
        ReadBlockBytes(source, areas->block.data(), 1, 0, block);
        if (areas->block[0] == kStoredFlag) {
            // A stored block's bytes are its output: read them straight there,
            // asking a memory destination for no more room than they take.
            decodedLength = blockLength - 1;
            std::uint8_t* const output = inPlace ? memory->WriteArea(decodedLength) : areas->output.data();
            ReadBlockBytes(source, output, decodedLength, 1, block);
            ++summary.storedBlocks;
        } else {
            const std::span<std::uint8_t, kDecompressAreaSize> output =
                inPlace ? std::span<std::uint8_t, kDecompressAreaSize>(memory->WriteArea(kDecompressAreaSize),
                                                                       kDecompressAreaSize)
                        : std::span<std::uint8_t, kDecompressAreaSize>(areas->output);
            ReadBlockBytes(source, areas->block.data() + 1, blockLength - 1, 1, block);
            const BlockDecodeResult result = DecodeBlock({areas->block.data(), blockLength}, output);
            if (result.fault != BlockFault::None) {
                ThrowMalformed(summary.blocks + 1, blockOffset, DescribeBlockFault(result));
            }
            decodedLength = result.decodedLength;
        }
        if (inPlace) {
            memory->Commit(decodedLength);
        } else {
            destination.Write(areas->output.data(), decodedLength);
        }
        ++summary.blocks;
        summary.decodedBytes += static_cast<std::int64_t>(decodedLength);
        remaining -= length + 4;
    }
    return summary;
}

}  // namespace oru::payload
