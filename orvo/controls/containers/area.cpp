/*
 * Paints plain filled areas. CArea fills its rectangle with one colour, optionally inside a
 * one-pixel frame. When start or end transparency percentages are set, it instead blends a filled
 * off-screen canvas onto the cache with a vertical or horizontal transition between the two
 * values. CRoundArea fills its whole rectangle with a single colour. Both draw through
 * CachedDrawing, and their setters store the new values but repaint only while the control is
 * visible.
 */
#include "orvo/area.h"
#include "../cached_drawing.h"

#include <gdiplus.h>

#include <algorithm>

#include "orvo/render.h"

namespace Orvo {
namespace {

// Fills through GDI+ so the colour's alpha is respected.
void FillRect(HDC hdc, const RECT& rect, Argb colour) {
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::SolidBrush brush(Gdiplus::Color(colour.Value()));
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left),
                           static_cast<INT>(rect.bottom - rect.top));
}

}  // namespace

CArea::CArea(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 0) {}

void CArea::SetTransparent(int start, int end, ColorRef colour) {
    // Percentages are clamped to 0..100, so 150 becomes 100 and -5 becomes 0.
    m_start = std::clamp(start, 0, 100);
    m_end = std::clamp(end, 0, 100);
    m_fill = colour;
    RepaintIfVisible();
}

void CArea::SetFrame(bool on, Argb colour, bool vertical) {
    m_frameOn = on;
    m_frameColour = colour;
    m_vertical = vertical;
    RepaintIfVisible();
}

// A hidden area keeps the new settings and is not repainted until it is shown.
void CArea::RepaintIfVisible() {
    if (m_visible) {
        UpdateControl(TRUE);
    }
}

void CArea::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) {
        const int width = m_rect.Width();
        const int height = m_rect.Height();
        const CRect local(0, 0, width, height);
        // Only when both percentages are zero is the area filled solidly. Any other pair goes
        // through the transition.
        if (m_start == 0 && m_end == 0) {
            if (m_frameOn) {
                // The frame is made by filling everything with the frame colour and then the area
                // inset by one pixel with the fill, leaving a one-pixel border.
                FillRect(cache, local, m_frameColour);
                FillRect(cache, CRect(1, 1, width - 1, height - 1), m_fill.ToArgb(254));
            } else {
                FillRect(cache, local, m_fill.ToArgb(254));
            }
        } else {
            MemoryCanvas fill(width, height);
            // If the canvas cannot be created, nothing is drawn into the cache on this pass.
            if (fill.IsValid()) {
                MRender::FillSolidRect(fill.GetDC(), local, m_fill);
                // The flag set by SetFrame also picks the direction of the transition.
                if (m_vertical) {
                    MRender::DrawVerticalTransition(cache, fill.GetDC(), local, local, m_start,
                                                    m_end);
                } else {
                    MRender::DrawHorizontalTransition(cache, fill.GetDC(), local, local, m_start,
                                                      m_end);
                }
            }
        }
    });
}

CRoundArea::CRoundArea(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 0) {}

void CRoundArea::SetColor(Argb colour) {
    // As in CArea, the colour is stored even when hidden and repainted only while visible.
    m_colour = colour;
    if (m_visible) {
        UpdateControl(TRUE);
    }
}

void CRoundArea::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) {
        const int width = m_rect.Width();
        const int height = m_rect.Height();
        Gdiplus::Graphics graphics(cache);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush brush(Gdiplus::Color(m_colour.Value()));
        graphics.FillRectangle(&brush, 0, 0, width, height);
    });
}

}  // namespace Orvo
