/*
 * Implements a skinned text box that paints its own text and opens a child edit window over its
 * text area only while the user edits. m_title holds the text. ShowEdit copies it into the edit
 * window and keeps a snapshot, HideEdit writes the typed text back, and OnInlineEditEnd restores
 * the snapshot when an edit is cancelled. Focus, enable, visibility and layout changes close the
 * editor first, so typed text is committed. Painting goes through a cached drawing keyed on
 * m_state: skin frame, then title, masked title or grey tip, then an optional right-aligned icon
 * strip whose frame follows hover and press.
 */
#include "orvo/edit.h"
#include "../core/control_setters.h"
#include "cached_drawing.h"

#include "orvo/image_strip.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "text_format.h"

namespace Orvo {

namespace {

constexpr ColorRef kTipColor = ColorRef(0xB4B4B4);
constexpr ColorRef kDisabledTextColor = ColorRef(0x808080);
constexpr int kTextInset = 6;
constexpr int kIconInset = 9;

}  // namespace

CEditWnd::CEditWnd(MEdit* owner, InlineEditHost* host) : InlineEdit(owner, host), m_edit(owner) {}

// Characters pass when there is no owner, or when the owner's GetCharMessage is non-zero.
bool CEditWnd::AcceptsChar(wchar_t) {
    return m_edit == nullptr || m_edit->GetCharMessage() != 0;
}

MEdit::MEdit(MObject* parent, UINT id, const RECT& rect, const wchar_t* tipText, int visible,
             int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_tipText(tipText != nullptr ? tipText : L"") {
    // A control created disabled starts on the disabled skin frame.
    m_state = enabled ? kNormal : kDisabled;
    SetTextColor(Argb(0xFE050505));
}

MEdit::~MEdit() {
    // The edit window goes before the control it writes into.
    m_editWindow.reset();
}

ColorRef MEdit::GetEditTextColor() const {
    return m_textColor.ToColorRef();
}

CRect MEdit::ComputedTextRect() const {
    CRect text(m_rect.left + kTextInset, m_rect.top, m_rect.right - kTextInset, m_rect.bottom);
    if (m_multiLine) {
        text.top = m_rect.top + 5;
        text.bottom = m_rect.bottom - 5;
    } else {
        // Single-line text gets a fixed box height per font size: 14 for size 10, 18 for size 12,
        // and size plus 6 otherwise, centred in the control. A 30-pixel-high control with size 12
        // puts the box 6 pixels down.
        const int height = m_fontSize == 10 ? 14 : m_fontSize == 12 ? 18 : m_fontSize + 6;
        text.top = m_rect.top + (m_rect.Height() - height) / 2;
        text.bottom = text.top + height;
    }
    // An icon reserves one frame's width plus an inset on each side; with right at 200 and a
    // 16-pixel frame, the text ends at 172.
    if (m_icon != nullptr) {
        text.right =
            m_rect.right - kTextInset - SkinFrameWidth(m_icon.get(), m_iconCount) - kTextInset;
    }
    return text;
}

CRect MEdit::GetTextRect() const {
    // Once SetTextRect has been called, its rectangle is used from then on, even after the control
    // moves.
    return m_textRectSet ? m_textRect : ComputedTextRect();
}

void MEdit::SetTextRect(const RECT& rect) {
    m_textRect = rect;
    m_textRectSet = true;
    UpdateControl(TRUE);
}

// One frame of the icon strip, 9 pixels in from the right edge and centred vertically; empty when
// there is no icon.
CRect MEdit::GetIconRect() const {
    if (m_icon == nullptr) {
        return CRect();
    }
    const int width = SkinFrameWidth(m_icon.get(), m_iconCount);
    const int height = static_cast<int>(m_icon->GetHeight());
    const int right = m_rect.right - kIconInset;
    const int top = m_rect.top + (m_rect.Height() - height) / 2;
    return CRect(right - width, top, right, top + height);
}

int MEdit::SetIconImage(const wchar_t* fileName, int count) {
    std::unique_ptr<Gdiplus::Image> icon = LoadSkinImage(fileName);
    if (icon == nullptr) {
        return 0;
    }
    m_icon = std::move(icon);
    // A count of zero or less is taken as one frame, and the icon returns to its first frame.
    m_iconCount = count > 0 ? count : 1;
    m_iconState = 0;
    UpdateControl(TRUE);
    return 1;
}

void MEdit::SetPassWordChar(wchar_t character) {
    // Only stored: it takes effect at the next paint and the next ShowEdit.
    m_passwordChar = character;
    m_passwordMode = true;
}

void MEdit::SetTipInfo(const wchar_t* text) {
    m_tipText = text != nullptr ? text : L"";
    UpdateControl(TRUE);
}

// Changes the stored text without repainting and without touching an open edit window, unlike
// SetControlTitle.
void MEdit::SetEditText(const wchar_t* text) {
    const std::wstring value = text != nullptr ? text : L"";
    if (value != m_title) {
        m_title = value;
    }
}

std::wstring MEdit::GetEditText() const {
    // While editing, the live text in the edit window is newer than m_title.
    if (m_editWindow != nullptr && m_editWindow->IsShown()) {
        return m_editWindow->GetText();
    }
    return m_title;
}

void MEdit::SetControlTitle(const wchar_t* text) {
    const std::wstring value = text != nullptr ? text : L"";
    if (value == m_title) {
        return;
    }
    m_title = value;
    // An existing edit window receives the new text as well, whether it is shown or hidden.
    if (m_editWindow != nullptr && m_editWindow->GetSafeHwnd() != nullptr) {
        m_editWindow->SetText(m_title);
    }
    UpdateControl(TRUE);
}

std::wstring MEdit::GetControlTitle() const {
    // Reading the title commits an open edit first, as the caller expects the typed text.
    const_cast<MEdit*>(this)->HideEdit();
    return m_title;
}

// Non-zero only while the edit window is shown and holds keyboard focus.
int MEdit::IsEditFocused() const {
    return m_editWindow != nullptr && m_editWindow->IsShown() &&
                   ::GetFocus() == m_editWindow->GetSafeHwnd()
               ? 1
               : 0;
}

void MEdit::SetEditWindow(std::unique_ptr<CEditWnd> window) {
    m_editWindow = std::move(window);
}

void MEdit::SetState(int state) {
    SetAndRepaint(*this, m_state, state, TRUE);
}

void MEdit::ShowEdit() {
    // Read-only or disabled controls never open an editor, and an editor already shown is left as
    // it is.
    if (m_readOnly || !m_enabled || m_manager == nullptr) {
        return;
    }
    if (m_editWindow != nullptr && m_editWindow->IsShown()) {
        return;
    }
    const CRect textRect = GetTextRect();
    if (m_editWindow == nullptr) {
        m_editWindow = std::make_unique<CEditWnd>(this, this);
    }
    // Length limit, modes, password and colours are re-applied on every open, so settings changed
    // since the last edit take effect.
    m_editWindow->SetMaxLength(m_limitText);
    m_editWindow->SetReadOnly(m_readOnly);
    m_editWindow->SetNumberOnly(m_numberOnly);
    m_editWindow->SetPassword(m_passwordMode, m_passwordChar);
    m_editWindow->SetColors(m_editBackColor, GetEditTextColor());
    // The window is created once and then reused. If creation fails, the control stays closed and
    // unfocused.
    if (m_editWindow->GetSafeHwnd() == nullptr) {
        const DWORD style = m_multiLine ? (ES_MULTILINE | ES_AUTOVSCROLL) : ES_AUTOHSCROLL;
        if (!m_editWindow->CreateOver(textRect, style, GetGDIFont())) {
            return;
        }
    }
    // The title at open time is kept so a cancelled edit can restore it.
    m_titleAtOpen = m_title;
    m_editWindow->Open(textRect, m_title, false);
    m_focused = 1;
    SendMessageW(kNotifyEditOpened);
}

void MEdit::HideEdit() {
    // m_focused is cleared even when no editor is shown. kNotifyEditClosed goes out only when an
    // editor was actually closed, and a repaint happens only when the text changed.
    m_focused = 0;
    if (m_editWindow == nullptr || m_editWindow->GetSafeHwnd() == nullptr ||
        !m_editWindow->IsShown()) {
        return;
    }
    const std::wstring text = m_editWindow->GetText();
    m_editWindow->Close();
    if (text != m_title) {
        m_title = text;
        UpdateControl(TRUE);
    }
    SendMessageW(kNotifyEditClosed);
}

void MEdit::OnInlineEditEnd(bool keep) {
    if (!keep && m_editWindow != nullptr) {
        // Typing has moved the title along with the text: both go back.
        m_editWindow->SetText(m_titleAtOpen);
        m_title = m_titleAtOpen;
    }
    // Both paths close through HideEdit, which writes the edit window's text into m_title; after a
    // cancel that text equals the snapshot.
    HideEdit();
    SetState(m_enabled ? kNormal : kDisabled);
}

void MEdit::OnInlineEditFocusLost() {
    HideEdit();
    SetState(m_enabled ? kNormal : kDisabled);
}

void MEdit::SetControlRect(const CRect& rect) {
    // The edit window is made for one place: what was typed is kept, the window rebuilt.
    HideEdit();
    m_editWindow.reset();
    MControlFont::SetControlRect(rect);
}

void MEdit::SetControlFocus(int focus) {
    if (!m_enabled) {
        return;
    }
    // Gaining focus opens the editor; losing it commits the text and closes it.
    if (focus) {
        SetState(kEditing);
        ShowEdit();
    } else {
        HideEdit();
        SetState(kNormal);
    }
}

void MEdit::SetControlEnabled(int enabled) {
    // The editor is closed, committing its text, before the control is disabled.
    if (!enabled) {
        HideEdit();
    }
    MControlFont::SetControlEnabled(enabled);
    SetState(enabled ? kNormal : kDisabled);
}

void MEdit::SetControlVisible(int visible) {
    // A hidden control commits and closes its editor first.
    if (!visible) {
        HideEdit();
    }
    MControlFont::SetControlVisible(visible);
}

BOOL MEdit::OnControlMouseMove(UINT, POINT point) {
    const bool inside = PtInRect(point) != FALSE;
    const bool editing = m_editWindow != nullptr && m_editWindow->IsShown();
    // While the editor is open or the control is disabled, only the hit result is reported and no
    // state changes.
    if (!m_enabled || editing) {
        return inside;
    }
    // Icon frame 1 marks the cursor over the icon, frame 0 any other position.
    const int iconState = inside && GetIconRect().PtInRect(point) ? 1 : 0;
    if (iconState != m_iconState) {
        m_iconState = iconState;
        UpdateControl(FALSE);
    }
    SetState(inside ? kHovered : kNormal);
    return inside;
}

BOOL MEdit::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !PtInRect(point)) {
        return FALSE;
    }
    // A press on the icon shows its frame 2, closes any editor and sends kNotifySecondary instead
    // of starting an edit.
    if (GetIconRect().PtInRect(point)) {
        m_iconState = 2;
        HideEdit();
        UpdateControl(FALSE);
        SendMessageW(kNotifySecondary);
        return TRUE;
    }
    SetState(kEditing);
    ShowEdit();
    SendMessageW(kNotifyPressed);
    return TRUE;
}

BOOL MEdit::OnControlLButtonUp(UINT, POINT point) {
    if (!PtInRect(point)) {
        return FALSE;
    }
    // Releasing over the icon returns it to the hover frame and sends kNotifySideImageClick; the
    // general release handling below still runs.
    if (GetIconRect().PtInRect(point)) {
        m_iconState = 1;
        HideEdit();
        UpdateControl(FALSE);
        SendMessageW(kNotifySideImageClick);
    }
    // kNotifyClicked follows only when the control was in the editing state. The state then
    // becomes hovered even if the editor stays open.
    const bool wasPressed = m_state == kEditing;
    SetState(m_enabled ? kHovered : kDisabled);
    if (wasPressed) {
        SendMessageW(kNotifyClicked);
    }
    return TRUE;
}

BOOL MEdit::OnControlKeyDown(UINT vk, UINT repeat, UINT modifiers) {
    // Space while focused acts as a press and a click; every other key goes to the base class.
    if (vk == VK_SPACE && m_focused) {
        SendMessageW(kNotifyPressed);
        SendMessageW(kNotifyClicked);
        return TRUE;
    }
    return MControlFont::OnControlKeyDown(vk, repeat, modifiers);
}

void MEdit::DrawControl(HDC hdc, const RECT&) {
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    // A state change since the last paint invalidates the cache, so the skin frame for the new
    // state is drawn.
    if (m_drawnState != m_state) {
        m_cacheValid = 0;
    }
    CachedDrawing::Draw(*this, hdc, [&](HDC cache) {
        m_drawnState = m_state;
        if (m_image != nullptr) {
            Gdiplus::Graphics graphics(cache);
            // The skin strip holds one frame per state, and m_state picks the frame.
            const StripRect source =
                StripFrameRect(static_cast<int>(m_image->GetWidth()),
                               static_cast<int>(m_image->GetHeight()), m_imageCount, m_state);
            MRender::DrawImageFrame(&graphics, m_image, CRect(0, 0, width, height), source.x,
                                    source.y, source.width, source.height, m_corner);
        }
        // An empty title shows the tip text in grey. A non-empty title in password mode is
        // replaced by as many password characters as it has, and the disabled colour overrides
        // both.
        const bool tip = m_title.empty();
        std::wstring text = tip ? m_tipText : m_title;
        if (!tip && m_passwordMode) {
            text.assign(text.size(), m_passwordChar);
        }
        ColorRef colour = tip ? kTipColor : GetEditTextColor();
        if (m_state == kDisabled) {
            colour = kDisabledTextColor;
        }
        CRect box = GetTextRect();
        box.OffsetRect(-m_rect.left, -m_rect.top);
        if (!text.empty()) {
            // Centred alignment always draws a single line with an ellipsis.
            if (m_hAlign == 1) {
                MRender::DrawTextW(
                    cache, box, text.c_str(), colour, GetGDIFont(),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            } else if (m_multiLine) {
                // Multi-line text is measured first and, when shorter than the box, moved down by
                // half the spare height: 16 pixels of text in a 40-pixel box start 12 pixels
                // lower.
                RECT measured = box;
                {
                    ScopedSelectObject font(cache, GetGDIFont());
                    ::DrawTextW(cache, text.c_str(), -1, &measured,
                                DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT | DT_NOPREFIX);
                }
                const int textHeight = measured.bottom - measured.top;
                if (textHeight < box.Height()) {
                    box.top += (box.Height() - textHeight) / 2;
                }
                MRender::DrawTextW(cache, box, text.c_str(), colour, GetGDIFont(),
                                   DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            } else {
                MRender::DrawTextW(
                    cache, box, text.c_str(), colour, GetGDIFont(),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            }
        }
    });
    // The icon is drawn straight onto hdc over the cached image, at its frame for m_iconState.
    DrawStripFrame(hdc, m_icon.get(), m_iconCount, m_iconState, GetIconRect());
}

}  // namespace Orvo
