// hold_file PATH: opens PATH sharing nothing, as a running product program
// holds its files, prints "held", and keeps it open until its input ends.
#include <windows.h>

#include <cstdio>

#include "platform/win32/unique_handle.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_file PATH\n");
        return 2;
    }
    const oru::platform::win32::UniqueHandle file(
        CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        std::fprintf(stderr, "hold_file: cannot open: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
