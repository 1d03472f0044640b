/*
 * Tests how a TLMDGenericListItem writes itself as one record and reads it back, and the list that
 * holds such items. Items are built the way the record's builder builds them, by loading bytes and
 * a bare name from a real file in a temporary folder. Each item is then written to a MemoryStream
 * and read into a fresh item. A record can be read two ways: ReadRecord keeps the data in the
 * item, and ReadRecordInto passes it to another stream such as a DigestStream. The tests hold both
 * readings to the same bytes, the same truncation errors and the same size limits. The ANSI
 * conversion used for the record's texts is checked on its own.
 */
#include <filesystem>

#include "payload/digest_stream.h"
#include "payload/errors.h"
#include "payload/generic_list.h"
#include "payload/generic_list_item.h"
#include "payload/sha256.h"
#include "payload/stream.h"
#include "support/ansi_text.h"
#include "test_support.h"
#include <gtest/gtest.h>

namespace oru::payload {
namespace {

using test::Bytes;
using test::Hex;

// Builds an item the way the record's builder does: bytes and name from a file.
struct ItemShape {
    Bytes data;
    std::string fileName;
    // The flag is set whether or not there is data, and the record keeps it either way, as the
    // vector with the flag but no data shows.
    bool compressed = false;
    std::wstring description;
    std::uint16_t ident = 0;
};

std::unique_ptr<TLMDGenericListItem> MakeItem(const ItemShape& shape, const test::TempDir& dir) {
    auto item = std::make_unique<TLMDGenericListItem>();
    // An empty name means no file is written or loaded, so the item keeps no data and no name; the
    // empty vectors are made this way.
    if (!shape.fileName.empty()) {
        test::WriteFileBytes(dir / shape.fileName, shape.data);
        item->LoadFromFile(dir / shape.fileName);
    }
    item->SetCompressed(shape.compressed);
    item->SetDescription(shape.description);
    item->SetIdent(shape.ident);
    return item;
}

Bytes RecordOf(TLMDGenericListItem& item) {
    MemoryStream out;
    item.WriteRecord(out);
    return {out.Bytes().begin(), out.Bytes().end()};
}

void ReadInto(TLMDGenericListItem& item, const Bytes& record) {
    MemoryStream in(record);
    item.ReadRecord(in);
    // Reading must stop exactly at the record's end, after the file name, leaving no byte unread.
    EXPECT_EQ(in.Position(), in.Size()) << "the record ends with its file name";
}

Bytes DataOf(const TLMDGenericListItem& item) {
    return {item.Data().Bytes().begin(), item.Data().Bytes().end()};
}

// The two ways a record is read: its data kept in the item, or passed on
// (here to a digest) as it is decoded. Both must refuse the same records.
const struct Reader {
    const char* name;
    void (*read)(TLMDGenericListItem& item, Stream& record);
} kReaders[] = {
    {"keeping the data", [](TLMDGenericListItem& item, Stream& record) { item.ReadRecord(record); }},
    {"passing the data on",
     [](TLMDGenericListItem& item, Stream& record) {
         DigestStream digest;
         // The item's own data stays empty on this path; the decoded bytes reach only the digest.
         item.ReadRecordInto(record, digest);
     }},
};

TEST(PayloadRecord, KnownRecordsWriteAndReadExactly) {
    test::TempDir dir;
    const struct {
        const char* name;
        ItemShape shape;
        Bytes record;
    } vectors[] = {
        {"empty item", {}, Hex("00 00")},
        {"abc compressed",
         {Hex("61 62 63"), "x.bin", true, L"", 0},
         Hex("09 08 00 00 00 04 00 00 00 80 61 62 63 05 78 2E 62 69 6E")},
        {"abc stored", {Hex("61 62 63"), "x.bin", false, L"", 0}, Hex("08 03 00 00 00 61 62 63 05 78 2E 62 69 6E")},
        {"compressed flag, description and ident without data",
         {{}, "", true, L"d", 7},
         Hex("07 01 64 07 00 00 00 00")},
        {"the shipped layout: compressed, ident 1, no description",
         {Hex("4D 5A"), "setup_oru_.exe", true, L"", 1},
         test::Concat({Hex("0D 01 00 00 00 07 00 00 00 03 00 00 00 80 4D 5A 0E"),
                       Bytes{'s', 'e', 't', 'u', 'p', '_', 'o', 'r', 'u', '_', '.', 'e', 'x', 'e'}})},
        {"Windows-1252 description",
         {{}, "", false, L"Instala\u00e7\u00e3o \u20ac", 0},
         Hex("02 0C 49 6E 73 74 61 6C 61 E7 E3 6F 20 80 00")},
    };
    // Each vector is checked both ways: the built item must write exactly these bytes, and reading
    // them must give back every field set on the shape.
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name);
        auto item = MakeItem(v.shape, dir);
        EXPECT_EQ(RecordOf(*item), v.record);

        TLMDGenericListItem read;
        ReadInto(read, v.record);
        EXPECT_EQ(DataOf(read), v.shape.data);
        // The stored name reads back as a wide string of the bare file name, and an empty shape
        // name reads back as empty.
        EXPECT_EQ(read.FileName(), std::filesystem::path(v.shape.fileName).wstring());
        EXPECT_EQ(read.Compressed(), v.shape.compressed);
        EXPECT_EQ(read.Description(), v.shape.description);
        EXPECT_EQ(read.Ident(), v.shape.ident);
        // The item's flags must equal the record's first byte as it was read.
        EXPECT_EQ(read.GetItemFlags(), v.record[0]);
    }
}

TEST(PayloadRecord, ReadingIgnoresTheHighIdentBytesAndFlagBits) {
    TLMDGenericListItem item;
    // This record sets flag bits and ident bytes that the reader drops, leaving ident 1, no
    // compression and no data.
    ReadInto(item, Hex("F4 01 00 01 00 00"));
    EXPECT_EQ(item.Ident(), 1);
    EXPECT_FALSE(item.Compressed());
    EXPECT_TRUE(item.Empty());
}

TEST(PayloadRecord, ReadingReplacesEverythingTheItemHeld) {
    test::TempDir dir;
    auto item = MakeItem({Hex("01 02 03"), "old.bin", true, L"old", 9}, dir);
    // An empty record read over a full item must clear every field, not only the ones the record
    // states.
    ReadInto(*item, Hex("00 00"));
    EXPECT_TRUE(item->Empty());
    EXPECT_EQ(item->FileName(), L"");
    EXPECT_EQ(item->Description(), L"");
    EXPECT_EQ(item->Ident(), 0);
    EXPECT_FALSE(item->Compressed());
}

TEST(PayloadRecord, RoundTripsLargeItemsBothWays) {
    test::TempDir dir;
    for (const bool compressed : {true, false}) {
        // 140000 bytes in all, well past 64 KiB, written in both the compressed and the stored
        // form.
        const Bytes data = test::Concat({test::RandomBytes(70000, 1), test::StructuredBytes(70000, 2)});
        auto item = MakeItem({data, "setup_oru_.exe", compressed, L"", 1}, dir);
        const Bytes record = RecordOf(*item);
        TLMDGenericListItem read;
        ReadInto(read, record);
        EXPECT_EQ(DataOf(read), data);
        // The last record byte is the last letter of "setup_oru_.exe", so nothing follows the name
        // even when the data is large.
        EXPECT_EQ(record.back(), 'e');
    }
}

// The installer is checked at start-up without being kept, and kept only
// when it is written: both readings must agree on every byte.
TEST(PayloadRecord, ReadingIntoAStreamPassesOnWhatReadingKeeps) {
    test::TempDir dir;
    const ItemShape shapes[] = {
        {},
        {Hex("61 62 63"), "x.bin", true, L"d", 7},
        {Hex("61 62 63"), "x.bin", false, L"", 0},
        {test::Concat({test::RandomBytes(70000, 1), test::StructuredBytes(70000, 2)}), "setup_oru_.exe", true, L"", 1},
        {test::StructuredBytes(70000, 3), "setup_oru_.exe", false, L"", 1},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.fileName + (shape.compressed ? " compressed, " : " stored, ") +
                     std::to_string(shape.data.size()) + " bytes");
        // The record comes from the writer, so both readings below are checked against the same
        // bytes the item would ship with.
        const Bytes record = RecordOf(*MakeItem(shape, dir));

        TLMDGenericListItem read;
        MemoryStream in(record);
        MemoryStream out;
        read.ReadRecordInto(in, out);
        EXPECT_EQ(in.Position(), in.Size()) << "the record ends with its file name";
        EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), shape.data);
        // Reading into a stream leaves the item without data but sets every other field, just as
        // ReadRecord would.
        EXPECT_TRUE(read.Empty());
        EXPECT_EQ(read.FileName(), std::filesystem::path(shape.fileName).wstring());
        EXPECT_EQ(read.Compressed(), shape.compressed);
        EXPECT_EQ(read.Description(), shape.description);
        EXPECT_EQ(read.Ident(), shape.ident);

        // A second pass over the same record from a fresh stream feeds a digest, whose byte count
        // and SHA-256 must match the original data.
        MemoryStream again(record);
        DigestStream digest;
        read.ReadRecordInto(again, digest);
        EXPECT_EQ(digest.Size(), static_cast<std::int64_t>(shape.data.size()));
        EXPECT_EQ(digest.Finish(), Sha256(shape.data));
    }
}

TEST(PayloadRecord, TruncationAtAnyByteIsAReadError) {
    test::TempDir dir;
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        for (const bool compressed : {true, false}) {
            auto item = MakeItem(
                {test::StructuredBytes(40000, 4), "setup_oru_.exe", compressed, L"descri\u00e7\u00e3o", 3}, dir);
            const Bytes record = RecordOf(*item);
            // Every prefix from zero bytes up to one short of the whole record must throw
            // StreamReadError in both readers, including cuts inside the data and inside the file
            // name.
            for (std::size_t cut = 0; cut < record.size(); ++cut) {
                TLMDGenericListItem read;
                MemoryStream in(std::span(record.data(), cut));
                EXPECT_THROW(reader.read(read, in), StreamReadError) << "cut at " << cut;
            }
        }
    }
}

TEST(PayloadRecord, StoredSizeMustBeSaneBeforeAnythingIsAllocated) {
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        TLMDGenericListItem item;
        // As its name says, this record states a size past 2 GiB, and both readers refuse it as
        // malformed rather than as a short read.
        MemoryStream overTwoGiB(Hex("08 FB FF FF FF 00"));
        EXPECT_THROW(reader.read(item, overTwoGiB), MalformedRecordError);
        // A size of almost 2 GiB over three bytes of data: refused before the
        // reader asks for memory to hold it. The unit tests run with the
        // sanitizer's allocator refusing requests over 256 MiB (see
        // tests/unit/CMakeLists.txt), so asking gives bad_alloc instead.
        MemoryStream huge(Hex("08 FF FF FF 7F 61 62 63 00"));
        EXPECT_THROW(reader.read(item, huge), StreamReadError);
    }
}

// Lets a test give an item a name no file system would accept.
class NamedItem final : public TLMDGenericListItem {
public:
    using TLMDGenericListItem::SetFileName;
};

TEST(PayloadRecord, WritingRefusesTextsTheRecordCannotHold) {
    const struct {
        const char* name;
        std::wstring description;
        std::wstring fileName;
    } cases[] = {
        {"description of 256 bytes", std::wstring(256, L'd'), L"f.bin"},
        {"file name of 256 bytes", L"", std::wstring(252, L'n') + L".bin"},
        {"description outside the code page", L"\u4e2d", L"f.bin"},
        {"file name outside the code page", L"", L"\u4e2d.exe"},
    };
    // Each case sets a text the record cannot store, either longer than 255 bytes or holding a
    // character outside the code page; the long file name is 252 + 4 = 256 characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NamedItem item;
        // A small valid record gives the item its data first, so the refusal can come from the
        // texts alone.
        ReadInto(item, Hex("08 01 00 00 00 61 00"));
        item.SetFileName(c.fileName);
        item.SetDescription(c.description);
        MemoryStream out;
        EXPECT_THROW(item.WriteRecord(out), MalformedRecordError);
        // A size of 0 shows that all texts are checked before the first byte is written, so a
        // refused item leaves the stream untouched.
        EXPECT_EQ(out.Size(), 0) << "nothing is written before the refusal";
    }
    // 255 bytes is the most a text can take.
    NamedItem item;
    ReadInto(item, Hex("08 01 00 00 00 61 00"));
    item.SetFileName(std::wstring(255, L'n'));
    item.SetDescription(std::wstring(255, L'd'));
    // The expected size counts both texts at 255 bytes each plus the record's other parts, so a
    // text at the limit is accepted.
    EXPECT_EQ(RecordOf(item).size(), 1 + 1 + 255 + 4 + 1 + 1 + 255);
}

TEST(AnsiText, EveryByteComesBackAsItWas) {
    std::string all;
    // Every non-zero byte is converted, so wide[b - 1] is the character for byte b, which is how
    // the two spot checks index it.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::wstring wide = support::AnsiToWide(all);
    EXPECT_EQ(wide.size(), all.size());
    // In Windows-1252, 0x80 is the euro sign and 0xE7 is c with cedilla.
    EXPECT_EQ(wide[0x80 - 1], L'\u20ac');
    EXPECT_EQ(wide[0xE7 - 1], L'\u00e7');
    // Converting back must give every byte unchanged, so texts read from a record write back
    // identically.
    EXPECT_EQ(support::WideToAnsi(wide), all);
}

TEST(PayloadRecord, LoadFromFileTakesTheBareNameOrEmptiesTheItem) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "setup.exe", Hex("4D 5A 90 00"));
    TLMDGenericListItem item;
    item.LoadFromFile(dir / "setup.exe");
    EXPECT_EQ(DataOf(item), Hex("4D 5A 90 00"));
    EXPECT_EQ(item.FileName(), L"setup.exe");

    // A missing file empties both the data and the name instead of throwing.
    item.LoadFromFile(dir / "missing.exe");
    EXPECT_TRUE(item.Empty());
    EXPECT_EQ(item.FileName(), L"");

    item.LoadFromFile(dir / "setup.exe");
    // A folder path also empties an item that held data.
    item.LoadFromFile(dir.path());
    EXPECT_TRUE(item.Empty()) << "a folder is not a file";

    item.LoadFromFile(dir / "setup.exe");
    // An empty path clears the item the same way.
    item.LoadFromFile("");
    EXPECT_TRUE(item.Empty());
    EXPECT_EQ(item.FileName(), L"");
}

TEST(PayloadContainer, HoldsItemsInOrderAndChecksIndexes) {
    TLMDGenericList list;
    EXPECT_EQ(list.Count(), 0);
    auto first = std::make_unique<TLMDGenericListItem>();
    first->SetIdent(1);
    auto second = std::make_unique<TLMDGenericListItem>();
    second->SetIdent(2);
    list.Add(std::move(first));
    list.Add(std::move(second));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).Ident(), 1);
    EXPECT_EQ(list.GetArrayItem(1).Ident(), 2);
    // Both one below zero and one past the last index, here 2, must throw ListIndexError with that
    // index in its message.
    for (const int bad : {-1, 2}) {
        try {
            list.Items(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const ListIndexError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
}

}  // namespace
}  // namespace oru::payload
