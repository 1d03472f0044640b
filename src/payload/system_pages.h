#pragma once

#include <cstddef>
#include <cstdint>

// What each system does its own way for AllocateBuffer.
namespace oru::payload {

// At least size bytes of pages, backed at once where the system lets us.
// Throws std::bad_alloc when the system has none.
std::uint8_t* AllocateBackedPages(std::size_t size);
void ReleasePages(std::uint8_t* pages, std::size_t size) noexcept;

}  // namespace oru::payload
