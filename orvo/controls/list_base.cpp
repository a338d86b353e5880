/*
 * Keeps a scrolling list of owned ListRow objects with hover and selection indices, and can edit
 * the selected row's text in place through a lazily made CEditWindow; the list is both that
 * editor's owner and its host. DrawControl turns the vertical bar's position into a pixel offset,
 * paints only the visible rows into a cached band bitmap and sets each row's rect in band
 * coordinates. Hit testing (RowOnScreen, RowAtPoint) converts those rects back to screen
 * coordinates, so it only works after a draw has set m_firstVisible. Insert, delete, swap and the
 * edit helpers keep m_selected and m_editIndex pointing at the same rows when indices shift.
 */
#include "orvo/list_base.h"
#include "cached_drawing.h"

#include <algorithm>

#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "text_format.h"

namespace Orvo {
namespace {

constexpr int kWheelSteps = 10;
constexpr int kDragTextMaxWidth = 300;

}  // namespace

RowListBase::RowListBase(MObject* parent, UINT id, const RECT& rect, int visible)
    : MPanel(parent, id, rect, visible),
      m_highlight(Manager::GetSelectColor()),
      m_highlight2(Manager::GetSelectColor()) {
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // Rows are drawn as one left-aligned line, centred vertically.
    m_format.SetFormatFlags(kSingleLineFormatFlags);
}

RowListBase::~RowListBase() {
    // First the editor: its window's last messages must not find the rows gone.
    m_editor.reset();
}

int RowListBase::GetItemCount() {
    return static_cast<int>(m_rows.size());
}

ListRow* RowListBase::RowAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    return m_rows[static_cast<size_t>(index)].get();
}

// Scaled row height, never below 1: an item height of 24 at scale 1.25 gives 30.
int RowListBase::RowHeight() const {
    const int height = static_cast<int>(static_cast<float>(m_itemHeight) * m_scale);
    return height > 0 ? height : 1;
}

bool RowListBase::IsBarShown() const {
    return GetScrollVertical() != nullptr && GetScrollVertical()->IsVisible();
}

int RowListBase::GetScrollRange() const {
    return GetScrollVertical() != nullptr ? GetScrollVertical()->GetScrollRange() : 0;
}

int RowListBase::GetScrollPos() const {
    return GetScrollVertical() != nullptr ? GetScrollVertical()->GetScrollPos() : 0;
}

int RowListBase::VisibleWidth() {
    const MScroll* bar = GetScrollVertical();
    const int barWidth = bar != nullptr && bar->IsVisible() ? bar->GetRect().Width() : 0;
    return std::max(0, m_rect.Width() - barWidth);
}

void RowListBase::UpdateBar() {
    // The panel shows the bar only while the rows are taller than the control.
    SetVirtualHeight(GetItemCount() * m_itemHeight);
    if (!IsBarShown() && GetScrollVertical() != nullptr) {
        GetScrollVertical()->SetScrollCurrentPos(0);
    }
}

void RowListBase::SetScrollPos(int position) {
    MScroll* bar = GetScrollVertical();
    if (bar == nullptr) {
        return;
    }
    const int before = bar->GetScrollPos();
    // Clamped to 0..range, or to 0 while the bar is hidden; the list repaints only if the position
    // actually moved.
    bar->SetScrollCurrentPos(std::clamp(position, 0, IsBarShown() ? bar->GetScrollRange() : 0));
    if (bar->GetScrollPos() != before) {
        UpdateControl(true);
    }
}

void RowListBase::SetControlRect(const CRect& rect) {
    // A new size changes whether the rows fit; the range stays the rows' height.
    MPanel::SetControlRect(rect);
    UpdateBar();
    // -1 makes hit testing return no row until the next draw sets the visible range for the new
    // size.
    m_firstVisible = -1;
    m_lastVisible = -1;
}

// index -1 appends and any other accepted index inserts before that row, so on an empty list only
// -1 is accepted; index equal to the count is rejected. Edit and selection indices at or after the
// insert point move up by one so they keep their rows. The return value is the new count minus
// one.
int RowListBase::InsertRow(int index, std::unique_ptr<ListRow> row, bool scrollToEnd) {
    int count = 0;
    count = static_cast<int>(m_rows.size());
    if (index < -1 || index > count - 1) {
        return -1;
    }
    if (index == -1 || m_rows.empty()) {
        m_rows.push_back(std::move(row));
    } else {
        m_rows.insert(m_rows.begin() + index, std::move(row));
        if (m_editIndex >= index) {
            ++m_editIndex;
        }
        if (m_selected >= index) {
            ++m_selected;
        }
    }
    count = static_cast<int>(m_rows.size());
    UpdateBar();
    if (scrollToEnd && IsBarShown()) {
        GetScrollVertical()->SetScrollFinalPos();
    }
    UpdateControl(true);
    return count - 1;
}

// Returns 0 for an index outside -1..count-1 and 1 otherwise; -1 clears the selection.
int RowListBase::SetCurSel(int index) {
    if (index < -1 || index >= GetItemCount()) {
        return 0;
    }
    if (index == m_selected) {
        return 1;
    }
    m_selected = index;
    UpdateControl(true);
    return 1;
}

// Only records the index and reports whether it changed; callers decide whether to repaint.
bool RowListBase::Select(int index) {
    if (index == m_selected) {
        return false;
    }
    m_selected = index;
    return true;
}

BOOL RowListBase::PressSelectsHovered(POINT point) {
    if (!m_enabled || !m_rect.PtInRect(point)) {
        return FALSE;
    }
    // Rows refilled under a pointer that has not moved since have no hovered row yet: the
    // system sends no move for an unchanged position.
    if (m_hover < 0) {
        m_hover = RowAtPoint(point);
    }
    // HideEdit(0) keeps an open editor when it is on the row that is now selected, so a press on
    // the edited row does not close it.
    const bool changed = m_hover >= 0 && Select(m_hover);
    HideEdit(0);
    if (changed) {
        UpdateControl(true);
    }
    return TRUE;
}

BOOL RowListBase::ReleaseSelectsHovered(POINT point, const RECT& secondary) {
    if (!m_enabled || !m_rect.PtInRect(point) || m_hover < 0) {
        return FALSE;
    }
    const bool changed = Select(m_hover);
    bool onSecondary = false;
    if (ListRow* row = RowAt(m_hover)) {
        // secondary is given relative to a row's top-left corner and is moved onto the row's
        // screen rect, so a release inside it sends kNotifySecondary rather than kNotifyClicked.
        RECT part = secondary;
        const RECT screen = RowOnScreen(row->rect);
        ::OffsetRect(&part, screen.left, screen.top);
        onSecondary = ::PtInRect(&part, point) != FALSE;
    }
    if (changed) {
        UpdateControl(true);
    }
    SendMessageW(onSecondary ? kNotifySecondary : kNotifyClicked, static_cast<WPARAM>(m_selected));
    return TRUE;
}

BOOL RowListBase::SelectHovered(POINT point, bool edit) {
    if (!m_enabled || !m_rect.PtInRect(point) || m_hover < 0) {
        return FALSE;
    }
    const bool changed = Select(m_hover);
    if (edit) {
        ShowEdit();
    }
    if (changed || edit) {
        UpdateControl(true);
    }
    return TRUE;
}

BOOL RowListBase::RightReleaseSelects(POINT point, bool needsRow) {
    if (!m_enabled || !m_rect.PtInRect(point) || (needsRow && m_hover < 0)) {
        return FALSE;
    }
    // With needsRow false a release over no row selects -1, which clears the selection before the
    // notification is sent.
    if (Select(m_hover)) {
        UpdateControl(true);
    }
    SendMessageW(kNotifyItemRightUp, static_cast<WPARAM>(m_selected));
    return TRUE;
}

BOOL RowListBase::SwapItem(int first, int second) {
    const int count = static_cast<int>(m_rows.size());
    if (first < 0 || second < 0 || first >= count || second >= count || first == second) {
        return FALSE;
    }
    // Only the row pointers trade places; m_selected and m_editIndex keep their numbers.
    std::swap(m_rows[static_cast<size_t>(first)], m_rows[static_cast<size_t>(second)]);
    return TRUE;
}

RECT RowListBase::GetItemRect(int) const {
    return RECT{0, 0, 0, 0};
}

// Closes the editor without storing its text.
void RowListBase::CancelEdit() {
    if (m_editor != nullptr) {
        m_editor->Close();
    }
    m_editIndex = -1;
    m_focused = 0;
}

BOOL RowListBase::DeleteItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size())) {
        return FALSE;
    }
    // An edit on the deleted row is cancelled, and an edit on a later row moves down with it;
    // hover and selection are simply cleared.
    if (m_editIndex == index) {
        CancelEdit();
    } else if (m_editIndex > index) {
        --m_editIndex;
    }
    m_hover = -1;
    m_selected = -1;
    m_rows.erase(m_rows.begin() + index);
    UpdateBar();
    m_firstVisible = -1;
    m_lastVisible = -1;
    UpdateControl(true);
    return TRUE;
}

BOOL RowListBase::DeleteAllItems() {
    CancelEdit();
    m_rows.clear();
    m_hover = -1;
    m_selected = -1;
    UpdateBar();
    m_firstVisible = -1;
    m_lastVisible = -1;
    UpdateControl(true);
    return TRUE;
}

void RowListBase::SetScaleValue(float scale) {
    if (scale > 0.0f) {
        m_scale = scale;
        UpdateControl(true);
    }
}

// Row rects are relative to the band, which starts at the first visible row, so the control's
// origin is added and the part of the band scrolled above the control (m_contentOffset) is
// subtracted.
RECT RowListBase::RowOnScreen(const RECT& bandRect) const {
    RECT rect = bandRect;
    ::OffsetRect(&rect, m_rect.left, m_rect.top - m_contentOffset);
    return rect;
}

bool RowListBase::InRowArea(POINT point) {
    if (!m_rect.PtInRect(point)) {
        return false;
    }
    // The bar's strip at the right edge belongs to the bar, not to a row.
    return point.x < m_rect.left + VisibleWidth();
}

// The hovered row is tested first, because the pointer usually stays on it, and then each row
// drawn last time; m_firstVisible below 0 means no draw has set the row rects yet.
int RowListBase::RowAtPoint(POINT point) {
    if (!InRowArea(point) || m_firstVisible < 0) {
        return -1;
    }
    const int count = static_cast<int>(m_rows.size());
    if (m_hover >= 0 && m_hover < count) {
        const RECT screen = RowOnScreen(m_rows[static_cast<size_t>(m_hover)]->rect);
        if (::PtInRect(&screen, point)) {
            return m_hover;
        }
    }
    for (int i = m_firstVisible; i <= m_lastVisible && i < count; ++i) {
        const RECT screen = RowOnScreen(m_rows[static_cast<size_t>(i)]->rect);
        if (::PtInRect(&screen, point)) {
            return i;
        }
    }
    return -1;
}

BOOL RowListBase::OnControlMouseMove(UINT, POINT point) {
    if (GetItemCount() == 0 || !m_enabled || m_firstVisible < 0) {
        return FALSE;
    }
    const int hover = RowAtPoint(point);
    if (hover != m_hover) {
        m_hover = hover;
        UpdateControl(true);
    }
    return m_rect.PtInRect(point) ? TRUE : FALSE;
}

BOOL RowListBase::OnControlScroll(int, int down, POINT) {
    if (GetItemCount() * m_itemHeight <= m_rect.Height()) {
        return FALSE;
    }
    const MScroll* bar = GetScrollVertical();
    // A wheel notch moves ten bar steps; the return is FALSE, leaving the wheel unhandled, while
    // all rows fit.
    const int step = (bar != nullptr ? bar->GetScrollStep() : 0) * kWheelSteps;
    SetScrollPos(GetScrollPos() + (down ? step : -step));
    return TRUE;
}

long RowListBase::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if ((controlId == kVerticalBarId || controlId == kHorizontalBarId) && code == kNotifyScroll) {
        UpdateControl(true);
    }
    return MPanel::OnMessage(controlId, code, wParam, lParam);
}

void RowListBase::SetControlFocus(int focus) {
    if (!focus) {
        // Losing focus forces the editor closed and its text stored.
        HideEdit(1);
        UpdateControl(true);
    }
}

void RowListBase::ShowEdit() {
    // When EditNeedsFlag says so, editing also needs m_showEdit set.
    if ((EditNeedsFlag() && !m_showEdit) || !m_enabled || m_manager == nullptr) {
        return;
    }
    ListRow* row = RowAt(m_selected);
    if (row == nullptr) {
        return;
    }
    m_editIndex = m_selected;
    const RECT place = EditorRect(RowOnScreen(row->rect));
    const std::wstring text = EditorText(*row);
    if (m_editor == nullptr) {
        // Made once, with this list as both owner and host; the same window is reused for later
        // edits.
        m_editor = std::make_unique<CEditWindow>(this, this);
    }
    const EditorLook look = GetEditorLook();
    m_editor->SetColors(look.background, look.text);
    m_editor->SetMaxLength(look.maxLength);
    // If the window cannot be made, the edit index is cleared so the list does not count a closed
    // editor as open.
    if (m_editor->GetSafeHwnd() == nullptr && !m_editor->Create(place)) {
        m_editIndex = -1;
        return;
    }
    m_editor->Open(place, text, false);
    m_focused = 1;
    UpdateControl(true);
    OnEditOpened();
}

bool RowListBase::StoreEditorText(ListRow& row, const std::wstring& text) {
    if (text == row.text) {
        return false;
    }
    row.text = text;
    return true;
}

// A force of 0 returns while the editor is still on the selected row. Otherwise the text is
// written to the edited row and the editor closes. m_editIndex is cleared before Close, and
// kNotifyEditClosed carries the row index in lParam only if the text changed.
void RowListBase::HideEdit(int force) {
    if (EditNeedsFlag() && !m_showEdit) {
        return;
    }
    if (m_editIndex == m_selected && !force) {
        return;
    }
    m_focused = 0;
    if (m_editor == nullptr || m_editor->GetSafeHwnd() == nullptr || m_editIndex < 0) {
        m_editIndex = -1;
        return;
    }
    const int edited = m_editIndex;
    const std::wstring text = m_editor->GetText();
    bool changed = false;
    if (ListRow* row = RowAt(edited)) {
        changed = StoreEditorText(*row, text);
    }
    m_editIndex = -1;
    m_editor->Close();
    if (changed) {
        SendMessageW(kNotifyEditClosed, 0, static_cast<LPARAM>(edited));
    }
    UpdateControl(true);
}

void RowListBase::OnInlineEditEnd(bool keep) {
    // On Escape the row's own text goes back into the editor first, so HideEdit stores nothing new
    // and sends no change notification.
    if (!keep && m_editor != nullptr) {
        if (ListRow* row = RowAt(m_editIndex)) {
            m_editor->SetText(EditorText(*row));
        }
    }
    HideEdit(1);
}

void RowListBase::OnInlineEditFocusLost() {
    HideEdit(1);
}

void RowListBase::DrawControl(HDC hdc, const RECT&) {
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    const int itemHeight = SafeItemHeight();
    const int rowHeight = RowHeight();
    const int count = static_cast<int>(m_rows.size());
    const int range = GetScrollRange();
    const int position = GetScrollPos();
    // How far the rows are scrolled, in pixels.
    int offset = 0;
    const int overflow = count * itemHeight - height;
    if (range > 0 && overflow > 0) {
        offset = static_cast<int>(static_cast<long long>(overflow) * position / range);
    }
    m_firstVisible = std::max(0, offset / itemHeight);
    m_lastVisible = std::max(0, std::min(count - 1, (height + offset) / itemHeight));
    const int bandHeight = std::max(height, (m_lastVisible - m_firstVisible + 1) * itemHeight);
    m_contentOffset = std::max(0, offset - m_firstVisible * itemHeight);
    // Keeps the copied window inside the band, so the bottom rows are not read past the bitmap's
    // end.
    if (m_contentOffset + height > bandHeight) {
        m_contentOffset = bandHeight - height;
    }
    // The band is repainted only when the cache is invalid or its height changed; otherwise the
    // cached rows are copied again at the new content offset.
    if (!m_cacheValid || m_cache.GetSize().cy != bandHeight) {
        HDC band = UpdateMemDC(hdc, width, bandHeight);
        if (band == nullptr) {
            return;
        }
        MRender::FillSolidRect(band, 0, 0, width, bandHeight, ColorRef(0xFFFFFF));
        // What lies under the control shows behind the rows in the part that is on screen.
        MRender::DrawVerticalTransition(
            band, hdc, CRect(0, m_contentOffset, width, m_contentOffset + height),
            CRect(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom), 0, 0);
        if (count > 0) {
            const int visibleWidth = VisibleWidth();
            Gdiplus::Font* font = GetPaintFont();
            Gdiplus::Graphics graphics(band);
            graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
            for (int i = m_firstVisible; i <= m_lastVisible && i < count; ++i) {
                ListRow& row = *m_rows[static_cast<size_t>(i)];
                const int top = (i - m_firstVisible) * rowHeight;
                // Each row's rect is stored in band coordinates as it is drawn; RowOnScreen and
                // RowAtPoint read these rects back.
                row.rect = RECT{0, top, visibleWidth, top + rowHeight};
                DrawRow(graphics, band, i, row, visibleWidth, font);
            }
        }
    }
    CachedDrawing::CopyToPlace(hdc, m_rect, GetMemDC(), 0, m_contentOffset);
}

HBITMAP RowListBase::MakeDragBitmap() {
    if (!m_enabled || m_hover < 0) {
        return nullptr;
    }
    ListRow* row = RowAt(m_hover);
    if (row == nullptr) {
        return nullptr;
    }
    // Starting a drag also selects the hovered row.
    m_selected = m_hover;
    Gdiplus::Font* font = GetPaintFont(nullptr, m_fontSize + 2);
    int textWidth = 0;
    if (font != nullptr) {
        textWidth = MRender::GetTextBounds(font, &m_format, row->text.c_str()).cx;
    }
    // Width is the text width plus m_dragExtraWidth plus 10, capped at 300: text 150 and extra 20
    // give 180. The height follows the row's last drawn rect and is at least 1.
    const int width = std::min(textWidth + m_dragExtraWidth + 10, kDragTextMaxWidth);
    const int height = std::max(1, static_cast<int>(row->rect.bottom - row->rect.top));
    HDC screen = ::GetDC(nullptr);
    DWORD* bits = nullptr;
    HBITMAP bitmap = MRender::CreateARGB32Bitmap(screen, width, height, bits);
    ::ReleaseDC(nullptr, screen);
    if (bitmap == nullptr) {
        return nullptr;
    }
    HDC dc = ::CreateCompatibleDC(nullptr);
    {
        ScopedSelectObject selected(dc, bitmap);
        Gdiplus::Graphics graphics(dc);
        graphics.Clear(Gdiplus::Color(0xE61C2027));
        if (font != nullptr) {
            graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            Gdiplus::SolidBrush brush{Gdiplus::Color(m_textColor.Value())};
            // The text starts 10 pixels in, matching the 10 added to the width.
            graphics.DrawString(row->text.c_str(), static_cast<INT>(row->text.size()), font,
                                Gdiplus::RectF(10.0f, 0.0f, static_cast<Gdiplus::REAL>(width - 10),
                                               static_cast<Gdiplus::REAL>(height)),
                                &m_format, &brush);
        }
    }
    ::DeleteDC(dc);
    UpdateControl(true);
    return bitmap;
}

}  // namespace Orvo
