/*
 * Decodes the picture's PNG resource once the window exists, owns the bitmap, and frees it with
 * the window. It draws the bitmap with per-pixel alpha, centred in the client area. The window
 * uses the container's class name, with only child and clip-siblings styles.
 */
#include "ui/win32/picture_window.h"

#include "ui/controls.h"
#include "ui/win32/png_image.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

PictureWindow::~PictureWindow() {
    if (picture_ != nullptr) DeleteObject(picture_);
}

WindowClass PictureWindow::Class() const {
    const WindowClass container = ContainerWindow::Class();
    return {container.name, WS_CHILD | WS_CLIPSIBLINGS, 0};
}

void PictureWindow::Created() {
    picture_ = LoadPngResource(ui_.Instance(), static_cast<Picture&>(control_).ImageResource().c_str(), &pictureSize_);
}

void PictureWindow::PaintOver(HDC dc, const RECT& client) {
    if (picture_ == nullptr) return;
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, picture_);
    const int width = ui_.Scale(pictureSize_.cx);
    const int height = ui_.Scale(pictureSize_.cy);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The destination is the scaled size and the source the natural size, so the blend stretches
    // the image. For example, a client 100 wide and a picture scaled to 60 give x = (100 - 60) / 2
    // = 20.
    GdiAlphaBlend(dc, (client.right - width) / 2, (client.bottom - height) / 2, width, height, source, 0, 0,
                  pictureSize_.cx, pictureSize_.cy, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace oru::ui::win32
