#pragma once

namespace oru::platform {

class Sound {
public:
    virtual ~Sound() = default;
    // The default system beep (MessageBeep with MB_OK).
    virtual void DefaultBeep() = 0;
};

}  // namespace oru::platform
