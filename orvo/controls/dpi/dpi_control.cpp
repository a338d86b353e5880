/*
 * Shows a row of DPI cards, each with a header in its own colour labelled "DPI n" and its value
 * below, placed at a fixed pitch across the control. Cards are painted into the bitmap cache,
 * while the hover and selection outlines are drawn onto the target DC after every cache copy, so a
 * hover change only invalidates the outline areas. A click in a card's edit rectangle opens a
 * child edit window on the paint window; ValueEditWnd2 passes its notifications back, and HideEdit
 * writes the typed number into the card the edit was opened on. Item data, the selection and the
 * colour item are guarded by m_itemLock, while m_hover and the edit window are used without it.
 */
#include "orvo/dpi_control.h"

#include <algorithm>
#include <cwchar>

#include "../item_fields.h"
#include "../cached_drawing.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

constexpr COLORREF kEditText = RGB(255, 28, 20);
constexpr COLORREF kEditBackground = RGB(35, 28, 20);
constexpr Argb kCardFill(0xFF231C14);
constexpr Argb kHeaderText(0xFF050505);
constexpr int kCardRadius = 10;

}  // namespace

LRESULT ValueEditWnd2::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // The text and background colours are set on the edit's DC, and the returned brush fills
        // the rest of its background.
        case kReflectedColorEdit: {
            auto* dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, kEditText);
            ::SetBkColor(dc, kEditBackground);
            return reinterpret_cast<LRESULT>(BackBrush(ColorRef(kEditBackground)));
        }
        case kReflectedCommand:
            // Every change of the edit's text is passed to OnEditTextChanged.
            if (HIWORD(wParam) == EN_CHANGE && m_owner != nullptr) {
                m_owner->OnEditTextChanged();
            }
            return 0;
        // SetSelectItem posts this from other threads, so the edit is closed on the thread that
        // owns its window.
        case kCloseMessage:
            if (m_owner != nullptr) {
                m_owner->HideEdit();
            }
            return 0;
        case WM_KEYDOWN:
            // Enter accepts the typed value, as it does in every number field.
            if (wParam == VK_RETURN && m_owner != nullptr) {
                m_owner->HideEdit();
                return 0;
            }
            break;
        case WM_CHAR:
            // Enter's character, which follows the key-down, is swallowed too, so the edit never
            // receives it.
            if (wParam == VK_RETURN) {
                return 0;
            }
            break;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
}

DPIControl::DPIControl(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible) {
    m_enabled = enabled != 0;
}

DPIControl::~DPIControl() {
    // The edit window goes first because it was handed this font with WM_SETFONT.
    m_edit.reset();
    if (m_defaultFont != nullptr) {
        ::DeleteObject(m_defaultFont);
    }
}

int DPIControl::AddItem(int dpi, ColorRef colour) {
    int index = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        Item item;
        item.dpi = dpi;
        item.colour = colour;
        m_items.push_back(item);
        index = static_cast<int>(m_items.size()) - 1;
        // Laid out under the same lock, so the new card has its rectangles before the next hit
        // test or paint.
        LayoutItems();
    }
    UpdateControl(TRUE);
    return index;
}

void DPIControl::ClearList() {
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        m_items.clear();
        m_selected = 0;
    }
    // The hover is reset outside the lock, as every other use of m_hover is.
    m_hover = -1;
    UpdateControl(TRUE);
}

void DPIControl::SetDPIValue(int index, int dpi) {
    if (SetFieldUnder(m_itemLock, m_items, index, &Item::dpi, dpi)) {
        UpdateControl(TRUE);
    }
}

// An index below zero gives kMinimumDpi and one past the end gives kMaximumDpi, rather than a
// card's value.
int DPIControl::GetDPIValue(int index) const {
    std::lock_guard<std::recursive_mutex> guard(m_itemLock);
    if (index < 0) {
        return kMinimumDpi;
    }
    if (index >= static_cast<int>(m_items.size())) {
        return kMaximumDpi;
    }
    return m_items[static_cast<size_t>(index)].dpi;
}

void DPIControl::SetDPIColorValue(int index, ColorRef colour) {
    if (SetFieldUnder(m_itemLock, m_items, index, &Item::colour, colour)) {
        UpdateControl(TRUE);
    }
}

ColorRef DPIControl::GetDPIColorValue(int index) const {
    return FieldUnder(m_itemLock, m_items, index, &Item::colour, ColorRef());
}

void DPIControl::SetSelectItem(int index) {
    // On the UI thread the edit is closed at once, before the selection moves, so the typed value
    // goes into m_editItem's card.
    if (m_manager == nullptr || m_manager->IsUiThread()) {
        HideEdit();
    } else if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) {
        // The edit is a window of the UI thread: it closes there, writing what was typed into
        // the card it was opened on.
        ::PostMessageW(m_edit->GetSafeHwnd(), ValueEditWnd2::kCloseMessage, 0, 0);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        m_selected = index;
    }
    UpdateControl(TRUE);
}

int DPIControl::GetSelectItem() const {
    return ReadUnder(m_itemLock, m_selected);
}

int DPIControl::GetColorItem() const {
    return ReadUnder(m_itemLock, m_colourItem);
}

int DPIControl::GetItemCount() const {
    std::lock_guard<std::recursive_mutex> guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

CRect DPIControl::GetCardRect(int index) const {
    return FieldUnder(m_itemLock, m_items, index, &Item::card, CRect());
}

std::wstring DPIControl::GetEditText() const {
    // While the edit is showing, its live text is read; otherwise m_title, which ShowEdit,
    // OnEditTextChanged and SetControlTitle keep up to date.
    if (m_edit != nullptr && m_edit->IsWindowVisible()) {
        std::wstring text;
        m_edit->GetWindowTextW(text);
        return text;
    }
    return m_title;
}

void DPIControl::SetEditText(const wchar_t* text) {
    SetControlTitle(text);
}

void DPIControl::SetControlTitle(const wchar_t* text) {
    const std::wstring value = text != nullptr ? text : L"";
    // An unchanged title returns before the edit is touched or a repaint is asked for.
    if (value == m_title) {
        return;
    }
    m_title = value;
    // Setting the edit's text raises EN_CHANGE, but OnEditTextChanged then finds the text equal to
    // m_title and sends no notification.
    if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) {
        m_edit->SetWindowTextW(m_title.c_str());
    }
    UpdateControl(TRUE);
}

HFONT DPIControl::GetDefaultFont() {
    // Built once from the stock GUI font with the face, size and style replaced; later changes to
    // m_fontSize or m_fontStyle do not rebuild it. It is deleted in the destructor.
    if (m_defaultFont == nullptr) {
        LOGFONTW font = {};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
        // wcsncpy pads the rest of the face name with zeros, and the last character is never
        // overwritten.
        std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        font.lfHeight = -m_fontSize;
        font.lfWeight = (m_fontStyle & kFontBold) != 0 ? FW_BOLD : FW_NORMAL;
        font.lfItalic = (m_fontStyle & kFontItalic) != 0 ? TRUE : FALSE;
        font.lfUnderline = (m_fontStyle & kFontUnderline) != 0 ? TRUE : FALSE;
        m_defaultFont = ::CreateFontIndirectW(&font);
    }
    return m_defaultFont;
}

void DPIControl::SetEditWindow(std::unique_ptr<ValueEditWnd2> window) {
    m_edit = std::move(window);
}

bool DPIControl::EnsureEdit() {
    if (m_manager == nullptr || m_manager->GetPaintWnd() == nullptr) {
        return false;
    }
    // The window object is reused across openings; the window itself is created only once.
    if (m_edit == nullptr) {
        m_edit = std::make_unique<ValueEditWnd2>(this);
    }
    if (m_edit->GetSafeHwnd() != nullptr) {
        return true;
    }
    // No WS_VISIBLE: the edit is created hidden at a placeholder rectangle, and ShowEdit moves and
    // shows it. ES_NUMBER lets only digits be typed.
    const DWORD style = WS_CHILD | ES_CENTER | ES_AUTOHSCROLL | ES_NUMBER;
    if (m_edit->Create(m_manager->GetPaintWnd(), L"", style, 0, CRect(0, 0, 10, 10)) == nullptr) {
        return false;
    }
    m_edit->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(GetDefaultFont()), FALSE);
    m_edit->SendMessageW(EM_LIMITTEXT, kEditLength, 0);
    m_edit->SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    m_edit->EnableWindow(m_enabled ? TRUE : FALSE);
    return true;
}

void DPIControl::ShowEdit() {
    if (!m_enabled || !EnsureEdit()) {
        return;
    }
    CRect place;
    int value = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        if (m_selected < 0 || m_selected >= static_cast<int>(m_items.size())) {
            return;
        }
        const Item& item = m_items[static_cast<size_t>(m_selected)];
        place = item.edit;
        value = item.dpi;
        // The card being edited is remembered, so a later change of selection does not redirect
        // the typed value.
        m_editItem = m_selected;
    }
    // Item rectangles are in control coordinates; the edit is a child of the paint window, so it
    // needs window coordinates.
    place.OffsetRect(m_rect.left, m_rect.top);
    // m_title is set before the edit's text, so the EN_CHANGE this raises finds nothing new.
    m_title = std::to_wstring(value);
    m_edit->SetWindowTextW(m_title.c_str());
    m_edit->SetWindowPos(HWND_TOP, place.left, place.top, place.Width(), place.Height(),
                         SWP_SHOWWINDOW);
    // The whole text is selected, so typing replaces the old value.
    m_edit->SendMessageW(EM_SETSEL, 0, -1);
    m_edit->SetFocus();
    m_focused = 1;
    SendMessageW(kNotifyEditOpened, 0, 0);
}

void DPIControl::HideEdit() {
    // Focus is cleared even when no edit is showing.
    m_focused = 0;
    if (m_edit == nullptr || !m_edit->IsWindowVisible()) {
        return;
    }
    SendMessageW(kNotifyEditClosed, 0, 0);
    std::wstring text;
    m_edit->GetWindowTextW(text);
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        const int index = m_editItem;
        if (index >= 0 && index < static_cast<int>(m_items.size())) {
            Item& item = m_items[static_cast<size_t>(index)];
            if (text != std::to_wstring(item.dpi)) {
                // No range check here: the page checks the value against its limits.
                item.dpi = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
                changed = true;
            }
        }
        // Cleared whether or not a value was written, so a second HideEdit writes nothing.
        m_editItem = -1;
    }
    m_edit->ShowWindow(SW_HIDE);
    if (changed) {
        UpdateControl(TRUE);
    }
}

void DPIControl::OnEditTextChanged() {
    if (m_edit == nullptr) {
        return;
    }
    std::wstring text;
    m_edit->GetWindowTextW(text);
    // The card's value is not touched here; it changes only when HideEdit runs.
    if (text != m_title) {
        m_title = text;
        SendMessageW(kNotifyEditAccepted, 0, 0);
        UpdateControl(TRUE);
    }
}

void DPIControl::SetControlFocus(int focus) {
    if (!focus) {
        HideEdit();
    }
    // After HideEdit has cleared m_focused, losing focus leaves it at 0; gaining focus sets it to
    // 1.
    m_focused = focus ? 1 : m_focused;
}

// Callers hold m_itemLock. Card i starts kCardPitch * i pixels from the control's left, spans the
// control's full height, and has its edit rectangle 24 to 89 across and 46 to 66 down.
void DPIControl::LayoutItems() {
    const int height = m_rect.Height();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int x = kCardPitch * static_cast<int>(i);
        m_items[i].card = CRect(x, 0, x + kCardWidth, height);
        m_items[i].edit = CRect(x + 24, 46, x + 89, 66);
    }
}

void DPIControl::SetControlRect(const CRect& rect) {
    MPanel::SetControlRect(rect);
    std::lock_guard<std::recursive_mutex> guard(m_itemLock);
    LayoutItems();
}

int DPIControl::CardAt(POINT point) const {
    // Takes a point in window coordinates and tests it in control coordinates.
    const POINT local = {point.x - m_rect.left, point.y - m_rect.top};
    std::lock_guard<std::recursive_mutex> guard(m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].card.PtInRect(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL DPIControl::OnControlMouseMove(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    const int oldHover = m_hover;
    if (!m_rect.PtInRect(point)) {
        m_hover = -1;
        m_hoverPart = -1;
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    } else {
        // The old card's rectangle is read first, so the scan over every card runs only when the
        // pointer has left it.
        const CRect card = GetCardRect(m_hover);
        const POINT local = {point.x - m_rect.left, point.y - m_rect.top};
        if (m_hover < 0 || !card.PtInRect(local)) {
            m_hover = CardAt(point);
        }
        if (m_hover >= 0) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            // hoverPart is 0 in the card's top colour block and 1 below it.
            m_hoverPart = local.y - GetCardRect(m_hover).top < kColourBlockHeight ? 0 : 1;
        } else {
            m_hoverPart = -1;
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        }
    }
    if (m_hover != oldHover) {
        // The outline is drawn over the kept cards: only the two outlines' places repaint.
        for (int index : {oldHover, m_hover}) {
            const CRect area = OutlineArea(index);
            if (!area.IsRectEmpty()) {
                UpdateControl(area, FALSE, FALSE);
            }
        }
    }
    return m_hover >= 0;
}

BOOL DPIControl::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || m_hover < 0) {
        return FALSE;
    }
    // Changing to another card closes the edit first, so its value goes to the card it was opened
    // on.
    if (m_hover != GetSelectItem()) {
        HideEdit();
    }
    const POINT local = {point.x - m_rect.left, point.y - m_rect.top};
    CRect card;
    CRect edit;
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        if (m_hover >= static_cast<int>(m_items.size())) {
            return FALSE;
        }
        card = m_items[static_cast<size_t>(m_hover)].card;
        edit = m_items[static_cast<size_t>(m_hover)].edit;
        if (card.PtInRect(local)) {
            m_selected = m_hover;
            // A press in the top colour block also marks the card as the colour item.
            if (local.y - card.top < kColourBlockHeight) {
                m_colourItem = m_hover;
            }
        }
    }
    if (card.PtInRect(local)) {
        UpdateControl(TRUE);
        // The edit opens only when the press falls inside the card's edit rectangle.
        if (edit.PtInRect(local)) {
            ShowEdit();
        }
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

BOOL DPIControl::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    const int card = CardAt(point);
    // Acts only when released over the hovered card; a release in the colour block sends
    // kNotifySecondary, anywhere else kNotifyClicked.
    if (m_hover >= 0 && card == m_hover) {
        const POINT local = {point.x - m_rect.left, point.y - m_rect.top};
        bool colourBlock = false;
        {
            std::lock_guard<std::recursive_mutex> guard(m_itemLock);
            m_selected = card;
            colourBlock =
                local.y - m_items[static_cast<size_t>(card)].card.top < kColourBlockHeight;
            if (colourBlock) {
                m_colourItem = card;
            }
        }
        UpdateControl(TRUE);
        SendMessageW(colourBlock ? kNotifySecondary : kNotifyClicked, 0, 0);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

void DPIControl::DrawControl(HDC hdc, const RECT&) {
    // Paint runs only when the cache must be redrawn; the outlines are drawn on every call, after
    // the cache copy, and never enter the cache.
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) { Paint(cache); });
    DrawOutlines(hdc);
}

CRect DPIControl::OutlineArea(int index) const {
    CRect area = GetCardRect(index);
    if (area.IsRectEmpty()) {
        return area;
    }
    // The outline's pen straddles the card's edge.
    area.InflateRect(2, 2);
    // Converted to window coordinates and clipped to the control, since UpdateControl takes window
    // rectangles; a missing card gives an empty rectangle.
    area.OffsetRect(m_rect.left, m_rect.top);
    return CRect::Intersection(area, m_rect);
}

void DPIControl::DrawOutlines(HDC hdc) {
    int selected = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_itemLock);
        selected = m_selected;
    }
    const int height = m_rect.Height();
    Gdiplus::Graphics graphics(hdc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Card rectangles are in control coordinates; the translation puts them on the window DC.
    graphics.TranslateTransform(static_cast<Gdiplus::REAL>(m_rect.left),
                                static_cast<Gdiplus::REAL>(m_rect.top));
    const Argb accent = Manager::GetSelectColor();
    const auto outline = [&](int index) {
        const CRect card = GetCardRect(index);
        if (!card.IsRectEmpty()) {
            DrawRectange2(&graphics, card.left + 1, 1, kCardWidth - 2, height - 2, kCardRadius,
                          accent);
        }
    };
    outline(m_hover);
    // A selected card that is also hovered gets a single outline.
    if (selected != m_hover) {
        outline(selected);
    }
}

void DPIControl::DrawRectange(Gdiplus::Graphics* graphics, int x, int y, int width, int height,
                              int radius, Argb colour) {
    if (graphics == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Only the top corners are rounded, and the radius is clamped to half the width and to the
    // height: radius 10 on a 100 by 6 header gives 6.
    const int r = std::max(0, std::min({radius, width / 2, height}));
    Gdiplus::GraphicsPath path;
    if (r > 0) {
        path.AddArc(x, y, 2 * r, 2 * r, 180.0f, 90.0f);
        path.AddArc(x + width - 2 * r, y, 2 * r, 2 * r, 270.0f, 90.0f);
    } else {
        path.AddLine(x, y, x + width, y);
    }
    path.AddLine(x + width, y + r, x + width, y + height);
    path.AddLine(x + width, y + height, x, y + height);
    path.CloseFigure();
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour.Value())};
    graphics->FillPath(&brush, &path);
}

void DPIControl::DrawRectange2(Gdiplus::Graphics* graphics, int x, int y, int width, int height,
                               int radius, Argb colour) {
    if (graphics == nullptr || width <= 0 || height <= 0) {
        return;
    }
    Gdiplus::GraphicsPath path;
    MRender::AddRoundRectPath(&path, x, y, width, height, radius, radius);
    // The outline is a 2-pixel stroke, drawn without fill.
    Gdiplus::Pen pen(Gdiplus::Color(colour.Value()), 2.0f);
    graphics->DrawPath(&pen, &path);
}

void DPIControl::Paint(HDC cache) {
    const int height = m_rect.Height();
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    Gdiplus::Font* font = GetPaintFont(nullptr, 0, Gdiplus::FontStyleBold);
    const Gdiplus::StringFormat* format = GetStringFormat(1, 4, 0);
    Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
    Gdiplus::SolidBrush dark{Gdiplus::Color(kHeaderText.Value())};

    std::lock_guard<std::recursive_mutex> guard(m_itemLock);
    // The cards are laid out again on every cache redraw, so a changed size is picked up.
    LayoutItems();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const int x = item.card.left;
        MRender::DrawRoundRectange(&graphics, x + 1, 1, kCardWidth - 2, height - 2, kCardRadius,
                                   kCardFill);
        DrawRectange(&graphics, x + 1, 1, kCardWidth - 2, kHeaderHeight, kCardRadius,
                     item.colour.ToArgb(255));
        // Without a font only the card shapes are drawn.
        if (font != nullptr) {
            const std::wstring value = std::to_wstring(item.dpi);
            graphics.DrawString(
                value.c_str(), -1, font,
                Gdiplus::RectF(static_cast<Gdiplus::REAL>(x), kHeaderHeight, kCardWidth,
                               static_cast<Gdiplus::REAL>(height - kHeaderHeight)),
                format, &white);
            // Labels count from 1, so the card at index 0 reads "DPI 1".
            const std::wstring name = L"DPI " + std::to_wstring(i + 1);
            graphics.DrawString(
                name.c_str(), -1, font,
                Gdiplus::RectF(static_cast<Gdiplus::REAL>(x), 0, kCardWidth, kHeaderHeight), format,
                &dark);
        }
    }
}

}  // namespace Orvo
