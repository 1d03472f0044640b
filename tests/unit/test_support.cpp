/*
 * Reads and writes whole files as raw bytes for the tests, throwing runtime_error when a file
 * cannot be read or written.
 */
#include "test_support.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace oru::test {

Bytes ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("test: cannot read " + path.string());
    // Stream-buffer iterators keep every byte, whitespace included.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a file that failed to open is caught here too.
    if (!out) throw std::runtime_error("test: cannot write " + path.string());
}

}  // namespace oru::test
