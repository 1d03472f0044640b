#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The payload record keeps its texts as 8-bit ANSI: the system's ANSI code
// page on Windows, Windows-1252 (the code page of the product's users)
// elsewhere.
namespace oru::support {

std::wstring AnsiToWide(std::string_view ansi);

// A character that has no form in the code page.
class UnrepresentableTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UnrepresentableTextError: a text that would come back different is
// refused rather than altered.
std::string WideToAnsi(std::wstring_view text);

}  // namespace oru::support
