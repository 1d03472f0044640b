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
    // A line the elevated copy sent to the copy that started it, told apart
    // by that process's id where the log shows one.
    virtual void WriteRelayed(unsigned long processId, const std::wstring& line) {
        (void)processId;
        Write(line);
    }
    // The file a person can read the lines in; empty when there is none
    // or this process does not know it.
    virtual std::wstring Path() const { return {}; }
};

// Where no log can be written.
class NullLog final : public Log {
public:
    void Write(const std::wstring&) override {}
};

}  // namespace oru::platform
