#pragma once

#include <string>
#include <string_view>

// The payload record keeps its texts as 8-bit ANSI: the system's ANSI code
// page on Windows, Windows-1252 (the code page of the product's users)
// elsewhere.
namespace oru {

std::wstring AnsiToWide(std::string_view ansi);

// Throws MalformedRecordError when a character has no form in the code page:
// a text that would come back different is refused rather than altered.
std::string WideToAnsi(std::wstring_view text);

}  // namespace oru
