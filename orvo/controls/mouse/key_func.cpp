/*
 * Draws a fixed-height list of caption rows, each optionally with a two-frame icon strip loaded
 * from the skin directory, and tracks one hovered row and one selected row. Every row is the same
 * height and stacked from the top of the control, so GetItemRect and the hit test compute a row's
 * position from its index. Mouse handlers update hover and selection and send kNotifyClicked on
 * release. Painting goes through CachedDrawing, which calls Paint on the cache DC; hovered and
 * selected rows use the second icon frame and the accent text colour.
 */
#include "orvo/key_func.h"

#include "../../core/control_setters.h"
#include "../item_fields.h"
#include "../cached_drawing.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

constexpr int kIconLeft = 10;
constexpr int kIconFrames = 2;

}  // namespace

KeyFuncList::KeyFuncList(MObject* parent, UINT id, const RECT& rect, int visible, int enabled,
                         int rowHeight, int captionLeft, bool drawsIcons)
    : MPanel(parent, id, rect, visible),
      m_rowHeight(rowHeight),
      m_captionLeft(captionLeft),
      m_drawsIcons(drawsIcons) {
    // m_enabled is taken from the constructor argument rather than left at the panel's default.
    m_enabled = enabled;
}

KeyFuncList::~KeyFuncList() = default;

void KeyFuncList::AddItem(const wchar_t* caption, int data, const wchar_t* iconFile) {
    Row row;
    row.caption = caption != nullptr ? caption : L"";
    row.data = data;
    // An icon is loaded only when its file exists under the skin directory; otherwise the row has
    // no icon and draws its caption alone.
    if (iconFile != nullptr && *iconFile != L'\0') {
        const std::wstring path = Manager::GetSkinDirectory() + iconFile;
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            row.icon = MRender::LoadImageFromFile(path.c_str());
            if (row.icon != nullptr) {
                // The image holds two frames side by side: a 64-pixel-wide image gives 32-pixel
                // frames, with the lit frame starting at x = 32.
                row.iconFrameWidth = static_cast<int>(row.icon->GetWidth()) / kIconFrames;
                row.iconFrameHeight = static_cast<int>(row.icon->GetHeight());
            }
        }
    }
    m_rows.push_back(std::move(row));
}

void KeyFuncList::ClearList() {
    m_rows.clear();
    m_selected = -1;
    m_hover = -1;
    UpdateControl(TRUE);
}

void KeyFuncList::SetCurData(int data) {
    // Data matching no row leaves the selection unchanged; when several rows hold the same data,
    // the first is selected.
    const int index = IndexOf(m_rows, &Row::data, data);
    if (index >= 0) {
        m_selected = index;
    }
    UpdateControl(TRUE);
}

int KeyFuncList::GetCurData() const {
    // Returns 0 when nothing is selected, which cannot be told apart from a row whose data is 0.
    return FieldAt(m_rows, m_selected, &Row::data, 0);
}

int KeyFuncList::GetItemData(int index) const {
    return FieldAt(m_rows, index, &Row::data, 0);
}

void KeyFuncList::SetSelectItem(int index) {
    SetAndRepaint(*this, m_selected, index, TRUE);
}

int KeyFuncList::GetSelectItem() const {
    return m_selected;
}

int KeyFuncList::SetItemText(int index, const wchar_t* caption) {
    return SetField(m_rows, index, &Row::caption, std::wstring(caption != nullptr ? caption : L""))
               ? 1
               : 0;
}

std::wstring KeyFuncList::GetItemText(int index) const {
    return FieldAt(m_rows, index, &Row::caption, std::wstring());
}

int KeyFuncList::GetItemCount() const {
    return static_cast<int>(m_rows.size());
}

CRect KeyFuncList::GetItemRect(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        return CRect();
    }
    // The rect is relative to the control's top-left corner, not in the parent's coordinates.
    return CRect(0, index * m_rowHeight, m_rect.Width(), (index + 1) * m_rowHeight);
}

bool KeyFuncList::HasIcon(int index) const {
    return index >= 0 && index < static_cast<int>(m_rows.size()) &&
           m_rows[static_cast<size_t>(index)].icon != nullptr;
}

int KeyFuncList::RowAt(POINT point) const {
    return StackedRowAt(m_rect, point, m_rowHeight, GetItemCount());
}

BOOL KeyFuncList::OnControlMouseMove(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    int hover = -1;
    if (m_rect.PtInRect(point)) {
        const CRect current = GetItemRect(m_hover);
        const POINT local = {point.x - m_rect.left, point.y - m_rect.top};
        // A pointer still inside the hovered row keeps it without a search; otherwise StackedRowAt
        // works the row out from its height: rect top 100, row height 30 and y 165 give row 2 if
        // that row exists.
        hover = m_hover >= 0 && current.PtInRect(local) ? m_hover : RowAt(point);
        ::SetCursor(::LoadCursorW(nullptr, hover >= 0 ? IDC_HAND : IDC_ARROW));
    } else {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    }
    if (hover != m_hover) {
        m_hover = hover;
        UpdateControl(TRUE);
    }
    // Returns TRUE only while the pointer is over a row.
    return hover >= 0;
}

BOOL KeyFuncList::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !m_rect.PtInRect(point) || m_hover < 0) {
        return FALSE;
    }
    m_selected = m_hover;
    UpdateControl(TRUE);
    return TRUE;
}

BOOL KeyFuncList::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled || !m_rect.PtInRect(point) || m_hover < 0) {
        return FALSE;
    }
    // The selected index goes in lParam, with wParam 0.
    SendMessageW(kNotifyClicked, 0, static_cast<LPARAM>(GetSelectItem()));
    return TRUE;
}

void KeyFuncList::SetControlRect(const CRect& rect) {
    MControl::SetControlRect(rect);
    if (MControl* bar = GetScrollVertical()) {
        const CRect before = bar->GetRect();
        CRect after = before;
        // The vertical bar is moved to the new right edge at kScrollBarWidth wide, and the union
        // of its old and new rects is repainted so no stale bar remains.
        after.right = rect.right;
        after.left = rect.right - kScrollBarWidth;
        bar->SetRect(after);
        UpdateControl(CRect::Union(before, after), FALSE, TRUE);
    }
}

void KeyFuncList::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) { Paint(cache); });
}

void KeyFuncList::Paint(HDC cache) {
    const int width = m_rect.Width();
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(m_renderingHint));
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeDefault);
    Gdiplus::Font* font = GetPaintFont();
    const Gdiplus::StringFormat* format = GetStringFormat(0, 4, Gdiplus::StringFormatFlagsNoWrap);
    Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
    Gdiplus::SolidBrush accent(Gdiplus::Color(Manager::GetSelectColor().Value()));

    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const int top = static_cast<int>(i) * m_rowHeight;
        // A row counts as lit when it is either hovered or selected; lit rows use icon frame 1 and
        // the accent brush.
        const bool lit = static_cast<int>(i) == m_hover || static_cast<int>(i) == m_selected;
        if (m_drawsIcons && row.icon != nullptr && row.iconFrameWidth > 0) {
            const int frame = lit ? 1 : 0;
            MRender::DrawImageExact(
                &graphics, row.icon.get(),
                Gdiplus::Rect(kIconLeft, top + (m_rowHeight - row.iconFrameHeight) / 2,
                              row.iconFrameWidth, row.iconFrameHeight),
                frame * row.iconFrameWidth, 0, row.iconFrameWidth, row.iconFrameHeight);
        }
        if (font != nullptr && !row.caption.empty()) {
            graphics.DrawString(row.caption.c_str(), -1, font,
                                Gdiplus::RectF(static_cast<Gdiplus::REAL>(m_captionLeft),
                                               static_cast<Gdiplus::REAL>(top),
                                               static_cast<Gdiplus::REAL>(width - m_captionLeft),
                                               static_cast<Gdiplus::REAL>(m_rowHeight)),
                                format, lit ? &accent : &white);
        }
    }
}

}  // namespace Orvo
