/*
 * Implements check, radio, select and text-check buttons on a shared base that keeps a 0/1 check
 * flag and a visual index 0..7, which is the check flag times four plus the interaction state. The
 * mouse and keyboard handlers change the flag, then pick the visual through VisualOf and repaint.
 * DrawControl paints all eight slots into the control's bitmap cache and shows the slot at
 * m_visual. Radio-like buttons only ever set the flag to 1, and ResetGroupOf lets a checked member
 * clear the same-class peers that share its group name.
 */
#include "button_paint.h"
#include "../../core/control_setters.h"
#include "orvo/buttons.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

constexpr Argb kDisabledText = Argb(0xFF808080);
constexpr int kTitleGap = 8;
constexpr int kCheckSlots = 8;

// The visual state 0..7 = check x 4 + state.
int VisualOf(int check, int state) {
    // For example, a checked button under the mouse is VisualOf(1, kStateHot), which is 4 +
    // kStateHot and lands in the upper half of the eight slots.
    return (check ? 4 : 0) + state;
}

}  // namespace

// Returns 0 when the owner's members cannot be reached, and 1 otherwise, even when no peer was
// unchecked.
int ResetGroupOf(MControl& self, const std::wstring& group) {
    MObject* owner = self.GetParantObject();
    if (owner == nullptr) {
        return 0;
    }
    // A control owner (a panel) holds its members as sub-controls; a window owner (a dialog
    // or a popup) in its manager's control list.
    std::vector<MControl*> members;
    if (auto* container = dynamic_cast<MControl*>(owner)) {
        members = container->GetControls();
    } else if (PaintManager* manager = self.GetManager()) {
        members = manager->GetControls();
    } else {
        return 0;
    }
    const wchar_t* className = self.GetClassNameW();
    // Only members of the caller's exact class that also implement CheckGroupMember are reached,
    // so a different button class with the same group name is left alone.
    for (MControl* member : members) {
        if (member == &self || !member->IsClass(className)) {
            continue;
        }
        auto* peer = dynamic_cast<CheckGroupMember*>(member);
        if (peer != nullptr && peer->GetGroupName() == group) {
            peer->UncheckByGroup();
        }
    }
    return 1;
}

CheckButtonBase::CheckButtonBase(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                                 int visible, int enabled, bool radioLike)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      m_checkedColor(Manager::GetSelectColor()),
      m_radioLike(radioLike) {
    // The state image is expected to hold eight frames, one per visual; CSelectButton lowers this
    // to four.
    m_imageCount = kCheckSlots;
    // 3 is the slot that SlotTextColor paints in disabled grey.
    m_visual = enabled ? 0 : 3;
}

void CheckButtonBase::SetVisual(int visual) {
    SetAndRepaint(*this, m_visual, visual, FALSE);
}

// A disabled button returns its current flag unchanged. Any nonzero value counts as 1, and hover
// or pressed is dropped back to the normal visual for the new flag.
int CheckButtonBase::SetCheck(int check) {
    if (!m_enabled) {
        return m_check;
    }
    const int value = check != 0 ? 1 : 0;
    const bool changed = value != m_check;
    m_check = value;
    m_visual = VisualOf(m_check, kStateNormal);
    // AfterCheckChange runs only on a real change, so setting the same value twice calls it once.
    if (changed) {
        AfterCheckChange();
    }
    UpdateControl(FALSE);
    return m_check;
}

void CheckButtonBase::Toggle(bool fromKeyboard) {
    // A radio-like button never unchecks itself, and it calls AfterCheckChange even when it was
    // already checked.
    if (m_radioLike) {
        m_check = 1;
        AfterCheckChange();
    } else if (fromKeyboard) {
        // The keyboard path goes through SetCheck, so it is ignored when disabled and repaints by
        // itself.
        SetCheck(m_check ? 0 : 1);
        return;
    } else {
        // The mouse path only flips the flag; OnControlLButtonUp then sets the hot visual and
        // repaints.
        m_check = m_check ? 0 : 1;
    }
}

void CheckButtonBase::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // The check half of the visual is kept, and only the state half switches between normal and
    // disabled.
    SetVisual(VisualOf(m_check, enabled ? kStateNormal : kStateDisabled));
}

void CheckButtonBase::SetControlFocus(int focus) {
    m_focused = focus;
    if (m_visible && m_enabled) {
        // The keyboard-focus flag that lets Space toggle the button changes only while the button
        // is visible and enabled.
        m_keyboardFocus = focus;
        UpdateControl(FALSE);
    }
}

BOOL CheckButtonBase::OnControlMouseMove(UINT, POINT point) {
    // While the button is held, moves are ignored, so the pressed visual stays even if the pointer
    // leaves.
    if (!m_enabled || m_pressed) {
        return FALSE;
    }
    const bool inside = PtInRect(point) != FALSE;
    SetCursorEx(inside ? kCursorHand : kCursorArrow);
    SetVisual(VisualOf(m_check, inside ? kStateHot : kStateNormal));
    return inside ? TRUE : FALSE;
}

BOOL CheckButtonBase::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !PtInRect(point)) {
        return FALSE;
    }
    m_pressed = 1;
    SetVisual(VisualOf(m_check, kStatePressed));
    return TRUE;
}

BOOL CheckButtonBase::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    const bool wasPressed = m_pressed != 0;
    m_pressed = 0;
    if (PtInRect(point)) {
        // A click needs both the press and the release inside; releasing outside drops back to the
        // normal visual and returns FALSE.
        if (wasPressed) {
            Toggle(false);
            SetVisual(VisualOf(m_check, kStateHot));
            UpdateControl(FALSE);
            SendMessageW(kNotifyClicked, 0, 0);
        } else {
            SetVisual(VisualOf(m_check, kStateHot));
        }
        return TRUE;
    }
    SetVisual(VisualOf(m_check, kStateNormal));
    return FALSE;
}

BOOL CheckButtonBase::OnControlKeyDown(UINT vk, UINT, UINT modifiers) {
    // The hot key must match its modifiers exactly, and Space must come with no modifiers and with
    // keyboard focus.
    const bool hotKey = m_hotKey != 0 && vk == m_hotKey && modifiers == m_hotKeyModifiers;
    const bool space = vk == VK_SPACE && modifiers == 0 && m_keyboardFocus != 0;
    if (!hotKey && !space) {
        return FALSE;
    }
    if (m_radioLike) {
        // A disabled radio-like button keeps its flag, but the key is still reported below with
        // that unchanged value.
        if (m_enabled) {
            m_check = 1;
            m_visual = VisualOf(m_check, kStateNormal);
            AfterCheckChange();
            UpdateControl(FALSE);
        }
    } else {
        Toggle(true);
    }
    // lParam carries the resulting check flag.
    SendMessageW(kNotifyKeyCheck, 0, m_check);
    return TRUE;
}

Argb CheckButtonBase::SlotTextColor(int slot) const {
    if (slot == 3 || slot == 7) {
        return kDisabledText;
    }
    // Checked slots 4..6 use the selection colour read from Manager when the button was built, and
    // unchecked slots use m_textColor.
    return slot >= 4 ? m_checkedColor : m_textColor;
}

void CheckButtonBase::DrawControl(HDC hdc, const RECT&) {
    DrawCachedSlots(
        *this, hdc, kCheckSlots, m_visual,
        [this](Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
            const CSize image = GetImageSize();
            // A four-frame image (select buttons) repeats for the checked slots.
            const int frame = m_imageCount >= kCheckSlots ? slot : slot % 4;
            // The image is centred vertically; a 24-pixel slot with a 16-pixel image puts it 4
            // pixels below the slot top.
            const int y = slotRect.top + (slotRect.bottom - slotRect.top - image.cy) / 2;
            DrawStateImageFrame(*this, graphics, slotRect.left, y, frame);
            RECT box = slotRect;
            // The title starts kTitleGap pixels to the right of the image.
            box.left += image.cx + kTitleGap;
            DrawControlText(*this, graphics, box, SlotTextColor(slot), m_title, m_hAlign, m_vAlign);
        });
}

CCheckButton::CCheckButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                           int visible, int enabled)
    : CheckButtonBase(parent, id, rect, title, visible, enabled, false) {}

RadioButtonBase::RadioButtonBase(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                                 int visible, int enabled)
    : CheckButtonBase(parent, id, rect, title, visible, enabled, true) {}

void RadioButtonBase::SetControlCheck(int check) {
    // The flag is set even when disabled, without AfterCheckChange or any group reset.
    m_check = check != 0 ? 1 : 0;
    m_visual = VisualOf(m_check, m_enabled ? kStateNormal : kStateDisabled);
    UpdateControl(FALSE);
}

void RadioButtonBase::UncheckByGroup() {
    m_check = 0;
    // 0 is the unchecked normal slot that an enabled button starts in.
    m_visual = 0;
    UpdateControl(FALSE);
}

CSelectButton::CSelectButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                             int visible, int enabled)
    : RadioButtonBase(parent, id, rect, title, visible, enabled) {
    m_imageCount = 4;
    m_textColor = Argb(0xFEFFFFFF);
}

TextCheckButton::TextCheckButton(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                                 int visible, int enabled)
    : CheckButtonBase(parent, id, rect, title, visible, enabled, false),
      m_colors{Argb(0xFEFFFFFF), Argb(0xFEC95100), Argb(0xFEC95100), Argb(0xFE808080)} {}

void TextCheckButton::SetTextButtonColor(Argb normal, Argb hover, Argb checked, Argb disabled) {
    SetStateColours(*this, m_colors, normal, hover, checked, disabled);
}

Argb TextCheckButton::SlotTextColor(int slot) const {
    if (slot == 3 || slot == 7) {
        return m_colors[3];
    }
    if (slot >= 4) {
        return m_colors[2];
    }
    // Checked slots all share the checked colour, hover included, while unchecked slots 1 and 2
    // use the hover colour.
    return slot == 1 || slot == 2 ? m_colors[1] : m_colors[0];
}

}  // namespace Orvo
