// Prints the carried installer's version as the program reads it from its
// resources, in UTF-8 between brackets.
#include <windows.h>

#include <cstdio>

#include "app/win32/installer_version.h"
#include "support/utf8_text.h"

int wmain() {
    const std::string version = oru::support::WideToUtf8(oru::app::win32::InstallerVersion(GetModuleHandleW(nullptr)));
    std::printf("[%s]\n", version.c_str());
    return 0;
}
