#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

// The leaf controls of the widget layer.
namespace oru::ui {

class Button : public Control {
public:
    enum class Style { Push, Flat };

    Button(std::wstring name, Style style) : Control(ControlKind::Button, std::move(name)), style_(style) {}

    Style ButtonStyle() const { return style_; }
    // Enter presses the form's default button, Esc its cancel button.
    bool IsDefault() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool IsCancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Non-zero: a click also gives the form this modal result, closing it.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    // A press by mouse, key or accelerator; nothing happens while unusable.
    void Click();
    Event OnClick;

private:
    Style style_;
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
};

// A label that behaves as a link: hand cursor, underlined, turning to the
// system's hot-light colour under the mouse. In the keyboard order it takes
// the focus, and Enter or Space then click it.
class LinkLabel : public Control {
public:
    explicit LinkLabel(std::wstring name);
    // A press by mouse or key; nothing happens while unusable.
    void Click();
    Event OnClick;
};

class CheckBox : public Control {
public:
    explicit CheckBox(std::wstring name) : Control(ControlKind::CheckBox, std::move(name)) {}
    bool Checked() const { return checked_; }
    // Fires OnClick when the state changes, whoever changes it.
    void SetChecked(bool checked);
    // A user's click toggles the box.
    void Click();
    Event OnClick;

private:
    bool checked_ = false;
};

// Radio buttons with the same parent exclude each other.
class RadioButton : public Control {
public:
    explicit RadioButton(std::wstring name) : Control(ControlKind::RadioButton, std::move(name)) {}
    bool Checked() const { return checked_; }
    // Checking clears the other radio buttons of the parent and fires
    // OnClick, by code as by a user; clearing fires nothing.
    void SetChecked(bool checked);
    void Click() {
        if (Usable()) SetChecked(true);
    }
    // Only the checked button of a group is a tab stop; any of them holds
    // the focus a click gives it, even before the click has checked it.
    bool IsTabStop() const override { return checked_ && CanFocus(); }
    Event OnClick;

private:
    bool checked_ = false;
};

class Label : public Control {
public:
    explicit Label(std::wstring name) : Control(ControlKind::Label, std::move(name)) {}
    bool CanFocus() const override { return false; }
};

// Single-line text entry; its text is the caption.
class Edit : public Control {
public:
    explicit Edit(std::wstring name) : Control(ControlKind::Edit, std::move(name)) {}
    const std::wstring& Text() const { return Caption(); }
    void SetText(std::wstring text) { SetCaption(std::move(text)); }
    // The user cannot type into a read-only edit; code still sets its text.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) {
        readOnly_ = value;
        Changed();
    }

private:
    bool readOnly_ = false;
};

// Read-only multi-line text with a vertical scroll bar; while it has the
// focus it keeps Enter and Esc.
class Memo : public Control {
public:
    explicit Memo(std::wstring name) : Control(ControlKind::Memo, std::move(name)) {}
    const std::vector<std::wstring>& Lines() const { return lines_; }
    void SetLines(std::vector<std::wstring> lines);

private:
    std::vector<std::wstring> lines_;
};

// A PNG picture, centred in the control; the name is its resource name.
class Picture : public Control {
public:
    explicit Picture(std::wstring name) : Control(ControlKind::Picture, std::move(name)) {}
    bool CanFocus() const override { return false; }
    const std::wstring& ImageResource() const { return image_; }
    void SetImageResource(std::wstring image) { image_ = std::move(image); }

private:
    std::wstring image_;
};

// Shows that work goes on, without saying how far it is: a marquee.
class ProgressBar : public Control {
public:
    explicit ProgressBar(std::wstring name) : Control(ControlKind::ProgressBar, std::move(name)) {}
};

// A layout panel, optionally with a line along one edge.
class Panel : public Control {
public:
    enum class Line { None, Top, Bottom };
    explicit Panel(std::wstring name) : Control(ControlKind::Panel, std::move(name)) {}
    bool CanFocus() const override { return false; }
    Line EdgeLine() const { return line_; }
    void SetEdgeLine(Line line) { line_ = line; }

private:
    Line line_ = Line::None;
};

}  // namespace oru::ui
