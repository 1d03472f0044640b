// chunk-digests RECORD OUT: writes to OUT the SHA-256 of each chunk of
// RECORD (payload/chunk_digests.h), which the setup program carries beside
// the record so that it can decode each chunk of the record it reads from
// its file as soon as that chunk is checked. Built for the build machine.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "payload/chunk_digests.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: chunk-digests RECORD OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "chunk-digests: %s: cannot open: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const std::vector<std::uint8_t> record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << oru::payload::ChunkDigestTable(record);
    out.close();
    if (!out) {
        std::fprintf(stderr, "chunk-digests: %s: cannot write: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    return 0;
}
