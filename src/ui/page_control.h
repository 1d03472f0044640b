#pragma once

#include <vector>

#include "ui/control.h"

namespace oru::ui {

class TabSheet : public Control {
public:
    explicit TabSheet(std::wstring name) : Control(ControlKind::TabSheet, std::move(name)) {}
    bool CanFocus() const override { return false; }
};

// Pages without tabs: it offers no way of its own to switch pages, by mouse
// or keyboard; only code changes the active page, and every change fires
// OnChange, however it was caused.
class PageControl : public Control {
public:
    explicit PageControl(std::wstring name) : Control(ControlKind::PageControl, std::move(name)) {}
    bool CanFocus() const override { return false; }

    void AddPage(TabSheet& page);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& Page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    int ActivePageIndex() const { return active_; }
    void SetActivePageIndex(int index);
    Event OnChange;

private:
    std::vector<TabSheet*> pages_;
    int active_ = -1;
};

// Fires OnTimer every Interval milliseconds, only while enabled. Without a
// native window nothing ticks by itself: the test calls Tick.
class Timer {
public:
    Timer(bool enabled, unsigned intervalMs) : enabled_(enabled), interval_(intervalMs) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void Tick() {
        if (enabled_ && OnTimer) OnTimer();
    }
    Event OnTimer;
    // Told when the timer is switched on or off, so a native one can follow.
    std::function<void(bool)> OnEnabledChanged;

private:
    bool enabled_;
    unsigned interval_;
};

}  // namespace oru::ui
