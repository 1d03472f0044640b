#pragma once

#include "ui/win32/container_window.h"

namespace oru::ui::win32 {

// A panel: a container with, when it asks for one, a line along an edge.
class PanelWindow final : public ContainerWindow {
public:
    using ContainerWindow::ContainerWindow;

private:
    void PaintOver(HDC dc, const RECT& client) override;
};

}  // namespace oru::ui::win32
