#include "app/win32/program_file_record.h"

#include <algorithm>

#include "payload/errors.h"

namespace oru::app {
namespace {

// Where the bytes at memory lie in the image's file: a section keeps in the
// file the layout it has in memory, from its raw data on.
std::optional<std::uint64_t> FileOffsetOf(HINSTANCE instance, std::span<const std::uint8_t> memory) {
    const auto* image = reinterpret_cast<const std::uint8_t*>(instance);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const auto address = static_cast<std::uint64_t>(memory.data() - image);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
        if (address >= section->VirtualAddress &&
            address + memory.size() <= std::uint64_t{section->VirtualAddress} + section->SizeOfRawData) {
            return section->PointerToRawData + (address - section->VirtualAddress);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProgramFileRecord> ProgramFileRecord::Open(HINSTANCE instance, std::span<const std::uint8_t> resource) {
    const std::optional<std::uint64_t> offset = FileOffsetOf(instance, resource);
    if (!offset) return std::nullopt;
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return std::nullopt;
    path.resize(length);
    platform::win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return std::nullopt;
    return ProgramFileRecord(std::move(file), *offset, resource.size());
}

std::size_t ProgramFileRecord::ReadAt(std::uint64_t position, void* buffer, std::size_t count) const {
    if (position >= size_) return 0;
    const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>({count, size_ - position, 1u << 30}));
    // A read at an offset of its own leaves the handle's file pointer alone,
    // so threads can share the handle.
    const std::uint64_t at = offset_ + position;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD read = 0;
    if (!ReadFile(file_.get(), buffer, wanted, &read, &where) || read != wanted) throw payload::StreamReadError();
    return read;
}

}  // namespace oru::app
