/*
 * Reads a payload record twice. The first pass goes through its header alone, checks the declared
 * total of a compressed block stream and decodes that stream into a counting sink. The second pass
 * reads the record whole as a generic list item, which supplies the fields the report gives.
 * VerifyRecord runs that description only for its checks, reads the record again and rewrites it,
 * then compares the two byte for byte. It also warns about an .exe name whose data lacks the MZ
 * start. Exceptions from the readers become the verdict's problem instead of propagating.
 */
#include "oru-pack/record_check.h"

#include <algorithm>
#include <limits>

#include "payload/errors.h"
#include "payload/generic_list_item.h"
#include "support/ascii_text.h"
#include "support/plural.h"
#include "support/utf8_text.h"

namespace oru::pack {
namespace {

// Exposes the header reader, to find where the data begin.
class RecordHeaderReader final : public payload::TLMDListItem {
public:
    using payload::TLMDListItem::ReadRecordHeader;
};

// Counts what goes through and keeps nothing.
class DiscardStream final : public payload::Stream {
public:
    // Reading yields nothing: the stream only serves as a sink, and its size ends as the number of
    // bytes written into it.
    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void*, std::size_t count) override { size_ += static_cast<std::int64_t>(count); }
    std::int64_t Position() const override { return size_; }
    void Seek(std::int64_t position) override { size_ = position; }
    std::int64_t Size() const override { return size_; }

private:
    std::int64_t size_ = 0;
};

// The comparison ignores ASCII case, so "SETUP.EXE" matches, and so does a name that is only
// ".exe".
bool EndsWithExe(const std::wstring& name) {
    return name.size() >= 4 &&
           support::EqualsIgnoringAsciiCase(std::wstring_view(name).substr(name.size() - 4), L".exe");
}

}  // namespace

RecordReport DescribeRecord(std::span<const std::uint8_t> record) {
    RecordReport report;
    report.recordSize = static_cast<std::int64_t>(record.size());
    report.recordSha256 = payload::Sha256(record);

    payload::ReadOnlyMemoryStream header(record);
    RecordHeaderReader fields;
    report.flags = fields.ReadRecordHeader(header);
    if ((report.flags & payload::kItemHasData) != 0 && (report.flags & payload::kItemCompressed) != 0) {
        // The position just after the header is kept so that, once the total has been peeked, the
        // block stream reader starts again at that field.
        const std::int64_t at = header.Position();
        // The field is signed: what reads as negative is a total over 2 GiB,
        // which no writer makes and a reader would take for an empty stream.
        const std::uint32_t total = payload::ReadUInt32LE(header);
        // For example 0x80000000 is 2147483648, one more than the largest int32, and is refused,
        // while 0x7FFFFFFF passes.
        if (total > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            throw payload::MalformedBlockStreamError("Malformed block stream: the total of " +
                                                     support::CountOf(total, "byte") + " (at offset " +
                                                     std::to_string(at) + ") is over 2 GiB");
        }
        report.streamTotal = total;
        header.Seek(at);
        DiscardStream decoded;
        report.blocks = payload::ReadBlockStream(header, decoded);
    }

    payload::ReadOnlyMemoryStream whole(record);
    payload::TLMDGenericListItem item;
    item.ReadRecord(whole);
    // Any byte left unread after the item ends makes the record malformed, so a record with
    // trailing bytes never gets a report.
    if (whole.Remaining() != 0) {
        throw payload::MalformedRecordError("Malformed payload record: " + support::CountOf(whole.Remaining(), "byte") +
                                            " after the end of the record");
    }
    report.compressed = item.Compressed();
    report.ident = item.Ident();
    report.description = item.Description();
    report.fileName = item.FileName();
    report.decodedSize = item.Data().Size();
    report.decodedSha256 = payload::Sha256(item.Data().Bytes());
    return report;
}

RecordVerdict VerifyRecord(std::span<const std::uint8_t> record) {
    RecordVerdict verdict;
    payload::TLMDGenericListItem item;
    try {
        // The report is thrown away: the call is made for its errors, which the plain item reader
        // below does not raise on its own.
        DescribeRecord(record);
        payload::ReadOnlyMemoryStream source(record);
        item.ReadRecord(source);
    } catch (const std::exception& error) {
        verdict.problem = error.what();
        return verdict;
    }

    payload::MemoryStream rewritten;
    item.WriteRecord(rewritten);
    const auto again = rewritten.Bytes();
    // The comparison stops at the first differing byte or at the shorter end. For a 10-byte record
    // whose rewrite has 12 bytes that agree on the first 10, mine is at the end, theirs is not,
    // and offset 10 is reported.
    const auto [mine, theirs] = std::mismatch(record.begin(), record.end(), again.begin(), again.end());
    if (mine != record.end() || theirs != again.end()) {
        verdict.problem = "the record is not what writing its contents gives (they differ from offset " +
                          std::to_string(mine - record.begin()) + "): it was damaged or made by another tool";
        return verdict;
    }

    const auto bytes = item.Data().Bytes();
    // A data block shorter than two bytes also gets the warning when the name ends in .exe.
    if (EndsWithExe(item.FileName()) && (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z')) {
        verdict.warnings.push_back("the name \"" + support::WideToUtf8(item.FileName()) +
                                   "\" ends in .exe but the bytes do not start with \"MZ\", as a Windows program does");
    }
    return verdict;
}

}  // namespace oru::pack
