/*
 * Finds the program's payload among its RCDATA resources, with the SHA-256 text recorded beside
 * it, and hands back the payload's bytes only when their digest matches that text; a missing,
 * unreadable or mismatched resource throws std::runtime_error.
 */
#include <windows.h>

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

}  // namespace

std::span<const std::uint8_t> EmbeddedPayloadRecord(HINSTANCE instance) {
    const auto record = Resource(instance, L"PAYLOAD");
    const auto expected = Resource(instance, L"PAYLOAD_SHA256");
    // Only the first 64 characters of the recorded text count, so anything after the hex digest,
    // such as a line end, does not fail the check; they must equal ToHex's text exactly.
    if (std::string(expected.begin(), expected.end()).substr(0, 64) != ToHex(Sha256(record))) {
        throw std::runtime_error("o instalador do produto não confere com a sua soma de verificação");
    }
    return record;
}

}  // namespace oru::app
