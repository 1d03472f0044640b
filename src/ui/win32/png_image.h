#pragma once

#include <windows.h>

namespace oru::ui::win32 {

// Decodes a PNG stored as an RCDATA resource into a 32-bit premultiplied
// DIB section; null when the resource is missing or cannot be decoded.
HBITMAP LoadPngResource(HINSTANCE instance, const wchar_t* name, SIZE* size);

}  // namespace oru::ui::win32
