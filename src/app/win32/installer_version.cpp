/*
 * Reads the INSTALLER_VERSION data resource as UTF-8, sized by SizeofResource rather than by a
 * terminator, and returns it as a wide string. The result is empty when the resource is missing or
 * cannot be locked.
 */
#include "app/win32/installer_version.h"

#include <string_view>

#include "support/utf8_text.h"

namespace oru::app::win32 {

std::wstring InstallerVersion(HINSTANCE instance) {
    HRSRC found = FindResourceW(instance, L"INSTALLER_VERSION", RT_RCDATA);
    if (found == nullptr) return {};
    const auto* text = static_cast<const char*>(LockResource(LoadResource(instance, found)));
    if (text == nullptr) return {};
    return support::Utf8ToWide(std::string_view(text, SizeofResource(instance, found)));
}

}  // namespace oru::app::win32
