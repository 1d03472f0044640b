#include "app/win32/embedded_installer.h"

#include <exception>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "app/texts.h"
#include "app/win32/installer_version.h"
#include "app/win32/program_file_record.h"
#include "payload/checked_chunks.h"
#include "payload/digest_stream.h"
#include "payload/sha256.h"
#include "payload/stream.h"
#include "platform/win32/unique_handle.h"

namespace oru::app {
namespace {

std::span<const std::uint8_t> Resource(HINSTANCE instance, const wchar_t* name) {
    HRSRC found = FindResourceW(instance, name, RT_RCDATA);
    if (found == nullptr) throw std::runtime_error(texts::kInstallerNotInProgram);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    if (bytes == nullptr) throw std::runtime_error(texts::kInstallerUnreadable);
    return {bytes, size};
}

// checksum names a resource holding a SHA-256 in hex.
void ExpectChecksum(HINSTANCE instance, const payload::Sha256Digest& digest, const wchar_t* checksum,
                    const char* mismatch) {
    const auto expected = Resource(instance, checksum);
    if (std::string(expected.begin(), expected.end()).substr(0, 64) != payload::ToHex(digest)) {
        throw std::runtime_error(mismatch);
    }
}

// Runs work on a thread of its own until Wait; where no thread can be had,
// at once, or, for work that needs the caller going on beside it, not at all.
class Aside {
public:
    enum class WithoutThread { RunAtOnce, Refuse };

    Aside(std::function<void()> work, WithoutThread withoutThread)
        : work_(std::move(work)), thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {
        if (thread_) return;
        if (withoutThread == WithoutThread::Refuse) throw std::runtime_error("no thread to decode on");
        work_();
    }
    ~Aside() { Wait(); }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

    void Wait() {
        if (thread_) WaitForSingleObject(thread_.get(), INFINITE);
    }

private:
    static DWORD WINAPI Run(void* self) {
        static_cast<Aside*>(self)->work_();
        return 0;
    }

    std::function<void()> work_;
    platform::win32::UniqueHandle thread_;
};

// The pipe's lock and condition, on the system's slim locks.
class SystemPipeSignal final : public payload::PipeSignal {
public:
    void Lock() override { AcquireSRWLockExclusive(&lock_); }
    void Unlock() override { ReleaseSRWLockExclusive(&lock_); }
    void Wait() override { SleepConditionVariableSRW(&condition_, &lock_, INFINITE, 0); }
    void WakeAll() override { WakeAllConditionVariable(&condition_); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

// What decoding the record gave.
struct Decoded {
    payload::Sha256Digest digest{};
    std::uint64_t size = 0;
};

// Decoding, with the installer's checksum, takes about as long as the
// record's checksum, so decode runs on a second core while recordDigest runs
// here. Nothing decoded counts before the record's checksum matched; decode
// must see only bytes it can trust, or bytes recordDigest checked first.
Decoded Verified(HINSTANCE instance, const std::function<payload::Sha256Digest()>& recordDigest,
                 const std::function<Decoded()>& decode,
                 Aside::WithoutThread withoutThread = Aside::WithoutThread::RunAtOnce) {
    Decoded decoded;
    std::exception_ptr decodingFault;
    Aside decoding(
        [&] {
            try {
                decoded = decode();
            } catch (...) {
                decodingFault = std::current_exception();
            }
        },
        withoutThread);
    const payload::Sha256Digest recordChecksum = recordDigest();
    decoding.Wait();
    ExpectChecksum(instance, recordChecksum, L"PAYLOAD_SHA256", texts::kRecordChecksumMismatch);
    if (decodingFault) std::rethrow_exception(decodingFault);
    ExpectChecksum(instance, decoded.digest, L"INSTALLER_SHA256", texts::kInstallerChecksumMismatch);
    return decoded;
}

// The digest of the installer that the record read from source decodes to,
// its bytes held no longer than a block.
Decoded DecodedDigest(payload::Stream& source) {
    payload::DigestStream installer;
    payload::TLMDGenericListItem item;
    item.ReadRecordInto(source, installer);
    const auto size = static_cast<std::uint64_t>(installer.Size());
    return {installer.Finish(), size};
}

// Both checks on the record as the program's file holds it. That file may
// have been replaced since the program started: each chunk read from it is
// decoded only once it matched its checksum, which the running program
// carries.
Decoded VerifiedInFile(HINSTANCE instance, const ProgramFileRecord& file) {
    const std::span<const std::uint8_t> table = Resource(instance, L"PAYLOAD_CHUNKS");
    SystemPipeSignal signal;
    payload::CheckedChunkPipe pipe(signal, file.Size(), {reinterpret_cast<const char*>(table.data()), table.size()});
    return Verified(
        instance,
        [&] {
            return pipe.Feed([&file](std::uint64_t position, void* buffer, std::size_t count) {
                return file.ReadAt(position, buffer, count);
            });
        },
        [&pipe] {
            // However decoding ends, the reader must not wait for it.
            struct Abandoning {
                payload::CheckedChunkPipe& pipe;
                ~Abandoning() { pipe.Abandon(); }
            } abandoning{pipe};
            return DecodedDigest(pipe.Checked());
        },
        // Decoding first would wait for chunks that nothing reads.
        Aside::WithoutThread::Refuse);
}

// Both checks on the record as the running program holds it.
Decoded VerifiedInMemory(HINSTANCE instance, std::span<const std::uint8_t> record) {
    return Verified(
        instance, [record] { return payload::Sha256(record); },
        [record] {
            payload::ReadOnlyMemoryStream stream(record);
            return DecodedDigest(stream);
        });
}

}  // namespace

std::uint64_t EmbeddedInstaller::Check() const {
    const std::span<const std::uint8_t> record = Resource(instance_, L"PAYLOAD");
    if (const std::optional<ProgramFileRecord> file = ProgramFileRecord::Open(instance_, record)) {
        try {
            return VerifiedInFile(instance_, *file).size;
        } catch (const std::exception&) {
            // The file at the program's path may have been replaced since
            // the program started: the record the program carries decides.
        }
    }
    return VerifiedInMemory(instance_, record).size;
}

std::unique_ptr<payload::TLMDGenericListItem> EmbeddedInstaller::Load() const {
    const std::span<const std::uint8_t> record = Resource(instance_, L"PAYLOAD");
    auto installer = std::make_unique<payload::TLMDGenericListItem>();
    // The bytes returned are the very ones checksummed: nothing else writes them.
    Verified(
        instance_, [record] { return payload::Sha256(record); },
        [&] {
            payload::ReadOnlyMemoryStream stream(record);
            installer->ReadRecord(stream);
            return Decoded{payload::Sha256(installer->Data().Bytes()), installer->Data().Bytes().size()};
        });
    return installer;
}

std::wstring EmbeddedInstaller::Version() const {
    return win32::InstallerVersion(instance_);
}

}  // namespace oru::app
