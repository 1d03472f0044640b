// The version a product installer states, read from its bytes as the build
// reads it: from executables laid out as linkers and NSIS lay them out, and
// from broken ones, which must never be read past.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pe/pe_image.h"
#include "pe/version_resource.h"

namespace oru::pe {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
    if (bytes.size() < at + static_cast<std::size_t>(width)) bytes.resize(at + static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Align(Bytes& bytes) {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
}

void PutKey(Bytes& bytes, const std::u16string& key) {
    for (const char16_t unit : key) Put(bytes, bytes.size(), unit, 2);
    Put(bytes, bytes.size(), 0, 2);
}

// A VS_VERSIONINFO node: its header, key and value, then its children, each
// on a 4-byte boundary; wLength covers them all.
Bytes Node(const std::u16string& key, const Bytes& value, std::uint16_t valueLength, bool text,
           const std::vector<Bytes>& children = {}) {
    Bytes node(6, 0);
    PutKey(node, key);
    Align(node);
    node.insert(node.end(), value.begin(), value.end());
    for (const Bytes& child : children) {
        Align(node);
        node.insert(node.end(), child.begin(), child.end());
    }
    Put(node, 0, static_cast<std::uint32_t>(node.size()), 2);
    Put(node, 2, valueLength, 2);
    Put(node, 4, text ? 1 : 0, 2);
    return node;
}

Bytes Text(const std::u16string& text) {
    Bytes bytes;
    PutKey(bytes, text);
    return bytes;
}

Bytes StringValue(const std::u16string& key, const std::u16string& text) {
    return Node(key, Text(text), static_cast<std::uint16_t>(text.size() + 1), true);
}

// VS_FIXEDFILEINFO stating product version a.b.c.d.
Bytes FixedInfo(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Bytes fixed(52, 0);
    Put(fixed, 0, 0xFEEF04BD, 4);
    Put(fixed, 4, 0x00010000, 4);
    Put(fixed, 16, std::uint32_t{a} << 16 | b, 4);
    Put(fixed, 20, std::uint32_t{c} << 16 | d, 4);
    return fixed;
}

// As NSIS writes it: fixed information, then the strings of one language.
Bytes VersionInfo(const std::vector<Bytes>& strings) {
    const Bytes table = Node(u"041604B0", {}, 0, true, strings);
    const Bytes stringInfo = Node(u"StringFileInfo", {}, 0, true, {table});
    const Bytes translation = Node(u"Translation", {0x16, 0x04, 0xB0, 0x04}, 4, false);
    const Bytes varInfo = Node(u"VarFileInfo", {}, 0, true, {translation});
    return Node(u"VS_VERSION_INFO", FixedInfo(4, 0, 1, 0), 52, false, {stringInfo, varInfo});
}

constexpr std::uint32_t kSectionRva = 0x2000;
constexpr std::uint32_t kSectionRaw = 0x400;

// A Windows executable whose one section ".rsrc" holds a resource tree
// RT_VERSION / 1 / 0x0416 leading to `version`; no tree when it is empty.
Bytes Executable(const Bytes& version, bool is64 = false) {
    Bytes image;
    Put(image, 0, 'M' | 'Z' << 8, 2);
    Put(image, 0x3C, 0x80, 4);
    Put(image, 0x80, 0x00004550, 4);
    Put(image, 0x84, is64 ? 0x8664 : 0x14C, 2);
    Put(image, 0x86, 1, 2);
    const std::uint32_t optionalSize = is64 ? 240 : 224;
    Put(image, 0x94, optionalSize, 2);
    const std::size_t optional = 0x98;
    Put(image, optional, is64 ? 0x20B : 0x10B, 2);
    Put(image, optional + (is64 ? 108 : 92), 16, 4);
    const std::size_t directories = optional + (is64 ? 112 : 96);
    const std::size_t section = optional + optionalSize;

    Bytes tree;
    if (!version.empty()) {
        // Three directories of one id entry each, the data entry, the data.
        const auto directory = [&](std::uint32_t id, std::uint32_t target) {
            const std::size_t at = tree.size();
            Put(tree, at + 14, 1, 2);
            Put(tree, at + 16, id, 4);
            Put(tree, at + 20, target, 4);
        };
        directory(16, 0x80000000 | 24);
        directory(1, 0x80000000 | 48);
        directory(0x0416, 72);
        Put(tree, 72, kSectionRva + 88, 4);
        Put(tree, 76, static_cast<std::uint32_t>(version.size()), 4);
        tree.resize(88);
        tree.insert(tree.end(), version.begin(), version.end());
        Put(image, directories + 8 * Image::kResourceEntry, kSectionRva, 4);
        Put(image, directories + 8 * Image::kResourceEntry + 4, static_cast<std::uint32_t>(tree.size()), 4);
    }
    const char name[] = ".rsrc";
    for (std::size_t i = 0; i < 5; ++i) Put(image, section + i, static_cast<std::uint8_t>(name[i]), 1);
    Put(image, section + 8, static_cast<std::uint32_t>(tree.size()), 4);
    Put(image, section + 12, kSectionRva, 4);
    Put(image, section + 16, static_cast<std::uint32_t>((tree.size() + 0x1FF) & ~0x1FFu), 4);
    Put(image, section + 20, kSectionRaw, 4);
    image.resize(kSectionRaw, 0);
    image.insert(image.end(), tree.begin(), tree.end());
    image.resize(kSectionRaw + ((tree.size() + 0x1FF) & ~0x1FFu), 0);
    return image;
}

TEST(PeVersion, ReadsTheProductVersionText) {
    const Bytes image =
        Executable(VersionInfo({StringValue(u"FileVersion", u"4.0.1.0"), StringValue(u"ProductVersion", u"4.0.1")}));
    EXPECT_EQ(ProductVersion(image), "4.0.1");
    EXPECT_EQ(ProductVersion(Executable(VersionInfo({StringValue(u"ProductVersion", u"5.2")}), true)), "5.2");
}

TEST(PeVersion, GivesTheTextInUtf8) {
    EXPECT_EQ(ProductVersion(Executable(VersionInfo({StringValue(u"ProductVersion", u"4.0 β \U0001F600")}))),
              "4.0 \xCE\xB2 \xF0\x9F\x98\x80");
    EXPECT_EQ(ProductVersion(Executable(VersionInfo({StringValue(u"ProductVersion", u"4\xD800")}))), "4\xEF\xBF\xBD");
}

TEST(PeVersion, TakesTheTextUpToItsEndWhateverUnitItsLengthIsStatedIn) {
    // Some writers state a string's length in bytes rather than in UTF-16 units.
    const Bytes inBytes = Node(u"ProductVersion", Text(u"4.0.1"), 12, true);
    EXPECT_EQ(ProductVersion(Executable(VersionInfo({inBytes}))), "4.0.1");
}

TEST(PeVersion, FallsBackToTheFixedProductVersionWithoutText) {
    EXPECT_EQ(ProductVersion(Executable(VersionInfo({StringValue(u"FileVersion", u"9.9")}))), "4.0.1.0");
}

TEST(PeVersion, IsEmptyWithoutAVersionResource) {
    EXPECT_EQ(ProductVersion(Executable({})), "");
    EXPECT_EQ(ProductVersion(Bytes{'#', '!', '/', 'b', 'i', 'n'}), "");
    EXPECT_EQ(ProductVersion(Bytes{}), "");
}

TEST(PeVersion, RefusesATreeThatPointsOutsideItsSection) {
    Bytes image = Executable(VersionInfo({StringValue(u"ProductVersion", u"4.0.1")}));
    Put(image, kSectionRaw + 72, kSectionRva + 0x10000, 4);  // the data entry's RVA
    EXPECT_THROW(ProductVersion(image), Failure);
}

TEST(PeVersion, RefusesANodeLongerThanItsParent) {
    Bytes overlong = StringValue(u"ProductVersion", u"4.0.1");
    Put(overlong, 0, static_cast<std::uint32_t>(overlong.size() + 8), 2);  // into VarFileInfo
    EXPECT_THROW(ProductVersion(Executable(VersionInfo({overlong}))), Failure);
    Bytes version = VersionInfo({StringValue(u"ProductVersion", u"4.0.1")});
    Put(version, 0, static_cast<std::uint32_t>(version.size() + 4), 2);
    EXPECT_THROW(ProductVersion(Executable(version)), Failure);
}

// Whatever length the file is cut to, and whatever byte is changed, the
// reader gives a version or a Failure and reads nothing past the bytes (the
// sanitizers watch the reads).
TEST(PeVersion, NeverReadsPastCutOrChangedBytes) {
    const Bytes image = Executable(VersionInfo({StringValue(u"ProductVersion", u"4.0.1")}));
    std::size_t refused = 0;
    for (std::size_t length = 0; length < image.size(); ++length) {
        const Bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            ProductVersion(cut);
        } catch (const Failure&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0u);
    for (std::size_t at = 0; at < kSectionRaw + 0x200; ++at) {
        for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            Bytes changed = image;
            changed[at] = value;
            try {
                ProductVersion(changed);
            } catch (const Failure&) {
            }
        }
    }
}

}  // namespace
}  // namespace oru::pe
