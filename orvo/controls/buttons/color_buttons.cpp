/*
 * Implements a colour-swatch button, a value card with an inline numeric editor, and an on/off
 * image switch. CColorButton and CSwitchButton build on PushButtonBase and paint one cached slot
 * per state through DrawSlot. ColorButtonEx caches a single slot, so every change rebuilds the
 * cache with UpdateControl(TRUE). When it is editable, a click opens a ValueEditWnd child window
 * over it, which hands its text back through OnEditDone. The checkable swatches call
 * ResetGroupCheck when they become checked.
 */
#include <cwchar>
#include <cwctype>

#include "../../core/control_setters.h"
#include "button_paint.h"
#include "orvo/buttons.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

constexpr Argb kWhite = Argb(0xFFFFFFFF);
constexpr Argb kDisabledOutline = Argb(0xFF808080);

// For a 40x30 slot at x 80, the rectangle is drawn at (82, 2) with size 36x26.
void Outline(Gdiplus::Graphics& graphics, const RECT& slotRect, Argb argb) {
    Gdiplus::Pen pen{Gdiplus::Color(argb.Value()), 2.0f};
    // A 2-pixel line inset by one pixel: its centre lies two pixels inside the edge.
    graphics.DrawRectangle(&pen, static_cast<Gdiplus::REAL>(slotRect.left + 2),
                           static_cast<Gdiplus::REAL>(slotRect.top + 2),
                           static_cast<Gdiplus::REAL>(slotRect.right - slotRect.left - 4),
                           static_cast<Gdiplus::REAL>(slotRect.bottom - slotRect.top - 4));
}

}  // namespace

CColorButton::CColorButton(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : PushButtonBase(parent, id, rect, L"", visible, enabled) {}

void CColorButton::SetColor(ColorRef colour) {
    SetAndRepaint(*this, m_color, colour, TRUE);
}

// Unlike the check buttons, this ignores m_enabled. A group reset and a repaint happen only when
// the flag really changes.
int CColorButton::SetCheck(int check) {
    const int value = check != 0 ? 1 : 0;
    if (value != m_check) {
        m_check = value;
        ResetGroupCheck();
        UpdateControl(FALSE);
    }
    return m_check;
}

// Sets the flag without touching the group.
void CColorButton::SetControlCheck(int check) {
    m_check = check != 0 ? 1 : 0;
    UpdateControl(FALSE);
}

void CColorButton::UncheckByGroup() {
    m_check = 0;
    // Hover or pressed is cleared as well, so the unchecked swatch shows its resting slot.
    m_state = m_enabled ? kStateNormal : kStateDisabled;
    UpdateControl(FALSE);
}

BOOL CColorButton::OnControlLButtonDown(UINT flags, POINT point) {
    // The base rejects disabled buttons and points outside. The swatch checks itself on press, not
    // on release.
    if (!PushButtonBase::OnControlLButtonDown(flags, point)) {
        return FALSE;
    }
    m_check = 1;
    ResetGroupCheck();
    UpdateControl(FALSE);
    SendMessageW(kNotifyPressed, 0, 0);
    return TRUE;
}

void CColorButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    const Gdiplus::Rect whole(slotRect.left, slotRect.top, slotRect.right - slotRect.left,
                              slotRect.bottom - slotRect.top);
    // An image is stretched from its first frame, the area at (0, 0) of the image size, over the
    // whole slot; otherwise the slot is filled with m_color at full alpha.
    if (m_image != nullptr && m_imageWidth > 0) {
        MRender::DrawImageExact(&graphics, m_image, whole, 0, 0, m_imageWidth, m_imageHeight);
    } else {
        Gdiplus::SolidBrush swatch{Gdiplus::Color(m_color.ToArgb(255).Value())};
        graphics.FillRectangle(&swatch, whole);
    }
    // The normal slot gets no outline; hot and pressed get white, and disabled gets grey.
    if (slot == kStateHot || slot == kStatePressed) {
        Outline(graphics, slotRect, kWhite);
    } else if (slot == kStateDisabled) {
        Outline(graphics, slotRect, kDisabledOutline);
    }
}

LRESULT ValueEditWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // The DC colours are set here and a background brush is returned for the edit to paint
        // with.
        case kReflectedColorEdit: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetBkColor(dc, kBackColor.Value());
            ::SetTextColor(dc, ColorRef::FromRgb(0xB8, 0xD3, 0xEF).Value());
            return reinterpret_cast<LRESULT>(BackBrush(kBackColor));
        }
        case WM_KEYDOWN:
            // Enter and Escape both hand the current text to the owner; returning 0 keeps the key
            // from the default handling.
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                std::wstring text;
                GetWindowTextW(text);
                // Closing destroys this window: nothing of it is touched afterwards.
                if (m_owner != nullptr) {
                    m_owner->OnEditDone(text);
                }
                return 0;
            }
            break;
        case WM_CHAR:
            // Digits only (and editing keys): the card shows a number.
            if (wParam >= L' ' && !std::iswdigit(static_cast<wint_t>(wParam))) {
                return 0;
            }
            break;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
}

ColorButtonEx::ColorButtonEx(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                             int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    // m_hAlign 1 is also what MButton sets.
    m_textColor = Argb(0xFFB8D3EF);
    m_hAlign = 1;
}

ColorButtonEx::~ColorButtonEx() = default;

void ColorButtonEx::SetValue(int value) {
    wchar_t text[16];
    // 16 characters hold any int, since the longest is 11 characters plus the terminator.
    std::swprintf(text, 16, L"%d", value);
    SetTitle(text);
    if (IsEditShown()) {
        ::SetWindowTextW(m_editor->GetSafeHwnd(), text);
    }
    UpdateControl(TRUE);
}

int ColorButtonEx::GetValue() const {
    // The live editor text wins over the title, so a value typed but not yet committed is read.
    // wcstol gives 0 for empty or non-numeric text.
    std::wstring text = m_title;
    if (IsEditShown()) {
        m_editor->GetWindowTextW(text);
    }
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

void ColorButtonEx::SetColor(Argb argb) {
    SetAndRepaint(*this, m_color, argb, TRUE);
}

bool ColorButtonEx::IsEditShown() const {
    // The editor object can outlive its window after OnEditDone, so the window handle decides
    // whether it is shown.
    return m_editor != nullptr && m_editor->GetSafeHwnd() != nullptr;
}

HWND ColorButtonEx::GetEditWindow() const {
    return m_editor != nullptr ? m_editor->GetSafeHwnd() : nullptr;
}

void ColorButtonEx::ShowEdit() {
    // Without a host window there is nothing to parent the editor to.
    if (m_manager == nullptr || m_manager->GetPaintWnd() == nullptr) {
        return;
    }
    if (!IsEditShown()) {
        // A new editor replaces any earlier object whose window has already gone.
        m_editor = std::make_unique<ValueEditWnd>(this);
        // The box is 20 pixels tall, centred vertically and inset 4 pixels at each side; a
        // 30-pixel control at top 100 gets 105..125.
        const CRect box(m_rect.left + 4, m_rect.top + (m_rect.Height() - 20) / 2, m_rect.right - 4,
                        m_rect.top + (m_rect.Height() + 20) / 2);
        if (m_editor->Create(m_manager->GetPaintWnd(), m_title.c_str(),
                             WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL | ES_NUMBER, 0,
                             box) == nullptr) {
            // On failure the object is dropped, so IsEditShown stays false.
            m_editor.reset();
            return;
        }
        ::SendMessageW(m_editor->GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetGDIFont()),
                       TRUE);
    }
    ::SetFocus(m_editor->GetSafeHwnd());
    ::SendMessageW(m_editor->GetSafeHwnd(), EM_SETSEL, 0, -1);
}

void ColorButtonEx::HideEdit() {
    if (!IsEditShown()) {
        return;
    }
    // Hiding commits the typed text, just as Enter does.
    std::wstring text;
    m_editor->GetWindowTextW(text);
    OnEditDone(text);
}

void ColorButtonEx::OnEditDone(const std::wstring& text) {
    if (!text.empty()) {
        // The text is normalised through a number, so "007" becomes the title "7". Empty text
        // keeps the old title.
        SetTitle(std::to_wstring(std::wcstol(text.c_str(), nullptr, 10)).c_str());
    }
    // The editor may be the caller: its window goes now, the object at the next show.
    if (m_editor != nullptr && m_editor->GetSafeHwnd() != nullptr) {
        m_editor->DestroyWindow();
    }
    UpdateControl(TRUE);
}

int ColorButtonEx::SetCheck(int check) {
    const int value = check != 0 ? 1 : 0;
    if (value != m_check) {
        m_check = value;
        ResetGroupCheck();
        // The single slot has to be rebuilt to show the new outline and text colour.
        UpdateControl(TRUE);
    }
    return m_check;
}

void ColorButtonEx::SetControlCheck(int check) {
    m_check = check != 0 ? 1 : 0;
    UpdateControl(TRUE);
}

void ColorButtonEx::UncheckByGroup() {
    m_check = 0;
    UpdateControl(TRUE);
}

BOOL ColorButtonEx::OnControlMouseMove(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    const int state = PtInRect(point) ? kStateHot : kStateNormal;
    // The repaint happens only when the state actually changes, since each repaint here rebuilds
    // the cache.
    if (state != m_state) {
        m_state = state;
        UpdateControl(TRUE);
    }
    return state == kStateHot;
}

BOOL ColorButtonEx::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || !PtInRect(point)) {
        return FALSE;
    }
    m_state = kStatePressed;
    // A press checks the card and resets its group only once; pressing an already checked card
    // just repaints.
    if (!m_check) {
        m_check = 1;
        ResetGroupCheck();
    }
    UpdateControl(TRUE);
    SendMessageW(kNotifyPressed, 0, 0);
    return TRUE;
}

BOOL ColorButtonEx::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // A click needs the press to have started on this card and the release to be inside it.
    const bool clicked = m_state == kStatePressed && PtInRect(point);
    m_state = PtInRect(point) ? kStateHot : kStateNormal;
    UpdateControl(TRUE);
    if (clicked) {
        SendMessageW(kNotifyClicked, 0, 0);
        // The editor opens only after the click notification has been sent.
        if (m_editable) {
            ShowEdit();
        }
    }
    return clicked ? TRUE : FALSE;
}

void ColorButtonEx::DrawControl(HDC hdc, const RECT&) {
    DrawCachedSlots(
        *this, hdc, 1, 0, [this](Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int) {
            const int width = slotRect.right - slotRect.left;
            const int height = slotRect.bottom - slotRect.top;
            MRender::DrawRoundRectange(&graphics, slotRect.left, slotRect.top, width, height, 6,
                                       m_color);
            // The outline is solid white when checked, and half-transparent white for any
            // non-normal state while unchecked.
            if (m_check || m_state != kStateNormal) {
                const Argb pen = m_check ? kWhite : Argb(0x80FFFFFF);
                MRender::DrawRoundRectange(&graphics, slotRect.left + 1, slotRect.top + 1,
                                           width - 2, height - 2, 6, pen, 2, Argb(0));
            }
            DrawControlText(*this, graphics, slotRect, m_check ? m_checkedTextColor : m_textColor,
                            m_title, 1, 4);
        });
}

CSwitchButton::CSwitchButton(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : PushButtonBase(parent, id, rect, L"", visible, enabled) {}

int CSwitchButton::SetImage(const wchar_t* onFile, const wchar_t* offFile, int count) {
    // Nothing is changed when an argument is missing, the count is not positive, or either image
    // cannot be obtained.
    if (m_manager == nullptr || onFile == nullptr || offFile == nullptr || count <= 0) {
        return 0;
    }
    ImgResInfo* on = m_manager->AddImgResInfo(onFile, count);
    ImgResInfo* off = m_manager->AddImgResInfo(offFile, count);
    if (on == nullptr || off == nullptr) {
        return 0;
    }
    // The images are borrowed from the manager's entries. The frame size comes from the on image
    // and is used for both.
    m_onImage = on->image.get();
    m_offImage = off->image.get();
    m_frameWidth = on->frameWidth;
    m_frameHeight = on->frameHeight;
    m_frameCount = count;
    UpdateControl(TRUE);
    return 1;
}

void CSwitchButton::SetCheck(int check) {
    const int value = check != 0 ? 1 : 0;
    if (value == m_check) {
        return;
    }
    m_check = value;
    // Hover or pressed is dropped, so the new image shows its resting frame.
    m_state = m_enabled ? kStateNormal : kStateDisabled;
    UpdateControl(TRUE);
}

BOOL CSwitchButton::OnControlKeyDown(UINT, UINT, UINT) {
    // Keys never toggle the switch.
    return FALSE;
}

void CSwitchButton::OnClicked() {
    m_check = m_check ? 0 : 1;
    UpdateControl(TRUE);
    // lParam carries the new check flag.
    SendMessageW(kNotifyClicked, 0, m_check);
}

void CSwitchButton::DrawSlot(Gdiplus::Graphics& graphics, HDC, const RECT& slotRect, int slot) {
    Gdiplus::Image* image = m_check ? m_onImage : m_offImage;
    if (image == nullptr || m_frameWidth <= 0) {
        return;
    }
    // The slot picks the frame, clamped to the last one; with 3 frames, slot 3 draws frame 2.
    const int frame = slot < m_frameCount ? slot : m_frameCount - 1;
    MRender::DrawImageExact(
        &graphics, image,
        Gdiplus::Rect(slotRect.left, slotRect.top, slotRect.right - slotRect.left,
                      slotRect.bottom - slotRect.top),
        frame * m_frameWidth, 0, m_frameWidth, m_frameHeight);
}

}  // namespace Orvo
