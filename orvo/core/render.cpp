/*
 * Drawing helpers built on GDI and GDI+ for a skinned interface: nine-patch frames, strip frames,
 * pixel-exact scaling, alpha-stepped transitions, gradients, rounded rectangles, text drawing and
 * measurement, bitmap saving and image loading, plus a MemoryCanvas that owns a memory DC holding
 * a 32-bit DIB. Frame drawing flows from DrawImageFrame or DrawImageFrameMID through DrawPieces,
 * which splits the source with ComputeNinePatch and hands each piece to DrawImageExact.
 * DrawImageExact switches the Graphics to exact sampling, then either draws 1:1 or draws a
 * nearest-neighbour copy made by ScaleNearest. Transitions and translucent gradients go through
 * AlphaBlend, with MemoryCanvas as scratch where a per-pixel or separately filled source is
 * needed.
 */
#include "orvo/render.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "resource_bytes.h"
#include "orvo/image_strip.h"

namespace Orvo {
namespace {

// Sampling settings for drawing skin pixels exactly, restored when the scope ends.
class ExactSampling {
public:
    // Reads the three current modes before overriding them, so the destructor can put back
    // whatever the caller had set; graphics must not be null and must outlive this object.
    explicit ExactSampling(Gdiplus::Graphics* graphics)
        : m_graphics(graphics),
          m_interpolation(graphics->GetInterpolationMode()),
          m_pixelOffset(graphics->GetPixelOffsetMode()),
          m_smoothing(graphics->GetSmoothingMode()) {
        // Nearest neighbour keeps each source pixel as a hard-edged block, and the half-pixel
        // offset lines pixel centres up with whole source pixels instead of their corners.
        graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        // Anti-aliased image edges would leave half-covered seams between nine-patch pieces.
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    }
    // Restoring in the destructor means every return path of the using function puts the caller's
    // modes back.
    ~ExactSampling() {
        m_graphics->SetInterpolationMode(m_interpolation);
        m_graphics->SetPixelOffsetMode(m_pixelOffset);
        m_graphics->SetSmoothingMode(m_smoothing);
    }
    // Copying is disabled because two copies would both restore the same saved modes.
    ExactSampling(const ExactSampling&) = delete;
    ExactSampling& operator=(const ExactSampling&) = delete;

private:
    // Borrowed, not owned.
    Gdiplus::Graphics* m_graphics;
    Gdiplus::InterpolationMode m_interpolation;
    Gdiplus::PixelOffsetMode m_pixelOffset;
    Gdiplus::SmoothingMode m_smoothing;
};

// Hands the packed ARGB value to GDI+ unchanged.
Gdiplus::Color ToColor(Argb colour) {
    return Gdiplus::Color(colour.Value());
}

// Returns at once on a null graphics or image. ComputeNinePatch fills the nine-slot array with
// source and destination pairs from the two rectangles and the four margins, and returns how many
// it wrote. Each pair is drawn with DrawImageExact, so every piece takes the exact-sampling path.
void DrawPieces(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const RECT& dest, int srcX,
                int srcY, int srcW, int srcH, int left, int top, int right, int bottom) {
    if (graphics == nullptr || image == nullptr) {
        return;
    }
    NinePatchPiece pieces[9];
    const int count = ComputeNinePatch(
        StripRect{srcX, srcY, srcW, srcH},
        StripRect{dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top}, left, top,
        right, bottom, pieces);
    for (int i = 0; i < count; ++i) {
        const NinePatchPiece& piece = pieces[i];
        MRender::DrawImageExact(graphics, image,
                                Gdiplus::Rect(piece.destination.x, piece.destination.y,
                                              piece.destination.width, piece.destination.height),
                                piece.source.x, piece.source.y, piece.source.width,
                                piece.source.height);
    }
}

// The source rectangle scaled to width x height by repeating pixels (nearest neighbour on
// whole pixels: every output pixel comes from inside the rectangle). Null when the image
// cannot be read.
std::unique_ptr<Gdiplus::Bitmap> ScaleNearest(Gdiplus::Image* image, int srcX, int srcY, int srcW,
                                              int srcH, int width, int height) {
    // Only a Bitmap can be locked for its pixels. Metafiles and other image types give null, and
    // DrawImageExact then falls back to a GDI+ stretch.
    if (image->GetType() != Gdiplus::ImageTypeBitmap) {
        return nullptr;
    }
    auto* source = static_cast<Gdiplus::Bitmap*>(image);
    Gdiplus::Rect sourceRect(srcX, srcY, srcW, srcH);
    Gdiplus::BitmapData input{};
    // Locking with PixelFormat32bppARGB makes GDI+ convert whatever the stored format is, so each
    // pixel below is one DWORD.
    if (source->LockBits(&sourceRect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &input) !=
        Gdiplus::Ok) {
        return nullptr;
    }
    auto scaled = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    Gdiplus::Rect targetRect(0, 0, width, height);
    Gdiplus::BitmapData output{};
    // On either failure the source lock taken above is released before returning null.
    if (scaled->GetLastStatus() != Gdiplus::Ok ||
        scaled->LockBits(&targetRect, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &output) !=
            Gdiplus::Ok) {
        source->UnlockBits(&input);
        return nullptr;
    }
    // Maps each output column to a source column once, flooring x * srcW / width in 64 bits so the
    // product cannot overflow. For srcW 3 and width 7 the map is 0,0,0,1,1,2,2. The largest value,
    // (width - 1) * srcW / width, is always below srcW, so no read leaves the locked rectangle.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        columns[x] = static_cast<int>(static_cast<long long>(x) * srcW / width);
    }
    for (int y = 0; y < height; ++y) {
        // Rows use the same flooring, so each source row is repeated about height / srcH times.
        const int sourceRow = static_cast<int>(static_cast<long long>(y) * srcH / height);
        // Stride is in bytes and can be wider than width * 4, so both rows are found by byte
        // offset before being read as DWORDs.
        const auto* in =
            reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(input.Scan0) +
                                           static_cast<ptrdiff_t>(sourceRow) * input.Stride);
        auto* out = reinterpret_cast<DWORD*>(static_cast<BYTE*>(output.Scan0) +
                                             static_cast<ptrdiff_t>(y) * output.Stride);
        for (int x = 0; x < width; ++x) {
            out[x] = in[columns[x]];
        }
    }
    // The locks are released only after every row is copied; unlocking the write lock stores the
    // copied pixels into the new bitmap.
    scaled->UnlockBits(&output);
    source->UnlockBits(&input);
    return scaled;
}

// Blends one slice of src over dst with a constant alpha.
void BlendSlice(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, BYTE alpha) {
    // AlphaFormat 0 makes AlphaBlend ignore any per-pixel alpha in src and apply only the constant
    // alpha to the whole slice. AlphaBlend stretches when the source and destination sizes differ.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    AlphaBlend(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, blend);
}

// The constant alphas of a transition of `count` slices.
std::vector<int> TransitionAlphas(int count, int from, int to) {
    std::vector<int> alphas;
    if (count <= 0) {
        return alphas;
    }
    // Integer division truncates: from 33 gives 255 * 67 / 100 = 170.
    const int first = 255 * (100 - from) / 100;
    const int last = 255 * (100 - to) / 100;
    const double step = static_cast<double>(first - last) / count;
    alphas.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The cast truncates toward zero, and & 0xFF keeps only the low byte, so percentages
        // outside 0..100 wrap instead of being clamped: from -10 gives 280, which becomes 24.
        alphas.push_back(static_cast<int>(first - step * i) & 0xFF);
    }
    return alphas;
}

// Blends src over dst in slices whose alpha runs from `from` to `to` percent: rows from the
// top (vertical) or columns from the left. Returns the last slice's alpha.
int DrawTransition(HDC dst, HDC src, const RECT& dstRect, const RECT& srcRect, int from, int to,
                   bool vertical) {
    // There is one slice per destination row (vertical) or column. Each slice reads the source row
    // or column with the same index, so srcRect needs at least as many rows or columns as dstRect.
    // Along the other axis, AlphaBlend stretches the source extent to fit.
    const int height = dstRect.bottom - dstRect.top;
    const int width = dstRect.right - dstRect.left;
    const int srcWidth = srcRect.right - srcRect.left;
    const int srcHeight = srcRect.bottom - srcRect.top;
    const int slices = vertical ? height : width;
    const std::vector<int> alphas = TransitionAlphas(slices, from, to);
    // Stays 0 when there are no slices, and that 0 is then returned.
    int alpha = 0;
    for (int i = 0; i < slices; ++i) {
        alpha = alphas[i];
        if (vertical) {
            BlendSlice(dst, dstRect.left, dstRect.top + i, width, 1, src, srcRect.left,
                       srcRect.top + i, srcWidth, 1, static_cast<BYTE>(alpha));
        } else {
            BlendSlice(dst, dstRect.left + i, dstRect.top, 1, height, src, srcRect.left + i,
                       srcRect.top, 1, srcHeight, static_cast<BYTE>(alpha));
        }
    }
    return alpha;
}

}  // namespace

// Uses the same corner margin on all four sides.
void MRender::DrawImageFrame(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const RECT& dest,
                             int srcX, int srcY, int srcW, int srcH, int corner) {
    DrawPieces(graphics, image, dest, srcX, srcY, srcW, srcH, corner, corner, corner, corner);
}

// Passes four separate margins, left, top, right and bottom, to the same nine-patch path.
void MRender::DrawImageFrameMID(Gdiplus::Graphics* graphics, Gdiplus::Image* image,
                                const RECT& dest, int srcX, int srcY, int srcW, int srcH, int left,
                                int top, int right, int bottom) {
    DrawPieces(graphics, image, dest, srcX, srcY, srcW, srcH, left, top, right, bottom);
}

// Draws one cell of an image strip at its natural size, with its top-left at x, y. StripFrameRect
// derives the cell from the image size, the cell count and the frame index; when it returns an
// empty rectangle nothing is drawn.
void MRender::DrawImageStripFrame(Gdiplus::Graphics* graphics, Gdiplus::Image* image, int x, int y,
                                  int count, int frame) {
    if (graphics == nullptr || image == nullptr) {
        return;
    }
    const StripRect source = StripFrameRect(static_cast<int>(image->GetWidth()),
                                            static_cast<int>(image->GetHeight()), count, frame);
    if (source.IsEmpty()) {
        return;
    }
    DrawImageExact(graphics, image, Gdiplus::Rect(x, y, source.width, source.height), source.x,
                   source.y, source.width, source.height);
}

// Draws the source rectangle into dest without filtering. Null pointers and empty source or
// destination sizes draw nothing.
void MRender::DrawImageExact(Gdiplus::Graphics* graphics, Gdiplus::Image* image,
                             const Gdiplus::Rect& dest, int srcX, int srcY, int srcW, int srcH) {
    if (graphics == nullptr || image == nullptr || srcW <= 0 || srcH <= 0) {
        return;
    }
    if (dest.Width <= 0 || dest.Height <= 0) {
        return;
    }
    // Set before either branch, so the 1:1 draw and both scaled draws run with nearest-neighbour
    // sampling; the caller's modes come back when the function returns.
    ExactSampling sampling(graphics);
    // Equal sizes need no resampling, so the source is drawn directly.
    if (dest.Width == srcW && dest.Height == srcH) {
        graphics->DrawImage(image, dest, srcX, srcY, srcW, srcH, Gdiplus::UnitPixel);
        return;
    }
    // GDI+ stretching at large factors leaves the first column or row out under Wine, and its
    // filters reach into neighbouring frames: the pixels are scaled here and copied 1:1.
    std::unique_ptr<Gdiplus::Bitmap> scaled =
        ScaleNearest(image, srcX, srcY, srcW, srcH, dest.Width, dest.Height);
    // When ScaleNearest returns null, GDI+ stretches the image itself, still under exact sampling.
    if (scaled) {
        graphics->DrawImage(scaled.get(), dest, 0, 0, dest.Width, dest.Height, Gdiplus::UnitPixel);
    } else {
        graphics->DrawImage(image, dest, srcX, srcY, srcW, srcH, Gdiplus::UnitPixel);
    }
}

int MRender::DrawVerticalTransition(HDC dst, HDC src, const RECT& dstRect, const RECT& srcRect,
                                    int from, int to) {
    return DrawTransition(dst, src, dstRect, srcRect, from, to, true);
}

int MRender::DrawHorizontalTransition(HDC dst, HDC src, const RECT& dstRect, const RECT& srcRect,
                                      int from, int to) {
    return DrawTransition(dst, src, dstRect, srcRect, from, to, false);
}

// Copies src into dst and fades in the bottom-right n by n square with a per-pixel alpha. n is
// clamped to the smaller of the width and height; when it ends at zero or below, the whole
// rectangle is copied plainly. An empty destination draws nothing.
void MRender::DrawRightBottomTransition(HDC dst, HDC src, const RECT& dstRect, const RECT& srcRect,
                                        int n) {
    const int width = dstRect.right - dstRect.left;
    const int height = dstRect.bottom - dstRect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    n = std::min({n, width, height});
    if (n <= 0) {
        ::BitBlt(dst, dstRect.left, dstRect.top, width, height, src, srcRect.left, srcRect.top,
                 SRCCOPY);
        return;
    }
    // Everything outside the corner square is copied as it is.
    ::BitBlt(dst, dstRect.left, dstRect.top, width - n, height, src, srcRect.left, srcRect.top,
             SRCCOPY);
    ::BitBlt(dst, dstRect.right - n, dstRect.top, n, height - n, src, srcRect.left + width - n,
             srcRect.top, SRCCOPY);
    // If the scratch canvas cannot be made, the two copies above stay and the corner square of dst
    // is left as it was.
    MemoryCanvas corner(n, n);
    if (!corner.IsValid()) {
        return;
    }
    ::BitBlt(corner.GetDC(), 0, 0, n, n, src, srcRect.left + width - n, srcRect.top + height - n,
             SRCCOPY);
    // Alpha falls with distance from the square's top-left pixel and is clamped at zero from
    // distance n onward. For n 10: pixel (0,0) gets 255, (3,4) at distance 5 gets 255 - 127 = 128,
    // and (6,8) at distance 10 gets 0, so dst keeps its own pixels there.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double distance = std::sqrt(static_cast<double>(x * x + y * y));
            const int alpha = 255 - static_cast<int>(255 * std::min<double>(n, distance) / n);
            const DWORD pixel = corner.GetPixel(x, y);
            // Each colour channel is multiplied by alpha / 255 because AlphaBlend with
            // AC_SRC_ALPHA expects premultiplied colours.
            auto channel = [&](int shift) {
                return static_cast<DWORD>(((pixel >> shift) & 0xFF) * alpha / 255) << shift;
            };
            corner.SetPixel(
                x, y, (static_cast<DWORD>(alpha) << 24) | channel(16) | channel(8) | channel(0));
        }
    }
    // Constant alpha 255 with AC_SRC_ALPHA means only the per-pixel alphas computed above decide
    // the blend.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dst, dstRect.right - n, dstRect.bottom - n, n, n, corner.GetDC(), 0, 0, n, n, blend);
}

// Fills rect with a two-colour linear gradient: top to bottom when vertical, otherwise left to
// right. The steps argument is ignored. The two colours' alphas are averaged into one constant
// alpha, so 255 and 0 give 127. An average of 0, a null hdc or an empty rect draws nothing.
void MRender::DrawGradient(HDC hdc, const RECT& rect, Argb first, Argb second, bool vertical,
                           int /*steps*/) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int alpha = (first.Alpha() + second.Alpha()) / 2;
    if (hdc == nullptr || alpha == 0 || width <= 0 || height <= 0) {
        return;
    }
    // Shifts each 8-bit channel into the high byte of GradientFill's 16-bit COLOR16. Both vertices
    // are opaque because translucency is applied afterwards by BlendSlice.
    auto fill = [&](HDC target, int x, int y) {
        TRIVERTEX vertices[2];
        vertices[0].x = x;
        vertices[0].y = y;
        vertices[0].Red = static_cast<COLOR16>(first.Red() << 8);
        vertices[0].Green = static_cast<COLOR16>(first.Green() << 8);
        vertices[0].Blue = static_cast<COLOR16>(first.Blue() << 8);
        vertices[0].Alpha = 0xFF00;
        vertices[1].x = x + width;
        vertices[1].y = y + height;
        vertices[1].Red = static_cast<COLOR16>(second.Red() << 8);
        vertices[1].Green = static_cast<COLOR16>(second.Green() << 8);
        vertices[1].Blue = static_cast<COLOR16>(second.Blue() << 8);
        vertices[1].Alpha = 0xFF00;
        GRADIENT_RECT gradient{0, 1};
        GradientFill(target, vertices, 2, &gradient, 1,
                     vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
    };
    // Opaque gradients go straight to hdc. Otherwise the gradient is drawn into a scratch canvas
    // at origin 0,0 and blended over hdc with the averaged alpha.
    if (alpha >= 255) {
        fill(hdc, rect.left, rect.top);
        return;
    }
    MemoryCanvas scratch(width, height);
    if (!scratch.IsValid()) {
        return;
    }
    fill(scratch.GetDC(), 0, 0);
    BlendSlice(hdc, rect.left, rect.top, width, height, scratch.GetDC(), 0, 0, width, height,
               static_cast<BYTE>(alpha));
}

// Adds a closed rounded rectangle to path, clockwise from the top edge, with arcs whose bounding
// boxes are twice the radius wide and high. Radii are clamped to between 0 and half the size, so
// width 10 with radiusX 8 uses 5. A radius clamped to 0 on either axis gives a plain rectangle.
void MRender::AddRoundRectPath(Gdiplus::GraphicsPath* path, int x, int y, int width, int height,
                               int radiusX, int radiusY) {
    if (path == nullptr) {
        return;
    }
    radiusX = std::min(std::max(radiusX, 0), width / 2);
    radiusY = std::min(std::max(radiusY, 0), height / 2);
    if (radiusX == 0 || radiusY == 0) {
        path->AddRectangle(Gdiplus::Rect(x, y, width, height));
        return;
    }
    const int dx = 2 * radiusX;
    const int dy = 2 * radiusY;
    path->StartFigure();
    path->AddLine(x + radiusX, y, x + width - radiusX, y);
    path->AddArc(x + width - dx, y, dx, dy, 270, 90);
    path->AddLine(x + width, y + radiusY, x + width, y + height - radiusY);
    path->AddArc(x + width - dx, y + height - dy, dx, dy, 0, 90);
    path->AddLine(x + width - radiusX, y + height, x + radiusX, y + height);
    path->AddArc(x, y + height - dy, dx, dy, 90, 90);
    path->AddLine(x, y + height - radiusY, x, y + radiusY);
    path->AddArc(x, y, dx, dy, 180, 90);
    path->CloseFigure();
}

// Fills a rounded rectangle with the same radius on both axes and draws no outline. A null
// graphics or an empty size draws nothing.
void MRender::DrawRoundRectange(Gdiplus::Graphics* graphics, int x, int y, int width, int height,
                                int radius, Argb fill) {
    if (graphics == nullptr || width <= 0 || height <= 0) {
        return;
    }
    Gdiplus::GraphicsPath path;
    AddRoundRectPath(&path, x, y, width, height, radius, radius);
    Gdiplus::SolidBrush brush(ToColor(fill));
    graphics->FillPath(&brush, &path);
}

// Fills first and then strokes the same path, so the outline lies on top of the fill's edge.
void MRender::DrawRoundRectange(Gdiplus::Graphics* graphics, int x, int y, int width, int height,
                                int radius, Argb pen, int penWidth, Argb fill) {
    if (graphics == nullptr || width <= 0 || height <= 0) {
        return;
    }
    Gdiplus::GraphicsPath path;
    AddRoundRectPath(&path, x, y, width, height, radius, radius);
    Gdiplus::SolidBrush brush(ToColor(fill));
    graphics->FillPath(&brush, &path);
    Gdiplus::Pen outline(ToColor(pen), static_cast<Gdiplus::REAL>(penWidth));
    graphics->DrawPath(&outline, &path);
}

// Each corner radius is its dimension divided by divisor, then halved. When the two differ by more
// than 10 both take the smaller, so width 200, height 40 and divisor 4 give 25 and 5, then 5 and
// 5. The fill is drawn only when filled is true; the outline is always drawn. A divisor of zero or
// less draws nothing.
void MRender::DrawRoundRectange(Gdiplus::Graphics* graphics, int x, int y, int width, int height,
                                int divisor, Argb pen, int penWidth, BOOL filled, Argb fill) {
    if (graphics == nullptr || width <= 0 || height <= 0 || divisor <= 0) {
        return;
    }
    int radiusX = width / divisor / 2;
    int radiusY = height / divisor / 2;
    if (std::abs(radiusX - radiusY) > 10) {
        radiusX = radiusY = std::min(radiusX, radiusY);
    }
    Gdiplus::GraphicsPath path;
    AddRoundRectPath(&path, x, y, width, height, radiusX, radiusY);
    if (filled) {
        Gdiplus::SolidBrush brush(ToColor(fill));
        graphics->FillPath(&brush, &path);
    }
    Gdiplus::Pen outline(ToColor(pen), static_cast<Gdiplus::REAL>(penWidth));
    graphics->DrawPath(&outline, &path);
}

// Draws text in colour with a transparent background and the given font, then restores the text
// colour and background mode. Returns what DrawText returns, or 0 for a null hdc or text.
int MRender::DrawTextW(HDC hdc, const RECT& rect, const wchar_t* text, ColorRef colour, HFONT font,
                       UINT format) {
    if (hdc == nullptr || text == nullptr) {
        return 0;
    }
    const COLORREF oldColour = ::SetTextColor(hdc, colour.Value());
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    int height = 0;
    {
        // The font stays selected only inside this block, so it is restored before the mode and
        // colour. DrawText works on a copy of rect because format flags such as DT_CALCRECT write
        // the rectangle back.
        ScopedSelectObject selected(hdc, font);
        RECT box = rect;
        height = ::DrawTextW(hdc, text, -1, &box, format);
    }
    ::SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColour);
    return height;
}

// Fills rect through a temporary GDI+ Graphics, so a translucent colour blends with what hdc
// already holds; a colour with alpha 0 draws nothing.
void MRender::DrawColor(HDC hdc, const RECT& rect, Argb colour) {
    if (hdc == nullptr || colour.Alpha() == 0) {
        return;
    }
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::SolidBrush brush(ToColor(colour));
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left),
                           static_cast<INT>(rect.bottom - rect.top));
}

// ExtTextOut with ETO_OPAQUE and no characters fills the rectangle with the background colour; the
// previous background colour is restored afterwards.
void MRender::FillSolidRect(HDC hdc, const RECT& rect, ColorRef colour) {
    if (hdc == nullptr) {
        return;
    }
    const COLORREF old = ::SetBkColor(hdc, colour.Value());
    ::ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hdc, old);
}

// Turns a position and size into the edge-based RECT that the other overload takes.
void MRender::FillSolidRect(HDC hdc, int x, int y, int width, int height, ColorRef colour) {
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(hdc, rect, colour);
}

// Passes width 0, so the text is laid out from a point with no wrapping width.
SIZE MRender::GetTextBounds(Gdiplus::Font* font, const Gdiplus::StringFormat* format,
                            const wchar_t* text) {
    return GetTextBounds(font, format, 0, text);
}

// Measures text by adding it to a path as glyph outlines and taking the path's bounds. A width
// above 0 wraps the text inside that width; otherwise it is laid out from the origin. Returns 0 by
// 0 for a null font or text, or when the font family cannot be read.
SIZE MRender::GetTextBounds(Gdiplus::Font* font, const Gdiplus::StringFormat* format, int width,
                            const wchar_t* text) {
    SIZE size{0, 0};
    if (font == nullptr || text == nullptr) {
        return size;
    }
    Gdiplus::FontFamily family;
    if (font->GetFamily(&family) != Gdiplus::Ok) {
        return size;
    }
    // Wine refuses a path string without a format: a null format means the generic one.
    std::unique_ptr<Gdiplus::StringFormat> ownFormat;
    if (format == nullptr) {
        // The clone is owned by ownFormat and freed on return; the shared generic format itself is
        // never deleted here.
        ownFormat.reset(Gdiplus::StringFormat::GenericDefault()->Clone());
        format = ownFormat.get();
    }
    Gdiplus::GraphicsPath path;
    if (width > 0) {
        // No height limit: a layout height of 0 lets the lines run on.
        const Gdiplus::RectF layout(0, 0, static_cast<Gdiplus::REAL>(width), 0);
        path.AddString(text, -1, &family, font->GetStyle(), font->GetSize(), layout, format);
    } else {
        path.AddString(text, -1, &family, font->GetStyle(), font->GetSize(), Gdiplus::PointF(0, 0),
                       format);
    }
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    // The width is rounded up to whole pixels. The height does not come from the path: it is the
    // font's line height plus a margin.
    size.cx = static_cast<LONG>(std::ceil(bounds.Width));
    // The line height in pixels: the font's own size unit at the screen's 96 dpi.
    const Gdiplus::REAL lineHeight = font->GetHeight(96.0f);
    // A whole-number line height gets 1 pixel of margin and a fractional one gets 4, and the sum
    // is then truncated: 16.0 gives 17 and 15.5 gives 19.
    const bool fractional = lineHeight != std::floor(lineHeight);
    size.cy = static_cast<LONG>(lineHeight + (fractional ? 4 : 1));
    return size;
}

// Measures with no format and no width limit, so the generic default format is used.
SIZE MRender::GetTextBounds(Gdiplus::Font* font, const wchar_t* text) {
    return GetTextBounds(font, nullptr, 0, text);
}

// Returns the offset that AlignContent computes from the two alignment values for content of the
// given size inside a width by height area.
POINT MRender::GetOriginPoint(int width, int height, int contentWidth, int contentHeight,
                              int hAlign, int vAlign) {
    const StripOffset offset =
        AlignContent(width, height, contentWidth, contentHeight, hAlign, vAlign);
    return POINT{offset.x, offset.y};
}

POINT MRender::GetOriginPoint(const RECT& rect, int contentWidth, int contentHeight, int hAlign,
                              int vAlign) {
    const POINT offset = GetOriginPoint(rect.right - rect.left, rect.bottom - rect.top,
                                        contentWidth, contentHeight, hAlign, vAlign);
    // Adds the rect's top-left corner to the aligned offset and moves the result 2 pixels further
    // down; the size-only overload has no such shift.
    return POINT{rect.left + offset.x, rect.top + offset.y + 2};
}

// Creates a 32 bits-per-pixel DIB section and passes its pixel memory back through bits; the
// caller owns the returned bitmap. On an empty size or a failure, both the handle and bits are
// null.
HBITMAP MRender::CreateARGB32Bitmap(HDC hdc, int width, int height, DWORD*& bits) {
    bits = nullptr;
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height stores the bottom row first in memory, which is why MemoryCanvas flips y
    // when indexing bits.
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    bits = static_cast<DWORD*>(pixels);
    return bitmap;
}

// A colour value of 0 is replaced by 1; any other value passes unchanged.
void MRender::CheckAlphaColor(ColorRef& colour) {
    if (colour.Value() == 0) {
        colour = ColorRef(1);
    }
}

// Writes bitmap to path as a BMP file whose bit depth follows the screen, not the bitmap. Depths
// up to 1, 4 or 8 bits keep that depth with a palette, and anything deeper is saved at 24. Returns
// 0 for a null argument, an unreadable bitmap or a file that cannot be created, and 1 after the
// writes.
int MRender::SaveBitmapToFile(HBITMAP bitmap, const wchar_t* path) {
    if (bitmap == nullptr || path == nullptr) {
        return 0;
    }
    BITMAP description{};
    if (::GetObjectW(bitmap, sizeof(description), &description) == 0) {
        return 0;
    }
    HDC screen = ::GetDC(nullptr);
    const int depth = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
    const WORD bitCount = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24;
    const DWORD paletteEntries = bitCount <= 8 ? (1u << bitCount) : 0;
    // Rows are padded to 4 bytes: width 10 at 24 bits is (240 + 31) / 32 = 8 words, or 32 bytes.
    // The pixel size uses the absolute height, so top-down bitmaps count the same.
    const DWORD rowBytes = ((description.bmWidth * bitCount + 31) / 32) * 4;
    const DWORD pixelBytes = rowBytes * static_cast<DWORD>(std::abs(description.bmHeight));

    // A BITMAPINFO with room for the palette after the header; GetDIBits fills in the palette for
    // depths of 8 or below.
    std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + paletteEntries * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = description.bmWidth;
    info->bmiHeader.biHeight = description.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = bitCount;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = pixelBytes;
    std::vector<BYTE> pixels(pixelBytes);
    // The default palette is selected into the screen DC while GetDIBits converts the pixels, and
    // the previous palette is put back afterwards.
    HPALETTE palette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    HPALETTE oldPalette = ::SelectPalette(screen, palette, FALSE);
    ::RealizePalette(screen);
    ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(std::abs(description.bmHeight)), pixels.data(),
                info, DIB_RGB_COLORS);
    if (oldPalette != nullptr) {
        ::SelectPalette(screen, oldPalette, TRUE);
        ::RealizePalette(screen);
    }
    ::ReleaseDC(nullptr, screen);

    // CREATE_ALWAYS replaces an existing file, and share mode 0 keeps other handles from opening
    // it during the write.
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    // The file holds the file header, then the info header with its palette, then the pixels;
    // bfOffBits points past both headers.
    const DWORD headerBytes = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + header.size());
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;  // "BM"
    fileHeader.bfSize = headerBytes + pixelBytes;
    fileHeader.bfOffBits = headerBytes;
    DWORD written = 0;
    ::WriteFile(file, &fileHeader, sizeof(fileHeader), &written, nullptr);
    ::WriteFile(file, header.data(), static_cast<DWORD>(header.size()), &written, nullptr);
    ::WriteFile(file, pixels.data(), pixelBytes, &written, nullptr);
    ::CloseHandle(file);
    return 1;
}

// Loads any format GDI+ reads. An empty path, a failed status or a zero width gives null.
std::unique_ptr<Gdiplus::Image> MRender::LoadImageFromFile(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') {
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(path));
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) {
        return nullptr;
    }
    return image;
}

// Loads an image and redraws it with bicubic filtering into a new 32-bit ARGB bitmap of width by
// height. When both sizes are 0 or below, the natural size is used; when only one is, the result
// is null.
std::unique_ptr<Gdiplus::Image> MRender::LoadImageFromFileEx(const wchar_t* path, int width,
                                                             int height) {
    std::unique_ptr<Gdiplus::Image> loaded = LoadImageFromFile(path);
    if (!loaded) {
        return nullptr;
    }
    if (width <= 0 && height <= 0) {
        width = static_cast<int>(loaded->GetWidth());
        height = static_cast<int>(loaded->GetHeight());
    }
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // A plain 32-bit copy rather than GDI+ thumbnails: those may come from the file's
    // embedded preview and lose the alpha channel.
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    {
        // The Graphics is scoped so it is released before the bitmap it draws on is returned.
        Gdiplus::Graphics graphics(copy.get());
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(loaded.get(), Gdiplus::Rect(0, 0, width, height), 0, 0,
                           static_cast<INT>(loaded->GetWidth()),
                           static_cast<INT>(loaded->GetHeight()), Gdiplus::UnitPixel);
    }
    return copy;
}

// Builds an image from resource bytes of the given type: the bytes are copied into movable global
// memory, wrapped in a stream and decoded by GDI+. A null type, a missing resource or any failed
// step gives null.
std::unique_ptr<Gdiplus::Image> MRender::LoadImageFromIDResource(UINT id, const wchar_t* type,
                                                                 HMODULE module) {
    if (type == nullptr) {
        return nullptr;
    }
    DWORD size = 0;
    const void* bytes = ResourceBytes(module, id, type, size);
    if (bytes == nullptr) {
        return nullptr;
    }
    // A copy is needed because CreateStreamOnHGlobal takes memory from GlobalAlloc, not resource
    // memory.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) {
        return nullptr;
    }
    void* target = ::GlobalLock(memory);
    if (target == nullptr) {
        ::GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(memory);
    IStream* stream = nullptr;
    // The stream frees the memory when its last reference goes; GDI+ keeps one while the
    // image lives.
    if (::CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        ::GlobalFree(memory);
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromStream(stream));
    stream->Release();
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) {
        return nullptr;
    }
    return image;
}

// Returns the icon found by ExtractAssociatedIconW for the file or its associated program, or null
// for an empty path. The path is copied into a writable MAX_PATH buffer because that call takes a
// non-const path it may overwrite. Paths of MAX_PATH characters or more are refused so the
// terminating zero fits.
HICON MRender::LoadIconFromFile(const wchar_t* path) {
    if (path == nullptr || *path == L'\0') {
        return nullptr;
    }
    wchar_t buffer[MAX_PATH] = {};
    const size_t length = std::wcslen(path);
    if (length >= MAX_PATH) {
        return nullptr;
    }
    std::memcpy(buffer, path, length * sizeof(wchar_t));
    WORD index = 0;
    return ::ExtractAssociatedIconW(nullptr, buffer, &index);
}

// Creates a DC compatible with the screen and selects a fresh 32-bit DIB into it for as long as
// the canvas lives. Any failure returns early and leaves m_bits null, so GetPixel then returns 0
// and SetPixel does nothing. On success every pixel starts as 0.
MemoryCanvas::MemoryCanvas(int width, int height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    HDC screen = ::GetDC(nullptr);
    m_dc.reset(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    if (m_dc == nullptr) {
        return;
    }
    DWORD* bits = nullptr;
    m_bitmap.reset(MRender::CreateARGB32Bitmap(m_dc.get(), width, height, bits));
    if (m_bitmap == nullptr || bits == nullptr) {
        return;
    }
    m_selection = std::make_unique<ScopedSelectObject>(m_dc.get(), m_bitmap.get());
    m_bits = bits;
    std::memset(m_bits, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

MemoryCanvas::~MemoryCanvas() = default;

// Rows are stored bottom-up, so y is flipped: with height 4, y 0 reads memory row 3. GdiFlush lets
// pending GDI drawing into the DIB finish before its memory is read. Out-of-range coordinates
// return 0.
DWORD MemoryCanvas::GetPixel(int x, int y) const {
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    ::GdiFlush();
    return m_bits[static_cast<size_t>(m_height - 1 - y) * m_width + x];
}

// Uses the same flip and flush as GetPixel; the flush keeps queued GDI drawing from landing after
// this write. Writes outside the canvas are dropped.
void MemoryCanvas::SetPixel(int x, int y, DWORD argb) {
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    ::GdiFlush();
    m_bits[static_cast<size_t>(m_height - 1 - y) * m_width + x] = argb;
}

}  // namespace Orvo
