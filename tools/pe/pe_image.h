#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The headers of a Windows executable read from its file's bytes, for the
// build's tools. Every offset is checked against the file: broken headers
// throw Failure with the reason, never read past the bytes.
namespace oru::pe {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Section {
    std::string name;  // up to 8 characters, without the padding
    std::uint32_t virtualSize = 0;
    std::uint32_t rva = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

struct DataDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

// Little-endian, byte by byte; throws Failure ("the file ends inside its
// headers") when the bytes end first.
std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int width);

// Whether the bytes start as a Windows executable does ("MZ").
bool LooksLikeImage(std::span<const std::uint8_t> bytes);

class Image {
public:
    enum : std::uint32_t { kResourceEntry = 2, kLoadConfigEntry = 10 };

    // Reads the headers; the bytes must outlive the Image.
    explicit Image(std::span<const std::uint8_t> bytes);

    bool Is64() const { return is64_; }
    const std::vector<Section>& Sections() const { return sections_; }
    // Where the optional header's checksum lies in the file.
    std::size_t ChecksumOffset() const { return optionalOffset_ + 64; }
    bool HasDirectory(std::uint32_t entry) const { return entry < directoryCount_; }
    // Where the data directory's entry lies in the file; throws Failure when
    // the optional header has no such entry.
    std::size_t DirectoryEntryOffset(std::uint32_t entry) const;
    // The entry's value; empty when the optional header has none.
    DataDirectory Directory(std::uint32_t entry) const;
    // The file's bytes that the loader maps at rva, size of them: they must
    // lie within one section's data in the file, or Failure is thrown.
    std::span<const std::uint8_t> Mapped(std::uint32_t rva, std::uint32_t size) const;

private:
    std::span<const std::uint8_t> bytes_;
    bool is64_ = false;
    std::size_t optionalOffset_ = 0;
    std::uint32_t directoryCount_ = 0;
    std::vector<Section> sections_;
};

}  // namespace oru::pe
