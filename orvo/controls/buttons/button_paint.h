#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "../cached_drawing.h"
#include "../text_format.h"
#include "orvo/control_font.h"

namespace Orvo {

// A text button's four state colours: normal, hover, pressed (or checked) and disabled.
inline void SetStateColours(MControl& button, Argb (&colours)[4], Argb normal, Argb hover,
                            Argb pressed, Argb disabled) {
    colours[0] = normal;
    colours[1] = hover;
    colours[2] = pressed;
    colours[3] = disabled;
    button.UpdateControl(TRUE);
}

// Paints the bitmap cache of a control with `slots` states side by side when it is invalid
// (each slot over a copy of the pixels under the control), then copies slot `shown` to the
// control's place. Paint receives a graphics on the cache and the slot's rectangle in it.
template <typename Paint>
void DrawCachedSlots(MControl& control, HDC hdc, int slots, int shown, Paint&& paint) {
    CachedDrawing::DrawSlots(control, hdc, slots, shown, [&](HDC cache) {
        const int width = control.GetRect().Width();
        const int height = control.GetRect().Height();
        Gdiplus::Graphics graphics(cache);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        for (int slot = 0; slot < slots; ++slot) {
            const RECT slotRect = {slot * width, 0, (slot + 1) * width, height};
            paint(graphics, cache, slotRect, slot);
        }
    });
}

// Frame `frame` of the control's state image at its own size, top-left at (x, y).
void DrawStateImageFrame(MControlFont& control, Gdiplus::Graphics& graphics, int x, int y,
                         int frame);

// The screen point of a client point of the control's host window.
POINT ToScreen(MControl& control, POINT point);

}  // namespace Orvo
