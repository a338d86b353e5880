#pragma once

// Painting helpers shared by the value, colour, device and picture controls: the bitmap
// cache round trip and centred text.

#include <windows.h>
#include <gdiplus.h>

#include <cwchar>
#include <memory>
#include <string>

#include "cached_drawing.h"
#include "orvo/colour.h"
#include "orvo/control_font.h"

namespace Orvo {
namespace ControlPaint {

inline Gdiplus::Color GdiColor(Argb colour) {
    return Gdiplus::Color(colour.Value());
}

// Redraws the control's bitmap cache when it is invalid (first taking in the pixels under
// the control, so its transparent parts show what lies beneath), then copies the cache to
// the control's place. draw(graphics, memoryDC, width, height) paints in control
// coordinates.
template <typename Draw>
void PaintCached(MControl& control, HDC hdc, Draw&& draw) {
    CachedDrawing::Draw(control, hdc, [&](HDC memory) {
        const CRect& rect = control.GetRect();
        Gdiplus::Graphics graphics(memory);
        draw(graphics, memory, rect.Width(), rect.Height());
    });
}

// One line of text in a box, centred both ways (or near-aligned), never wrapped, in the
// control's string format.
inline void DrawLine(MControlFont& control, Gdiplus::Graphics& graphics, const Gdiplus::Font* font,
                     const wchar_t* text, const Gdiplus::RectF& box, const Gdiplus::Brush& brush,
                     Gdiplus::StringAlignment horizontal = Gdiplus::StringAlignmentCenter) {
    if (font == nullptr || text == nullptr || *text == L'\0') {
        return;
    }
    const int across = horizontal == Gdiplus::StringAlignmentCenter ? 1
                       : horizontal == Gdiplus::StringAlignmentFar  ? 2
                                                                    : 0;
    graphics.DrawString(text, -1, font, box,
                        control.GetStringFormat(across, 4, Gdiplus::StringFormatFlagsNoWrap),
                        &brush);
}

// "title value%": the title, the value and a percent sign when the maximum is 100.
inline std::wstring ValueText(const std::wstring& title, int value, int maximum) {
    wchar_t number[16];
    std::swprintf(number, 16, L"%d", value);
    return title + number + (maximum == 100 ? L"%" : L"");
}

}  // namespace ControlPaint
}  // namespace Orvo
