/*
 * Finds the product version a Windows executable states of itself. ProductVersion reads the
 * headers through Image and maps the resource directory's bytes. It then walks the three-level
 * resource tree, taking the version type and then the first entry at the name and language levels;
 * the leaf gives the rva and size of the version data, which Image maps again. VersionFromResource
 * parses the VS_VERSIONINFO nodes with ReadNode and ForEachChild, preferring a ProductVersion
 * string under StringFileInfo over the fixed product version. Reads go through ReadLittleEndian,
 * so offsets past the bytes throw Failure.
 */
#include "pe/version_resource.h"

#include <optional>

#include "pe/pe_image.h"

namespace oru::pe {
namespace {

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION
constexpr std::uint32_t kSubdirectory = 0x80000000;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

// The resource tree is type, name, language: the first entry at a level
// (or the one with the given id) leads one level down.
class ResourceTree {
public:
    explicit ResourceTree(std::span<const std::uint8_t> tree) : tree_(tree) {}

    // The offset the matching entry of the directory at `directory` holds, or none.
    std::optional<std::uint32_t> Entry(std::uint32_t directory, std::optional<std::uint32_t> id) const {
        // The directory holds its count of named entries at +12 and of id entries at +14. Its
        // 8-byte entries start at +16, named ones first, so an id is only compared from index
        // `named` on; with named=1 and ids=2 only the entries at +24 and +32 are compared.
        const std::uint32_t named = ReadLittleEndian(tree_, std::size_t{directory} + 12, 2);
        const std::uint32_t ids = ReadLittleEndian(tree_, std::size_t{directory} + 14, 2);
        for (std::uint32_t i = 0; i < named + ids; ++i) {
            const std::size_t entry = std::size_t{directory} + 16 + std::size_t{8} * i;
            const std::uint32_t name = ReadLittleEndian(tree_, entry, 4);
            // With no id, the first entry of either kind is taken.
            if (!id || (i >= named && name == *id)) return ReadLittleEndian(tree_, entry + 4, 4);
        }
        return std::nullopt;
    }

    std::uint32_t Subdirectory(std::uint32_t offset) const {
        // A set high bit marks a subdirectory; clearing it gives its offset within the tree span.
        if ((offset & kSubdirectory) == 0) throw Failure("the resource tree ends before its language level");
        return offset & ~kSubdirectory;
    }

    std::uint32_t Leaf(std::uint32_t offset) const {
        // A leaf is a data entry: an rva in its first 4 bytes and a size in the next 4.
        if ((offset & kSubdirectory) != 0) throw Failure("the resource tree is deeper than three levels");
        return offset;
    }

    std::uint32_t Read(std::uint32_t at, int width) const { return ReadLittleEndian(tree_, at, width); }

private:
    std::span<const std::uint8_t> tree_;
};

// One node of VS_VERSIONINFO: wLength, wValueLength, wType, a key in UTF-16
// ending in 0, then the value and the children, each at a 4-byte boundary
// from the start of the resource.
struct Node {
    std::u16string key;
    std::size_t valueAt = 0;  // offsets into the resource
    std::size_t end = 0;
    std::size_t valueLength = 0;  // as stated: bytes or UTF-16 units, depending on the writer
};

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
std::size_t Aligned(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

Node ReadNode(std::span<const std::uint8_t> resource, std::size_t at, std::size_t limit) {
    const std::size_t length = ReadLittleEndian(resource, at, 2);
    // Six bytes cover the three 16-bit header fields; comparing with limit - at keeps the sum at +
    // length from overflowing.
    if (length < 6 || length > limit - at) throw Failure("a version resource node runs past its parent");
    Node node;
    node.end = at + length;
    node.valueLength = ReadLittleEndian(resource, at + 2, 2);
    std::size_t cursor = at + 6;
    for (;;) {
        // The key may not run past the node, so a key with no terminating 0 throws.
        if (cursor + 2 > node.end) throw Failure("a version resource key has no end");
        const auto unit = static_cast<char16_t>(ReadLittleEndian(resource, cursor, 2));
        cursor += 2;
        if (unit == 0) break;
        node.key += unit;
    }
    // The clamp keeps valueAt inside the node: a key ending at 34 in a node ending at 34 aligns to
    // 36 but yields 34.
    node.valueAt = std::min(Aligned(cursor), node.end);
    return node;
}

// Calls visit(node) for each child between from and the parent's end.
template <typename Visit>
void ForEachChild(std::span<const std::uint8_t> resource, std::size_t from, std::size_t end, Visit visit) {
    // Each child's length is at least 6, so the loop always moves forward; every child is bounded
    // by the parent's end.
    for (std::size_t at = Aligned(from); at < end; at = Aligned(at)) {
        const Node child = ReadNode(resource, at, end);
        visit(child);
        at = child.end;
    }
}

// UTF-16 up to its first 0 (writers disagree on whether the stated length
// counts bytes or units, so the node's end bounds it instead), as UTF-8; a
// lone surrogate becomes U+FFFD.
std::string TextValue(std::span<const std::uint8_t> resource, const Node& node) {
    std::u32string code;
    for (std::size_t at = node.valueAt; at + 2 <= node.end; at += 2) {
        char32_t unit = ReadLittleEndian(resource, at, 2);
        if (unit == 0) break;
        // A high surrogate followed by a low one within the node combines: D83D DE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 4 <= node.end) {
            const char32_t low = ReadLittleEndian(resource, at + 2, 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
                continue;
            }
        }
        code += unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit;
    }
    std::string utf8;
    for (const char32_t c : code) {
        // Encodes by range, e.g. U+00E9 becomes 0xC3 0xA9.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | c >> 18);
            utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string VersionFromResource(std::span<const std::uint8_t> resource) {
    const Node root = ReadNode(resource, 0, resource.size());
    if (root.key != u"VS_VERSION_INFO") throw Failure("the version resource does not start with VS_VERSION_INFO");
    std::string fixed;
    std::size_t childrenAt = root.valueAt;
    if (root.valueLength != 0) {
        if (root.valueLength < 52 || root.valueLength > root.end - root.valueAt) {
            throw Failure("the version resource's fixed part is cut short");
        }
        if (ReadLittleEndian(resource, root.valueAt, 4) == kFixedInfoSignature) {
            const std::uint32_t high = ReadLittleEndian(resource, root.valueAt + 16, 4);
            const std::uint32_t low = ReadLittleEndian(resource, root.valueAt + 20, 4);
            fixed = std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) +
                    "." + std::to_string(low & 0xFFFF);
        }
        // The children follow the stated value whether or not the signature matched; ForEachChild
        // aligns the start.
        childrenAt = root.valueAt + root.valueLength;
    }
    std::string text;
    // String tables and their strings carry no value here, so each node's valueAt marks where its
    // children begin.
    ForEachChild(resource, childrenAt, root.end, [&](const Node& info) {
        if (info.key != u"StringFileInfo") return;
        ForEachChild(resource, info.valueAt, info.end, [&](const Node& table) {
            ForEachChild(resource, table.valueAt, table.end, [&](const Node& value) {
                // Only the first non-empty ProductVersion is kept; an empty one lets a later one
                // be taken.
                if (text.empty() && value.key == u"ProductVersion") text = TextValue(resource, value);
            });
        });
    });
    // The fallback is itself empty when there is no fixed part or its signature does not match.
    return text.empty() ? fixed : text;
}

}  // namespace

std::string ProductVersion(std::span<const std::uint8_t> bytes) {
    // Bytes that are not an image give an empty result, but broken headers still make Image throw.
    if (!LooksLikeImage(bytes)) return {};
    const Image image(bytes);
    const DataDirectory resources = image.Directory(Image::kResourceEntry);
    if (resources.rva == 0 || resources.size == 0) return {};
    const ResourceTree tree(image.Mapped(resources.rva, resources.size));
    const auto type = tree.Entry(0, kVersionType);
    if (!type) return {};
    const auto name = tree.Entry(tree.Subdirectory(*type), std::nullopt);
    if (!name) return {};
    const auto language = tree.Entry(tree.Subdirectory(*name), std::nullopt);
    if (!language) return {};
    const std::uint32_t leaf = tree.Leaf(*language);
    // The leaf's rva is relative to the image, not to the tree, so it is mapped through Image
    // again.
    return VersionFromResource(image.Mapped(tree.Read(leaf, 4), tree.Read(leaf + 4, 4)));
}

}  // namespace oru::pe
