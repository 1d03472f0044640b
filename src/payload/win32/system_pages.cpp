#include <windows.h>

#include <new>

#include "payload/system_pages.h"

namespace oru::payload {
namespace {

// Locking pages makes the system back all of them in one call instead of one
// fault at a time, and they stay once unlocked. The working set must have room
// for what is locked, so its minimum grows for the moment; where the system
// refuses, the pages come as they are first written.
void BackAtOnce(void* pages, std::size_t size) {
    const HANDLE self = GetCurrentProcess();
    SIZE_T minimum = 0;
    SIZE_T maximum = 0;
    if (!GetProcessWorkingSetSize(self, &minimum, &maximum)) return;
    if (!SetProcessWorkingSetSize(self, minimum + size, maximum + size)) return;
    if (VirtualLock(pages, size)) VirtualUnlock(pages, size);
    // The maximum stays raised: lowering it again could trim the pages just backed.
    SetProcessWorkingSetSize(self, minimum, maximum + size);
}

}  // namespace

std::uint8_t* AllocateBackedPages(std::size_t size) {
    void* const pages = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) throw std::bad_alloc();
    BackAtOnce(pages, size);
    return static_cast<std::uint8_t*>(pages);
}

void ReleasePages(std::uint8_t* pages, std::size_t) noexcept {
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace oru::payload
