#pragma once

#include <windows.h>

namespace oru::ui::win32 {

// A window belongs to the thread that made it, and so do the form and the
// controls it shows: touched from another thread, they would race the
// message loop. Remembers the thread it was made on; Verify ends the
// program when called from another one. Active in builds with assertions
// and in those built with ORU_CHECK_UI_THREAD (the Windows test builds);
// elsewhere Verify does nothing.
class UiThreadCheck {
public:
    void Verify() const;

private:
    DWORD owner_ = GetCurrentThreadId();
};

}  // namespace oru::ui::win32
