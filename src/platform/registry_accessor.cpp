/*
 * Wraps a Registry so that one key at a time is current. OpenKey keeps that key in key_ until
 * CloseKey or the next OpenKey, and the read, write and remove calls act on it. Each path loses
 * its leading backslash before it reaches the Registry. Text and bools are converted by hand to
 * and from the REG_SZ and REG_DWORD byte layouts.
 */
#include "platform/registry_accessor.h"

namespace oru::platform {
namespace {

std::wstring FromRoot(const std::wstring& path) {
    // Removes at most one backslash: "\SOFTWARE\X" becomes "SOFTWARE\X".
    return !path.empty() && path.front() == L'\\' ? path.substr(1) : path;
}

// Used only to build the text of a RegistryError.
std::string Narrow(const std::wstring& name) {
    return std::string(name.begin(), name.end());
}

}  // namespace

bool RegistryAccessor::KeyExists(const std::wstring& path) {
    // The key opened here is destroyed at once and closed, leaving the current key untouched.
    return registry_.Open(FromRoot(path), RegistryRights::Read) != nullptr;
}

bool RegistryAccessor::OpenKey(const std::wstring& path) {
    // The assignment closes the previously current key, even when this open fails.
    key_ = registry_.Open(FromRoot(path), rights_);
    return key_ != nullptr;
}

void RegistryAccessor::CreateKey(const std::wstring& path) {
    // The created key is dropped immediately, so OpenKey is still needed to write to it.
    if (registry_.Create(FromRoot(path)) == nullptr) throw RegistryError("Failed to create key " + Narrow(path));
}

std::wstring RegistryAccessor::ReadString(const std::wstring& name) {
    if (key_ == nullptr) return {};
    const auto value = key_->Query(name);
    // Empty data returns before the type check, so an empty value of any type reads as empty text.
    if (!value || value->data.empty()) return {};
    if (value->type != static_cast<std::uint32_t>(RegistryType::String) &&
        value->type != static_cast<std::uint32_t>(RegistryType::ExpandString)) {
        throw RegistryError("Invalid data type for '" + Narrow(name) + "'");
    }
    // Stored as UTF-16LE, whatever the width of wchar_t here.
    std::wstring text;
    // Bytes are taken in pairs, low byte first: 41 00 42 00 00 00 reads "AB". An odd last byte is
    // ignored.
    for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
        const auto unit = static_cast<wchar_t>(value->data[i] | (value->data[i + 1] << 8));
        if (unit == L'\0') break;
        text += unit;
    }
    return text;
}

bool RegistryAccessor::ReadBool(const std::wstring& name) {
    const auto value = key_ == nullptr ? std::nullopt : key_->Query(name);
    if (!value || value->type != static_cast<std::uint32_t>(RegistryType::Dword) || value->data.size() != 4) {
        throw RegistryError("Invalid data type for '" + Narrow(name) + "'");
    }
    // Any non-zero byte counts as true: 00 01 00 00 (256) reads true.
    return value->data[0] != 0 || value->data[1] != 0 || value->data[2] != 0 || value->data[3] != 0;
}

void RegistryAccessor::WriteBool(const std::wstring& name, bool value) {
    // true is stored little-endian as 01 00 00 00.
    const RegistryValue dword{static_cast<std::uint32_t>(RegistryType::Dword),
                              {value ? std::uint8_t{1} : std::uint8_t{0}, 0, 0, 0}};
    if (key_ == nullptr || !key_->Set(name, dword))
        throw RegistryError("Failed to set data for '" + Narrow(name) + "'");
}

void RegistryAccessor::WriteString(const std::wstring& name, const std::wstring& text) {
    // Stored as UTF-16LE with its terminator, whatever the width of wchar_t here.
    RegistryValue value{static_cast<std::uint32_t>(RegistryType::String), {}};
    // "AB" becomes 41 00 42 00 00 00: six bytes, including the terminator.
    for (const wchar_t unit : text + L'\0') {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    if (key_ == nullptr || !key_->Set(name, value))
        throw RegistryError("Failed to set data for '" + Narrow(name) + "'");
}

void RegistryAccessor::RemoveValue(const std::wstring& name) {
    if (key_ == nullptr || !key_->Remove(name)) throw RegistryError("Failed to remove '" + Narrow(name) + "'");
}

}  // namespace oru::platform
