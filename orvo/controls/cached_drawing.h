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

// The bitmap cache round trip of a control, `slots` states side by side: when the cache is
// invalid it is made `slots` control widths wide, the pixels now under the control are copied
// into every slot and `paint(cacheDC)` draws the states there (0, 0 at the first slot's
// top-left); then slot `shown` (clamped) is copied to the control's place in hdc. An unchanged
// control costs one copy.
template <typename Paint>
void DrawSlots(MControl& control, HDC hdc, int slots, int shown, Paint&& paint) {
    const CRect& rect = control.GetRect();
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 0 || height <= 0 || slots <= 0) {
        return;
    }
    if (!control.GetUpdate() || control.GetMemDC() == nullptr) {
        HDC cache = control.UpdateMemDC(hdc, width * slots, height);
        if (cache == nullptr) {
            return;
        }
        for (int slot = 0; slot < slots; ++slot) {
            ::BitBlt(cache, slot * width, 0, width, height, hdc, rect.left, rect.top, SRCCOPY);
        }
        paint(cache);
    }
    const int visible = shown < 0 ? 0 : (shown >= slots ? slots - 1 : shown);
    CopyToPlace(hdc, rect, control.GetMemDC(), visible * width, 0);
}

// The usual DrawControl of a control with a bitmap cache of one state: `paint(cacheDC)` draws
// the control in its own coordinates over the pixels that lay under it.
template <typename Paint>
void Draw(MControl& control, HDC hdc, Paint&& paint) {
    DrawSlots(control, hdc, 1, 0, paint);
}

}  // namespace CachedDrawing
}  // namespace Orvo
