/*
 * Wraps another stream, forwarding every call, and counts the bytes read or written to redraw a
 * single carriage-return line on stderr. Advance redraws only when the shown step changes. The
 * step is a percent of the expected total when one is given, otherwise a whole megabyte. The
 * destructor ends the line only if something was drawn.
 */
#include "oru-pack/progress_stream.h"

#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace oru::pack {
namespace {
constexpr std::int64_t kMegabyte = 1024 * 1024;
}

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

ProgressStream::ProgressStream(payload::Stream& inner, std::string activity, std::int64_t expectedBytes, bool enabled)
    : inner_(inner), activity_(std::move(activity)), expected_(expectedBytes), enabled_(enabled) {}

ProgressStream::~ProgressStream() {
    if (enabled_ && shownStep_ >= 0) std::fputc('\n', stderr);
}

std::size_t ProgressStream::Read(void* buffer, std::size_t count) {
    const std::size_t n = inner_.Read(buffer, count);
    Advance(n);
    return n;
}

void ProgressStream::Write(const void* buffer, std::size_t count) {
    inner_.Write(buffer, count);
    Advance(count);
}

void ProgressStream::Advance(std::size_t count) {
    if (!enabled_) return;
    done_ += static_cast<std::int64_t>(count);
    const double megabytes = static_cast<double>(done_) / kMegabyte;
    if (expected_ > 0) {
        const std::int64_t percent = done_ * 100 / expected_;
        // With an expected 200 MB, 3 MB done gives 3*100/200 = 1 percent, and further calls print
        // nothing until done reaches 4 MB and the percent becomes 2.
        if (percent == shownStep_) return;
        shownStep_ = percent;
        std::fprintf(stderr, "\roru-pack: %s %3lld%% (%.1f MB)", activity_.c_str(), static_cast<long long>(percent),
                     megabytes);
    } else {
        const std::int64_t step = done_ / kMegabyte;
        if (step == shownStep_) return;
        shownStep_ = step;
        std::fprintf(stderr, "\roru-pack: %s %.1f MB", activity_.c_str(), megabytes);
    }
    std::fflush(stderr);
}

}  // namespace oru::pack
