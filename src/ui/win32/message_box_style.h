#pragma once

#include <windows.h>

#include "ui/application.h"

namespace oru::ui::win32 {

// MessageBoxW's style for a message of kind: its icon, and the one OK button
// every message of the program has.
inline UINT MessageBoxStyle(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return MB_OK | MB_ICONERROR;
        case MessageKind::Warning:
            return MB_OK | MB_ICONWARNING;
        case MessageKind::Information:
            return MB_OK | MB_ICONINFORMATION;
    }
    return MB_OK;
}

}  // namespace oru::ui::win32
