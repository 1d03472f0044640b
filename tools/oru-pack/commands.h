#pragma once

#include <filesystem>
#include <vector>

namespace oru::pack {

using Argument = std::filesystem::path::string_type;

// Runs oru-pack with its arguments (without the program name); returns the
// process exit code: 0 on success, 1 after printing one error line.
int Run(const std::vector<Argument>& arguments);

}  // namespace oru::pack
