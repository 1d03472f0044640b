// Feeds arbitrary bytes to the reader of an installer's version, which the
// build runs on whatever installer a release engineer names: it returns a
// version or throws Failure, and reads nothing past the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pe/pe_image.h"
#include "pe/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        oru::pe::ProductVersion(std::span<const std::uint8_t>(data, size));
    } catch (const oru::pe::Failure&) {
    }
    return 0;
}
