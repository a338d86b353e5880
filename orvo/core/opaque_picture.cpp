/*
 * Makes OpaquePicture copies of large GDI+ bitmaps that have no alpha. OpaquePixels first
 * allocates a top-down 32-bit DIB selected into a memory DC, and the Gdiplus::Bitmap base is then
 * built over those same pixels. From has GDI+ convert the source straight into that buffer and
 * then forces every pixel's top byte on.
 */
#include "opaque_picture.h"

namespace Orvo {
namespace {

// Pictures below this many pixels stay as GDI+ decoded them.
constexpr int kMinimumPixels = 512 * 512;

}  // namespace

// On any failure bits stays null, and dc or bitmap may be empty; From checks bits before it uses
// the object.
OpaquePixels::OpaquePixels(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    HDC screen = ::GetDC(nullptr);
    dc.reset(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    if (dc == nullptr) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as GDI+ reads a scan0
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    bitmap.reset(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (bitmap == nullptr || pixels == nullptr) {
        return;
    }
    // The DIB stays selected for the object's whole life, so the DC that GetDC returns can be
    // drawn from directly.
    selection = std::make_unique<ScopedSelectObject>(dc.get(), bitmap.get());
    bits = static_cast<DWORD*>(pixels);
}

// OpaquePixels is the earlier base and is built first, so bits is already set when the GDI+ bitmap
// wraps it. The stride is width*4 for 32 bpp, so 1000 pixels wide gives 4000 bytes.
OpaquePicture::OpaquePicture(int width, int height)
    : OpaquePixels(width, height),
      Gdiplus::Bitmap(width, height, width * 4, PixelFormat32bppRGB,
                      reinterpret_cast<BYTE*>(bits)) {}

std::unique_ptr<OpaquePicture> OpaquePicture::From(Gdiplus::Image& image) {
    const Gdiplus::PixelFormat format = image.GetPixelFormat();
    if (image.GetType() != Gdiplus::ImageTypeBitmap ||
        (format != PixelFormat24bppRGB && format != PixelFormat32bppRGB)) {
        return nullptr;
    }
    const int width = static_cast<int>(image.GetWidth());
    const int height = static_cast<int>(image.GetHeight());
    // The 16384 cap keeps width*height within int (16384*16384 is 268435456). Pictures under
    // 512*512 are left alone, for example 600x400 = 240000, which is below 262144.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        width * height < kMinimumPixels) {
        return nullptr;
    }
    std::unique_ptr<OpaquePicture> picture(new OpaquePicture(width, height));
    if (picture->bits == nullptr || picture->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppRGB;
    data.Scan0 = picture->bits;
    Gdiplus::Rect whole(0, 0, width, height);
    auto& source = static_cast<Gdiplus::Bitmap&>(image);
    // ImageLockModeUserInputBuf makes GDI+ write the converted rows into picture->bits instead of
    // its own buffer, so the copy is complete when LockBits returns.
    if (source.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                        PixelFormat32bppRGB, &data) != Gdiplus::Ok) {
        return nullptr;
    }
    source.UnlockBits(&data);
    // GDI copies the fourth byte too: these pixels are opaque.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The top byte is the alpha of a 32 bpp pixel; it is set to 0xFF in each one.
    for (size_t i = 0; i < count; ++i) {
        picture->bits[i] |= 0xFF000000u;
    }
    return picture;
}

}  // namespace Orvo
