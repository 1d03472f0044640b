#pragma once

#include <string>

// The story of a run, for whoever deploys the product: one line per step.
namespace oru::platform {

class Log {
public:
    virtual ~Log() = default;
    // Writes one line; safe to call from any thread. A log that cannot be
    // written loses the line and nothing else.
    virtual void Write(const std::wstring& line) = 0;
};

// Nothing is logged unless the command line asks for it.
class NullLog final : public Log {
public:
    void Write(const std::wstring&) override {}
};

}  // namespace oru::platform
