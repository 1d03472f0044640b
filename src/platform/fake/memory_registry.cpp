/*
 * Keeps an in-memory registry for tests. keys_ maps each case-folded key path to its value map.
 * MemoryKey is a view onto one of those maps and can be written only when opened with Full rights.
 * Full-rights opens, Create and Delete all succeed only when elevated_ is set. Put and ValuesOf
 * let a test seed and inspect keys without that check, and Text and Dword build values in the raw
 * byte form that Query returns.
 */
#include "platform/fake/memory_registry.h"

#include <cwctype>

namespace oru::platform::fake {
namespace {

class MemoryKey final : public RegistryKey {
public:
    // Holds a reference to the map entry itself, so writes through the key appear in ValuesOf.
    MemoryKey(MemoryRegistry::Values& values, bool writable) : values_(values), writable_(writable) {}

    std::optional<RegistryValue> Query(const std::wstring& name) override {
        // Only paths are folded, so value names must match exactly, case included.
        const auto found = values_.find(name);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    bool Set(const std::wstring& name, const RegistryValue& value) override {
        if (!writable_) return false;
        values_[name] = value;
        return true;
    }
    bool Remove(const std::wstring& name) override {
        if (!writable_) return false;
        values_.erase(name);
        return true;
    }

private:
    MemoryRegistry::Values& values_;
    bool writable_;
};

}  // namespace

std::wstring MemoryRegistry::Fold(const std::wstring& path) {
    std::wstring folded = path;
    for (auto& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    return folded;
}

std::unique_ptr<RegistryKey> MemoryRegistry::Open(const std::wstring& path, RegistryRights rights) {
    const auto found = keys_.find(Fold(path));
    // A missing key and a Full request without elevation both give null.
    if (found == keys_.end() || (rights == RegistryRights::Full && !elevated_)) return nullptr;
    return std::make_unique<MemoryKey>(found->second, rights == RegistryRights::Full);
}

std::unique_ptr<RegistryKey> MemoryRegistry::Create(const std::wstring& path) {
    if (!elevated_) return nullptr;
    // operator[] creates the key when it is absent and opens it when it exists.
    return std::make_unique<MemoryKey>(keys_[Fold(path)], true);
}

bool MemoryRegistry::Delete(const std::wstring& path) {
    // Without elevation, reports success only where no such key exists.
    if (!elevated_) return !HasKey(path);
    keys_.erase(Fold(path));
    return true;
}

void MemoryRegistry::Put(const std::wstring& path, const std::wstring& name, RegistryValue value) {
    keys_[Fold(path)][name] = std::move(value);
}

const MemoryRegistry::Values* MemoryRegistry::ValuesOf(const std::wstring& path) const {
    const auto found = keys_.find(Fold(path));
    return found == keys_.end() ? nullptr : &found->second;
}

RegistryValue MemoryRegistry::Text(const std::wstring& text, RegistryType type) {
    RegistryValue value{static_cast<std::uint32_t>(type), {}};
    // Writes the low 16 bits of each character as two bytes, low first, plus a terminating zero.
    // For example, "ab" gives 61 00 62 00 00 00.
    for (const wchar_t c : text + L'\0') {
        value.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    }
    return value;
}

RegistryValue MemoryRegistry::Dword(std::uint32_t number) {
    // Four bytes, least significant first.
    return {static_cast<std::uint32_t>(RegistryType::Dword),
            {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
             static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}};
}

}  // namespace oru::platform::fake
