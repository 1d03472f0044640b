#include "payload/buffer_memory.h"

#include "payload/system_pages.h"

namespace oru::payload {

void BufferRelease::operator()(std::uint8_t* bytes) const noexcept {
    if (size < kSystemPagesFrom) {
        delete[] bytes;
    } else {
        ReleasePages(bytes, size);
    }
}

BufferMemory AllocateBuffer(std::size_t size) {
    // Small buffers stay with the heap, where the sanitizers watch their ends.
    if (size < kSystemPagesFrom) return BufferMemory(new std::uint8_t[size], BufferRelease{size});
    return BufferMemory(AllocateBackedPages(size), BufferRelease{size});
}

}  // namespace oru::payload
