#include <windows.h>

// The loader resolves the program's imports, and theirs, before its first
// line runs; SetDefaultDllDirectories comes too late for those. With
// DependentLoadFlags the loader itself looks for them in the system folder
// only, never beside the program in a Downloads folder.
//
// The name is the one linkers look for; Debian's (binutils 2.40) does not,
// so the build points the load configuration directory at this section
// after linking (tools/pe-load-config). mingw-w64's header still calls
// DependentLoadFlags Reserved1.
extern "C" [[gnu::used, gnu::section(".loadcfg")]] const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY),
    .Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32,
};
