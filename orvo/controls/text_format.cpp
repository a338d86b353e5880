#include "text_format.h"

#include "orvo/image_strip.h"
#include "orvo/manager.h"
#include "orvo/render.h"

namespace Orvo {

void DrawControlText(Gdiplus::Graphics& graphics, MControlFont& control, const std::wstring& text,
                     const Gdiplus::RectF& box, Argb colour, bool multiLine) {
    Gdiplus::Font* font = control.GetPaintFont();
    if (font == nullptr || text.empty()) {
        return;
    }
    int hAlign = 0;
    int vAlign = 0;
    control.GetAlignment(hAlign, vAlign);
    const Gdiplus::StringFormat* format = control.GetStringFormat(
        hAlign, vAlign, multiLine ? kMultiLineFormatFlags : kSingleLineFormatFlags);
    graphics.SetTextRenderingHint(
        static_cast<Gdiplus::TextRenderingHint>(control.GetTextRenderingHint()));
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour.Value())};
    graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font, box, format, &brush);
}

void CopyBackground(HDC cache, HDC hdc, const RECT& rect) {
    ::BitBlt(cache, 0, 0, rect.right - rect.left, rect.bottom - rect.top, hdc, rect.left, rect.top,
             SRCCOPY);
}

std::unique_ptr<Gdiplus::Image> LoadSkinImage(const wchar_t* fileName) {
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

}  // namespace Orvo
