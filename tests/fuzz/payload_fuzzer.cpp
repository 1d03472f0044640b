// Feeds arbitrary bytes to the readers that face outside data (and to the
// block decoder alone), and checks that the encoder round-trips whatever it
// is given. The first byte picks the reader, by its value modulo 4: a payload
// record (0); a block stream decoded into memory (1), as the setup program
// decodes, or into a stream that is not memory (2), as oru-pack decode and
// info write to files; and a record put through oru-pack verify's checks (3).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

#include "oru-pack/record_check.h"
#include "payload/block_codec.h"
#include "payload/block_stream.h"
#include "payload/generic_list_item.h"
#include "payload/stream.h"

namespace {

// Takes what a file would, keeping only a running sum so that the fuzzer
// stays fast; not a MemoryStream, so the decoder cannot write in place.
class FileLikeSink final : public oru::payload::Stream {
public:
    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void* buffer, std::size_t count) override {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        for (std::size_t i = 0; i < count; ++i) sum_ += bytes[i];
        size_ += static_cast<std::int64_t>(count);
    }
    std::int64_t Position() const override { return size_; }
    void Seek(std::int64_t position) override { size_ = position; }
    std::int64_t Size() const override { return size_; }

private:
    std::int64_t size_ = 0;
    std::uint64_t sum_ = 0;
};

void ReadAsUntrusted(std::span<const std::uint8_t> bytes, unsigned reader) {
    oru::payload::MemoryStream source(bytes);
    try {
        switch (reader) {
            case 0: {
                oru::payload::TLMDGenericListItem item;
                item.ReadRecord(source);
                break;
            }
            case 1: {
                oru::payload::MemoryStream decoded;
                oru::payload::ReadBlockStream(source, decoded);
                break;
            }
            case 2: {
                FileLikeSink decoded;
                oru::payload::ReadBlockStream(source, decoded);
                break;
            }
            default:
                oru::pack::VerifyRecord(bytes);
                break;
        }
    } catch (const std::runtime_error&) {
        // Refusing malformed input is the expected outcome; crashing is not.
    }
}

// One block, in a buffer of exactly its size so AddressSanitizer sees any
// read past it.
void DecodeAsUntrustedBlock(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > oru::payload::kMaxBlockLength) return;
    const auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    const auto output = std::make_unique<std::array<std::uint8_t, oru::payload::kDecompressAreaSize>>();
    oru::payload::DecodeBlock({exact.get(), bytes.size()}, *output);
}

void CheckRoundTrip(std::span<const std::uint8_t> bytes) {
    oru::payload::MemoryStream source(bytes);
    oru::payload::MemoryStream encoded;
    oru::payload::WriteBlockStream(source, encoded, static_cast<std::int64_t>(bytes.size()));
    encoded.Seek(0);
    oru::payload::MemoryStream decoded;
    oru::payload::ReadBlockStream(encoded, decoded);
    if (decoded.Bytes().size() != bytes.size() ||
        (!bytes.empty() && std::memcmp(decoded.Bytes().data(), bytes.data(), bytes.size()) != 0)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    ReadAsUntrusted(rest, data[0] % 4u);
    DecodeAsUntrustedBlock(rest);
    CheckRoundTrip(rest);
    return 0;
}
