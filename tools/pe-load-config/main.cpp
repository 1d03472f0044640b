// pe-load-config IMAGE: points a Windows executable's load configuration
// directory at the structure the program carries in its section ".loadcfg".
//
// The loader reads DependentLoadFlags there before the program's first line
// runs, but only through that directory entry, which Debian's linker
// (binutils 2.40) leaves empty. Built for the build machine and run after
// each link; running it again changes nothing.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "pe/pe_image.h"

namespace {

using oru::pe::Failure;
using oru::pe::ReadLittleEndian;

constexpr const char* kSectionName = ".loadcfg";

void Write32(std::vector<unsigned char>& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// The optional header's checksum: 16-bit words added with their carries
// folded back, then the file's length.
std::uint32_t Checksum(const std::vector<unsigned char>& image, std::size_t checksumAt) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < image.size(); at += 2) {
        if (at == checksumAt || at == checksumAt + 2) continue;
        sum += image[at] | (at + 1 < image.size() ? image[at + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + image.size());
}

// Where the directory entry goes and what it says, checked against the
// structure itself; throws Failure with the reason.
void PointLoadConfig(std::vector<unsigned char>& image) {
    const oru::pe::Image headers(image);
    if (!headers.HasDirectory(oru::pe::Image::kLoadConfigEntry)) {
        throw Failure("the optional header has no load configuration entry");
    }
    const std::size_t entry = headers.DirectoryEntryOffset(oru::pe::Image::kLoadConfigEntry);
    const bool pe32plus = headers.Is64();

    // IMAGE_LOAD_CONFIG_DIRECTORY32 or 64: DependentLoadFlags is a WORD at
    // 0x36 or 0x4E; the structure's own first DWORD is its size.
    const std::uint32_t flagsOffset = pe32plus ? 0x4E : 0x36;
    for (const oru::pe::Section& section : headers.Sections()) {
        if (section.name != kSectionName) continue;
        const std::uint32_t size = ReadLittleEndian(image, section.rawOffset, 4);
        if (size < flagsOffset + 2 || size > section.virtualSize || size > section.rawSize) {
            throw Failure("the structure in .loadcfg has size " + std::to_string(size) + ", not that of a " +
                          (pe32plus ? "64" : "32") + "-bit load configuration");
        }
        const std::uint32_t oldRva = ReadLittleEndian(image, entry, 4);
        if (oldRva != 0 && oldRva != section.rva) {
            throw Failure("the load configuration directory already points elsewhere");
        }
        Write32(image, entry, section.rva);
        Write32(image, entry + 4, size);
        const std::size_t checksumAt = headers.ChecksumOffset();
        // A checksum the linker wrote stays true; none stays none.
        if (ReadLittleEndian(image, checksumAt, 4) != 0) Write32(image, checksumAt, Checksum(image, checksumAt));
        return;
    }
    throw Failure("no section .loadcfg: the program does not carry its load configuration");
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot open: " + std::string(std::strerror(errno)));
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Failure("cannot read: " + std::string(std::strerror(errno)));
    return bytes;
}

// Written beside it and renamed over it, so that a failure leaves the image as it was.
void ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    struct stat original {};
    if (stat(path.c_str(), &original) != 0) throw Failure("cannot stat: " + std::string(std::strerror(errno)));
    const std::string partial = path + ".load-config.partial";
    std::remove(partial.c_str());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            throw Failure("cannot write " + partial);
        }
    }
    if (chmod(partial.c_str(), original.st_mode & 07777) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(partial.c_str());
        throw Failure("cannot replace the image: " + why);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pe-load-config IMAGE\n");
        return 2;
    }
    try {
        std::vector<unsigned char> image = ReadFile(argv[1]);
        PointLoadConfig(image);
        ReplaceFile(argv[1], image);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "pe-load-config: %s: %s\n", argv[1], failure.what());
        return 1;
    }
    return 0;
}
