#pragma once

// Input as a person gives it: the system's own mouse and keyboard events
// (SendInput), which reach the program the way a hand on the mouse does.
#include <windows.h>

#include <initializer_list>
#include <string>

namespace e2e {

// The mouse moved over the centre of window, and clicked there.
void ClickOn(HWND window);
void DoubleClickOn(HWND window);
// The button pressed at a point of the screen, the mouse moved onto a
// window, and released there.
void DragOnto(POINT from, HWND to);
// A key typed while the modifier keys held are down, e.g. TypeKey('V', {VK_MENU}).
void TypeKey(WORD key, std::initializer_list<WORD> held = {});
// Text typed as characters, whatever the keyboard layout.
void TypeText(const std::wstring& text);
// Several inputs in one go, so that nothing else comes between them.
void ClickThenType(HWND window, WORD key, std::initializer_list<WORD> held);

}  // namespace e2e
