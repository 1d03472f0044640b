/*
 * Makes a path absolute for messages, falling back to the path as given when that fails, and
 * writes it in UTF-8.
 */
#include "support/file_error_text.h"

#include <system_error>

#include "support/utf8_text.h"

namespace oru::support {

std::string FullPathForMessage(const std::filesystem::path& path) {
    std::error_code ignored;
    const auto full = std::filesystem::absolute(path, ignored);
    return PathToUtf8(full.empty() ? path : full);
}

}  // namespace oru::support
