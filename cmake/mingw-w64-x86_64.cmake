set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORU_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# This machine's kernel runs 64-bit Windows programs under Wine; Debian keeps the loader here.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
