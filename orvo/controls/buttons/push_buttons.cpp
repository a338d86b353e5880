/*
 * Implements the push-button family on PushButtonBase, whose m_state moves between normal, hot,
 * pressed and disabled through the mouse handlers. DrawControl paints every slot of the bitmap
 * cache through the virtual DrawSlot, and SetState only switches the shown slot. MButton draws a
 * skin frame per state with a title. Its subclasses add a hover bubble, timer-driven repeat while
 * held, group checking, toggling, an upgrade status and a progress bar. The helpers declared in
 * button_paint.h and the replaceable tick clock are defined here as well.
 */
#include <cwchar>

#include "../../core/control_setters.h"
#include "button_paint.h"
#include "orvo/buttons.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

constexpr Argb kDisabledText = Argb(0xFF808080);
constexpr Argb kCheckedDarkText = Argb(0xFF050505);

ULONGLONG SystemTicks() {
    return ::GetTickCount64();
}

TickSource g_tickSource = SystemTicks;  // set by tests before any control counts time

}  // namespace

void SetButtonTickSource(TickSource source) {
    // Passing null restores the system clock.
    g_tickSource = source != nullptr ? source : SystemTicks;
}

ULONGLONG ButtonTicks() {
    return g_tickSource();
}

void DrawStateImageFrame(MControlFont& control, Gdiplus::Graphics& graphics, int x, int y,
                         int frame) {
    Gdiplus::Image* image = control.GetImage();
    const CSize size = control.GetImageSize();
    // Frames lie side by side in the image, so with 16-pixel frames, frame 3 is read from x 48.
    if (image == nullptr || size.cx <= 0 || size.cy <= 0) {
        return;
    }
    MRender::DrawImageExact(&graphics, image, Gdiplus::Rect(x, y, size.cx, size.cy),
                            frame * size.cx, 0, size.cx, size.cy);
}

POINT ToScreen(MControl& control, POINT point) {
    // With no manager or no host window, the point comes back unconverted.
    if (PaintManager* manager = control.GetManager()) {
        if (HWND window = manager->GetPaintWnd()) {
            ::ClientToScreen(window, &point);
        }
    }
    return point;
}

PushButtonBase::PushButtonBase(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                               int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_state = enabled ? kStateNormal : kStateDisabled;
}

void PushButtonBase::SetState(int state) {
    // Every state is already in the cache: a copy of another slot, no redraw.
    SetAndRepaint(*this, m_state, state, FALSE);
}

void PushButtonBase::SetControlEnabled(int enabled) {
    // The change is worked out before the base call, while m_enabled still holds the old value.
    // Only a real change resets the state, so a repeated enable keeps hover.
    const bool changed = (enabled != 0) != (m_enabled != 0);
    MControlFont::SetControlEnabled(enabled);
    if (changed) {
        SetState(enabled ? kStateNormal : kStateDisabled);
    }
}

BOOL PushButtonBase::OnControlMouseMove(UINT, POINT point) {
    // While the button is pressed, moves are ignored, so the pressed slot stays while dragging and
    // the button releases in OnControlLButtonUp.
    if (!m_enabled || m_state == kStatePressed) {
        return FALSE;
    }
    const bool inside = PtInRect(point) != FALSE;
    SetCursorEx(inside ? kCursorHand : kCursorArrow);
    SetState(inside ? kStateHot : kStateNormal);
    return inside ? TRUE : FALSE;
}

BOOL PushButtonBase::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !PtInRect(point)) {
        return FALSE;
    }
    SetCursorEx(kCursorHand);
    SetState(kStatePressed);
    // SendsPress is a virtual hook that decides whether the press itself is reported.
    if (SendsPress()) {
        SendMessageW(kNotifyPressed, 0, 0);
    }
    return TRUE;
}

BOOL PushButtonBase::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    const bool wasPressed = m_state == kStatePressed;
    if (PtInRect(point)) {
        SetState(kStateHot);
        // A click needs the press to have started on this button; a release inside without a press
        // only shows hover.
        if (wasPressed) {
            OnClicked();
        }
        return TRUE;
    }
    // Releasing outside cancels the click and returns to normal.
    SetState(kStateNormal);
    return FALSE;
}

void PushButtonBase::OnClicked() {
    SendMessageW(kNotifyClicked, 0, 0);
}

void PushButtonBase::DrawControl(HDC hdc, const RECT&) {
    // Subclasses choose the number of cached slots and the shown one through SlotCount and
    // ShownSlot.
    DrawCachedSlots(*this, hdc, SlotCount(), ShownSlot(),
                    [this](Gdiplus::Graphics& graphics, HDC cache, const RECT& slotRect, int slot) {
                        DrawSlot(graphics, cache, slotRect, slot);
                    });
}

void PushButtonBase::DrawTitle(Gdiplus::Graphics& graphics, const RECT& box, Argb colour,
                               const std::wstring& text) {
    DrawControlText(*this, graphics, box, colour, text, m_hAlign, m_vAlign);
}

MButton::MButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title, int visible,
                 int enabled)
    : PushButtonBase(parent, id, rect, title, visible, enabled) {
    m_hAlign = 1;
}

int MButton::SetIconImage(const wchar_t* fileName, int count) {
    // The frame count is stored only when loading succeeds.
    if (!LoadSkinFrames(m_manager, fileName, count, m_icon, m_iconWidth, m_iconHeight)) {
        return 0;
    }
    m_iconCount = count;
    UpdateControl(TRUE);
    return 1;
}

void MButton::SetTextRect(const RECT& rect) {
    m_textRect = rect;
    UpdateControl(TRUE);
}

BOOL MButton::OnControlKeyDown(UINT vk, UINT repeat, UINT modifiers) {
    return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
}

Argb MButton::SlotTextColor(int slot) const {
    return slot == kStateDisabled ? kDisabledText : m_textColor;
}

void MButton::DrawStateFrame(Gdiplus::Graphics& graphics, const RECT& slotRect, int frame) {
    if (m_image == nullptr || m_imageWidth <= 0) {
        return;
    }
    // Frame n is read from x = n * m_imageWidth of the skin and drawn over the whole slot using
    // m_corner.
    MRender::DrawImageFrame(&graphics, m_image, slotRect, frame * m_imageWidth, 0, m_imageWidth,
                            m_imageHeight, m_corner);
}

void MButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    DrawStateFrame(graphics, slotRect, slot);
    if (m_title.empty()) {
        return;
    }
    RECT box = slotRect;
    // m_textRect is relative to the control and is shifted into each slot: a text rectangle
    // (10,0,50,20) in a slot at left 120 becomes (130,0,170,20).
    if (!m_textRect.IsRectEmpty()) {
        box = m_textRect;
        ::OffsetRect(&box, slotRect.left, 0);
    }
    // The pressed slot moves its title one pixel down and right.
    if (slot == kStatePressed) {
        ::OffsetRect(&box, 1, 1);
    }
    DrawControlText(*this, graphics, box, SlotTextColor(slot), m_title, 1, 4);
}

BOOL CImageButton::OnControlMouseMove(UINT flags, POINT point) {
    const BOOL inside = MButton::OnControlMouseMove(flags, point);
    // Only bubble modes 1 and 2 are handled, and only for a titled button.
    if (m_manager == nullptr || (m_bubbleMode != 1 && m_bubbleMode != 2) || m_title.empty()) {
        return inside;
    }
    const bool over = PtInRect(point) != FALSE;
    if (over && !m_bubbleShown) {
        // Mode 1 anchors at the right edge and mode 2 at the left edge, both at the vertical
        // centre, converted to screen coordinates.
        const POINT anchor = {m_bubbleMode == 1 ? m_rect.right : m_rect.left,
                              m_rect.top + m_rect.Height() / 2};
        m_manager->SetAirBladderMsg(m_title.c_str(), ToScreen(*this, anchor), 1, m_bubbleMode);
        // The bubble is keyed by this button's address, and m_bubbleShown makes it show once on
        // entry and hide once on exit.
        m_manager->ShowAirBladder(1, reinterpret_cast<UINT_PTR>(this));
        m_bubbleShown = true;
    } else if (!over && m_bubbleShown) {
        m_manager->ShowAirBladder(0, reinterpret_cast<UINT_PTR>(this));
        m_bubbleShown = false;
    }
    return inside;
}

LongPressButton::LongPressButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                                 int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

BOOL LongPressButton::OnControlLButtonDown(UINT flags, POINT point) {
    const BOOL taken = MButton::OnControlLButtonDown(flags, point);
    if (taken) {
        // The repeat clock starts at the press, so the first repeat needs a full kRepeatMs of
        // holding.
        m_held = true;
        m_lastRepeat = ButtonTicks();
        AddMTimer();
        SetRunTimer(1);
    }
    return taken;
}

BOOL LongPressButton::OnControlLButtonUp(UINT flags, POINT point) {
    // The timer is stopped before the base handles the release, so no repeat fires after it.
    m_held = false;
    SetRunTimer(0);
    return MButton::OnControlLButtonUp(flags, point);
}

int LongPressButton::OnControlTimer() {
    // The state stays pressed while the button is held, because the base mouse-move handler leaves
    // it alone.
    if (!m_held || m_state != kStatePressed) {
        return 0;
    }
    const ULONGLONG now = ButtonTicks();
    // A repeat fires only after strictly more than kRepeatMs; exactly kRepeatMs waits for the next
    // tick.
    if (now - m_lastRepeat <= kRepeatMs) {
        return 0;
    }
    m_lastRepeat = now;
    SendMessageW(kNotifyLongPress, 0, 0);
    return 1;
}

MButton2::MButton2(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {}

int MButton2::SetCheck(int check) {
    // A disabled button returns its current flag. The group is reset only on a real change, but
    // the button repaints either way.
    if (!m_enabled) {
        return m_check;
    }
    const int value = check != 0 ? 1 : 0;
    const bool changed = value != m_check;
    m_check = value;
    if (changed) {
        ResetGroupCheck();
    }
    UpdateControl(FALSE);
    return m_check;
}

void MButton2::SetControlCheck(int check) {
    m_check = check != 0 ? 1 : 0;
    UpdateControl(FALSE);
}

void MButton2::UncheckByGroup() {
    m_check = 0;
    // Hover or pressed is cleared as well, so the unchecked button shows its resting slot.
    m_state = m_enabled ? kStateNormal : kStateDisabled;
    UpdateControl(FALSE);
}

void MButton2::OnClicked() {
    // A click always checks the button and resets the group, even when it was already checked.
    m_check = 1;
    ResetGroupCheck();
    UpdateControl(FALSE);
    SendMessageW(kNotifyClicked, 0, 0);
}

MButton3::MButton3(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled) {}

int MButton3::SetCheck(int check) {
    const int value = check != 0 ? 1 : 0;
    // Ignored when disabled or unchanged.
    if (m_enabled && value != m_check) {
        m_check = value;
        UpdateControl(FALSE);
    }
    return m_check;
}

Argb MButton3::SlotTextColor(int slot) const {
    // Only the pressed slot uses the dark text; the others follow MButton.
    return slot == kStatePressed ? kCheckedDarkText : MButton::SlotTextColor(slot);
}

void MButton3::OnClicked() {
    // Each click flips the flag.
    m_check = m_check ? 0 : 1;
    UpdateControl(FALSE);
    SendMessageW(kNotifyClicked, 0, 0);
}

UpgradeButton::UpgradeButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                             int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void UpgradeButton::SetUpgradeStatus(int status) {
    m_status = status;
    UpdateControl(TRUE);
}

DownloadButton::DownloadButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                               int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

void DownloadButton::SetDownloadProcess(int percent) {
    // For example, 150 becomes 100 and -5 becomes 0. An unchanged value skips the cache rebuild.
    const int clamped = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (clamped == m_percent) {
        return;
    }
    m_percent = clamped;
    UpdateControl(TRUE);
}

void DownloadButton::DrawSlot(Gdiplus::Graphics& graphics, HDC hdc, const RECT& slotRect,
                              int slot) {
    if (m_percent <= 0) {
        MButton::DrawSlot(graphics, hdc, slotRect, slot);
        if (m_icon != nullptr && m_iconWidth > 0) {
            // The icon frame follows the slot, falling back to frame 0 when the icon has fewer
            // frames than the slot number.
            const int frame = slot < m_iconCount ? slot : 0;
            // The icon sits 8 pixels in from the slot's left edge, centred vertically.
            const int y = slotRect.top + (slotRect.bottom - slotRect.top - m_iconHeight) / 2;
            MRender::DrawImageExact(&graphics, m_icon,
                                    Gdiplus::Rect(slotRect.left + 8, y, m_iconWidth, m_iconHeight),
                                    frame * m_iconWidth, 0, m_iconWidth, m_iconHeight);
        }
        return;
    }
    // The progress: frame 0 is the track, frame 1 fills the first percent of the width.
    DrawStateFrame(graphics, slotRect, 0);
    RECT filled = slotRect;
    // For example, a 200-pixel slot at 37 percent fills 74 pixels.
    filled.right = slotRect.left + (slotRect.right - slotRect.left) * m_percent / 100;
    if (filled.right > filled.left && m_image != nullptr) {
        const Gdiplus::Region clip(Gdiplus::Rect(
            filled.left, filled.top, filled.right - filled.left, filled.bottom - filled.top));
        // The clip limits the fill frame to the filled part and is reset before the text is drawn.
        graphics.SetClip(&clip);
        DrawStateFrame(graphics, slotRect, 1);
        graphics.ResetClip();
    }
    wchar_t text[16];
    // Renders, for example, "37%".
    std::swprintf(text, 16, L"%d%%", m_percent);
    DrawControlText(*this, graphics, slotRect, m_textColor, text, 1, 4);
}

}  // namespace Orvo
