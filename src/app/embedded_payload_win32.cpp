#include <windows.h>

#include <bcrypt.h>

#include <string>

#include "app/embedded_payload.h"
#include "payload/sha256.h"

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

Sha256Digest SystemSha256(std::span<const std::uint8_t> bytes) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    Sha256Digest digest;
    const bool ok =
        BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
        BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)) &&
        BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(bytes.size()), 0)) &&
        BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    if (hash != nullptr) BCryptDestroyHash(hash);
    if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!ok) throw std::runtime_error("a soma de verificação não pode ser calculada");
    return digest;
}

}  // namespace

std::span<const std::uint8_t> EmbeddedPayloadRecord(HINSTANCE instance) {
    const auto record = Resource(instance, L"PAYLOAD");
    const auto expected = Resource(instance, L"PAYLOAD_SHA256");
    // The system's implementation is much slower under some runtimes, and
    // this check stands between the user and the first window.
    const std::optional<Sha256Digest> onProcessor = Sha256OnProcessor(record);
    const Sha256Digest digest = onProcessor ? *onProcessor : SystemSha256(record);
    if (std::string(expected.begin(), expected.end()).substr(0, 64) != ToHex(digest)) {
        throw std::runtime_error("o instalador do produto não confere com a sua soma de verificação");
    }
    return record;
}

}  // namespace oru::app
