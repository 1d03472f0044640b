#pragma once

#include <cstdint>
#include <string>

#include "payload/stream.h"

namespace oru::pack {

// Passes every call to another stream and, when enabled, keeps one line on
// stderr up to date with how many bytes went through.
class ProgressStream final : public payload::Stream {
public:
    // expectedBytes 0 means unknown: the line then shows megabytes only.
    ProgressStream(payload::Stream& inner, std::string activity, std::int64_t expectedBytes, bool enabled);
    ~ProgressStream() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::int64_t Position() const override { return inner_.Position(); }
    void Seek(std::int64_t position) override { inner_.Seek(position); }
    std::int64_t Size() const override { return inner_.Size(); }

private:
    void Advance(std::size_t count);

    payload::Stream& inner_;
    std::string activity_;
    std::int64_t expected_;
    bool enabled_;
    std::int64_t done_ = 0;
    std::int64_t shownStep_ = -1;
};

// Inputs above this size get a progress line when stderr is a terminal.
inline constexpr std::int64_t kProgressThreshold = 8 * 1024 * 1024;
bool StderrIsTerminal();

}  // namespace oru::pack
