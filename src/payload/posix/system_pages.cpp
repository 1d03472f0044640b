#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "payload/system_pages.h"

namespace oru::payload {
namespace {

// The size of a transparent huge page on x86-64, the alignment it needs.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

}  // namespace

std::uint8_t* AllocateBackedPages(std::size_t size) {
    const std::size_t length = RoundUp(size, kHugePage);
    // Mapped one huge page longer, so that an aligned run of the length lies inside.
    void* const mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) munmap(mapped, aligned - start);
    if (start + kHugePage > aligned) munmap(reinterpret_cast<void*>(aligned + length), start + kHugePage - aligned);
    auto* const pages = reinterpret_cast<std::uint8_t*>(aligned);
    // Advice: where the kernel has no huge pages to give, the pages still come,
    // a fault at a time. Nothing is backed before it is written, so a stream
    // whose headers promise far more than it decodes to costs only what it yields.
    madvise(pages, length, MADV_HUGEPAGE);
    return pages;
}

void ReleasePages(std::uint8_t* pages, std::size_t size) noexcept {
    munmap(pages, RoundUp(size, kHugePage));
}

}  // namespace oru::payload
