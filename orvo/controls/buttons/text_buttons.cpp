/*
 * Four push-button kinds share PushButtonBase and each supplies DrawSlot, which paints one visual
 * state into the slot rectangle it is given. The slot number picks that state's text colour or the
 * image frame to draw. CTextButton and CIconButton keep one text colour per state. CIconButton
 * also draws a strip of icon frames. CTimerButton shows its title with a seconds countdown and
 * sends kNotifyClicked by itself once kCountdownMs has passed. CHelpButton shows its title in a
 * manager bubble while the pointer is over it.
 */
#include <cwchar>

#include "../../core/control_setters.h"
#include "button_paint.h"
#include "orvo/buttons.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

// m_colors holds one text colour per state in the parameter order of SetTextButtonColor: white
// normally, the manager's select colour on hover and press, and its own colour when disabled.
CTextButton::CTextButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                         int visible, int enabled)
    : PushButtonBase(parent, id, rect, title, visible, enabled),
      m_colors{Argb(0xFFFFFFFF), Manager::GetSelectColor(), Manager::GetSelectColor(),
               Argb(0xFF49FFE6)} {}

void CTextButton::SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled) {
    SetStateColours(*this, m_colors, normal, hover, pressed, disabled);
}

void CTextButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    // Masking with 3 keeps the index inside the four colours, so slot 5 would use colour 1.
    DrawTitle(graphics, slotRect, m_colors[slot & 3], m_title);
}

CIconButton::CIconButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                         int visible, int enabled)
    : PushButtonBase(parent, id, rect, title, visible, enabled),
      m_colors{Argb(0xFFFFFFFF), Argb(0xFFFFFFFF), Argb(0xFFFFFFFF), Argb(0xFF323232)} {}

// count is the number of icon frames side by side in the file. A failed load returns 0 without
// changing m_iconCount or repainting.
int CIconButton::SetIconImage(const wchar_t* fileName, int count) {
    if (!LoadSkinFrames(m_manager, fileName, count, m_icon, m_iconWidth, m_iconHeight)) {
        return 0;
    }
    m_iconCount = count;
    UpdateControl(TRUE);
    return 1;
}

void CIconButton::SetTextRect(const RECT& textRect, const RECT& iconRect) {
    m_textRect = textRect;
    m_iconRect = iconRect;
    UpdateControl(TRUE);
}

void CIconButton::SetTextButtonColor(Argb normal, Argb hover, Argb pressed, Argb disabled) {
    SetStateColours(*this, m_colors, normal, hover, pressed, disabled);
}

void CIconButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    if (m_image != nullptr && m_imageWidth > 0) {
        MRender::DrawImageFrame(&graphics, m_image, slotRect, slot * m_imageWidth, 0, m_imageWidth,
                                m_imageHeight, 6);
    }
    if (m_icon != nullptr && m_iconWidth > 0) {
        // An empty icon rectangle stands for the whole control in its own coordinates. The offset
        // then moves the box into the slot being painted.
        RECT iconBox =
            m_iconRect.IsRectEmpty() ? CRect(0, 0, m_rect.Width(), m_rect.Height()) : m_iconRect;
        ::OffsetRect(&iconBox, slotRect.left, slotRect.top);
        // With several frames, each state uses its own frame, clamped to the last one: with 2
        // frames, slot 3 draws frame 1. A single-frame icon always draws frame 0.
        const int frame = m_iconCount > 1 ? (slot < m_iconCount ? slot : m_iconCount - 1) : 0;
        // The icon is centred vertically and kept at the box's left edge: a 30 px box and a 16 px
        // icon give y = top + 7.
        const int y = iconBox.top + (iconBox.bottom - iconBox.top - m_iconHeight) / 2;
        MRender::DrawImageExact(&graphics, m_icon,
                                Gdiplus::Rect(iconBox.left, y, m_iconWidth, m_iconHeight),
                                frame * m_iconWidth, 0, m_iconWidth, m_iconHeight);
    }
    RECT textBox =
        m_textRect.IsRectEmpty() ? CRect(0, 0, m_rect.Width(), m_rect.Height()) : m_textRect;
    ::OffsetRect(&textBox, slotRect.left, slotRect.top);
    DrawControlText(*this, graphics, textBox, m_colors[slot & 3], m_title, 1, 4);
}

CTimerButton::CTimerButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                           int visible, int enabled)
    : PushButtonBase(parent, id, rect, title, visible, enabled) {
    m_hAlign = 1;
}

void CTimerButton::SetRun(int on) {
    // Starting the countdown on a disabled button is ignored, but stopping always works.
    if (on && !m_enabled) {
        return;
    }
    m_running = on ? 1 : 0;
    // -1 matches no elapsed second, so the first timer tick after a start or stop always repaints.
    m_shownSeconds = -1;
    if (m_running) {
        m_started = ButtonTicks();
        AddMTimer();
        SetRunTimer(1);
    } else {
        SetRunTimer(0);
    }
    UpdateControl(TRUE);
}

std::wstring CTimerButton::GetShownTitle() const {
    if (!m_running) {
        return m_title;
    }
    const ULONGLONG elapsed = ButtonTicks() - m_started;
    // The count runs down from 10 and never shows below 0: after 3500 ms it reads "Title(7s)".
    const int left = 10 - static_cast<int>(elapsed / 1000);
    wchar_t text[300];
    std::swprintf(text, 300, L"%ls(%ds)", m_title.c_str(), left < 0 ? 0 : left);
    return text;
}

int CTimerButton::OnControlTimer() {
    if (!m_running) {
        return 0;
    }
    const ULONGLONG elapsed = ButtonTicks() - m_started;
    // Expiry ends the run before the click notification is sent, so a handler that calls SetRun(1)
    // restarts a fresh countdown.
    if (elapsed >= kCountdownMs) {
        m_running = 0;
        SetRunTimer(0);
        UpdateControl(TRUE);
        SendMessageW(kNotifyClicked, 0, 0);
        return 1;
    }
    const int seconds = static_cast<int>(elapsed / 1000);
    // Between whole seconds the tick does not repaint, because the shown text only changes once a
    // second.
    if (seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        UpdateControl(TRUE);
    }
    return 1;
}

void CTimerButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    if (m_image != nullptr && m_imageWidth > 0) {
        MRender::DrawImageFrame(&graphics, m_image, slotRect, slot * m_imageWidth, 0, m_imageWidth,
                                m_imageHeight, 4);
    }
    RECT box = slotRect;
    // The pressed state nudges the text 1 px right and down. Disabled text is drawn grey instead
    // of m_textColor.
    if (slot == kStatePressed) {
        ::OffsetRect(&box, 1, 1);
    }
    DrawControlText(*this, graphics, box, slot == kStateDisabled ? Argb(0xFF808080) : m_textColor,
                    GetShownTitle(), 1, 4);
}

CHelpButton::CHelpButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                         int visible, int enabled)
    : PushButtonBase(parent, id, rect, title, visible, enabled) {}

BOOL CHelpButton::OnControlMouseMove(UINT flags, POINT point) {
    const BOOL inside = PushButtonBase::OnControlMouseMove(flags, point);
    if (m_manager == nullptr) {
        return inside;
    }
    // The button's address tags the bubble, so ShowAirBladder(0, key) hides the bubble only while
    // it still belongs to this button.
    const auto key = reinterpret_cast<UINT_PTR>(this);
    const bool over = PtInRect(point) != FALSE;
    // m_bubbleShown keeps the bubble from being set again on every move inside the button. An
    // empty title shows no bubble.
    if (over && !m_bubbleShown && !m_title.empty()) {
        // The bubble is anchored 20 px in from the control's top-left corner, converted to screen
        // coordinates.
        const POINT anchor = ToScreen(*this, POINT{m_rect.left + 20, m_rect.top});
        m_manager->SetAirBladderMsg(m_title.c_str(), anchor, 1, 3);
        m_manager->ShowAirBladder(1, key);
        m_bubbleShown = true;
    } else if (!over && m_bubbleShown) {
        // Hides the bubble only while it still shows this button's text.
        m_manager->ShowAirBladder(0, key);
        m_bubbleShown = false;
    }
    return inside;
}

void CHelpButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    if (m_image == nullptr || m_imageWidth <= 0) {
        return;
    }
    // A slot beyond the strip's frame count falls back to frame 0. The frame is stretched over the
    // whole slot.
    const int frame = slot < m_imageCount ? slot : 0;
    MRender::DrawImageExact(
        &graphics, m_image,
        Gdiplus::Rect(slotRect.left, slotRect.top, slotRect.right - slotRect.left,
                      slotRect.bottom - slotRect.top),
        frame * m_imageWidth, 0, m_imageWidth, m_imageHeight);
}

}  // namespace Orvo
