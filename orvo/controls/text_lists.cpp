/*
 * Text row lists built on RowListBase. TextRowList stores each row as a ListItem holding text,
 * image index, data and a mark, and finds rows by exact text or by data. MacroList, DListBox and
 * MListBox each supply their own editor colours and box, row painting and mouse handling. Painting
 * reaches DrawRow once per row, with a GDI+ graphics, a band DC, the visible width and the font.
 * Skin images come from LoadSkinImage and are owned by the list; MacroList and MListBox repaint
 * after a successful load, but DListBox does not.
 */
#include <algorithm>

#include "orvo/image_list.h"
#include "orvo/lists.h"
#include "orvo/render.h"
#include "text_format.h"

namespace Orvo {

namespace {

// A band of font size + 6 pixels, vertically centred in a row on screen.
RECT CentredBand(const RECT& row, int left, int right, int height) {
    // Integer division rounds the gap down: a 25-pixel row with a 16-pixel band gives top =
    // row.top + 4, and a band taller than the row starts above it.
    const int top = row.top + ((row.bottom - row.top) - height) / 2;
    return RECT{left, top, right, top + height};
}

// A row strip frame stretched over dest, keeping 3-pixel edges (the accent bar) unscaled.
void DrawRowStrip(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int count, int frame,
                  const RECT& dest) {
    if (image == nullptr || dest.right <= dest.left || dest.bottom <= dest.top) {
        return;
    }
    const int frameWidth = SkinFrameWidth(image, count);
    // The frame is clamped into 0..count-1, and a count below 1 acts as 1: frame 3 of a 2-frame
    // strip draws frame 1, and frame -1 draws frame 0.
    const int safeFrame = std::clamp(frame, 0, std::max(1, count) - 1);
    // The source x steps in whole frame widths and takes the full image height, so the strip's
    // frames must lie side by side in a single row.
    MRender::DrawImageFrame(&graphics, image, dest, safeFrame * frameWidth, 0, frameWidth,
                            static_cast<int>(image->GetHeight()), 3);
}

// Negative sizes clamp to zero, so in a list narrower than 65 pixels the text box becomes empty
// rather than inverted.
Gdiplus::RectF BoxF(int x, int y, int width, int height) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y),
                          static_cast<Gdiplus::REAL>(std::max(0, width)),
                          static_cast<Gdiplus::REAL>(std::max(0, height)));
}

}  // namespace

TextRowList::TextRowList(MObject* parent, UINT id, const RECT& rect, int visible)
    : RowListBase(parent, id, rect, visible) {}

ListItem* TextRowList::ItemAt(int index) {
    // The cast is unchecked, so every row in these lists must be a ListItem, which is what
    // AddString and InsertString create.
    return static_cast<ListItem*>(RowAt(index));
}

int TextRowList::AddString(const wchar_t* text, int image) {
    return AddString(text, 0, image);
}

int TextRowList::AddString(const wchar_t* text, long data, int image) {
    auto item = std::make_unique<ListItem>();
    item->text = text != nullptr ? text : L"";
    item->image = image;
    item->data = data;
    // A null text is stored as empty; whether the view follows the new row depends on
    // ScrollsToNewRows, and the result is whatever InsertRow returns.
    return InsertRow(-1, std::move(item), ScrollsToNewRows());
}

// The parameter order differs from AddString: here image comes before data.
int TextRowList::InsertString(int index, const wchar_t* text, int image, long data) {
    auto item = std::make_unique<ListItem>();
    item->text = text != nullptr ? text : L"";
    item->image = image;
    item->data = data;
    return InsertRow(index, std::move(item), ScrollsToNewRows());
}

BOOL TextRowList::SetItemData(int index, long data) {
    ListItem* item = ItemAt(index);
    if (item == nullptr) {
        return FALSE;
    }
    item->data = data;
    return TRUE;
}

long TextRowList::GetItemData(int index) {
    ListItem* item = ItemAt(index);
    // A missing row reads as 0, which cannot be told apart from a row that stores 0.
    return item != nullptr ? item->data : 0;
}

std::wstring TextRowList::GetItemText(int index) {
    ListItem* item = ItemAt(index);
    return item != nullptr ? item->text : std::wstring();
}

BOOL TextRowList::ModifyItemString(int index, const wchar_t* text) {
    ListItem* item = ItemAt(index);
    if (item == nullptr) {
        return FALSE;
    }
    item->text = text != nullptr ? text : L"";
    return TRUE;
}

int TextRowList::FindString(const wchar_t* text) {
    // Null matches a row with empty text. The comparison is exact and case-sensitive, and the
    // first match wins, so later duplicates are never found.
    const std::wstring wanted = text != nullptr ? text : L"";
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->text == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TextRowList::FindItemData(long data) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The first row with equal data wins, and the cast again relies on every row being a
        // ListItem.
        if (static_cast<ListItem*>(m_rows[i].get())->data == data) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TextRowList::SetCurData(long data) {
    const int index = FindItemData(data);
    // Returns -1 when no row carries the data; otherwise it returns SetCurSel's result for the
    // first matching row.
    return index < 0 ? -1 : SetCurSel(index);
}

long TextRowList::GetCurData() {
    // If m_selected names no row, the result is 0.
    return GetItemData(m_selected);
}

HBITMAP TextRowList::GetControlDropBitmap() {
    return MakeDragBitmap();
}

MacroList::MacroList(MObject* parent, UINT id, const RECT& rect, int visible)
    : TextRowList(parent, id, rect, visible) {
    SetTextColor(Argb(0xFFB8D3EF));
}

int MacroList::SetImage(const wchar_t* fileName, int count) {
    std::unique_ptr<Gdiplus::Image> image = LoadSkinImage(fileName);
    // A failed load returns 0 and keeps the previous image and count.
    if (image == nullptr) {
        return 0;
    }
    m_rowImage = std::move(image);
    m_rowImageCount = std::max(1, count);
    UpdateControl(true);
    return 1;
}

int MacroList::SetEditImage(const wchar_t* fileName, int count) {
    std::unique_ptr<Gdiplus::Image> image = LoadSkinImage(fileName);
    if (image == nullptr) {
        return 0;
    }
    m_editImage = std::move(image);
    m_editImageCount = std::max(1, count);
    UpdateControl(true);
    return 1;
}

RECT MacroList::GetEditIconRect() const {
    // Without an edit image the icon box is empty, and that empty box is what the button-up
    // handler passes on.
    if (m_editImage == nullptr) {
        return RECT{0, 0, 0, 0};
    }
    const int width = SkinFrameWidth(m_editImage.get(), m_editImageCount);
    const int height = static_cast<int>(m_editImage->GetHeight());
    const int visibleWidth = const_cast<MacroList*>(this)->VisibleWidth();
    // The icon sits 15 pixels in from the visible right edge and is centred in a row, in
    // row-relative coordinates that DrawRow offsets by the row top. With width 300, a 20x12 frame
    // and a 32-pixel row, x = 265 and y = 10.
    const int x = visibleWidth - width - 15;
    const int y = (RowHeight() - height) / 2;
    return RECT{x, y, x + width, y + height};
}

RowListBase::EditorLook MacroList::GetEditorLook() const {
    return EditorLook{ColorRef(0x50533D), ColorRef(0xFFFFFF), 30};
}

RECT MacroList::EditorRect(const RECT& row) const {
    // The band runs from 15 pixels in to 50 pixels short of the right edge, matching the text box
    // in DrawRow, and is font size + 6 tall.
    return CentredBand(row, row.left + 15, row.right - 50, m_fontSize + 6);
}

void MacroList::DrawRow(Gdiplus::Graphics& graphics, HDC, int index, ListRow& row, int visibleWidth,
                        Gdiplus::Font* font) {
    const int height = RowHeight();
    const bool edited = m_showEdit && index == m_editIndex;
    const bool active = index == m_hover || index == m_selected || edited;
    // Frame 1 is drawn for a hovered, selected or edited row and frame 0 otherwise. The strip
    // stops one pixel short of the row height, leaving a gap between rows.
    DrawRowStrip(graphics, m_rowImage.get(), m_rowImageCount, active ? 1 : 0,
                 RECT{0, row.rect.top, visibleWidth, row.rect.top + height - 1});
    // A row being edited gets its strip but no icon and no text.
    if (edited) {
        return;
    }
    if (m_editImage != nullptr) {
        RECT icon = GetEditIconRect();
        ::OffsetRect(&icon, 0, row.rect.top);
        // The selected row uses icon frame 2 and every other row uses frame 0; this method never
        // draws frame 1.
        DrawStripFrame(
            graphics, m_editImage.get(), m_editImageCount, index == m_selected ? 2 : 0,
            Gdiplus::Rect(icon.left, icon.top, icon.right - icon.left, icon.bottom - icon.top));
    }
    if (font != nullptr) {
        const auto* item = dynamic_cast<const ListItem*>(&row);
        // This dynamic_cast is checked, unlike the static casts elsewhere; a marked ListItem is
        // drawn in m_markColor.
        const Argb colour = item != nullptr && item->marked ? m_markColor : m_textColor;
        Gdiplus::SolidBrush brush{Gdiplus::Color(colour.Value())};
        // The text box starts at x 15 and ends 50 pixels short of the visible width, clear of the
        // edit icon: a width of 300 gives a box 235 wide.
        graphics.DrawString(row.text.c_str(), static_cast<INT>(row.text.size()), font,
                            BoxF(15, row.rect.top, visibleWidth - 50 - 15, height), &m_format,
                            &brush);
    }
}

void MacroList::SetItemMarked(int index, bool marked) {
    ListItem* item = ItemAt(index);
    // Unknown indices are ignored, and the list repaints only when the mark actually changes.
    if (item != nullptr && item->marked != marked) {
        item->marked = marked;
        UpdateControl(true);
    }
}

bool MacroList::GetItemMarked(int index) {
    const ListItem* item = ItemAt(index);
    return item != nullptr && item->marked;
}

BOOL MacroList::OnControlLButtonDown(UINT, POINT point) {
    return PressSelectsHovered(point);
}

BOOL MacroList::OnControlLButtonUp(UINT, POINT point) {
    // MacroList passes its edit icon box to ReleaseSelectsHovered, while DListBox passes an empty
    // rectangle.
    return ReleaseSelectsHovered(point, GetEditIconRect());
}

BOOL MacroList::OnControlLButtonDblClk(UINT, POINT point) {
    return SelectHovered(point, true);
}

BOOL MacroList::OnControlRButtonUp(UINT, POINT point) {
    return RightReleaseSelects(point, false);
}

DListBox::DListBox(MObject* parent, UINT id, const RECT& rect, int visible)
    : TextRowList(parent, id, rect, visible) {}

// The frame count is ignored, and the control is not repainted after loading.
int DListBox::SetEditImage(const wchar_t* fileName, int) {
    std::unique_ptr<Gdiplus::Image> image = LoadSkinImage(fileName);
    if (image == nullptr) {
        return 0;
    }
    m_editImage = std::move(image);
    return 1;
}

RowListBase::EditorLook DListBox::GetEditorLook() const {
    return EditorLook{ColorRef(0xFFFFFF), ColorRef(0x050505), 120};
}

RECT DListBox::EditorRect(const RECT& row) const {
    return CentredBand(row, row.left + 6, row.right - 6, m_fontSize + 6);
}

void DListBox::DrawRow(Gdiplus::Graphics& graphics, HDC band, int index, ListRow& row,
                       int visibleWidth, Gdiplus::Font*) {
    const bool active = index == m_hover || index == m_selected;
    // The text box spans the full visible width for one item height, while the highlight below is
    // inset one pixel on each side.
    const RECT box{0, row.rect.top, visibleWidth, row.rect.top + m_itemHeight};
    if (active) {
        Gdiplus::SolidBrush fill{Gdiplus::Color(m_highlight.Value())};
        graphics.FillRectangle(&fill, 1, row.rect.top, std::max(0, visibleWidth - 2), m_itemHeight);
        // GDI text below writes into the band directly.
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    // Active rows use a fixed text colour over the highlight. Text is centred on one line, cut
    // with an ellipsis, and an ampersand is shown as is.
    MRender::DrawTextW(band, box, row.text.c_str(),
                       active ? ColorRef(0x050505) : m_textColor.ToColorRef(), GetGDIFont(),
                       DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

BOOL DListBox::OnControlLButtonDown(UINT, POINT point) {
    return PressSelectsHovered(point);
}

BOOL DListBox::OnControlLButtonUp(UINT, POINT point) {
    return ReleaseSelectsHovered(point, RECT{0, 0, 0, 0});
}

BOOL DListBox::OnControlLButtonDblClk(UINT, POINT point) {
    return SelectHovered(point, false);
}

BOOL DListBox::OnControlRButtonDown(UINT, POINT point) {
    return SelectHovered(point, true);
}

BOOL DListBox::OnControlRButtonUp(UINT, POINT point) {
    return RightReleaseSelects(point, false);
}

MListBox::MListBox(MObject* parent, UINT id, const RECT& rect, int visible)
    : TextRowList(parent, id, rect, visible) {
    SetTextColor(Argb(0xFEFFFFFF));
    // The icon column is 5 + m_dragExtraWidth wide, and the text offset of 35 in DrawRow equals 5
    // plus 30, so changing this value alone misaligns the text.
    m_dragExtraWidth = 30;
}

int MListBox::SetImage(const wchar_t* fileName, int) {
    std::unique_ptr<Gdiplus::Image> image = LoadSkinImage(fileName);
    if (image == nullptr) {
        return 0;
    }
    // The image becomes the background of the edited row, and the frame count is ignored.
    m_editedImage = std::move(image);
    UpdateControl(true);
    return 1;
}

RowListBase::EditorLook MListBox::GetEditorLook() const {
    return EditorLook{ColorRef(0xF8F8F7), m_textColor.ToColorRef(), 120};
}

RECT MListBox::EditorRect(const RECT& row) const {
    const int left = row.left + 3 + (m_imageList != nullptr ? m_dragExtraWidth : 0);
    int height = m_fontSize + 6;
    // Sizes 8 and 14 are special cases: size 8 gives 12 instead of 14, and size 14 gives 21
    // instead of 20; every other size gets size + 6.
    if (m_fontSize == 8) {
        height = 12;
    } else if (m_fontSize == 14) {
        height += 1;
    }
    return CentredBand(row, left, row.right - 1, height);
}

void MListBox::DrawRow(Gdiplus::Graphics& graphics, HDC, int index, ListRow& row, int visibleWidth,
                       Gdiplus::Font* font) {
    const ListItem& item = static_cast<ListItem&>(row);
    const int top = row.rect.top;
    const bool edited = m_showEdit && index == m_editIndex;
    // An edited row with an image has it stretched over the row, keeping 6-pixel edges. Without
    // that image, an edited row falls through to the selection or hover fill, where selection wins
    // the colour.
    if (edited && m_editedImage != nullptr) {
        MRender::DrawImageFrame(&graphics, m_editedImage.get(),
                                RECT{0, top, visibleWidth, top + m_itemHeight}, 0, 0,
                                static_cast<int>(m_editedImage->GetWidth()),
                                static_cast<int>(m_editedImage->GetHeight()), 6);
    } else if (index == m_selected || index == m_hover) {
        Gdiplus::SolidBrush fill{
            Gdiplus::Color((index == m_selected ? m_highlight2 : m_highlight).Value())};
        graphics.FillRectangle(&fill, 0, top, visibleWidth, m_itemHeight);
    }
    // An image index of -1 means the row has no icon.
    if (m_imageList != nullptr && item.image != -1) {
        const RECT column{5, top, 5 + m_dragExtraWidth, top + m_itemHeight};
        m_imageList->DrawItemIcon(&graphics, column, item.image, 0);
    }
    // The edited row keeps its icon but shows no text.
    if (edited || font == nullptr) {
        return;
    }
    const int left = m_imageList != nullptr ? 35 : 5;
    Gdiplus::SolidBrush brush{Gdiplus::Color(m_textColor.Value())};
    graphics.DrawString(row.text.c_str(), static_cast<INT>(row.text.size()), font,
                        BoxF(left, top, visibleWidth - left, m_itemHeight), &m_format, &brush);
}

BOOL MListBox::OnControlLButtonDown(UINT, POINT point) {
    if (!m_rect.PtInRect(point)) {
        return FALSE;
    }
    if (!m_enabled) {
        // A disabled list still takes the press, so nothing under it gets it.
        return TRUE;
    }
    // Select runs only when a row is hovered, but HideEdit runs on every enabled press inside the
    // control. The pressed notice carries the hovered index and is sent even when that row was
    // already selected.
    const bool changed = m_hover >= 0 && Select(m_hover);
    HideEdit(0);
    if (changed) {
        UpdateControl(true);
    }
    if (m_hover >= 0) {
        SendMessageW(kNotifyPressed, static_cast<WPARAM>(m_hover));
    }
    return TRUE;
}

BOOL MListBox::OnControlLButtonUp(UINT, POINT point) {
    return SelectHovered(point, false);
}

BOOL MListBox::OnControlLButtonDblClk(UINT, POINT point) {
    return SelectHovered(point, true);
}

BOOL MListBox::OnControlRButtonUp(UINT, POINT point) {
    return RightReleaseSelects(point, true);
}

}  // namespace Orvo
