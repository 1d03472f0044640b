/*
 * Builds the chunk digest table; for a 2.5 MiB record and 1 MiB chunks it holds three digests, the
 * last over 0.5 MiB.
 */
#include "payload/chunk_digests.h"

#include <algorithm>

#include "payload/sha256.h"

namespace oru::payload {

std::string ChunkDigestTable(std::span<const std::uint8_t> record, std::size_t chunkSize) {
    std::string table;
    for (std::size_t start = 0; start < record.size(); start += chunkSize) {
        table += ToHex(Sha256(record.subspan(start, std::min(chunkSize, record.size() - start))));
    }
    return table;
}

}  // namespace oru::payload
