/*
 * Implements the look and placement helpers the pages share. It picks a font for the current
 * language, styles texts, buttons and drop-down lists, and redraws a control after its title
 * changes. LanguageLabels keeps the controls that are retitled when the language changes, and
 * PageGrid turns design pixels into window pixels inside a page area. Each Style function returns
 * its argument, and passes null straight back, so a caller can wrap a factory result that may be
 * null. LanguageLabels::Apply goes through UseLanguageFont and ShowText, so a language change
 * renews both the font and the drawing.
 */
#include "app/frame/pages/page_controls.h"

#include <cmath>

#include "app/services/language_text.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/control_font.h"
#include "orvo/manager.h"
#include "orvo/text.h"

namespace tavik {

std::wstring LanguageFont() {
    const std::wstring family = GetLanguageFontName();
    // An empty family name from the language service falls back to the toolkit's default font.
    return family.empty() ? std::wstring(Orvo::Manager::GetFontName()) : family;
}

void UseLanguageFont(Orvo::MControlFont& control) {
    control.SetFontName(LanguageFont().c_str());
}

Orvo::MText* StyleText(Orvo::MText* text, int size, Orvo::Argb colour, int horizontal,
                       bool multiLine) {
    if (text == nullptr) {
        return nullptr;
    }
    UseLanguageFont(*text);
    text->SetFontWidth(size);
    text->SetTextColor(colour);
    text->SetAlignment(horizontal, page_style::kMiddle);
    text->EnableMultiLine(multiLine ? 1 : 0);
    return text;
}

Orvo::MButton* StyleButton(Orvo::MButton* button) {
    if (button == nullptr) {
        return nullptr;
    }
    UseLanguageFont(*button);
    button->SetFontWidth(page_style::kBodySize);
    button->SetImage(L"img_button.png", 4);
    button->SetTextColor(page_style::kWhite);
    return button;
}

Orvo::MComboBox* StyleCombo(Orvo::MComboBox* combo) {
    if (combo == nullptr) {
        return nullptr;
    }
    UseLanguageFont(*combo);
    combo->SetFontWidth(page_style::kBodySize);
    combo->SetImage(L"img_combobox.png", 4);
    combo->SetTextColor(page_style::kWhite);
    return combo;
}

void ShowText(Orvo::MControlFont* control, const std::wstring& text) {
    if (control == nullptr) {
        return;
    }
    control->SetControlTitle(text.c_str());
    control->SetUpdate(0, Orvo::ColorRef(0));
    control->UpdateControl(TRUE);
}

void LanguageLabels::Add(Orvo::MControlFont* control, int text) {
    if (control != nullptr) {
        // Null controls are never stored, so Apply can dereference every entry; the controls are
        // not owned and must outlive this list.
        m_labels.emplace_back(control, text);
    }
}

void LanguageLabels::Apply() const {
    for (const auto& [label, text] : m_labels) {
        // The font is set again before the text because a language change can also change the font
        // family.
        UseLanguageFont(*label);
        ShowText(label, GetLanguageText(text));
    }
}

int PageGrid::Scaled(int value) const {
    // Rounds to the nearest pixel: value 24 at scale 1.2 is 28.8, which becomes 29.
    return static_cast<int>(std::lround(value * m_scale));
}

Orvo::CRect PageGrid::Place(int x, int y, int width, int height) const {
    const int left = m_area.left + Scaled(x);
    const int top = m_area.top + Scaled(y);
    // The corner and the size are scaled separately: x 16 and width 120 at scale 1.5 give a left
    // edge of area.left + 24 and a right edge 180 pixels further on.
    return Orvo::CRect(left, top, left + Scaled(width), top + Scaled(height));
}

int PageGrid::DesignWidth() const {
    // A zero or negative scale returns the raw pixel width and avoids a division by zero. An area
    // 1294 pixels wide at scale 1.2 is 1078 design pixels, since 1078.33 truncates.
    return m_scale > 0 ? static_cast<int>(m_area.Width() / m_scale) : m_area.Width();
}

void PageGrid::Put(Orvo::MControl* control, int x, int y, int width, int height) const {
    if (control != nullptr) {
        control->SetRect(Place(x, y, width, height));
    }
}

}  // namespace tavik
