#pragma once

#include <functional>
#include <string>

#include "ui/control.h"

namespace oru::ui {

// The screen-wide cursor, shown over every window of the program.
class Screen {
public:
    Cursor ScreenCursor() const { return cursor_; }
    void SetCursor(Cursor cursor) {
        cursor_ = cursor;
        if (OnChanged) OnChanged();
    }
    Event OnChanged;

private:
    Cursor cursor_ = Cursor::Default;
};

// Modal messages with one OK button, captioned with the application title.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void ShowMessage(const std::wstring& text) = 0;
};

}  // namespace oru::ui
