#include <windows.h>

#include <string>

#include "app/embedded_payload.h"
#include "payload/sha256.h"
#include "payload/stream.h"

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

// checksum names a resource holding the SHA-256 of bytes in hex.
void ExpectChecksum(HINSTANCE instance, std::span<const std::uint8_t> bytes, const wchar_t* checksum,
                    const char* mismatch) {
    const auto expected = Resource(instance, checksum);
    if (std::string(expected.begin(), expected.end()).substr(0, 64) != payload::ToHex(payload::Sha256(bytes))) {
        throw std::runtime_error(mismatch);
    }
}

}  // namespace

std::unique_ptr<payload::TLMDGenericListItem> EmbeddedInstaller(HINSTANCE instance) {
    const auto record = Resource(instance, L"PAYLOAD");
    ExpectChecksum(instance, record, L"PAYLOAD_SHA256",
                   "o instalador do produto não confere com a sua soma de verificação");
    payload::ReadOnlyMemoryStream stream(record);
    auto installer = std::make_unique<payload::TLMDGenericListItem>();
    installer->ReadRecord(stream);
    ExpectChecksum(instance, installer->Data().Bytes(), L"INSTALLER_SHA256",
                   "o instalador do produto, descompactado, não confere com a sua soma de verificação");
    return installer;
}

}  // namespace oru::app
