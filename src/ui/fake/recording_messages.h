#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/application.h"

namespace oru::ui::fake {

// Message boxes that record what they said; onShow runs while one is "open".
class RecordingMessages : public MessageBoxes {
public:
    void ShowMessage(const std::wstring& text) override {
        shown.push_back(text);
        if (onShow) onShow(text);
    }
    void CloseMessages() override {
        ++closed;
        if (onClose) onClose();
    }

    std::vector<std::wstring> shown;
    int closed = 0;
    std::function<void(const std::wstring& text)> onShow;
    std::function<void()> onClose;
};

}  // namespace oru::ui::fake
