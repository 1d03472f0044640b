#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "payload/chunk_digests.h"
#include "payload/sha256.h"
#include "payload/stream.h"

namespace oru::payload {

// What the pipe's two threads wait on: a lock and a condition of the
// platform's own (the Windows build has no standard ones).
class PipeSignal {
public:
    virtual ~PipeSignal() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Unlocks, waits for a WakeAll, locks again.
    virtual void Wait() = 0;
    virtual void WakeAll() = 0;
};

// Carries a record from the thread that reads it to the thread that decodes
// it, through a few buffers of one chunk each: the reader hands a chunk on
// only once its SHA-256 matched its entry in the table, so the decoder never
// sees a byte that was not checked. The reader also takes the digest of the
// whole record, which must still match the record's own checksum.
class CheckedChunkPipe {
public:
    // Reads up to count bytes at position within the record.
    using ReadAt = std::function<std::size_t(std::uint64_t position, void* buffer, std::size_t count)>;

    CheckedChunkPipe(PipeSignal& signal, std::uint64_t recordSize, std::string_view table,
                     std::size_t chunkSize = kCheckedChunkSize, std::size_t buffers = 3);
    CheckedChunkPipe(const CheckedChunkPipe&) = delete;
    CheckedChunkPipe& operator=(const CheckedChunkPipe&) = delete;

    // The reading thread: reads every chunk, checks it and hands it on, and
    // returns the whole record's digest. Throws MalformedRecordError for a
    // table that does not fit the record or a chunk that does not match it,
    // StreamReadError for a record that ends early; the decoder then finds
    // no more bytes.
    Sha256Digest Feed(const ReadAt& read);

    // The decoding thread reads the checked bytes here, in order.
    Stream& Checked() { return checked_; }
    // The decoding thread is done with them, whether it finished or not:
    // the reader waits no more for room, and only checks what is left.
    void Abandon();

private:
    class CheckedStream final : public Stream {
    public:
        explicit CheckedStream(CheckedChunkPipe& pipe) : pipe_(pipe) {}
        std::size_t Read(void* buffer, std::size_t count) override;
        void Write(const void* buffer, std::size_t count) override;
        std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
        void Seek(std::int64_t position) override;
        std::int64_t Size() const override { return static_cast<std::int64_t>(pipe_.recordSize_); }

    private:
        CheckedChunkPipe& pipe_;
        std::uint64_t position_ = 0;
        // The buffer being read, and how far.
        bool holding_ = false;
        std::size_t offset_ = 0;
    };

    // Under the lock: the reader waits for a free buffer; false once abandoned.
    bool WaitForRoom();
    void Finish(bool failed);

    PipeSignal& signal_;
    const std::uint64_t recordSize_;
    const std::string table_;
    const std::size_t chunkSize_;
    std::vector<std::vector<std::uint8_t>> buffers_;
    std::vector<std::size_t> filledSizes_;
    // Guarded by signal_: the oldest checked buffer, how many are checked
    // and not yet read, and how the reading ended.
    std::size_t head_ = 0;
    std::size_t checkedCount_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool abandoned_ = false;
    CheckedStream checked_{*this};
};

}  // namespace oru::payload
