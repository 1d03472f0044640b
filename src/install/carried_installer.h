#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "payload/generic_list_item.h"

namespace oru::install {

// The product's installer that the program carries. It is checked as the
// program starts, without its bytes being held, and decoded again, and
// checked again, only when it is to be written.
class CarriedInstaller {
public:
    virtual ~CarriedInstaller() = default;
    // Its size, once it matched its checksums. Throws std::exception, with a
    // reason in Portuguese (UTF-8), when it is missing or damaged.
    virtual std::uint64_t Check() const = 0;
    // Its bytes, checked as by Check, which throws as Check does.
    virtual std::unique_ptr<payload::TLMDGenericListItem> Load() const = 0;
    // The version it states in its own version resource, as the build read
    // it; empty when it states none.
    virtual std::wstring Version() const = 0;
};

}  // namespace oru::install
