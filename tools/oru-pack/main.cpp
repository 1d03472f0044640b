#include <vector>

#include "oru-pack/commands.h"

// Windows builds take wide arguments so that any file name reaches the tool intact.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    return oru::pack::Run(std::vector<oru::pack::Argument>(argv + 1, argv + argc));
}
