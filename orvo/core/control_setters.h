#pragma once

// What the controls' setters share: a value stored with a repaint only when it changed, and a
// skin picture of frames side by side taken from the manager's image cache.

#include <windows.h>
#include <gdiplus.h>

#include "orvo/control.h"
#include "orvo/img_res_info.h"
#include "orvo/paint_manager.h"

namespace Orvo {

// Stores value and asks for a repaint (redraw as UpdateControl) only when it differs.
template <typename Field, typename Value>
void SetAndRepaint(MControl& control, Field& field, const Value& value, int redraw) {
    if (field == value) {
        return;
    }
    field = value;
    control.UpdateControl(redraw);
}

// The pointer rules of a control with a mouse state (0 normal, 1 hovered, 2 pressed) that
// notifies a press and a click; each returns what its handler returns.
namespace PressRules {

inline BOOL Move(MControl& control, bool takesInput, int& mouseState, POINT point) {
    if (!takesInput || mouseState == 2) {
        return FALSE;
    }
    SetAndRepaint(control, mouseState, control.GetRect().PtInRect(point) ? 1 : 0, TRUE);
    return FALSE;
}

inline BOOL Down(MControl& control, bool takesInput, int& mouseState, POINT point) {
    if (!takesInput || !control.GetRect().PtInRect(point)) {
        return FALSE;
    }
    SetAndRepaint(control, mouseState, 2, TRUE);
    control.SendMessageW(kNotifyPressed, 0, 0);
    return TRUE;
}

// A release inside notifies the click.
inline BOOL Up(MControl& control, bool takesInput, int& mouseState, POINT point) {
    if (!takesInput) {
        return FALSE;
    }
    const bool inside = control.GetRect().PtInRect(point) != 0;
    SetAndRepaint(control, mouseState, inside ? 1 : 0, TRUE);
    if (inside) {
        control.SendMessageW(kNotifyClicked, 0, 0);
    }
    return TRUE;
}

}  // namespace PressRules

// Loads fileName as count frames side by side into image and the frame size; false, with
// nothing changed, without a manager, a file name, a count or a picture.
inline bool LoadSkinFrames(PaintManager* manager, const wchar_t* fileName, int count,
                           Gdiplus::Image*& image, int& frameWidth, int& frameHeight) {
    if (manager == nullptr || fileName == nullptr || count <= 0) {
        return false;
    }
    ImgResInfo* info = manager->AddImgResInfo(fileName, count);
    if (info == nullptr || info->image == nullptr) {
        return false;
    }
    image = info->image.get();
    frameWidth = info->frameWidth;
    frameHeight = info->frameHeight;
    return true;
}

}  // namespace Orvo
