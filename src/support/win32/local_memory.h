#pragma once

#include <windows.h>

#include <memory>

namespace oru::support::win32 {

// Memory the system allocated for us with LocalAlloc (FormatMessage's text,
// security descriptors, SIDs as text, CommandLineToArgvW's list), freed
// when it goes out of scope. Here rather than beside the other owners in
// platform/win32 because the error texts of this layer need it too.
struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};
template <typename T>
using LocalMemory = std::unique_ptr<T, LocalFreer>;

}  // namespace oru::support::win32
