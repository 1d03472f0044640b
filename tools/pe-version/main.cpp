// pe-version IMAGE OUT: writes to OUT the version IMAGE states in its version
// resource (UTF-8, no line end): the product version text, or the fixed
// product version when it has no text. OUT is left empty when IMAGE is not a
// Windows program or states none; a broken resource is reported and taken
// as none, since the program it is in may still install.
// Built for the build machine; records the version of the installer the
// setup program carries.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pe/pe_image.h"
#include "pe/version_resource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pe-version IMAGE OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pe-version: %s: cannot open: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string version;
    try {
        version = oru::pe::ProductVersion(image);
    } catch (const oru::pe::Failure& failure) {
        std::fprintf(stderr, "pe-version: %s: warning: its version cannot be read (%s); none recorded\n", argv[1],
                     failure.what());
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << version;
    out.close();
    if (!out) {
        std::fprintf(stderr, "pe-version: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
