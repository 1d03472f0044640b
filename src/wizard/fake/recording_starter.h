#pragma once

#include <string>
#include <utility>
#include <vector>

#include "wizard/wizard_services.h"

namespace oru::wizard::fake {

// Records the program and parameters each start would give, and starts nothing.
class RecordingStarter : public ProductStarter {
public:
    void Start(ProgramKind kind, const std::wstring& folder) override {
        launches.emplace_back(ProgramPath(folder, kind), ProgramParameters(kind));
    }
    // Each start as one text: the program's path, a space, its parameters.
    std::vector<std::wstring> Started() const {
        std::vector<std::wstring> started;
        for (const auto& [path, parameters] : launches) started.push_back(path + L" " + parameters);
        return started;
    }

    std::vector<std::pair<std::wstring, std::wstring>> launches;
};

}  // namespace oru::wizard::fake
