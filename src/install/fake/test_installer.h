#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "install/carried_installer.h"

namespace oru::install::fake {

// A carried installer, empty, that fails its check, or only its load, with
// the reason given.
class TestInstaller final : public CarriedInstaller {
public:
    // An empty text means that step succeeds, so the default Damage{} gives an installer that
    // passes both.
    struct Damage {
        std::string atCheck;
        std::string atLoad;
    };
    explicit TestInstaller(Damage damage = {}, std::wstring version = kVersion)
        : damage_(std::move(damage)), version_(std::move(version)) {}

    // The version a sound installer states unless told another.
    static constexpr const wchar_t* kVersion = L"4.0.1";

    // Zero is the byte count a sound one reports, which the run then logs as its size.
    std::uint64_t Check() const override {
        if (!damage_.atCheck.empty()) throw std::runtime_error(damage_.atCheck);
        return 0;
    }
    std::unique_ptr<payload::TLMDGenericListItem> Load() const override {
        if (!damage_.atLoad.empty()) throw std::runtime_error(damage_.atLoad);
        return std::make_unique<payload::TLMDGenericListItem>();
    }
    std::wstring Version() const override { return version_; }

private:
    Damage damage_;
    std::wstring version_;
};

inline std::shared_ptr<const CarriedInstaller> SoundInstaller(std::wstring version = TestInstaller::kVersion) {
    return std::make_shared<TestInstaller>(TestInstaller::Damage{}, std::move(version));
}

// Only the check fails, and the load would still succeed. A run built with it therefore stops at
// its checking stage and never reaches Load.
inline std::shared_ptr<const CarriedInstaller> DamagedInstaller(std::string reason) {
    return std::make_shared<TestInstaller>(TestInstaller::Damage{std::move(reason), {}});
}

}  // namespace oru::install::fake
