#pragma once

#include <cstddef>
#include <string>

namespace oru::platform {

// The longest message, in characters, that the channel carries: longer than
// any command line, which is the longest line the copy logs.
inline constexpr std::size_t kLongestChannelMessage = 40000;

// The elevated copy's one way back to the copy without rights that started
// it: that copy, not the elevated one, writes the log and starts the product
// for the user.
class StarterChannel {
public:
    virtual ~StarterChannel() = default;
    // Sends one message whole (kLongestChannelMessage characters at most),
    // whichever thread calls (lines come from the window's thread and the
    // install worker's); false when it could not be sent. A starter that
    // stops reading holds nobody up for long: after one send times out,
    // nothing more is sent.
    virtual bool Send(const std::wstring& message) = 0;
};

}  // namespace oru::platform
