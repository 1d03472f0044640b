#include <windows.h>

#include <exception>
#include <functional>
#include <string>

#include "app/embedded_payload.h"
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

}  // namespace

std::unique_ptr<payload::TLMDGenericListItem> EmbeddedInstaller(HINSTANCE instance) {
    const auto record = Resource(instance, L"PAYLOAD");
    // Decoding with the installer's checksum takes about as long as the
    // record's checksum, so the two run side by side on the machine's cores.
    // Nothing decoded is used before the record's checksum matched, and a
    // damaged record is reported as damaged rather than by what decoding it
    // ran into.
    auto installer = std::make_unique<payload::TLMDGenericListItem>();
    payload::Sha256Digest installerDigest{};
    std::exception_ptr decodingFault;
    Aside decoding([&] {
        try {
            payload::ReadOnlyMemoryStream stream(record);
            installer->ReadRecord(stream);
            installerDigest = payload::Sha256(installer->Data().Bytes());
        } catch (...) {
            decodingFault = std::current_exception();
        }
    });
    const payload::Sha256Digest recordDigest = payload::Sha256(record);
    decoding.Wait();
    ExpectChecksum(instance, recordDigest, L"PAYLOAD_SHA256",
                   "o instalador do produto não confere com a sua soma de verificação");
    if (decodingFault) std::rethrow_exception(decodingFault);
    ExpectChecksum(instance, installerDigest, L"INSTALLER_SHA256",
                   "o instalador do produto, descompactado, não confere com a sua soma de verificação");
    return installer;
}

}  // namespace oru::app
