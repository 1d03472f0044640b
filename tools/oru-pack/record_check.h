#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "payload/block_stream.h"
#include "payload/sha256.h"

// What a release engineer checks of a payload record before shipping it.
namespace oru::pack {

struct RecordReport {
    std::int64_t recordSize = 0;
    payload::Sha256Digest recordSha256{};
    std::uint8_t flags = 0;
    bool compressed = false;
    std::uint16_t ident = 0;
    std::wstring description;
    std::wstring fileName;
    // The installer the record carries, as the setup program decodes it.
    std::int64_t decodedSize = 0;
    payload::Sha256Digest decodedSha256{};
    // For a compressed record: its block stream's declared total and blocks.
    std::optional<std::int64_t> streamTotal;
    payload::BlockStreamSummary blocks;
};

// Reads a whole record, refusing what the setup program would refuse and
// bytes after its end; throws the readers' errors.
RecordReport DescribeRecord(std::span<const std::uint8_t> record);

struct RecordVerdict {
    // Why the record must not ship (one line), or empty.
    std::string problem;
    std::vector<std::string> warnings;
};

// Decodes everything, checks every rule, and checks that the record is
// exactly what writing what it holds gives again, since writing is
// deterministic: a record damaged in a way its own checks miss differs.
RecordVerdict VerifyRecord(std::span<const std::uint8_t> record);

}  // namespace oru::pack
