#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "orvo/colour.h"
#include "orvo/control_font.h"

namespace Orvo {

// GDI+ string format flags of the text controls: one line (no wrapping, trailing spaces
// measured) or wrapped without clipping.
constexpr int kSingleLineFormatFlags = 0x1800;
constexpr int kMultiLineFormatFlags = 0x4800;

// Draws text in the control's font (GDI+, pixel size) into box, aligned with DrawText values
// (0/1/2 across, 0/4/8 down), with the control's rendering hint and the given format flags.
// Nothing when the text is empty or the font family is missing.
void DrawControlText(Gdiplus::Graphics& graphics, MControlFont& control, const std::wstring& text,
                     const Gdiplus::RectF& box, Argb colour, int hAlign, int vAlign,
                     int formatFlags);

// The text controls: their own alignments, anti-aliased, on one line or wrapped.
void DrawControlText(Gdiplus::Graphics& graphics, MControlFont& control, const std::wstring& text,
                     const Gdiplus::RectF& box, Argb colour, bool multiLine);

// The buttons and menu items: one line without wrapping inside box.
void DrawControlText(MControlFont& control, Gdiplus::Graphics& graphics, const RECT& box, Argb argb,
                     const std::wstring& text, int hAlign, int vAlign);

// Loads a picture of the skin folder with GDI+ (not through the window's image cache).
std::unique_ptr<Gdiplus::Image> LoadSkinImage(const wchar_t* fileName);

// Frame width of an image strip of count frames; 0 without an image.
int SkinFrameWidth(Gdiplus::Image* image, int count);

// Draws frame `frame` of a strip of count frames exactly into dest.
void DrawStripFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int count, int frame,
                    const Gdiplus::Rect& dest);
// The same straight onto a DC.
void DrawStripFrame(HDC hdc, Gdiplus::Image* image, int count, int frame, const CRect& dest);

}  // namespace Orvo
