#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "install/carried_installer.h"

namespace oru::app {

// The product installer carried in the program's resources: its payload
// record (PAYLOAD), the record's SHA-256 (PAYLOAD_SHA256) and the installer's
// own (INSTALLER_SHA256). The record is decoded once its checksum matched,
// and the decoded bytes must match the installer's: a record consistently
// rebuilt around a fault (a lost block) passes the first and fails the
// second. Missing or damaged, it throws std::exception with a reason in
// Portuguese (UTF-8), a damaged record as damaged rather than by what
// decoding it ran into.
class EmbeddedInstaller final : public install::CarriedInstaller {
public:
    explicit EmbeddedInstaller(HINSTANCE instance) : instance_(instance) {}

    std::uint64_t Check() const override;
    std::unique_ptr<payload::TLMDGenericListItem> Load() const override;
    std::wstring Version() const override;

private:
    HINSTANCE instance_;
};

}  // namespace oru::app
