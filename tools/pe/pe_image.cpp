/*
 * Parses a PE image's headers from a span of the caller's bytes. The constructor checks the MZ and
 * PE signatures, reads the optional header's kind and usable data-directory count, and collects
 * each section header. The other methods find directory entries at offsets derived from those
 * fields, and Mapped translates an RVA into the file bytes that back it. Every header read goes
 * through ReadLittleEndian, which throws Failure rather than reading past the end.
 */
#include "pe/pe_image.h"

#include <algorithm>

namespace oru::pe {
namespace {

constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint32_t kMaxSections = 96;  // the loader's own limit

}  // namespace

// The bound is checked by subtraction so that at + width cannot wrap. With 10 bytes, at 8 and
// width 4, the remaining 2 is less than 4 and the call throws.
std::uint32_t ReadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(width)) {
        throw Failure("the file ends inside its headers");
    }
    std::uint32_t value = 0;
    // Bytes are taken from the highest address down, so the two bytes 01 02 read as 0x0201.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

bool LooksLikeImage(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

Image::Image(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    if (!LooksLikeImage(bytes)) throw Failure("not a Windows executable (no MZ header)");
    // The MZ header keeps, at 0x3C, the file offset of the PE signature.
    const std::size_t pe = ReadLittleEndian(bytes, 0x3C, 4);
    if (ReadLittleEndian(bytes, pe, 4) != 0x00004550) throw Failure("not a Windows executable (no PE header)");
    const std::uint32_t sectionCount = ReadLittleEndian(bytes, pe + 6, 2);
    if (sectionCount > kMaxSections) throw Failure("more sections than Windows loads");
    const std::size_t optionalSize = ReadLittleEndian(bytes, pe + 20, 2);
    optionalOffset_ = pe + 24;
    const std::uint32_t magic = ReadLittleEndian(bytes, optionalOffset_, 2);
    // 0x10B marks a PE32 optional header and 0x20B a PE32+ one.
    if (magic != 0x10B && magic != 0x20B) throw Failure("unknown optional header");
    is64_ = magic == 0x20B;
    // The directory count sits at 92 or 108 bytes into the header, and the directory entries start
    // 4 bytes later, at the 96 or 112 that DirectoryEntryOffset uses.
    const std::size_t countOffset = is64_ ? 108 : 92;
    if (optionalSize < countOffset + 4) throw Failure("the optional header is too short");
    // The stated count is capped by the room the header actually has. A PE32 header of 224 bytes
    // has room for (224-96)/8 = 16 entries, whatever it states.
    directoryCount_ = std::min<std::uint32_t>(ReadLittleEndian(bytes, optionalOffset_ + countOffset, 4),
                                              static_cast<std::uint32_t>((optionalSize - countOffset - 4) / 8));

    // The section table starts after the optional header's stated size, not after the usual size
    // for its kind.
    const std::size_t table = optionalOffset_ + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t header = table + kSectionHeaderSize * i;
        if (header > bytes.size() || bytes.size() - header < kSectionHeaderSize) {
            throw Failure("the file ends inside its section table");
        }
        Section section;
        // Names are zero-padded to 8 bytes, and a full 8-character name has no terminator, hence
        // the stop at 8.
        for (std::size_t c = 0; c < 8 && bytes[header + c] != 0; ++c)
            section.name += static_cast<char>(bytes[header + c]);
        section.virtualSize = ReadLittleEndian(bytes, header + 8, 4);
        section.rva = ReadLittleEndian(bytes, header + 12, 4);
        section.rawSize = ReadLittleEndian(bytes, header + 16, 4);
        section.rawOffset = ReadLittleEndian(bytes, header + 20, 4);
        sections_.push_back(section);
    }
}

std::size_t Image::DirectoryEntryOffset(std::uint32_t entry) const {
    if (!HasDirectory(entry)) throw Failure("the optional header has no entry " + std::to_string(entry));
    // Each entry is 8 bytes, an RVA followed by a size.
    return optionalOffset_ + (is64_ ? 112 : 96) + std::size_t{8} * entry;
}

DataDirectory Image::Directory(std::uint32_t entry) const {
    // An entry beyond the count reads as an empty directory instead of throwing.
    if (!HasDirectory(entry)) return {};
    const std::size_t at = DirectoryEntryOffset(entry);
    return {ReadLittleEndian(bytes_, at, 4), ReadLittleEndian(bytes_, at + 4, 4)};
}

std::span<const std::uint8_t> Image::Mapped(std::uint32_t rva, std::uint32_t size) const {
    for (const Section& section : sections_) {
        // Only what the file holds and the loader maps: the smaller of the two sizes.
        const std::uint64_t inFile =
            section.virtualSize == 0 ? section.rawSize : std::min(section.virtualSize, section.rawSize);
        if (rva < section.rva || std::uint64_t{rva} - section.rva >= inFile) continue;
        const std::uint64_t start = std::uint64_t{section.rawOffset} + (rva - section.rva);
        // The sums are taken in 64 bits so that rva + size cannot wrap past the section's end
        // unnoticed.
        if (std::uint64_t{rva} + size > std::uint64_t{section.rva} + inFile || start + size > bytes_.size()) {
            throw Failure("data at RVA " + std::to_string(rva) + " runs past its section");
        }
        return bytes_.subspan(static_cast<std::size_t>(start), size);
    }
    throw Failure("RVA " + std::to_string(rva) + " lies in no section");
}

}  // namespace oru::pe
