// Feeds arbitrary bytes to the readers that face outside data (and to the
// block decoder alone), and checks that the encoder round-trips whatever it
// is given. The first byte picks the
// reader: odd for a block stream, even for a payload record.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

#include "payload/block_codec.h"
#include "payload/block_stream.h"
#include "payload/generic_list_item.h"
#include "payload/stream.h"

namespace {

void ReadAsUntrusted(std::span<const std::uint8_t> bytes, bool blockStream) {
    oru::MemoryStream source(bytes);
    try {
        if (blockStream) {
            oru::MemoryStream decoded;
            oru::ReadBlockStream(source, decoded);
        } else {
            oru::TLMDGenericListItem item;
            item.ReadRecord(source);
        }
    } catch (const std::runtime_error&) {
        // Refusing malformed input is the expected outcome; crashing is not.
    }
}

// One block, in a buffer of exactly its size so AddressSanitizer sees any
// read past it.
void DecodeAsUntrustedBlock(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > oru::kMaxBlockLength) return;
    const auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    const auto output = std::make_unique<std::array<std::uint8_t, oru::kDecompressAreaSize>>();
    oru::DecodeBlock({exact.get(), bytes.size()}, *output);
}

void CheckRoundTrip(std::span<const std::uint8_t> bytes) {
    oru::MemoryStream source(bytes);
    oru::MemoryStream encoded;
    oru::WriteBlockStream(source, encoded, static_cast<std::int64_t>(bytes.size()));
    encoded.Seek(0);
    oru::MemoryStream decoded;
    oru::ReadBlockStream(encoded, decoded);
    if (decoded.Bytes().size() != bytes.size() ||
        (!bytes.empty() && std::memcmp(decoded.Bytes().data(), bytes.data(), bytes.size()) != 0)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    ReadAsUntrusted(rest, (data[0] & 1) != 0);
    DecodeAsUntrustedBlock(rest);
    CheckRoundTrip(rest);
    return 0;
}
