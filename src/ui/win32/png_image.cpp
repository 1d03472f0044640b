/*
 * Decodes a PNG from an RCDATA resource through WIC into a top-down, 32-bit premultiplied BGRA DIB
 * section, the form that an alpha blend with AC_SRC_ALPHA takes. Any failing step returns null,
 * and the ComPtr holders release what was made. The size is written only on success.
 */
#include "ui/win32/png_image.h"

#include <wincodec.h>

#include "platform/win32/com_ptr.h"

namespace oru::ui::win32 {

using platform::win32::ComPtr;

HBITMAP LoadPngResource(HINSTANCE instance, const wchar_t* name, SIZE* size) {
    HRSRC resource = FindResourceW(instance, name, RT_RCDATA);
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    // Resource memory belongs to the module, so nothing here unlocks or frees it.
    const auto* bytes = static_cast<BYTE*>(LockResource(loaded));
    const DWORD length = SizeofResource(instance, resource);
    if (bytes == nullptr || length == 0) return nullptr;

    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    // The || chain stops at the first failed call, so no later call runs on a null interface.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))) ||
        FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), length)) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) || FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    UINT width = 0;
    UINT height = 0;
    converter->GetSize(&width, &height);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the first row the top one, matching the order in which CopyPixels
    // writes rows.
    info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr) return nullptr;
    // With 4 bytes per pixel, each row is already DWORD-aligned; a 50-pixel-wide image gives 200
    // bytes a row and 200 × height in all.
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)))) {
        DeleteObject(bitmap);
        return nullptr;
    }
    size->cx = static_cast<LONG>(width);
    size->cy = static_cast<LONG>(height);
    return bitmap;
}

}  // namespace oru::ui::win32
