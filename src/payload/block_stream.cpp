#include "payload/block_stream.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>

#include "payload/block_codec.h"
#include "payload/errors.h"

namespace oru {
namespace {

constexpr std::int64_t kMaxTotal = std::numeric_limits<std::int32_t>::max();

// Blocks are counted from 1 in messages; the offset is that of the block's
// length field in the source.
[[noreturn]] void ThrowMalformed(std::size_t blockNumber, std::int64_t offset, const std::string& what) {
    throw MalformedBlockStreamError("Malformed block stream: block " + std::to_string(blockNumber) + " (at offset " +
                                    std::to_string(offset) + "): " + what);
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
    std::int64_t remaining = ReadInt32LE(source);
    while (remaining > 0) {
        const std::int64_t blockOffset = source.Position();
        const std::int32_t length = ReadInt32LE(source);
        if (length < 1 || length > static_cast<std::int32_t>(kMaxBlockLength)) {
            ThrowMalformed(summary.blocks + 1, blockOffset,
                           "length " + std::to_string(length) + " outside 1 to " + std::to_string(kMaxBlockLength));
        }
        const auto blockLength = static_cast<std::size_t>(length);
        const std::span<std::uint8_t, kDecompressAreaSize> output =
            inPlace ? std::span<std::uint8_t, kDecompressAreaSize>(memory->WriteArea(kDecompressAreaSize),
                                                                   kDecompressAreaSize)
                    : std::span<std::uint8_t, kDecompressAreaSize>(areas->output);
        std::size_t decodedLength = 0;
        source.ReadExact(areas->block.data(), 1);
        if (areas->block[0] == kStoredFlag) {
            // A stored block's bytes are its output: read them straight there.
            decodedLength = blockLength - 1;
            source.ReadExact(output.data(), decodedLength);
            ++summary.storedBlocks;
        } else {
            source.ReadExact(areas->block.data() + 1, blockLength - 1);
            const BlockDecodeResult result = DecodeBlock({areas->block.data(), blockLength}, output);
            if (result.fault != BlockFault::None) {
                ThrowMalformed(summary.blocks + 1, blockOffset, DescribeBlockFault(result));
            }
            decodedLength = result.decodedLength;
        }
        if (inPlace) {
            memory->Commit(decodedLength);
        } else {
            destination.Write(output.data(), decodedLength);
        }
        ++summary.blocks;
        summary.decodedBytes += static_cast<std::int64_t>(decodedLength);
        remaining -= length + 4;
    }
    return summary;
}

}  // namespace oru
