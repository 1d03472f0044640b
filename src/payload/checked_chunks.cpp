/*
 * Runs the record's bytes through a bounded ring of chunk buffers between two threads: Feed reads
 * each chunk, checks its SHA-256 against its hex slice of the table and hands it on, while
 * CheckedStream::Read copies the checked chunks out in order. Both sides share head_,
 * checkedCount_, finished_, failed_ and abandoned_ under signal_'s lock, and each side wakes the
 * other after every change. A chunk that fails its check is never handed on, so a reader only ever
 * sees bytes that passed.
 */
#include "payload/checked_chunks.h"

#include <algorithm>
#include <cstring>

#include "payload/errors.h"

namespace oru::payload {
// Every buffer is allocated up front at the full chunk size, and filledSizes_ holds one entry per
// buffer.
CheckedChunkPipe::CheckedChunkPipe(PipeSignal& signal, std::uint64_t recordSize, std::string_view table,
                                   std::size_t chunkSize, std::size_t buffers)
    : signal_(signal),
      recordSize_(recordSize),
      table_(table),
      chunkSize_(chunkSize),
      buffers_(buffers, std::vector<std::uint8_t>(chunkSize)),
      filledSizes_(buffers) {}

// The caller holds signal_'s lock. This waits while every buffer holds a checked chunk the reader
// has not yet taken, and returns false once the reader has abandoned the pipe.
bool CheckedChunkPipe::WaitForRoom() {
    while (checkedCount_ == buffers_.size() && !abandoned_) signal_.Wait();
    return !abandoned_;
}

// Wakes a reader blocked in Read so it can see the end; with failed set, that reader's next read
// that copies nothing throws.
void CheckedChunkPipe::Finish(bool failed) {
    signal_.Lock();
    finished_ = true;
    failed_ = failed;
    signal_.WakeAll();
    signal_.Unlock();
}

void CheckedChunkPipe::Abandon() {
    signal_.Lock();
    abandoned_ = true;
    signal_.WakeAll();
    signal_.Unlock();
}

Sha256Digest CheckedChunkPipe::Feed(const ReadAt& read) {
    // Rounds up: a record of 10 bytes in chunks of 4 gives 3 chunks, the last of 2 bytes.
    const std::uint64_t chunks = (recordSize_ + chunkSize_ - 1) / chunkSize_;
    Sha256Hasher whole;
    std::size_t tail = 0;
    try {
        if (table_.size() != chunks * kChunkDigestHexDigits) {
            throw MalformedRecordError("the record's chunk checksums do not fit its " + std::to_string(recordSize_) +
                                       " bytes");
        }
        for (std::uint64_t chunk = 0; chunk < chunks; ++chunk) {
            signal_.Lock();
            const bool handedOn = WaitForRoom();
            signal_.Unlock();
            // Once the decoder is gone nobody reads the buffers: one serves
            // to check the rest.
            std::vector<std::uint8_t>& buffer = buffers_[handedOn ? tail : 0];
            const std::uint64_t start = chunk * chunkSize_;
            const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize_, recordSize_ - start));
            // A read may return fewer bytes than asked, so this loops; a return of 0 means the
            // record ended early.
            for (std::size_t got = 0; got < size;) {
                const std::size_t n = read(start + got, buffer.data() + got, size - got);
                if (n == 0) throw StreamReadError("the record ends at byte " + std::to_string(start + got));
                got += n;
            }
            const std::span<const std::uint8_t> bytes(buffer.data(), size);
            if (ToHex(Sha256(bytes)) !=
                std::string_view(table_).substr(chunk * kChunkDigestHexDigits, kChunkDigestHexDigits)) {
                throw MalformedRecordError("chunk " + std::to_string(chunk) +
                                           " of the record does not match its checksum");
            }
            whole.Update(bytes);
            if (!handedOn) continue;
            signal_.Lock();
            filledSizes_[tail] = size;
            tail = (tail + 1) % buffers_.size();
            ++checkedCount_;
            signal_.WakeAll();
            signal_.Unlock();
        }
    } catch (...) {
        Finish(true);
        throw;
    }
    Finish(false);
    return whole.Finish();
}

std::size_t CheckedChunkPipe::CheckedStream::Read(void* buffer, std::size_t count) {
    CheckedChunkPipe& pipe = pipe_;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // The reader has used up this buffer, so it goes back to Feed.
        if (holding_ && offset_ == pipe.filledSizes_[pipe.head_]) {
            pipe.signal_.Lock();
            pipe.head_ = (pipe.head_ + 1) % pipe.buffers_.size();
            --pipe.checkedCount_;
            pipe.signal_.WakeAll();
            pipe.signal_.Unlock();
            holding_ = false;
        }
        if (!holding_) {
            pipe.signal_.Lock();
            while (pipe.checkedCount_ == 0 && !pipe.finished_) pipe.signal_.Wait();
            const bool available = pipe.checkedCount_ > 0;
            const bool failed = pipe.failed_;
            pipe.signal_.Unlock();
            // What was copied is handed over first; the next read tells.
            if (!available) {
                // What was copied in this call is returned first; only a read that copies nothing
                // throws.
                if (failed && done == 0) throw StreamReadError("the record's next bytes did not pass their check");
                return done;
            }
            holding_ = true;
            offset_ = 0;
        }
        const std::size_t n = std::min(count - done, pipe.filledSizes_[pipe.head_] - offset_);
        std::memcpy(out + done, pipe.buffers_[pipe.head_].data() + offset_, n);
        offset_ += n;
        done += n;
        position_ += n;
    }
    return done;
}

void CheckedChunkPipe::CheckedStream::Write(const void*, std::size_t) {
    throw StreamWriteError();
}

// Only the current position is accepted, since chunks are handed over once and in order.
void CheckedChunkPipe::CheckedStream::Seek(std::int64_t position) {
    if (position != Position()) throw StreamReadError("the checked record is read in order only");
}

}  // namespace oru::payload
