#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.h"

namespace oru::platform::fake {

// Keeps every line written, in order.
struct RecordingLog final : Log {
    void Write(const std::wstring& line) override { lines.push_back(line); }
    // A relayed line is kept with the id of the process it came from.
    void WriteRelayed(unsigned long processId, const std::wstring& line) override {
        lines.push_back(L"[" + std::to_wstring(processId) + L"] " + line);
    }
    std::wstring Path() const override { return path; }
    bool Has(const std::wstring& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::wstring> lines;
    std::wstring path;
};

}  // namespace oru::platform::fake
