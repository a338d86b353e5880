/*
 * Static text control that draws its title into a cached drawing. The lambda draws at the cache
 * DC's origin over the control's width and height, using the control's alignment, font and colour.
 * It wraps only when multi-line is on.
 */
#include "orvo/text.h"
#include "cached_drawing.h"

#include <gdiplus.h>

#include "orvo/render.h"
#include "text_format.h"

namespace Orvo {

MText::MText(MObject* parent, UINT id, const RECT& rect, const wchar_t* title, int visible)
    : MControlFont(parent, id, rect, title, visible, 0, 0) {}

void MText::EnableMultiLine(int on) {
    const int multiLine = on ? 1 : 0;
    // Any non-zero argument counts as on, and the control redraws only when the stored setting
    // actually changes.
    if (multiLine != m_multiLine) {
        m_multiLine = multiLine;
        UpdateControl(TRUE);
    }
}

void MText::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [&](HDC cache) {
        const int width = m_rect.Width();
        const int height = m_rect.Height();
        if (!m_title.empty()) {
            Gdiplus::Graphics graphics(cache);
            DrawControlText(graphics, *this, m_title,
                            Gdiplus::RectF(0.0f, 0.0f, static_cast<Gdiplus::REAL>(width),
                                           static_cast<Gdiplus::REAL>(height)),
                            m_textColor, m_multiLine != 0);
        }
    });
}

}  // namespace Orvo
