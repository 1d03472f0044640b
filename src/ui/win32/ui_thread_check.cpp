/*
 * Writes both thread ids to stderr and aborts when a UI object is used off the thread that made
 * it.
 */
#include "ui/win32/ui_thread_check.h"

#include <cstdio>
#include <cstdlib>

namespace oru::ui::win32 {

void UiThreadCheck::Verify() const {
#if !defined(NDEBUG) || defined(ORU_CHECK_UI_THREAD)
    if (GetCurrentThreadId() == owner_) return;
    std::fprintf(stderr, "a window of the user interface was touched from thread %lu, not from its own thread %lu\n",
                 GetCurrentThreadId(), owner_);
    std::fflush(stderr);
    std::abort();
#endif
}

}  // namespace oru::ui::win32
