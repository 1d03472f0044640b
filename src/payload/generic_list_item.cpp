#include "payload/generic_list_item.h"

#include <limits>
#include <string>

#include "payload/block_stream.h"
#include "payload/errors.h"
#include "payload/file_stream.h"
#include "support/utf8_text.h"

namespace oru::payload {
namespace {

// Reads count bytes of stream straight into a stream of their own.
MemoryStream ReadExactly(Stream& stream, std::size_t count) {
    MemoryStream data;
    if (count == 0) return data;
    data.Reserve(count);
    stream.ReadExact(data.WriteArea(count), count);
    data.Commit(count);
    return data;
}

// The size field of stored data, checked against what the record still holds.
std::uint32_t ReadStoredSize(Stream& stream) {
    const std::int64_t offset = stream.Position();
    // The field is signed: what reads as negative is a size over 2 GiB.
    const std::uint32_t size = ReadUInt32LE(stream);
    if (size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        throw MalformedRecordError("Malformed payload record: the data size of " + std::to_string(size) +
                                   " bytes (at offset " + std::to_string(offset) + ") is over 2 GiB");
    }
    // Refuse before allocating: a bogus size must not claim memory the record cannot fill.
    if (size > stream.Remaining()) {
        throw StreamReadError("the payload record ends inside its data (at offset " + std::to_string(offset) +
                              "): " + std::to_string(size) + " bytes declared, " + std::to_string(stream.Remaining()) +
                              " there");
    }
    return size;
}

MemoryStream ReadStoredData(Stream& stream) {
    return ReadExactly(stream, ReadStoredSize(stream));
}

MemoryStream ReadCompressedData(Stream& stream) {
    // Memory that is new to the process costs a page fault per page on first
    // touch, more than decoding into it: one area of the right size, never
    // grown and copied, keeps that to the decoded bytes.
    MemoryStream data;
    data.Reserve(static_cast<std::size_t>(BlockStreamDecodeRoom(stream)));
    ReadBlockStream(stream, data);
    return data;
}

}  // namespace

std::uint8_t TLMDGenericListItem::GetItemFlags() const {
    std::uint8_t flags = TLMDListItem::GetItemFlags();
    if (!Empty()) flags |= kItemHasData;
    return flags;
}

void TLMDGenericListItem::ReadRecord(Stream& stream) {
    const std::uint8_t flags = ReadRecordHeader(stream);
    MemoryStream data;
    if ((flags & kItemHasData) != 0) data = Compressed() ? ReadCompressedData(stream) : ReadStoredData(stream);
    std::wstring fileName = ReadShortText(stream);
    FMemoryStream = std::move(data);
    FFilename = std::move(fileName);
}

void TLMDGenericListItem::ReadRecordInto(Stream& stream, Stream& destination) {
    const std::uint8_t flags = ReadRecordHeader(stream);
    if ((flags & kItemHasData) != 0) {
        if (Compressed()) {
            ReadBlockStream(stream, destination);
        } else {
            CopyBytes(stream, destination, ReadStoredSize(stream));
        }
    }
    std::wstring fileName = ReadShortText(stream);
    FMemoryStream.Clear();
    FFilename = std::move(fileName);
}

void TLMDGenericListItem::WriteRecord(Stream& stream) {
    // Converted before the first byte goes out, so a refused name leaves nothing written.
    const std::string fileName = ToShortText(FFilename, "file name");
    FMemoryStream.Seek(0);
    WriteRecordHeader(stream);
    if (!Empty()) {
        if (Compressed()) {
            WriteBlockStream(FMemoryStream, stream, FMemoryStream.Size());
        } else {
            if (FMemoryStream.Size() > std::numeric_limits<std::int32_t>::max()) {
                throw MalformedRecordError("A stored payload record holds less than 2 GiB of data");
            }
            WriteInt32LE(stream, static_cast<std::int32_t>(FMemoryStream.Size()));
            const auto bytes = FMemoryStream.Bytes();
            stream.Write(bytes.data(), bytes.size());
        }
    }
    WriteShortText(stream, fileName);
}

void TLMDGenericListItem::FreeData() {
    FMemoryStream.Clear();
    FFilename.clear();
}

void TLMDGenericListItem::LoadFromFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored)) {
        FreeData();
        return;
    }
    FileStream file(path, FileStream::Mode::OpenRead);
    FMemoryStream = ReadExactly(file, static_cast<std::size_t>(file.Size()));
    FFilename = support::Utf8ToWide(support::PathToUtf8(path.filename()));
}

}  // namespace oru::payload
