/*
 * Three picker controls share one entry-list behaviour. PickerList keeps the hover and selection
 * indexes, hit-tests mouse points against each entry's rect, and sends pressed and clicked
 * notifications. Each subclass stores its own entry type, lays out the rects in control-local
 * coordinates, and paints them. ReporteCtrl lays colour-striped cards side by side, MouseCtrl
 * draws callout lines with labels placed from two scaled points, and MouseKeyCtrl stacks
 * full-width name and description rows with a tooltip per row. Every Paint call runs Layout first,
 * so the rects follow the current size and scale before drawing and before the next hit test.
 */
#include "orvo/mouse_pickers.h"

#include <memory>
#include <string>
#include <vector>

#include "../../core/control_setters.h"
#include "../item_fields.h"
#include "../cached_drawing.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

constexpr Argb kCardFill(0xFF231C14);
constexpr Argb kDarkText(0xFF050505);
constexpr Argb kRowFill(0xFF212D3B);
constexpr Argb kRowActiveFill(0xFF3D556D);
constexpr ColorRef kRowActiveText = ColorRef::FromRgb(184, 210, 239);
constexpr int kCardRadius = 10;
constexpr int kCardWidth = 108;
constexpr int kStripWidth = 20;

Gdiplus::Color ToGdiplus(Argb colour) {
    return Gdiplus::Color(colour.Value());
}

// Sets entry `index`'s text; false out of range or when it reads so already.
template <typename Entry>
bool ReplaceText(std::vector<Entry>& entries, int index, std::wstring Entry::*field,
                 const wchar_t* text) {
    // A null text counts as empty, so passing nullptr for an entry that is already empty returns
    // false.
    const std::wstring value = text != nullptr ? text : L"";
    if (index < 0 || index >= static_cast<int>(entries.size()) ||
        entries[static_cast<size_t>(index)].*field == value) {
        // The false return lets callers skip the repaint when nothing changed.
        return false;
    }
    entries[static_cast<size_t>(index)].*field = value;
    return true;
}

// Sets the text of the first entry with that key value.
template <typename Entry>
void DescribeKey(std::vector<Entry>& entries, int keyValue, std::wstring Entry::*field,
                 const wchar_t* text) {
    for (Entry& entry : entries) {
        // Only the first match is written. Later entries sharing that key keep their text, and an
        // unknown key changes nothing.
        if (entry.keyValue == keyValue) {
            entry.*field = text != nullptr ? text : L"";
            break;
        }
    }
}

}  // namespace

PickerList::PickerList(MObject* parent, UINT id, const RECT& rect, int visible, PressRule pressRule)
    : MPanel(parent, id, rect, visible), m_pressRule(pressRule) {}

// Hover and selection are reset along with the entries, so no index outlives the entry it named;
// the method always returns 1.
int PickerList::DeleteAllItems() {
    ClearEntries();
    m_selected = -1;
    m_hover = -1;
    UpdateControl(TRUE);
    return 1;
}

void PickerList::SetSelectItem(int index) {
    SetAndRepaint(*this, m_selected, index, TRUE);
}

int PickerList::GetSelectItem() const {
    return m_selected;
}

int PickerList::GetItemCount() const {
    return static_cast<int>(EntryCount());
}

int PickerList::GetItemKeyValue(int index) const {
    // An out-of-range index gives 0, the same value as an entry whose key is 0.
    return index >= 0 && index < GetItemCount() ? EntryKeyValue(static_cast<size_t>(index)) : 0;
}

void PickerList::SetScaleValue(float scale) {
    m_scale = scale;
    // The new scale takes effect through Layout, which in MouseCtrl and MouseKeyCtrl multiplies
    // the sizes by it.
    Layout();
    UpdateControl(TRUE);
}

CRect PickerList::GetItemRect(int index) const {
    return index >= 0 && index < GetItemCount() ? EntryRect(static_cast<size_t>(index)) : CRect();
}

// Each subclass AddItem calls this right after its push_back, so the returned index is the new
// last entry, e.g. 2 after the third add.
int PickerList::EntryAdded() {
    Layout();
    UpdateControl(TRUE);
    return GetItemCount() - 1;
}

// Hovered and selected entries both paint highlighted.
bool PickerList::IsLit(size_t index) const {
    const int i = static_cast<int>(index);
    return i == m_hover || i == m_selected;
}

// Entry rects are relative to the control's top-left corner, so the window point is shifted by
// m_rect before testing.
int PickerList::EntryAt(POINT point) const {
    if (!m_rect.PtInRect(point)) {
        return -1;
    }
    const POINT local = {point.x - m_rect.left, point.y - m_rect.top};
    // The hovered entry is tested first, so where two rects overlap, the entry already under the
    // mouse keeps the hover instead of the one earlier in the list.
    if (m_hover >= 0 && m_hover < GetItemCount() &&
        EntryRect(static_cast<size_t>(m_hover)).PtInRect(local)) {
        return m_hover;
    }
    for (size_t i = 0; i < EntryCount(); ++i) {
        if (EntryRect(i).PtInRect(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL PickerList::OnControlMouseMove(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    const int hover = EntryAt(point);
    // Repaints only when the hovered index changes, not on every move.
    if (hover != m_hover) {
        m_hover = hover;
        UpdateControl(TRUE);
    }
    // Tells the caller whether the mouse is over an entry.
    return hover >= 0;
}

BOOL PickerList::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled) {
        // A disabled control still swallows the press.
        return TRUE;
    }
    // Under kInsideControl any press inside the control counts, so a press between entries sets
    // the selection to -1 and sends kNotifyPressed with -1 cast to WPARAM. Under kOnEntryOnly an
    // entry must be hovered.
    const bool onEntry = m_pressRule == PressRule::kInsideControl || m_hover >= 0;
    if (onEntry && m_rect.PtInRect(point)) {
        m_selected = m_hover;
        SendMessageW(kNotifyPressed, static_cast<WPARAM>(m_hover), 0);
    }
    UpdateControl(TRUE);
    return TRUE;
}

BOOL PickerList::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // Under the inside-the-control rule, a release after a press between entries is silent.
    const bool pressed = m_pressRule == PressRule::kInsideControl ? m_selected != -1 : m_hover >= 0;
    if (pressed && m_rect.PtInRect(point)) {
        // The clicked index is whichever entry is hovered at release, which need not be the one
        // pressed.
        m_selected = m_hover;
        SendMessageW(kNotifyClicked, static_cast<WPARAM>(m_hover), 0);
    }
    UpdateControl(TRUE);
    return TRUE;
}

void PickerList::SetControlRect(const CRect& rect) {
    // Entry rects depend on the size, so they are rebuilt after the base class stores the new
    // rect.
    MPanel::SetControlRect(rect);
    Layout();
}

void PickerList::DrawControl(HDC hdc, const RECT&) {
    // Paint draws into the cache in control-local coordinates, the same space the entry rects use.
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) { Paint(cache); });
}

ReporteCtrl::ReporteCtrl(MObject* parent, UINT id, const RECT& rect, int visible)
    : PickerEntries(parent, id, rect, visible, PressRule::kOnEntryOnly) {}

int ReporteCtrl::AddItem(const wchar_t* text, int keyValue, ColorRef colour) {
    // Cards keep insertion order, and Layout fills in their rects.
    m_entries.push_back(ReportRateCard{text != nullptr ? text : L"", keyValue, colour, CRect()});
    return EntryAdded();
}

void ReporteCtrl::SetSelectItemValue(int keyValue) {
    // An unknown key leaves the selection as it was, but the control repaints either way.
    const int index = IndexOf(m_entries, &ReportRateCard::keyValue, keyValue);
    if (index >= 0) {
        m_selected = index;
    }
    UpdateControl(TRUE);
}

std::wstring ReporteCtrl::GetItemKeyName(int index) const {
    return FieldAt(m_entries, index, &ReportRateCard::text, std::wstring());
}

void ReporteCtrl::SetItemText(int index, const wchar_t* text) {
    if (!ReplaceText(m_entries, index, &ReportRateCard::text, text)) {
        return;
    }
    UpdateControl(TRUE);
}

// Cards sit kCardPitch apart starting at kFirstCardX, with no scaling. Each rect spans the
// 108-pixel card plus one pixel on either side, so Paint recovers the card's left edge as
// rect.left + 1. Example: a card at x = 50 gets a rect from 49 to 159 while its fill runs 50 to
// 158.
void ReporteCtrl::Layout() {
    const int height = m_rect.Height();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int x = kFirstCardX + kCardPitch * static_cast<int>(i);
        m_entries[i].rect = CRect(x - 1, 0, x + 109, height);
    }
}

void ReporteCtrl::Paint(HDC cache) {
    const int height = m_rect.Height();
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::Font* font = GetPaintFont();
    const Gdiplus::StringFormat* format = GetStringFormat(0, 4, Gdiplus::StringFormatFlagsNoWrap);
    const Argb accent = Manager::GetSelectColor();

    // Layout runs before painting so the card rects follow the current height.
    Layout();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ReportRateCard& entry = m_entries[i];
        const int x = entry.rect.left + 1;
        // Cards are inset one pixel top and bottom, running from y = 1 to height - 1.
        MRender::DrawRoundRectange(&graphics, x, 1, kCardWidth, height - 2, kCardRadius, kCardFill);
        // The colour strip: the card's left end, its left corners rounded like the card.
        Gdiplus::GraphicsPath strip;
        // The arc box is twice the radius so each quarter arc matches the card's corner. The
        // bottom arc's box starts one diameter above height - 1 so it ends on the card's bottom
        // edge.
        const int diameter = 2 * kCardRadius;
        strip.AddArc(x, 1, diameter, diameter, 180.0f, 90.0f);
        strip.AddLine(x + kCardRadius, 1, x + kStripWidth, 1);
        strip.AddLine(x + kStripWidth, 1, x + kStripWidth, height - 1);
        strip.AddLine(x + kStripWidth, height - 1, x + kCardRadius, height - 1);
        strip.AddArc(x, height - 1 - diameter, diameter, diameter, 90.0f, 90.0f);
        strip.CloseFigure();
        // The card's own colour is made fully opaque for the strip.
        Gdiplus::SolidBrush stripBrush(ToGdiplus(entry.colour.ToArgb(255)));
        graphics.FillPath(&stripBrush, &strip);
        // Text starts 29 pixels into the card, past the strip, and its 80-pixel box ends one pixel
        // beyond the card's right edge.
        if (font != nullptr && !entry.text.empty()) {
            graphics.DrawString(entry.text.c_str(), -1, font,
                                Gdiplus::RectF(static_cast<Gdiplus::REAL>(x + 29), 0, 80,
                                               static_cast<Gdiplus::REAL>(height)),
                                format, m_textBrush.get());
        }
        if (IsLit(i)) {
            // Lit cards are drawn again in the manager's selection colour, on top of the card and
            // its text.
            MRender::DrawRoundRectange(&graphics, x, 1, kCardWidth, height - 2, kCardRadius, accent,
                                       2, Argb());
        }
    }
}

MouseCtrl::MouseCtrl(MObject* parent, UINT id, const RECT& rect, int visible)
    : PickerEntries(parent, id, rect, visible, PressRule::kInsideControl) {
    // Four image frames; Paint shows frame 1 for lit callouts and frame 0 otherwise.
    m_imageCount = 4;
}

int MouseCtrl::AddItem(const wchar_t* text, int keyValue, int side, POINT pointA, POINT pointB) {
    MouseCallout entry;
    entry.text = text != nullptr ? text : L"";
    entry.keyValue = keyValue;
    entry.side = side;
    entry.a = pointA;
    entry.b = pointB;
    m_entries.push_back(entry);
    return EntryAdded();
}

std::wstring MouseCtrl::GetItemText(int index) const {
    return FieldAt(m_entries, index, &MouseCallout::text, std::wstring());
}

void MouseCtrl::SetItemText(int index, const wchar_t* text) {
    if (!ReplaceText(m_entries, index, &MouseCallout::text, text)) {
        return;
    }
    UpdateControl(TRUE);
}

int MouseCtrl::SetItemKeyDesc(int keyValue, const wchar_t* text) {
    DescribeKey(m_entries, keyValue, &MouseCallout::text, text);
    UpdateControl(TRUE);
    return 1;
}

void MouseCtrl::SetLabelWidth(int width) {
    // A width of zero or less restores the default kLabelWidth.
    m_labelWidth = width > 0 ? width : kLabelWidth;
    Layout();
    UpdateControl(TRUE);
}

void MouseCtrl::Layout() {
    // Computed in pixels times the scale and cut to whole pixels at the end.
    const float s = m_scale;
    // static_cast truncates toward zero, so negative coordinates round up rather than down.
    const auto cut = [](float value) { return static_cast<int>(value); };
    for (MouseCallout& entry : m_entries) {
        const float ax = entry.a.x * s;
        const float ay = entry.a.y * s;
        const float bx = entry.b.x * s;
        const float by = entry.b.y * s;
        // Side 1 puts the label to the right of point b, starting one scaled pixel past it. Any
        // other side puts it to the left of point a, ending one scaled pixel before it. Both are 2
        // * kLabelHalfHeight scaled pixels high, centred on the point's y. Example: at scale 1.5
        // with b.x = 100 and side 1, bx = 150, so the left edge is cut(151.5) = 151.
        if (entry.side == 1) {
            entry.rect = CRect(cut(bx + s), cut(by - kLabelHalfHeight * s),
                               cut(bx + (m_labelWidth + 1) * s), cut(by + kLabelHalfHeight * s));
        } else {
            entry.rect = CRect(cut(ax - (m_labelWidth + 1) * s), cut(ay - kLabelHalfHeight * s),
                               cut(ax - s), cut(ay + kLabelHalfHeight * s));
        }
    }
}

void MouseCtrl::Paint(HDC cache) {
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::Font* font = GetPaintFont(nullptr, kFontSize);
    const Gdiplus::StringFormat* format = GetStringFormat(1, 4, Gdiplus::StringFormatFlagsNoWrap);
    const float s = m_scale;
    Gdiplus::Pen normal(Gdiplus::Color(0xFFFFFFFF), 2.0f);
    Gdiplus::Pen active(ToGdiplus(Manager::GetSelectColor()), 2.0f);
    Gdiplus::SolidBrush darkText(ToGdiplus(kDarkText));

    // Layout runs first so the label rects match the scale the lines are drawn at.
    Layout();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const MouseCallout& entry = m_entries[i];
        const bool lit = IsLit(i);
        Gdiplus::Pen* pen = lit ? &active : &normal;
        // The points are scaled the same way Layout scales them, so the lines meet their labels.
        const Gdiplus::PointF a(entry.a.x * s, entry.a.y * s);
        const Gdiplus::PointF b(entry.b.x * s, entry.b.y * s);
        graphics.DrawLine(pen, a, b);
        // The dot goes at the end opposite the label: near a for side 1, near b otherwise. Its 6s
        // box centres the circle 2s left of a, or 2s right of b, at the point's height.
        const Gdiplus::PointF dot = entry.side == 1 ? Gdiplus::PointF(a.X - 5 * s, a.Y - 3 * s)
                                                    : Gdiplus::PointF(b.X - s, b.Y - 3 * s);
        graphics.DrawEllipse(pen, dot.X, dot.Y, 6 * s, 6 * s);
        if (m_image != nullptr && m_imageWidth > 0) {
            // Frame 1 is used only when the callout is lit and the image has more than one frame.
            // Frames sit side by side, m_imageWidth apart.
            const int frame = lit && m_imageCount > 1 ? 1 : 0;
            MRender::DrawImageFrame(&graphics, m_image, entry.rect, frame * m_imageWidth, 0,
                                    m_imageWidth, m_imageHeight, kLabelCorner);
        }
        // Lit labels use dark text, drawn over the lit image frame.
        if (font != nullptr && !entry.text.empty()) {
            const CRect& box = entry.rect;
            graphics.DrawString(entry.text.c_str(), -1, font,
                                Gdiplus::RectF(static_cast<Gdiplus::REAL>(box.left),
                                               static_cast<Gdiplus::REAL>(box.top),
                                               static_cast<Gdiplus::REAL>(box.Width()),
                                               static_cast<Gdiplus::REAL>(box.Height())),
                                format, lit ? &darkText : m_textBrush.get());
        }
    }
}

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, UINT id, const RECT& rect, int visible)
    : PickerEntries(parent, id, rect, visible, PressRule::kInsideControl) {}

int MouseKeyCtrl::AddItem(const wchar_t* name, const wchar_t* description, int keyValue) {
    MouseKeyRow entry;
    entry.name = name != nullptr ? name : L"";
    entry.description = description != nullptr ? description : L"";
    entry.keyValue = keyValue;
    m_entries.push_back(entry);
    return EntryAdded();
}

std::wstring MouseKeyCtrl::GetItemKeyName(int index) const {
    return FieldAt(m_entries, index, &MouseKeyRow::name, std::wstring());
}

void MouseKeyCtrl::SetItemText(int index, const wchar_t* name) {
    if (!ReplaceText(m_entries, index, &MouseKeyRow::name, name)) {
        return;
    }
    UpdateControl(TRUE);
}

int MouseKeyCtrl::SetItemKeyDesc(int keyValue, const wchar_t* description) {
    DescribeKey(m_entries, keyValue, &MouseKeyRow::description, description);
    UpdateControl(TRUE);
    return 1;
}

void MouseKeyCtrl::Layout() {
    // Only the row height is scaled; kRowGap is added unscaled.
    const float height = kRowHeight * m_scale;
    // Truncated after the gap is added: at scale 1.5 the rows are 40 high and 45 apart.
    const int pitch = static_cast<int>(height + kRowGap);
    const int width = m_rect.Width();
    int top = 0;
    // Rows stack from the top at the full control width.
    for (MouseKeyRow& entry : m_entries) {
        entry.rect = CRect(0, top, width, top + static_cast<int>(height));
        top += pitch;
    }
}

BOOL MouseKeyCtrl::OnControlMouseMove(UINT flags, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // The base call updates m_hover. The tooltip is set only when the hovered row changes, not on
    // every move.
    PickerEntries::OnControlMouseMove(flags, point);
    const int hover = m_hover;
    if (hover >= 0) {
        if (hover != m_tooltipShown) {
            const MouseKeyRow& entry = m_entries[static_cast<size_t>(hover)];
            CRect row = entry.rect;
            // Row rects are control-local, so they are moved into window coordinates for the
            // tooltip.
            row.OffsetRect(m_rect.left, m_rect.top);
            SetTooltip(entry.description.c_str(), row);
            m_tooltipShown = hover;
        }
    } else if (m_manager != nullptr && m_tooltipShown >= 0) {
        m_manager->ClearTooltip();
        m_manager->SetTooltipCtrlID(0);
        m_tooltipShown = -1;
    }
    return hover >= 0;
}

void MouseKeyCtrl::Paint(HDC cache) {
    const float s = m_scale;
    Gdiplus::SolidBrush normal(ToGdiplus(kRowFill));
    Gdiplus::SolidBrush active(ToGdiplus(kRowActiveFill));
    HFONT font = GetGDIFont();
    const UINT format = DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    const ColorRef text = m_textColor.ToColorRef();

    Layout();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const MouseKeyRow& entry = m_entries[i];
        const bool lit = IsLit(i);
        {
            // The Graphics object lives only for the fill, so it is released before the GDI text
            // calls write to the same DC.
            Gdiplus::Graphics graphics(cache);
            graphics.FillRectangle(lit ? &active : &normal, entry.rect.left, entry.rect.top,
                                   entry.rect.Width(), entry.rect.Height());
        }
        // Lit rows use the fixed pale text colour instead of the control's text colour.
        const ColorRef colour = lit ? kRowActiveText : text;
        // Names go in the column from 10 to 80 scaled pixels, and descriptions from 80 to the
        // row's right edge. At scale 2 that is 20 to 160 and 160 to the right edge.
        const CRect nameBox(static_cast<int>(10 * s), entry.rect.top, static_cast<int>(80 * s),
                            entry.rect.bottom);
        const CRect descriptionBox(static_cast<int>(80 * s), entry.rect.top, entry.rect.right,
                                   entry.rect.bottom);
        MRender::DrawTextW(cache, nameBox, entry.name.c_str(), colour, font, format);
        MRender::DrawTextW(cache, descriptionBox, entry.description.c_str(), colour, font, format);
    }
}

}  // namespace Orvo
