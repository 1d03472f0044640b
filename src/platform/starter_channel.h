#pragma once

#include <string>

namespace oru::platform {

// The elevated copy's one way back to the copy without rights that started
// it: that copy, not the elevated one, writes the log and starts the product
// for the user.
class StarterChannel {
public:
    virtual ~StarterChannel() = default;
    // Sends one message whole, whichever thread calls (lines come from the
    // window's thread and the install worker's); false when it could not be sent.
    virtual bool Send(const std::wstring& message) = 0;
};

}  // namespace oru::platform
