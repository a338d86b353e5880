/*
 * A spin edit for a whole number held as text. Up and down child buttons step the value between 1
 * and the control's maximum, and a click on the text area opens an inline edit window over it.
 * While the edit window is shown it owns the text; closing copies its text back into the title,
 * and cancelling first restores the title saved at opening. NumberEdit and NumberEdit2 differ in
 * maximum (50 and 20), edit background, button places, default text rect and edit window class.
 */
#include "orvo/number_edit.h"
#include "cached_drawing.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "orvo/buttons.h"
#include "orvo/image_strip.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

// The leading integer of a title; 0 when it has none.
int ValueOf(const std::wstring& text) {
    // Leading spaces are skipped and reading stops at the first non-digit, so " 12ab" gives 12
    // while "-3" and "" give 0. The running value is capped at 1000000, so long digit runs cannot
    // overflow.
    long long value = 0;
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i])) {
        ++i;
    }
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = std::min<long long>(value * 10 + (text[i] - L'0'), 1000000);
    }
    return static_cast<int>(value);
}

}  // namespace

CNumberEditWnd::CNumberEditWnd(NumberEditBase* owner, InlineEditHost* host)
    : InlineEdit(owner, host) {
    // Typed input is limited to kMaxTypedLength.
    SetMaxLength(NumberEditBase::kMaxTypedLength);
}

NumberEditBase::NumberEditBase(MObject* parent, UINT id, const RECT& rect, int visible, int maximum,
                               ColorRef editBackground)
    : MPanel(parent, id, rect, visible), m_maximum(maximum), m_editBackColor(editBackground) {
    SetTextColor(Argb(0xFF050505));
    SetAlignment(1, 4);
}

NumberEditBase::~NumberEditBase() {
    // The edit window goes before the control it writes into.
    m_editWindow.reset();
}

void NumberEditBase::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // The buttons are made only once. A call with no manager makes none, leaving a later call to
    // make them.
    if (m_buttonsMade || manager == nullptr) {
        return;
    }
    m_buttonsMade = true;
    auto up = std::make_unique<CImageButton>(this, kUpButton, UpPlace(m_rect), L"", 1, 1);
    auto down = std::make_unique<CImageButton>(this, kDownButton, DownPlace(m_rect), L"", 1, 1);
    MControl* upButton = AddControl(std::move(up));
    MControl* downButton = AddControl(std::move(down));
    // The casts hold because both controls were just created as CImageButton; each image has 4
    // frames.
    static_cast<CImageButton*>(upButton)->SetImage(UpImage(), 4);
    static_cast<CImageButton*>(downButton)->SetImage(DownImage(), 4);
}

void NumberEditBase::LayoutButtons() {
    if (MControl* up = GetControl(kUpButton)) {
        up->SetRect(UpPlace(m_rect));
    }
    if (MControl* down = GetControl(kDownButton)) {
        down->SetRect(DownPlace(m_rect));
    }
}

void NumberEditBase::SetControlRect(const CRect& rect) {
    HideEdit();
    // The edit window was created over the old text rect, so it is closed and dropped; the next
    // ShowEdit creates one at the new place.
    m_editWindow.reset();
    MPanel::SetControlRect(rect);
    LayoutButtons();
}

CRect NumberEditBase::GetTextRect() const {
    // Once SetTextRect has been called, its rect overrides the variant's default from then on.
    return m_textRectSet ? m_textRect : DefaultTextRect();
}

void NumberEditBase::SetTextRect(const RECT& rect) {
    m_textRect = rect;
    m_textRectSet = true;
    UpdateControl(true);
}

void NumberEditBase::SetEditFont() {
    SetFont(Manager::GetFontName().c_str(), Manager::GetFontWidth(), 0);
    UpdateControl(true);
}

void NumberEditBase::SetEditFont(const wchar_t* face, int size, bool bold, bool italic,
                                 bool underline) {
    SetFont(face, size,
            (bold ? kFontBold : 0) | (italic ? kFontItalic : 0) | (underline ? kFontUnderline : 0));
    UpdateControl(true);
}

HFONT NumberEditBase::GetDefaultFont() {
    return GetGDIFont();
}

void NumberEditBase::SetEditWindow(std::unique_ptr<CNumberEditWnd> window) {
    m_editWindow = std::move(window);
}

void NumberEditBase::SetEditText(const wchar_t* text) {
    m_title = text != nullptr ? text : L"";
}

std::wstring NumberEditBase::GetEditText() const {
    // While the edit window is open, its text can differ from m_title until HideEdit copies it
    // back.
    if (m_editWindow != nullptr && m_editWindow->IsShown()) {
        return m_editWindow->GetText();
    }
    return m_title;
}

void NumberEditBase::Step(int delta) {
    // Example: NumberEdit (maximum 50) titled "50" and stepped up gives clamp(51, 1, 50) = 50, the
    // same text, so nothing is sent. An empty title stepped down gives clamp(-1, 1, 50) = 1.
    const int value = std::clamp(ValueOf(m_title) + delta, 1, m_maximum);
    // m_lastStep is set even when the text does not change.
    m_lastStep = value;
    const std::wstring text = std::to_wstring(value);
    if (text == m_title) {
        return;
    }
    m_title = text;
    if (m_editWindow != nullptr && m_editWindow->IsShown()) {
        // HideEdit copies the window's text into m_title, so the open window is updated too;
        // otherwise closing it would undo the step.
        m_editWindow->SetText(m_title);
    }
    // The notification carries the new number.
    SendMessageW(kNotifyClicked, static_cast<WPARAM>(value));
    UpdateControl(true);
}

long NumberEditBase::OnBaseMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    // Only clicks from the two spin buttons are handled here. Everything else goes to the parent,
    // or returns 0 when there is none.
    if (code == kNotifyClicked && (controlId == kUpButton || controlId == kDownButton)) {
        Step(controlId == kUpButton ? 1 : -1);
        return 1;
    }
    return m_parent != nullptr ? m_parent->OnBaseMessage(controlId, code, wParam, lParam) : 0;
}

void NumberEditBase::ShowEdit() {
    if (!m_enabled || m_manager == nullptr) {
        return;
    }
    if (m_editWindow != nullptr && m_editWindow->IsShown()) {
        return;
    }
    if (m_editWindow == nullptr) {
        // The variant makes the edit window lazily, and it is kept between openings.
        m_editWindow = MakeEditWindow();
    }
    m_editWindow->SetColors(m_editBackColor, GetEditTextColor());
    const CRect place = GetTextRect();
    // A window is created only if it has no handle yet. If creation fails, the edit stays closed
    // and no notification is sent.
    if (m_editWindow->GetSafeHwnd() == nullptr &&
        !m_editWindow->CreateOver(place, ES_CENTER | ES_AUTOHSCROLL, GetGDIFont())) {
        return;
    }
    // Saved so that a cancelled edit can restore the text.
    m_titleAtOpen = m_title;
    m_editWindow->Open(place, m_title, true);
    m_focused = true;
    SendMessageW(kNotifyEditOpened);
}

void NumberEditBase::HideEdit() {
    // Focus is cleared even when no edit window is open.
    m_focused = false;
    if (m_editWindow == nullptr || !m_editWindow->IsShown()) {
        return;
    }
    // The text is read before Close.
    const std::wstring text = m_editWindow->GetText();
    m_editWindow->Close();
    if (text != m_title) {
        m_title = text;
    }
    UpdateControl(true);
    SendMessageW(kNotifyEditClosed);
}

void NumberEditBase::OnInlineEditEnd(bool keep) {
    if (!keep && m_editWindow != nullptr) {
        // Putting the saved text into the window first makes HideEdit read it back, so a cancel
        // leaves the title as it was at opening.
        m_editWindow->SetText(m_titleAtOpen);
        m_title = m_titleAtOpen;
    }
    HideEdit();
}

void NumberEditBase::OnInlineEditFocusLost() {
    HideEdit();
}

void NumberEditBase::SetControlFocus(int focus) {
    // Only losing focus has an effect; gaining focus opens nothing.
    if (!focus) {
        HideEdit();
    }
}

BOOL NumberEditBase::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !GetTextRect().PtInRect(point)) {
        return FALSE;
    }
    ShowEdit();
    return TRUE;
}

void NumberEditBase::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [&](HDC cache) {
        const int width = m_rect.Width();
        const int height = m_rect.Height();
        if (m_image != nullptr) {
            Gdiplus::Graphics graphics(cache);
            // Uses frame 0 of the strip when enabled and frame 3 when disabled.
            const StripRect source = StripFrameRect(static_cast<int>(m_image->GetWidth()),
                                                    static_cast<int>(m_image->GetHeight()),
                                                    m_imageCount, m_enabled ? 0 : 3);
            MRender::DrawImageFrame(&graphics, m_image, CRect(0, 0, width, height), source.x,
                                    source.y, source.width, source.height, 2);
        }
        CRect box = GetTextRect();
        // The text rect is in window coordinates, while the cache is control-local.
        box.OffsetRect(-m_rect.left, -m_rect.top);
        MRender::DrawTextW(cache, box, m_title.c_str(), GetEditTextColor(), GetGDIFont(),
                           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    });
}

NumberEdit::NumberEdit(MObject* parent, UINT id, const RECT& rect, int visible)
    : NumberEditBase(parent, id, rect, visible, 50, ColorRef(0x535837)) {}

// For rect (0,0,100,30) the centre is 15, giving the up button (83,8,98,23) on the right and the
// down button (2,8,17,23) on the left, each 15 by 15.
RECT NumberEdit::UpPlace(const CRect& rect) const {
    const int centre = rect.top + rect.Height() / 2;
    return RECT{rect.right - 17, centre - 7, rect.right - 2, centre + 8};
}

RECT NumberEdit::DownPlace(const CRect& rect) const {
    const int centre = rect.top + rect.Height() / 2;
    return RECT{rect.left + 2, centre - 7, rect.left + 17, centre + 8};
}

CRect NumberEdit::DefaultTextRect() const {
    // Leaves 19 pixels on each side for the buttons: for (0,0,100,30) the text spans (19,2,81,28).
    return CRect(m_rect.left + 19, m_rect.top + 2, m_rect.right - 19, m_rect.bottom - 2);
}

std::unique_ptr<CNumberEditWnd> NumberEdit::MakeEditWindow() {
    return std::make_unique<CNumberEditWnd>(this, this);
}

NumberEdit2::NumberEdit2(MObject* parent, UINT id, const RECT& rect, int visible)
    : NumberEditBase(parent, id, rect, visible, 20, ColorRef(0x604E3A)) {}

// Both buttons are 10 pixels wide at the right edge, up above the vertical centre and down below
// it.
RECT NumberEdit2::UpPlace(const CRect& rect) const {
    const int centre = rect.top + rect.Height() / 2;
    return RECT{rect.right - 13, centre - 10, rect.right - 3, centre};
}

RECT NumberEdit2::DownPlace(const CRect& rect) const {
    const int centre = rect.top + rect.Height() / 2;
    return RECT{rect.right - 13, centre, rect.right - 3, centre + 10};
}

CRect NumberEdit2::DefaultTextRect() const {
    // The text stops 16 pixels from the right, clear of the stacked buttons.
    return CRect(m_rect.left + 3, m_rect.top + 2, m_rect.right - 16, m_rect.bottom - 2);
}

std::unique_ptr<CNumberEditWnd> NumberEdit2::MakeEditWindow() {
    return std::make_unique<CNumberEditWnd2>(this, this);
}

}  // namespace Orvo
