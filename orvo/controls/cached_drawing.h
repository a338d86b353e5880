#pragma once

#include <windows.h>

#include "orvo/control.h"

namespace Orvo {
namespace CachedDrawing {

// Copies the part of a control's cache that the paint can show: the control's rectangle
// within the DC's clip (the update rectangle, in the DC's own coordinates), so a small
// repaint of a large control copies a small part. (srcX, srcY) is the cache's pixel for
// the control's top-left corner.
inline void CopyToPlace(HDC hdc, const CRect& rect, HDC cache, int srcX, int srcY) {
    RECT clip;
    const int kind = ::GetClipBox(hdc, &clip);
    CRect part = rect;
    if (kind == NULLREGION) {
        return;
    }
    if (kind != ERROR) {
        part = CRect::Intersection(rect, clip);
        if (part.IsRectEmpty()) {
            return;
        }
    }
    ::BitBlt(hdc, part.left, part.top, part.Width(), part.Height(), cache,
             srcX + part.left - rect.left, srcY + part.top - rect.top, SRCCOPY);
}

// The usual DrawControl of a control with a bitmap cache: when the cache is invalid the pixels
// now under the control are copied into it and `paint(cacheDC)` draws the control there in its
// own coordinates (0, 0 at its top-left); then the cache is copied to the control's place in
// hdc. An unchanged control costs one copy.
template <typename Paint>
void Draw(MControl& control, HDC hdc, Paint&& paint) {
    const CRect& rect = control.GetRect();
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!control.GetUpdate() || control.GetMemDC() == nullptr) {
        HDC cache = control.UpdateMemDC(hdc, width, height);
        if (cache == nullptr) {
            return;
        }
        ::BitBlt(cache, 0, 0, width, height, hdc, rect.left, rect.top, SRCCOPY);
        paint(cache);
    }
    CopyToPlace(hdc, rect, control.GetMemDC(), 0, 0);
}

}  // namespace CachedDrawing
}  // namespace Orvo
