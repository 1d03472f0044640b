/*
 * Draws a panel's one-pixel line in the system shadow colour: along the top of the client area for
 * Line::Top, along the bottom for any other line but None.
 */
#include "ui/win32/panel_window.h"

#include "ui/controls.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

void PanelWindow::PaintOver(HDC dc, const RECT& client) {
    const auto line = static_cast<const Panel&>(control_).EdgeLine();
    if (line == Panel::Line::None) return;
    RECT edge = client;
    if (line == Panel::Line::Top) {
        edge.bottom = edge.top + 1;
    } else {
        edge.top = edge.bottom - 1;
    }
    FillRect(dc, &edge, ui_.BrushFor(GetSysColor(COLOR_3DSHADOW)));
}

}  // namespace oru::ui::win32
