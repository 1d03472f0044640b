#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install/uninstall_command.h"

namespace oru::install::fake {

// The uninstaller as a deployment tool would see it run: the files there
// are, and each run recorded in log as "uninstall COMMAND LINE (program
// PATH)"; it ends with exitCode, or is not started when that is nothing.
class FakeUninstallerRunner : public UninstallerRunner {
public:
    explicit FakeUninstallerRunner(std::vector<std::wstring>& log) : log_(log) {}

    std::set<std::wstring> files;
    std::optional<std::int32_t> exitCode = 0;

    bool IsFile(const std::wstring& path) override { return files.contains(path); }
    InstallerEnd RunAndWait(const UninstallerCommand& command) override {
        log_.push_back(L"uninstall " + command.commandLine + L" (program " + command.program + L")");
        if (!exitCode) return {std::nullopt, 5u, L"Access is denied."};
        return {exitCode, std::nullopt, L""};
    }

private:
    std::vector<std::wstring>& log_;
};

}  // namespace oru::install::fake
