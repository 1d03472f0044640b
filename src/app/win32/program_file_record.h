#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "platform/win32/unique_handle.h"

namespace oru::app {

// The bytes of a resource as the program's file holds them, read through a
// handle into small buffers used over and over. Reading a large resource
// that way spares the process a page mapping for each of its pages, which
// can cost more than working through the bytes (a virtual machine that maps
// each page for its guest on its first touch). The file at the program's
// path need not be the one running: what is read must be checked against
// what the running program carries.
class ProgramFileRecord {
public:
    // Nothing when the file cannot be opened or does not hold resource
    // where the running image says it does.
    static std::optional<ProgramFileRecord> Open(HINSTANCE instance, std::span<const std::uint8_t> resource);

    std::uint64_t Size() const { return size_; }
    // Reads up to count bytes at position within the resource; fewer only at
    // its end. Safe to call from several threads at once.
    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const;

private:
    ProgramFileRecord(platform::win32::UniqueHandle file, std::uint64_t offset, std::uint64_t size)
        : file_(std::move(file)), offset_(offset), size_(size) {}

    platform::win32::UniqueHandle file_;
    std::uint64_t offset_;
    std::uint64_t size_;
};

}  // namespace oru::app
