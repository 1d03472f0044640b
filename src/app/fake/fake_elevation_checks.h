#pragma once

#include "app/startup.h"

namespace oru::app::fake {

// Answers as told, and counts the questions: the decision asks lazily.
struct FakeElevationChecks final : ElevationChecks {
    explicit FakeElevationChecks(bool uacActive = false, bool processElevated = false)
        : uac(uacActive), elevated(processElevated) {}
    bool IsUacActive() override {
        ++uacAsked;
        return uac;
    }
    bool IsProcessElevated() override {
        ++elevationAsked;
        return elevated;
    }
    bool uac;
    bool elevated;
    int uacAsked = 0;
    int elevationAsked = 0;
};

}  // namespace oru::app::fake
