#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "payload/stream.h"

namespace oru::payload {

// The flag byte that opens every payload record.
enum ItemFlags : std::uint8_t {
    kItemCompressed = 0x01,
    kItemHasDescription = 0x02,
    kItemHasIdent = 0x04,
    kItemHasData = 0x08,
};

// An item of a container: description, identifier, compression flag, and the
// header part of the item's record.
class TLMDListItem {
public:
    virtual ~TLMDListItem() = default;

    const std::wstring& Description() const { return FDescription; }
    void SetDescription(std::wstring description) { FDescription = std::move(description); }
    std::uint16_t Ident() const { return FIdent; }
    void SetIdent(std::uint16_t ident) { FIdent = ident; }
    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool compressed) { FCompressed = compressed; }

    virtual bool Empty() const { return false; }
    virtual void ReadRecord(Stream& /*stream*/) {}
    virtual void WriteRecord(Stream& /*stream*/) {}
    virtual std::uint8_t GetItemFlags() const;
    virtual void FreeData() {}

protected:
    // Reads flags, description and identifier into the item; returns the flags.
    std::uint8_t ReadRecordHeader(Stream& stream);
    void WriteRecordHeader(Stream& stream) const;

private:
    std::wstring FDescription;
    std::uint16_t FIdent = 0;
    bool FCompressed = false;
};

// A text of the record: one length byte, then its ANSI bytes.
std::wstring ReadShortText(Stream& stream);
// Converts text for a short-text field, refusing what the field cannot hold.
std::string ToShortText(const std::wstring& text, const char* fieldName);
void WriteShortText(Stream& stream, const std::string& ansi);

}  // namespace oru::payload
