/*
 * Drawing helpers shared by the controls. All three DrawControlText overloads end in the first
 * one, which takes the paint font, string format and rendering hint from the control and draws
 * with a solid brush. The other two choose the alignment and format flags or turn a RECT into a
 * float layout box. The skin helpers load a file from the skin directory and draw one frame of an
 * image strip, with StripFrameRect cutting the source rectangle.
 */
#include "text_format.h"

#include "orvo/image_strip.h"
#include "orvo/manager.h"
#include "orvo/render.h"

namespace Orvo {

void DrawControlText(Gdiplus::Graphics& graphics, MControlFont& control, const std::wstring& text,
                     const Gdiplus::RectF& box, Argb colour, int hAlign, int vAlign,
                     int formatFlags) {
    Gdiplus::Font* font = control.GetPaintFont();
    // An empty string or a missing paint font draws nothing, so callers need not check either one
    // first.
    if (font == nullptr || text.empty()) {
        return;
    }
    const Gdiplus::StringFormat* format = control.GetStringFormat(hAlign, vAlign, formatFlags);
    graphics.SetTextRenderingHint(
        static_cast<Gdiplus::TextRenderingHint>(control.GetTextRenderingHint()));
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour.Value())};
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font, box, format, &brush);
}

void DrawControlText(Gdiplus::Graphics& graphics, MControlFont& control, const std::wstring& text,
                     const Gdiplus::RectF& box, Argb colour, bool multiLine) {
    int hAlign = 0;
    int vAlign = 0;
    control.GetAlignment(hAlign, vAlign);
    // High-quality smoothing is set only on this path; the other overloads leave the graphics'
    // current smoothing mode as it is.
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    DrawControlText(graphics, control, text, box, colour, hAlign, vAlign,
                    multiLine ? kMultiLineFormatFlags : kSingleLineFormatFlags);
}

void DrawControlText(MControlFont& control, Gdiplus::Graphics& graphics, const RECT& box, Argb argb,
                     const std::wstring& text, int hAlign, int vAlign) {
    // RECT edges become an origin plus a size: left 10 and right 50 give x 10 and width 40.
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(box.left),
                                static_cast<Gdiplus::REAL>(box.top),
                                static_cast<Gdiplus::REAL>(box.right - box.left),
                                static_cast<Gdiplus::REAL>(box.bottom - box.top));
    DrawControlText(graphics, control, text, layout, argb, hAlign, vAlign,
                    Gdiplus::StringFormatFlagsNoWrap);
}

std::unique_ptr<Gdiplus::Image> LoadSkinImage(const wchar_t* fileName) {
    // A null or empty name returns null without touching the disk, and the list SetImage methods
    // report that as a failed load.
    if (fileName == nullptr || *fileName == L'\0') {
        return nullptr;
    }
    const std::wstring path = Manager::GetSkinDirectory() + fileName;
    return MRender::LoadImageFromFile(path.c_str());
}

int SkinFrameWidth(Gdiplus::Image* image, int count) {
    if (image == nullptr) {
        return 0;
    }
    return StripFrameWidth(static_cast<int>(image->GetWidth()), count);
}

void DrawStripFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int count, int frame,
                    const Gdiplus::Rect& dest) {
    // A missing image or an empty destination is rejected before any source frame is computed.
    if (image == nullptr || dest.Width <= 0 || dest.Height <= 0) {
        return;
    }
    const StripRect source = StripFrameRect(static_cast<int>(image->GetWidth()),
                                            static_cast<int>(image->GetHeight()), count, frame);
    if (source.IsEmpty()) {
        return;
    }
    MRender::DrawImageExact(&graphics, image, dest, source.x, source.y, source.width,
                            source.height);
}

void DrawStripFrame(HDC hdc, Gdiplus::Image* image, int count, int frame, const CRect& dest) {
    // The check comes before a Graphics is built on the DC, so a missing image creates nothing.
    if (image == nullptr) {
        return;
    }
    Gdiplus::Graphics graphics(hdc);
    DrawStripFrame(graphics, image, count, frame,
                   Gdiplus::Rect(dest.left, dest.top, dest.Width(), dest.Height()));
}

}  // namespace Orvo
