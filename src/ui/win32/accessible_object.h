#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace oru::ui::win32 {

// What a window's accessible object says in place of what the system's
// standard object would: empty or unset fields leave the standard answer.
struct Annotation {
    std::wstring name;
    std::wstring description;
    std::optional<long> role;
    // Layout and pictures never take the focus, though the standard object
    // of a window of our own class says they can.
    bool focusable = true;
    long extraState = 0;

    bool ChangesAnything() const {
        return !name.empty() || !description.empty() || role.has_value() || !focusable || extraState != 0;
    }
};

// The answer to WM_GETOBJECT for the window's client: the standard object
// wrapped to say what annotation holds when it is asked, or nothing, which
// leaves the message to the system.
std::optional<LRESULT> AnnotatedClientObject(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                             const std::shared_ptr<const Annotation>& annotation);

}  // namespace oru::ui::win32
