#include "app/win32/embedded_installer.h"

#include <exception>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/win32/program_file_record.h"
#include "payload/digest_stream.h"
#include "payload/sha256.h"
#include "payload/stream.h"
#include "platform/win32/unique_handle.h"

namespace oru::app {
namespace {

std::span<const std::uint8_t> Resource(HINSTANCE instance, const wchar_t* name) {
    HRSRC found = FindResourceW(instance, name, RT_RCDATA);
    if (found == nullptr) throw std::runtime_error("o instalador do produto não está no programa");
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    if (bytes == nullptr) throw std::runtime_error("o instalador do produto não pode ser lido");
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

// Runs work on a thread of its own until Wait; where no thread can be had, at once.
class Aside {
public:
    explicit Aside(std::function<void()> work)
        : work_(std::move(work)), thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {
        if (!thread_) work_();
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

// What decoding the record gave.
struct Decoded {
    payload::Sha256Digest digest{};
    std::uint64_t size = 0;
};

// Decoding, with the installer's checksum, takes about as long as the
// record's checksum, so decode runs on a second core while recordDigest runs
// here. Nothing decoded counts before the record's checksum matched.
Decoded Verified(HINSTANCE instance, const std::function<payload::Sha256Digest()>& recordDigest,
                 const std::function<Decoded()>& decode) {
    Decoded decoded;
    std::exception_ptr decodingFault;
    Aside decoding([&] {
        try {
            decoded = decode();
        } catch (...) {
            decodingFault = std::current_exception();
        }
    });
    const payload::Sha256Digest recordChecksum = recordDigest();
    decoding.Wait();
    ExpectChecksum(instance, recordChecksum, L"PAYLOAD_SHA256",
                   "o instalador do produto não confere com a sua soma de verificação");
    if (decodingFault) std::rethrow_exception(decodingFault);
    ExpectChecksum(instance, decoded.digest, L"INSTALLER_SHA256",
                   "o instalador do produto, descompactado, não confere com a sua soma de verificação");
    return decoded;
}

payload::Sha256Digest DigestOf(payload::Stream& stream) {
    std::vector<std::uint8_t> chunk(256 * 1024);
    payload::Sha256Hasher hasher;
    while (const std::size_t n = stream.Read(chunk.data(), chunk.size())) hasher.Update({chunk.data(), n});
    return hasher.Finish();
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

// Both checks on the record as the program's file holds it.
Decoded VerifiedInFile(HINSTANCE instance, const ProgramFileRecord& file) {
    return Verified(
        instance,
        [&file] {
            ProgramFileStream stream(file);
            return DigestOf(stream);
        },
        [&file] {
            ProgramFileStream stream(file);
            return DecodedDigest(stream);
        });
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

}  // namespace oru::app
