#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include <gtest/gtest.h>

// oru-pack run as a release engineer runs it: the built tool in a shell,
// its output captured.
namespace oru::pack {

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the built tool with its output captured in files of dir.
inline Result RunPack(const test::TempDir& dir, const std::vector<std::string>& arguments) {
    std::string command = Quote(ORU_PACK_PATH);
    for (const auto& argument : arguments) command.append(" ").append(Quote(argument));
    command.append(" >").append(Quote((dir / "stdout.txt").string()));
    command.append(" 2>").append(Quote((dir / "stderr.txt").string()));
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), Slurp(dir / "stdout.txt"), Slurp(dir / "stderr.txt")};
}

class OruPack : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    Result Run(const std::vector<std::string>& arguments) const { return RunPack(dir_, arguments); }

    // Files in the folder, less the captured output.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            const auto name = entry.path().filename().string();
            if (name != "stdout.txt" && name != "stderr.txt") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir_;
};

}  // namespace oru::pack
