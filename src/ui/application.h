#pragma once

#include <functional>
#include <string>

#include "ui/control.h"
#include "ui/form.h"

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

// What a message says, shown by its icon: the user sees at a glance that
// something failed, that something needs doing first, or only news.
enum class MessageKind { Error, Warning, Information };

// Modal messages with one OK button, captioned with the application title.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void ShowMessage(MessageKind kind, const std::wstring& text) = 0;
    // Closes the messages still open, as their OK would, when what they
    // said no longer holds; where none can be open there is nothing to do.
    virtual void CloseMessages() {}
};

// The thread that owns the windows. Work done elsewhere hands its results
// back through it, since only that thread may touch a form.
class UiThread {
public:
    virtual ~UiThread() = default;
    // Runs action on the user-interface thread, after the messages already
    // waiting there. Safe to call from any thread.
    virtual void Post(std::function<void()> action) = 0;
};

// Shows a form modally over the program's window: its OnShow runs as it is
// shown, and the call returns its modal result once it has closed.
class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    virtual int ShowModal(Form& form) = 0;
};

}  // namespace oru::ui
