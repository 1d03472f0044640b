#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 (Windows) or UTF-32 (elsewhere) without the C locale's
// say: paths and arguments on Linux are UTF-8 whatever the locale.
namespace oru::support {

// Invalid sequences become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view text);

inline std::string PathToUtf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace oru::support
