#pragma once

// The few texts the widget layer shows of its own (texts_pt_br.cpp); the
// forms bring every other.
namespace oru::ui::texts {

// Shown for an error that escapes an event handler and says nothing of itself.
extern const wchar_t* const kUnexpectedError;
// The root of the folder tree, when the system gives no name of its own.
extern const wchar_t* const kComputer;

}  // namespace oru::ui::texts
