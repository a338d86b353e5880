/*
 * Implements two number spinners, each with up and down image buttons stacked at its right edge.
 * MSpinButton paints its own value and takes arrow and digit keys. CSpinButton is a rich edit
 * whose typed text is parsed back into a clamped value. Both create their buttons in the
 * constructor, skin them in InitControl after passing the manager on, and reposition them whenever
 * the control rectangle changes. Button clicks arrive through OnMessage, step the value by one
 * with wrap-around at the range ends, and send kNotifySpinChanged.
 */
#include "orvo/spin_button.h"

#include <cwchar>
#include <memory>
#include <string>

#include "../../core/control_setters.h"
#include "../cached_drawing.h"
#include "orvo/buttons.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

// The number's field: light, so the spinner's near-black figures read on it.
constexpr Argb kFieldFill(0xFFE6EBF1);
constexpr Argb kFieldLine(0xFF2A303A);
constexpr Argb kDisabledFill(0xFF5A616C);
constexpr Argb kDisabledText(0xFF2A303A);
constexpr int kFieldRadius = 4;

// The up button over the down button at the right edge of the spinner's rectangle.
void PlaceUpDown(const CRect& rect, MControl* up, MControl* down) {
    // Splitting at the midpoint gives the extra row of an odd height to the down button. Example:
    // height 21 from top 0 gives the up button 0 to 10 and the down button 10 to 21. A null button
    // is skipped.
    const int middle = rect.top + rect.Height() / 2;
    const int left = rect.right - MSpinButton::kButtonWidth;
    if (up != nullptr) {
        up->SetRect(CRect(left, rect.top, rect.right, middle));
    }
    if (down != nullptr) {
        down->SetRect(CRect(left, middle, rect.right, rect.bottom));
    }
}

// The up and down buttons as sub-controls of the spinner, in their places.
void AddUpDown(MControl& spinner, int visible, int enabled, MControl*& up, MControl*& down) {
    // Each button's clicks come back to the spinner's OnMessage under the id given here. Both
    // buttons start with an empty rectangle and are placed straight after.
    up = spinner.AddControl(std::make_unique<CImageButton>(&spinner, MSpinButton::kUpButton,
                                                           CRect(), L"", visible, enabled));
    down = spinner.AddControl(std::make_unique<CImageButton>(&spinner, MSpinButton::kDownButton,
                                                             CRect(), L"", visible, enabled));
    PlaceUpDown(spinner.GetRect(), up, down);
}

// Their pictures, once the spinner has a manager.
void SkinUpDown(MControl* up, MControl* down) {
    // The casts rely on AddUpDown having created both buttons as CImageButton. Each strip has four
    // frames.
    static_cast<CImageButton*>(up)->SetImage(L"img_spin_up.png", 4);
    static_cast<CImageButton*>(down)->SetImage(L"img_spin_down.png", 4);
}

// Returns the digit for a main-row or keypad digit key, and -1 for any other key.
int DigitOf(UINT vk) {
    if (vk >= '0' && vk <= '9') {
        return static_cast<int>(vk - '0');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return static_cast<int>(vk - VK_NUMPAD0);
    }
    return -1;
}

}  // namespace

MSpinButton::MSpinButton(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible) {
    m_enabled = enabled != 0;
    SetTextColor(Argb(0xFE050505));
    SetAlignment(1, 4);
    AddUpDown(*this, visible, enabled, m_up, m_down);
}

void MSpinButton::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    // SkinUpDown runs only after the children have been given the manager.
    PassManagerToChildren(manager);
    SkinUpDown(m_up, m_down);
}

void MSpinButton::SetCurValue(int value) {
    // Stores the value as given, with no range check and no notification.
    SetAndRepaint(*this, m_value, value, TRUE);
}

void MSpinButton::SetRange(int minimum, int maximum) {
    // Bounds given in reverse are put in order. The current value is not clamped to the new range.
    m_minimum = minimum <= maximum ? minimum : maximum;
    m_maximum = minimum <= maximum ? maximum : minimum;
    UpdateControl(TRUE);
}

// Wraps instead of clamping. With range 0..9, stepping up from 9 gives 0 and stepping down from 0
// gives 9. Any value past either end wraps this way, not only a one-step overshoot. It always
// notifies, even when the value is unchanged.
void MSpinButton::ChangeTo(int value) {
    if (value > m_maximum) {
        value = m_minimum;
    } else if (value < m_minimum) {
        value = m_maximum;
    }
    m_value = value;
    UpdateControl(TRUE);
    SendMessageW(kNotifySpinChanged, 0, 0);
}

long MSpinButton::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == kNotifyClicked && (controlId == kUpButton || controlId == kDownButton)) {
        ChangeTo(controlId == kUpButton ? m_value + 1 : m_value - 1);
        return 1;
    }
    return MPanel::OnMessage(controlId, code, wParam, lParam);
}

BOOL MSpinButton::OnControlKeyDown(UINT vk, UINT, UINT) {
    if (!m_enabled) {
        return FALSE;
    }
    if (vk == VK_UP || vk == VK_DOWN) {
        ChangeTo(vk == VK_UP ? m_value + 1 : m_value - 1);
        return TRUE;
    }
    // Digit keys build a number: a digit is appended to a non-negative value while the result
    // stays within kMaxDigits characters, and otherwise starts a new number.
    const int digit = DigitOf(vk);
    if (digit < 0) {
        return FALSE;
    }
    const int appended = m_value * 10 + digit;
    // ChangeTo then wraps anything past the range. Example with range 0..50: pressing 4 then 7
    // gives 47; pressing 3 next gives 473, which wraps to 0.
    ChangeTo(m_value >= 0 && std::to_wstring(appended).size() <= kMaxDigits ? appended : digit);
    return TRUE;
}

void MSpinButton::SetControlRect(const CRect& rect) {
    MPanel::SetControlRect(rect);
    PlaceButtons();
}

void MSpinButton::PlaceButtons() {
    PlaceUpDown(m_rect, m_up, m_down);
}

void MSpinButton::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) { Paint(cache); });
}

void MSpinButton::Paint(HDC cache) {
    // The field leaves out the button column. A field image is drawn as a frame with kFieldRadius
    // corners. Without one, a rounded rectangle is filled light, or dark grey when disabled.
    const int width = m_rect.Width() - kButtonWidth;
    const int height = m_rect.Height();
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(m_renderingHint));
    if (m_image != nullptr && m_imageWidth > 0) {
        MRender::DrawImageFrame(&graphics, m_image, RECT{0, 0, width, height}, 0, 0, m_imageWidth,
                                m_imageHeight, kFieldRadius);
    } else {
        MRender::DrawRoundRectange(&graphics, 0, 0, width - 1, height - 1, kFieldRadius, kFieldLine,
                                   1, m_enabled ? kFieldFill : kDisabledFill);
    }
    if (Gdiplus::Font* font = GetPaintFont()) {
        // The value is drawn over the whole field in the text brush, or in a fixed dark colour
        // when disabled.
        const std::wstring text = std::to_wstring(m_value);
        Gdiplus::SolidBrush disabled{Gdiplus::Color(kDisabledText.Value())};
        graphics.DrawString(text.c_str(), -1, font,
                            Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(width),
                                           static_cast<Gdiplus::REAL>(height)),
                            GetStringFormat(1, 4, 0), m_enabled ? m_textBrush.get() : &disabled);
    }
}

CSpinButton::CSpinButton(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MRichEdit(parent, id, rect, L"0", visible, enabled) {
    SetTextColor(Argb(0xFE050505));
    // The text keeps clear of the buttons.
    m_inset.left = 6;
    // Text starts as "0". The right inset clears the button column plus 4 pixels.
    m_inset.right = kButtonWidth + 4;
    AddUpDown(*this, visible, enabled, m_up, m_down);
}

void CSpinButton::InitControl(PaintManager* manager) {
    MRichEdit::InitControl(manager);
    PassManagerToChildren(manager);
    SkinUpDown(m_up, m_down);
    // Eleven characters fit any int, the longest being -2147483648.
    SetLimitText(11);
    ShowValue();
}

int CSpinButton::Clamp(int value) const {
    return value < m_minimum ? m_minimum : (value > m_maximum ? m_maximum : value);
}

void CSpinButton::ShowValue() {
    const std::wstring text = std::to_wstring(m_value);
    // Text is only replaced when it differs, so an unchanged value leaves the edit's content as it
    // was.
    if (GetText() != text) {
        SetText(text.c_str());
    }
    UpdateControl(TRUE);
}

void CSpinButton::SetCurValue(int value) {
    m_value = Clamp(value);
    ShowValue();
}

// Reads the typed text without storing it. Empty, over-long or not wholly numeric text falls back
// to the stored value. Parsing into long long lets an out-of-range number clamp to the range
// rather than overflow. Example with range 0..100: "250" gives 100, and "12a" gives the stored
// value.
int CSpinButton::GetCurValue() const {
    const std::wstring text = GetText();
    if (text.empty() || text.size() > 11) {
        return m_value;
    }
    wchar_t* end = nullptr;
    const long long typed = std::wcstoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L'\0') {
        return m_value;
    }
    if (typed < m_minimum) {
        return m_minimum;
    }
    return typed > m_maximum ? m_maximum : static_cast<int>(typed);
}

void CSpinButton::SetRange(int minimum, int maximum) {
    m_minimum = minimum <= maximum ? minimum : maximum;
    m_maximum = minimum <= maximum ? maximum : minimum;
    // Unlike MSpinButton::SetRange, this clamps the stored value into the new range and rewrites
    // the text.
    m_value = Clamp(m_value);
    ShowValue();
}

void CSpinButton::SetControlFocus(int focus) {
    // Losing focus commits the typed text, clamped, before the base class handles focus. The text
    // is then rewritten in normal form, so "007" becomes "7".
    if (focus == 0) {
        m_value = GetCurValue();
    }
    MRichEdit::SetControlFocus(focus);
    if (focus == 0) {
        ShowValue();
    }
}

long CSpinButton::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if (code == kNotifyClicked && (controlId == kUpButton || controlId == kDownButton)) {
        // Steps from the typed text rather than the stored value, so an uncommitted entry is the
        // starting point. Wrap-around matches MSpinButton::ChangeTo.
        int value = GetCurValue() + (controlId == kUpButton ? 1 : -1);
        if (value > m_maximum) {
            value = m_minimum;
        } else if (value < m_minimum) {
            value = m_maximum;
        }
        m_value = value;
        ShowValue();
        SendMessageW(kNotifySpinChanged, 0, 0);
        return 1;
    }
    return MRichEdit::OnMessage(controlId, code, wParam, lParam);
}

void CSpinButton::SetControlRect(const CRect& rect) {
    MRichEdit::SetControlRect(rect);
    PlaceButtons();
}

void CSpinButton::PlaceButtons() {
    PlaceUpDown(m_rect, m_up, m_down);
}

void CSpinButton::DrawBackground(HDC hdc) {
    Gdiplus::Graphics graphics(hdc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Draws in window coordinates, offset by the control's top left, unlike the cached drawing of
    // MSpinButton::Paint.
    MRender::DrawRoundRectange(&graphics, m_rect.left, m_rect.top,
                               m_rect.Width() - kButtonWidth - 1, m_rect.Height() - 1, kFieldRadius,
                               kFieldLine, 1, m_enabled ? kFieldFill : kDisabledFill);
}

}  // namespace Orvo
