#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/control.h"
#include "ui/win32/accessible_object.h"

namespace oru::ui::win32 {

// What a control's window tells screen readers: its accessible name,
// description, role and focusability as its accessible object, and each new
// caption of a control that announces it, as a polite live region.
class WindowAccessibility {
public:
    explicit WindowAccessibility(const Control& control) : control_(control) {}

    // Shows the control's current state; raises the events a reader follows.
    void Refresh(HWND hwnd);
    // The answer to WM_GETOBJECT; nothing leaves it to the system.
    std::optional<LRESULT> OnGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam) const;

private:
    const Control& control_;
    std::shared_ptr<Annotation> annotation_ = std::make_shared<Annotation>();
    bool liveRegionSet_ = false;
    // The caption last announced while the window was visible.
    std::wstring announced_;
};

}  // namespace oru::ui::win32
