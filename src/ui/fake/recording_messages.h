#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/application.h"

namespace oru::ui::fake {

// Message boxes that record what they said, and the kind of each (kinds
// runs beside shown); onShow runs while one is "open".
class RecordingMessages : public MessageBoxes {
public:
    void ShowMessage(MessageKind kind, const std::wstring& text) override {
        shown.push_back(text);
        kinds.push_back(kind);
        if (onShow) onShow(text);
    }
    void CloseMessages() override {
        ++closed;
        if (onClose) onClose();
    }

    std::vector<std::wstring> shown;
    std::vector<MessageKind> kinds;
    int closed = 0;
    std::function<void(const std::wstring& text)> onShow;
    std::function<void()> onClose;
};

}  // namespace oru::ui::fake
