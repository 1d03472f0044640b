#pragma once

#include <functional>

#include "platform/sound.h"

namespace oru::platform::fake {

// Counts the beeps; onBeep, when set, places each among what else a test records.
struct FakeSound final : Sound {
    void DefaultBeep() override {
        ++beeps;
        if (onBeep) onBeep();
    }
    int beeps = 0;
    std::function<void()> onBeep;
};

}  // namespace oru::platform::fake
