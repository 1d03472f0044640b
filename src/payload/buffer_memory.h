#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace oru::payload {

// Gives back what AllocateBuffer handed out, which depends on its size.
struct BufferRelease {
    std::size_t size = 0;
    void operator()(std::uint8_t* bytes) const noexcept;
};

using BufferMemory = std::unique_ptr<std::uint8_t[], BufferRelease>;

// From this size on a buffer's pages come straight from the system.
inline constexpr std::size_t kSystemPagesFrom = std::size_t{2} << 20;

// size uninitialised bytes for a buffer that is about to be filled. Memory
// new to the process is otherwise handed over one page fault at a time, and
// for a decoded installer those faults cost several times the decoding: so a
// large buffer is backed by the system in one go where it allows (large pages
// on Linux, one locking pass on Windows).
BufferMemory AllocateBuffer(std::size_t size);

}  // namespace oru::payload
