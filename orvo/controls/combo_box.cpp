/*
 * Provides a drop-down list control: MComboBox owns its items, keeps a selection index m_curSel
 * and mirrors the selected text into m_title, which is what gets painted. The mouse handlers move
 * it between the normal, hovered, pressed and disabled states. A release inside opens the
 * drop-down, and the popup reports a pick back through OnMessage, which selects it and forwards
 * kNotifyClicked with the index. MComboBox2 adds a check state that shows the pressed look and
 * takes part in a group. CColorCombo is a separate control that paints a colour field over a state
 * frame in a one-state bitmap cache.
 */
#include "orvo/combo_box.h"
#include "../core/control_setters.h"
#include "buttons/button_paint.h"
#include "orvo/combo_popup.h"

#include <algorithm>

#include "orvo/image_strip.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

// Pixels kept between the slot edge and the text.
constexpr int kTextInset = 3;

// One cached slot for each of the four states kNormal, kHovered, kPressed and kDisabled.
constexpr int kComboSlots = 4;

// Frame `frame` of the control's state image over `box`, in three-by-three parts.
void DrawStateFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int count, int frame,
                    const CRect& box, int left, int top, int right, int bottom) {
    if (image == nullptr) {
        return;
    }
    // The source rectangle is frame `frame` of a strip of `count` frames, found from the image
    // size.
    const StripRect source = StripFrameRect(static_cast<int>(image->GetWidth()),
                                            static_cast<int>(image->GetHeight()), count, frame);
    MRender::DrawImageFrameMID(&graphics, image, box, source.x, source.y, source.width,
                               source.height, left, top, right, bottom);
}

}  // namespace

MComboBox::MComboBox(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    // A control created disabled starts with the disabled look.
    m_state = enabled ? kNormal : kDisabled;
}

int MComboBox::AddItem(const wchar_t* text, long data, const wchar_t* iconName, Argb colour) {
    // -1 appends the item at the end.
    return InsertItem(-1, text, data, iconName, colour);
}

int MComboBox::InsertItem(int index, const wchar_t* text, long data, const wchar_t* iconName,
                          Argb colour) {
    const int count = static_cast<int>(m_items.size());
    // Valid positions run from -1 to count - 1, so an empty list accepts only -1. With 3 items,
    // index 3 returns -1 without inserting.
    if (index < -1 || index > count - 1) {
        return -1;
    }
    auto item = std::make_unique<ComboItem>();
    item->text = text != nullptr ? text : L"";
    item->iconName = iconName != nullptr ? iconName : L"";
    item->colour = colour;
    item->data = data;
    if (index == -1 || m_items.empty()) {
        m_items.push_back(std::move(item));
    } else {
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    // Callers rely on this being count - 1, not the index of the new item.
    return static_cast<int>(m_items.size()) - 1;
}

int MComboBox::GetItemCount() {
    return static_cast<int>(m_items.size());
}

BOOL MComboBox::SetItemData(int index, long data) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    m_items[static_cast<size_t>(index)]->data = data;
    return TRUE;
}

long MComboBox::GetItemData(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    return m_items[static_cast<size_t>(index)]->data;
}

BOOL MComboBox::SetItemText(int index, const wchar_t* text) {
    // A null text is stored as empty. Setting the same text again returns TRUE without repainting.
    const std::wstring value = text != nullptr ? text : L"";
    {
        if (index < 0 || index >= static_cast<int>(m_items.size())) {
            return FALSE;
        }
        ComboItem& item = *m_items[static_cast<size_t>(index)];
        if (item.text == value) {
            return TRUE;
        }
        item.text = value;
        if (index == m_curSel) {
            // The shown title follows the text when the selected item is renamed.
            m_title = value;
        }
    }
    UpdateControl(true);
    return TRUE;
}

std::wstring MComboBox::GetItemText(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return std::wstring();
    }
    return m_items[static_cast<size_t>(index)]->text;
}

void MComboBox::RefreshTitle() {
    // The title is the selected item's text, or empty when nothing valid is selected.
    if (m_curSel >= 0 && m_curSel < static_cast<int>(m_items.size())) {
        m_title = m_items[static_cast<size_t>(m_curSel)]->text;
    } else {
        m_title.clear();
    }
}

int MComboBox::SetCurSel(int index) {
    // -1 is accepted and clears the selection. An index past the end returns 0 and changes
    // nothing.
    if (index < -1 || index >= GetItemCount()) {
        return 0;
    }
    m_curSel = index;
    RefreshTitle();
    UpdateControl(true);
    return 1;
}

long MComboBox::GetCurData() {
    // With no selection it returns 0, the same as an item whose data is 0.
    return m_curSel >= 0 ? GetItemData(m_curSel) : 0;
}

int MComboBox::FindData(long data) {
    // Returns the first item with that data, so duplicates after it are never found.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MComboBox::SelectData(long data) {
    const int index = FindData(data);
    // Unknown data returns 0 and keeps the current selection.
    if (index < 0) {
        return 0;
    }
    SetCurSel(index);
    return 1;
}

BOOL MComboBox::DeleteItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    m_items.erase(m_items.begin() + index);
    // The selection keeps its index, but never points past the last item.
    const int count = static_cast<int>(m_items.size());
    if (m_curSel >= count) {
        m_curSel = count - 1;
    }
    // The title is refreshed here, but this method does not call UpdateControl.
    RefreshTitle();
    return TRUE;
}

void MComboBox::DelAllItems() {
    m_items.clear();
    // -1 means no selection, matching what SetCurSel accepts.
    m_curSel = -1;
    m_title.clear();
    UpdateControl(true);
}

std::vector<ComboItem> MComboBox::GetItems() {
    // Returns copies, so changing them does not affect the list.
    std::vector<ComboItem> items;
    items.reserve(m_items.size());
    for (const auto& item : m_items) {
        items.push_back(*item);
    }
    return items;
}

void MComboBox::SetBackImage(const wchar_t* fileName) {
    m_backImage = fileName != nullptr ? fileName : L"";
    // A file name and a resource id exclude each other. Each setter clears the other source.
    m_backResourceId = 0;
}

void MComboBox::SetBackImage(UINT resourceId, const wchar_t* resourceType) {
    m_backImage.clear();
    m_backResourceId = resourceId;
    // A null resource type falls back to "PNG".
    m_backResourceType = resourceType != nullptr ? resourceType : L"PNG";
}

void MComboBox::SetScrollResID(UINT verticalId, UINT horizontalId) {
    m_scrollVerticalId = verticalId;
    m_scrollHorizontalId = horizontalId;
}

// These insets are the fixed borders of the three-by-three frame drawing. PaintSlot also uses them
// to keep the text clear of the skin's edges.
void MComboBox::SetShowModeMID(int left, int top, int right, int bottom) {
    m_insetLeft = left;
    m_insetTop = top;
    m_insetRight = right;
    m_insetBottom = bottom;
    UpdateControl(true);
}

void MComboBox::SetTextColorEx(Argb normal, Argb other) {
    SetTextColor(normal);
    // Hover and pressed share one colour. The disabled colour is not set here.
    m_hoverTextColor = other;
    m_pressedTextColor = other;
    UpdateControl(true);
}

Argb MComboBox::SlotTextColor(int slot) const {
    switch (slot) {
        case kHovered:
            return m_hoverTextColor;
        case kPressed:
            return m_pressedTextColor;
        case kDisabled:
            return m_disabledTextColor;
        default:
            // Any slot other than hover, press or disabled uses the normal text colour.
            return m_textColor;
    }
}

void MComboBox::SetState(int state) {
    SetAndRepaint(*this, m_state, state, false);
}

void MComboBox::SetControlEnabled(int enabled) {
    if (!enabled) {
        // The drop-down is closed before the control is disabled, so no open list outlives it.
        CloseDropDown();
    }
    MControlFont::SetControlEnabled(enabled);
    SetState(enabled ? kNormal : kDisabled);
}

void MComboBox::SetControlVisible(int visible) {
    if (!visible) {
        CloseDropDown();
    }
    MControlFont::SetControlVisible(visible);
}

BOOL MComboBox::OnControlMouseMove(UINT, POINT point) {
    const bool inside = PtInRect(point) != FALSE;
    // While pressed, the state stays put, so dragging out and back does not lose the pressed look.
    if (m_enabled && m_state != kPressed) {
        SetState(inside ? kHovered : kNormal);
    }
    return inside;
}

BOOL MComboBox::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !PtInRect(point)) {
        return FALSE;
    }
    SetState(kPressed);
    return TRUE;
}

BOOL MComboBox::OnControlLButtonUp(UINT, POINT point) {
    const bool inside = PtInRect(point) != FALSE;
    // Only a release inside opens the list.
    if (m_enabled) {
        SetState(inside ? kHovered : kNormal);
        if (inside) {
            ShowDropDown();
        }
    }
    // The release that opened the list, or that followed the click that closed it, ends
    // the guard against reopening.
    m_reopenGuard = false;
    UpdateControl(false);
    return inside;
}

long MComboBox::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == kNotifyClicked && lParam == kFromPopupList) {
        // wParam carries the popup row index. The selection is set before the click is forwarded,
        // so the parent sees the new item when it handles it.
        const int index = static_cast<int>(wParam);
        SetCurSel(index);
        SendMessageW(kNotifyClicked, static_cast<WPARAM>(index));
        m_reopenGuard = false;
        UpdateControl(true);
        CloseDropDown();
        return 1;
    }
    if (code == kNotifyPopupClosed) {
        OnPopupClosed();
        return 1;
    }
    return MControlFont::OnMessage(controlId, code, wParam, lParam);
}

RECT MComboBox::DropDownRect() const {
    // The list starts 2 px below the control and is as wide as it. Its height is the shown rows
    // times kPopupRowHeight plus 12, so an empty list is 12 px high.
    RECT rect{m_rect.left, m_rect.bottom + 2, m_rect.right, 0};
    const int count = static_cast<int>(m_items.size());
    const int rows = std::min(count, kPopupVisibleRows);
    rect.bottom = rect.top + rows * kPopupRowHeight + 12;
    // Both corners are mapped from the paint window to screen coordinates when that window exists.
    if (m_manager != nullptr && m_manager->GetPaintWnd() != nullptr) {
        ::MapWindowPoints(m_manager->GetPaintWnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

void MComboBox::DrawControl(HDC hdc, const RECT&) {
    // Every state is pre-painted side by side, so a state change only copies another slot.
    DrawCachedSlots(*this, hdc, kComboSlots, ShownSlot(),
                    [this](Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
                        PaintSlot(graphics, CRect(slotRect), slot);
                    });
}

void MComboBox::PaintSlot(Gdiplus::Graphics& graphics, const CRect& box, int slot) {
    DrawStateFrame(graphics, m_image, m_imageCount, slot, box, m_insetLeft, m_insetTop,
                   m_insetRight, m_insetBottom);
    if (m_title.empty()) {
        return;
    }
    // The right inset leaves room for the drop arrow of the skin.
    RECT text{box.left + kTextInset + (m_hAlign == 0 ? m_insetLeft : 0), box.top + kTextInset,
              box.right - kTextInset - (m_hAlign == 1 ? 0 : m_insetRight - kTextInset),
              box.bottom - kTextInset};
    UINT format = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    // m_hAlign 1 centres and 2 right-aligns, anything else is left. m_vAlign 0 is top and 8 is
    // bottom, anything else centres vertically.
    format |= m_hAlign == 1 ? DT_CENTER : m_hAlign == 2 ? DT_RIGHT : DT_LEFT;
    format |= m_vAlign == 0 ? DT_TOP : m_vAlign == 8 ? DT_BOTTOM : DT_VCENTER;
    // GDI text on the cache between the GDI+ drawings of the slots.
    HDC dc = graphics.GetHDC();
    MRender::DrawTextW(dc, text, m_title.c_str(), SlotTextColor(slot).ToColorRef(), GetGDIFont(),
                       format);
    graphics.ReleaseHDC(dc);
}

MComboBox2::MComboBox2(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MComboBox(parent, id, rect, visible, enabled) {}

void MComboBox2::SetGroupName(const wchar_t* name) {
    m_groupName = name != nullptr ? name : L"";
}

// A disabled control ignores the call and returns its current check. Only a real change calls
// ResetGroupCheck and repaints.
int MComboBox2::SetCheck(int check) {
    if (!m_enabled) {
        return m_check;
    }
    const int value = check != 0 ? 1 : 0;
    if (value != m_check) {
        m_check = value;
        ResetGroupCheck();
        UpdateControl(false);
    }
    return m_check;
}

// Changes only this control's check and repaint, without calling ResetGroupCheck.
void MComboBox2::SetControlCheck(int check) {
    const int value = check != 0 ? 1 : 0;
    if (value != m_check) {
        m_check = value;
        UpdateControl(false);
    }
}

void MComboBox2::UncheckByGroup() {
    SetControlCheck(0);
}

int MComboBox2::ShownSlot() const {
    // A checked, enabled control keeps showing the pressed slot. A disabled one always shows its
    // normal state slot.
    if (m_check && m_state != kDisabled) {
        return kPressed;
    }
    return MComboBox::ShownSlot();
}

BOOL MComboBox2::OnControlLButtonUp(UINT flags, POINT point) {
    // A release inside checks the control before the base handler sets the hover state and opens
    // the list.
    if (m_enabled && PtInRect(point)) {
        SetCheck(1);
    }
    return MComboBox::OnControlLButtonUp(flags, point);
}

CColorCombo::CColorCombo(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    // The states are numbered 0 normal, 1 hover, 2 pressed and 3 disabled, as the mouse handlers
    // use them.
    m_state = enabled ? 0 : 3;
}

void CColorCombo::SetAreaColor(Argb colour) {
    m_areaColor = colour;
    UpdateControl(true);
}

void CColorCombo::SetState(int state) {
    SetAndRepaint(*this, m_state, state, true);
}

void CColorCombo::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    SetState(enabled ? 0 : 3);
}

BOOL CColorCombo::OnControlMouseMove(UINT, POINT point) {
    const bool inside = PtInRect(point) != FALSE;
    // While pressed, the state stays put until the button is released.
    if (m_enabled && !m_pressed) {
        SetState(inside ? 1 : 0);
    }
    return inside;
}

BOOL CColorCombo::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !PtInRect(point)) {
        return FALSE;
    }
    // Only a press that lands inside the enabled control arms the click.
    m_pressed = true;
    SetState(2);
    return TRUE;
}

BOOL CColorCombo::OnControlLButtonUp(UINT, POINT point) {
    const bool wasPressed = m_pressed;
    // The press flag is cleared before the enabled check, so disabling the control during a press
    // cannot leave it armed.
    m_pressed = false;
    const bool inside = PtInRect(point) != FALSE;
    if (!m_enabled) {
        return FALSE;
    }
    SetState(inside ? 1 : 0);
    // The click is sent only when both press and release happen inside.
    if (wasPressed && inside) {
        SendMessageW(kNotifyClicked);
    }
    return inside;
}

void CColorCombo::DrawControl(HDC hdc, const RECT&) {
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    // The cache holds one state, so any state change since the last drawing forces a redraw.
    if (m_drawnState != m_state) {
        m_cacheValid = 0;
    }
    if (!m_cacheValid) {
        HDC cache = UpdateMemDC(hdc, width, height);
        if (cache == nullptr) {
            return;
        }
        // The pixels under the control are copied into the cache first, so the skin's transparent
        // parts show the background.
        m_drawnState = m_state;
        ::BitBlt(cache, 0, 0, width, height, hdc, m_rect.left, m_rect.top, SRCCOPY);
        Gdiplus::Graphics graphics(cache);
        DrawStateFrame(graphics, m_image, m_imageCount, m_state, CRect(0, 0, width, height), 6, 6,
                       32, 6);
        // The colour field fills the part left of the drop arrow.
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        // When disabled, the same colour is drawn with alpha 0x66.
        const Argb colour = m_state == 3 ? m_areaColor.WithAlpha(0x66) : m_areaColor;
        // The field sits 6 px inside the frame and leaves 32 px on the right: a 100 by 30 control
        // gets a 62 by 18 field at (6, 6). A width below 38 clamps to 0.
        MRender::DrawRoundRectange(&graphics, 6, 6, std::max(0, width - 6 - 32), height - 12, 4,
                                   colour);
    }
    // The cache is copied at the cache's own origin, clipped to the area being repainted.
    CachedDrawing::CopyToPlace(hdc, m_rect, GetMemDC(), 0, 0);
}

}  // namespace Orvo
