/*
 * Shows a combo box's items in a popup window and reports which row was picked. CComboBoxList is a
 * scrolling panel of fixed-height text rows. It tracks the hovered and pressed row and sends
 * kNotifyClicked with the row index when a press and its release land on the same row.
 * CComboBoxWnd is a popup window holding one such list. It forwards that click to the combo tagged
 * kFromPopupList, and it sends kNotifyPopupClosed when destroyed. MComboBox owns the popup through
 * a unique_ptr and builds it in ShowDropDown by copying its items, font, alignment and text
 * colour. m_reopenGuard blocks a popup from opening while it is set.
 */
#include "orvo/combo_popup.h"
#include "cached_drawing.h"

#include <algorithm>

#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "text_format.h"

namespace Orvo {

namespace {

// Text colour for hovered or pressed rows, which are drawn over the accent fill.
constexpr Argb kActiveTextColor = Argb(0xFF191919);

}  // namespace

CComboBoxList::CComboBoxList(MObject* parent, UINT id, const RECT& rect, int visible, int)
    : MPanel(parent, id, rect, visible) {}

// A null text or icon name is stored as an empty string. Each add resets the virtual height to the
// whole list height so the scroll bar range follows the item count. The return value is the new
// item's index.
int CComboBoxList::AddItem(const wchar_t* text, long data, const wchar_t* iconName, Argb colour) {
    ComboItem item;
    item.text = text != nullptr ? text : L"";
    item.iconName = iconName != nullptr ? iconName : L"";
    item.colour = colour;
    item.data = data;
    m_items.push_back(item);
    SetVirtualHeight(GetListHeight());
    UpdateControl(true);
    return GetItemCount() - 1;
}

// Hover and pressed are reset so no index points past the emptied list.
void CComboBoxList::DelAllItems() {
    m_items.clear();
    m_hover = -1;
    m_pressed = -1;
    SetVirtualHeight(0);
    UpdateControl(true);
}

// Returns -1 outside the list, over a visible vertical bar, or below the last item. For example,
// with rows 20 high, a point 45 pixels below the top and a row offset of 30 gives (45 + 30) / 20 =
// row 3.
int CComboBoxList::RowAt(POINT point) const {
    if (!m_rect.PtInRect(point)) {
        return -1;
    }
    const MScroll* bar = GetScrollVertical();
    if (bar != nullptr && bar->IsVisible() && point.x >= bar->GetRect().left) {
        return -1;
    }
    const int row = (point.y - m_rect.top + GetRowOffset()) / kRowHeight;
    return row >= 0 && row < GetItemCount() ? row : -1;
}

// Repaints only when the hovered row changes. The move is claimed only while the point is inside
// the list.
BOOL CComboBoxList::OnControlMouseMove(UINT, POINT point) {
    const int hover = RowAt(point);
    if (hover != m_hover) {
        m_hover = hover;
        UpdateControl(true);
    }
    return m_rect.PtInRect(point) ? TRUE : FALSE;
}

BOOL CComboBoxList::OnControlLButtonDown(UINT, POINT point) {
    if (!m_rect.PtInRect(point)) {
        return FALSE;
    }
    // The row may be -1 when the press lands on the scroll bar or below the items, so that press
    // can never produce a click.
    m_hover = RowAt(point);
    m_pressed = m_hover;
    UpdateControl(true);
    return TRUE;
}

BOOL CComboBoxList::OnControlLButtonUp(UINT, POINT point) {
    // The press is cleared before the test, so any release ends it. A click is reported only when
    // the release is over the row that was pressed.
    const int pressed = m_pressed;
    m_pressed = -1;
    UpdateControl(true);
    if (pressed >= 0 && RowAt(point) == pressed) {
        SendMessageW(kNotifyClicked, static_cast<WPARAM>(pressed));
        return TRUE;
    }
    return m_rect.PtInRect(point) ? TRUE : FALSE;
}

// The wheel does nothing when every row fits. SetScrollCurrentPos clamps the position and sends no
// notification, so the repaint is done here, and only when the position really moved.
BOOL CComboBoxList::OnControlScroll(int, int down, POINT) {
    MScroll* bar = GetScrollVertical();
    if (bar == nullptr || GetListHeight() <= m_rect.Height()) {
        return FALSE;
    }
    const int before = bar->GetScrollPos();
    const int step = kWheelSteps * bar->GetScrollStep();
    bar->SetScrollCurrentPos(before + (down ? step : -step));
    if (bar->GetScrollPos() != before) {
        UpdateControl(true);
    }
    return TRUE;
}

long CComboBoxList::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    // Scroll notifications from the list's own bar only repaint the list. They stop here instead
    // of going through MPanel::OnMessage to the parent.
    if (controlId == kVerticalBarId && code == kNotifyScroll) {
        UpdateControl(true);
        return 1;
    }
    return MPanel::OnMessage(controlId, code, wParam, lParam);
}

void CComboBoxList::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [&](HDC cache) {
        const int width = m_rect.Width();
        const int height = m_rect.Height();
        Gdiplus::Graphics graphics(cache);
        Gdiplus::SolidBrush accent{Gdiplus::Color(Manager::GetSelectColor().Value())};
        const int offset = GetRowOffset();
        const MScroll* bar = GetScrollVertical();
        // Rows stop short of a visible vertical bar, so the highlight never covers it.
        const int rowWidth =
            bar != nullptr && bar->IsVisible() ? width - bar->GetRect().Width() : width;
        // Only rows that can be seen are drawn. With an offset of 45 and rows 20 high, drawing
        // starts at row 2 with its top at 40 - 45 = -5, partly cut off. It stops once a row's top
        // reaches the bottom.
        const int first = offset / kRowHeight;
        for (int i = first; i < GetItemCount(); ++i) {
            const int top = i * kRowHeight - offset;
            if (top >= height) {
                break;
            }
            const bool active = i == m_hover || i == m_pressed;
            if (active) {
                graphics.FillRectangle(&accent, 0, top, rowWidth, kRowHeight);
            }
            // Text is inset 8 pixels on each side of the row.
            DrawControlText(graphics, *this, m_items[static_cast<size_t>(i)].text,
                            Gdiplus::RectF(8.0f, static_cast<Gdiplus::REAL>(top),
                                           static_cast<Gdiplus::REAL>(rowWidth - 16),
                                           static_cast<Gdiplus::REAL>(kRowHeight)),
                            active ? kActiveTextColor : m_textColor, false);
        }
    });
}

CComboBoxWnd::CComboBoxWnd(MComboBox* combo) {
    // Setting the parent object is what lets SendMessageToParent reach the combo.
    m_parentObject = combo;
}

void CComboBoxWnd::InitUI(const CRect& clientRect) {
    SetLayeredWindow(true);
    SetBackMode(1, 6);
    // The list sits 3 pixels in from the sides and 6 from the top and bottom of the popup's client
    // area.
    m_list = static_cast<CComboBoxList*>(
        CreateControl(L"CComboBoxList", kListId,
                      CRect(3, 6, clientRect.Width() - 3, clientRect.Height() - 6), L"", 1, 1));
}

long CComboBoxWnd::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM) {
    // Only clicks from the list are passed on. lParam marks them as coming from the popup list,
    // and every other message returns 0.
    if (controlId == kListId && code == kNotifyClicked) {
        return SendMessageToParent(kNotifyClicked, wParam, MComboBox::kFromPopupList);
    }
    return 0;
}

LRESULT CComboBoxWnd::OnDestroy() {
    // The popup object itself is not released here; only its window goes away.
    SendMessageToParent(MComboBox::kNotifyPopupClosed, 0, 0);
    return 0;
}

MComboBox::~MComboBox() {
    // The popup goes first and tells nobody: the combo is being destroyed.
    if (m_popup != nullptr) {
        m_popup->Detach();
        m_popup->DestroyWindow();
        m_popup.reset();
    }
}

CComboBoxWnd* MComboBox::GetDropDown() const {
    // The popup object can outlive its window, so a popup without a window handle counts as
    // closed.
    return m_popup != nullptr && m_popup->GetSafeHwnd() != nullptr ? m_popup.get() : nullptr;
}

void MComboBox::CloseDropDown() {
    // Posted: this may run inside the popup's own message handling.
    if (CComboBoxWnd* popup = GetDropDown()) {
        popup->CloseWindow();
    }
}

void MComboBox::OnPopupClosed() {
    // The guard is cleared first and set again only when the cursor, converted to the paint
    // window's client coordinates, lies inside the combo. If either conversion call fails, it
    // stays cleared.
    m_reopenGuard = false;
    if (m_manager != nullptr && m_manager->GetPaintWnd() != nullptr) {
        POINT cursor{};
        if (::GetCursorPos(&cursor) && ::ScreenToClient(m_manager->GetPaintWnd(), &cursor) &&
            m_rect.PtInRect(cursor)) {
            // The click that closed the popup must not open it again on its release.
            m_reopenGuard = true;
        }
    }
    UpdateControl(false);
}

void MComboBox::ShowDropDown() {
    // Any open popup is destroyed first. The checks below then decide whether a new one opens, so
    // a set guard makes this call close the popup without reopening it.
    if (CComboBoxWnd* open = GetDropDown()) {
        open->DestroyWindow();
    }
    // Nothing opens while guarded, if a popup window still exists, without a manager or paint
    // window, or with no items.
    if (m_reopenGuard || GetDropDown() != nullptr || m_manager == nullptr ||
        m_manager->GetPaintWnd() == nullptr || GetItemCount() == 0) {
        return;
    }
    // Replacing the pointer deletes any earlier popup object.
    m_popup = std::make_unique<CComboBoxWnd>(this);
    if (!m_backImage.empty()) {
        m_popup->LoadBKImage(m_backImage.c_str());
    } else if (m_backResourceId != 0) {
        m_popup->LoadBKImage(m_backResourceId, m_backResourceType.c_str());
    }
    m_popup->SetScrollResID(m_scrollVerticalId, m_scrollHorizontalId);
    const RECT place = DropDownRect();
    // If creation fails, the object is dropped so GetDropDown keeps returning null.
    if (m_popup->Create(m_manager->GetPaintWnd(), L"", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        WS_EX_TOOLWINDOW, place) == nullptr) {
        m_popup.reset();
        return;
    }
    if (CComboBoxList* list = m_popup->GetList()) {
        // Items are copied one by one, and each AddItem recomputes the list height.
        for (const ComboItem& item : GetItems()) {
            list->AddItem(item.text.c_str(), item.data, item.iconName.c_str(), item.colour);
        }
        list->SetAlignment(m_hAlign, m_vAlign);
        list->SetFont(m_fontName.c_str(), m_fontSize, m_fontStyle);
        list->SetTextColor(m_textColor);
    }
    m_popup->ShowWindow(SW_SHOW);
    // The guard stays set while the popup is open. Among the shown paths, OnPopupClosed is where
    // it is cleared or recomputed.
    m_reopenGuard = true;
    UpdateControl(false);
}

}  // namespace Orvo
