/*
 * Builds test inputs, as byte vectors from hex text, joins, repeats, seeded random bytes and
 * word-based text-like data, and gives a self-removing temporary folder; the two file helpers are
 * defined in test_support.cpp.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace oru::test {

using Bytes = std::vector<std::uint8_t>;

// "40 40 00 61" -> {0x40, 0x40, 0x00, 0x61}; spaces and commas are ignored.
inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::string digits;
    for (const char c : text) {
        if (c == ' ' || c == ',') continue;
        digits.push_back(c);
        // Each pair of digits becomes one byte; a last unpaired digit is dropped.
        if (digits.size() == 2) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes Repeat(const Bytes& pattern, std::size_t times) {
    Bytes all;
    for (std::size_t i = 0; i < times; ++i) all.insert(all.end(), pattern.begin(), pattern.end());
    return all;
}

inline Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
    // A fixed seed gives the same bytes on every run, so failures repeat.
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Text-like data: words from a small vocabulary, so copies of every length
// and distance appear, with the odd run of spaces.
inline Bytes StructuredBytes(std::size_t count, std::uint32_t seed) {
    static const char* const kWords[] = {"loja ",    "caixa ", "estoque ", "venda ", "produto ",
                                         "cliente ", "nota ",  "fiscal ",  "\r\n",   "                    ",
                                         "0123 "};
    std::mt19937 generator(seed);
    Bytes bytes;
    while (bytes.size() < count) {
        const std::string word = kWords[generator() % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
        // About one word in seven is followed by a random byte, so text mixes with arbitrary
        // values.
        if (generator() % 7 == 0) bytes.push_back(static_cast<std::uint8_t>(generator()));
    }
    // The last word may overshoot count, so the result is cut back to it.
    bytes.resize(count);
    return bytes;
}

// A folder of its own under the system's temporary folder, removed on destruction.
class TempDir {
public:
    TempDir() {
        std::random_device entropy;
        // Two random draws in the name make a clash between tests unlikely.
        path_ = std::filesystem::temp_directory_path() /
                ("oru-test-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // Restores the owner's rights first, so a test that took them away still lets the folder
        // be removed; errors go to ignored rather than throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so only one object removes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace oru::test
