#include "payload/list_item.h"

#include <string>

#include "payload/errors.h"
#include "support/ansi_text.h"

namespace oru::payload {
namespace {
constexpr std::size_t kMaxShortText = 255;
}  // namespace

std::wstring ReadShortText(Stream& stream) {
    const std::uint8_t length = ReadUInt8(stream);
    std::string ansi(length, '\0');
    stream.ReadExact(ansi.data(), ansi.size());
    return support::AnsiToWide(ansi);
}

std::string ToShortText(const std::wstring& text, const char* fieldName) {
    std::string ansi;
    try {
        ansi = support::WideToAnsi(text);
    } catch (const support::UnrepresentableTextError& error) {
        // The record cannot carry the item: a fault of the record, as the writer reports it.
        throw MalformedRecordError(error.what());
    }
    if (ansi.size() > kMaxShortText) {
        throw MalformedRecordError(std::string("The ") + fieldName + " takes " + std::to_string(ansi.size()) +
                                   " bytes in the ANSI code page; a payload record holds at most 255");
    }
    return ansi;
}

void WriteShortText(Stream& stream, const std::string& ansi) {
    WriteUInt8(stream, static_cast<std::uint8_t>(ansi.size()));
    stream.Write(ansi.data(), ansi.size());
}

std::uint8_t TLMDListItem::GetItemFlags() const {
    std::uint8_t flags = 0;
    if (FCompressed) flags |= kItemCompressed;
    if (!FDescription.empty()) flags |= kItemHasDescription;
    if (FIdent != 0) flags |= kItemHasIdent;
    return flags;
}

std::uint8_t TLMDListItem::ReadRecordHeader(Stream& stream) {
    const std::uint8_t flags = ReadUInt8(stream);
    FCompressed = (flags & kItemCompressed) != 0;
    FDescription = (flags & kItemHasDescription) != 0 ? ReadShortText(stream) : std::wstring();
    // The identifier field is 4 bytes; only its low 16 bits are the identifier.
    FIdent = (flags & kItemHasIdent) != 0 ? static_cast<std::uint16_t>(ReadUInt32LE(stream)) : 0;
    return flags;
}

void TLMDListItem::WriteRecordHeader(Stream& stream) const {
    const std::uint8_t flags = GetItemFlags();
    // Converted before the first byte goes out, so a refused text leaves nothing written.
    const std::string description =
        (flags & kItemHasDescription) != 0 ? ToShortText(FDescription, "description") : std::string();
    WriteUInt8(stream, flags);
    if ((flags & kItemHasDescription) != 0) WriteShortText(stream, description);
    if ((flags & kItemHasIdent) != 0) WriteUInt32LE(stream, FIdent);
}

}  // namespace oru::payload
