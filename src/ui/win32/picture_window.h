#pragma once

#include "ui/win32/container_window.h"

namespace oru::ui::win32 {

// A picture: its PNG resource, centred at the current scale.
class PictureWindow final : public ContainerWindow {
public:
    using ContainerWindow::ContainerWindow;
    ~PictureWindow() override;

private:
    WindowClass Class() const override;
    void Created() override;
    void PaintOver(HDC dc, const RECT& client) override;

    HBITMAP picture_ = nullptr;
    SIZE pictureSize_{};
};

}  // namespace oru::ui::win32
