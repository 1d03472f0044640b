#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "payload/list_item.h"
#include "payload/stream.h"

namespace oru::payload {

// An item that holds a file's bytes and its bare name. Its record is the
// header, then the data (a block stream when Compressed, else a 4-byte size
// and the bytes), then the file name.
class TLMDGenericListItem : public TLMDListItem {
public:
    const MemoryStream& Data() const { return FMemoryStream; }
    const std::wstring& FileName() const { return FFilename; }

    bool Empty() const override { return FMemoryStream.Size() == 0; }
    void ReadRecord(Stream& stream) override;
    // As ReadRecord, but the data goes on to destination as it is read or
    // decoded, a block at a time, and the item keeps none: for checking a
    // record without holding its bytes.
    void ReadRecordInto(Stream& stream, Stream& destination);
    void WriteRecord(Stream& stream) override;
    std::uint8_t GetItemFlags() const override;
    void FreeData() override;

    // Takes the file's bytes and last path component; an empty path or one
    // that names no file (missing, or a folder) empties the item instead. Throws FileOpenError when the
    // file exists but cannot be read.
    void LoadFromFile(const std::filesystem::path& path);

protected:
    // For builders that store the bytes under another name than their file's.
    void SetFileName(std::wstring fileName) { FFilename = std::move(fileName); }

private:
    MemoryStream FMemoryStream;
    std::wstring FFilename;
};

}  // namespace oru::payload
