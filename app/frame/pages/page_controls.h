#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/frame/main_window_geometry.h"
#include "orvo/colour.h"
#include "orvo/geometry.h"
#include "orvo/panel.h"

namespace Orvo {
class MButton;
class MComboBox;
class MControl;
class MControlFont;
class MText;
}  // namespace Orvo

namespace tavik {

// The look every page shares: text colours and sizes of the window's design.
namespace page_style {
constexpr Orvo::Argb kWhite{0xFFFFFFFF};
constexpr Orvo::Argb kSecondaryText{0xFFB8D3EF};
constexpr Orvo::Argb kMutedText{0xFF828282};
constexpr int kLeft = 0;
constexpr int kCentred = 1;
constexpr int kMiddle = 4;
constexpr int kHeadingSize = 16;
constexpr int kBodySize = 14;
constexpr int kHintSize = 12;
}  // namespace page_style

// The current language's font, or the toolkit's own for Latin text.
std::wstring LanguageFont();
void UseLanguageFont(Orvo::MControlFont& control);

// A control made by the toolkit's factory on a page; null when the class is unknown.
template <typename Control>
Control* MakeControl(Orvo::MPanel& page, const wchar_t* className, UINT id,
                     const std::wstring& text = std::wstring()) {
    return dynamic_cast<Control*>(page.CreateControl(className, id, RECT{}, text.c_str(), 1, 1));
}

// A text in the language's font; returns the text (null stays null).
Orvo::MText* StyleText(Orvo::MText* text, int size, Orvo::Argb colour, int horizontal,
                       bool multiLine);
// A push button of the window's design.
Orvo::MButton* StyleButton(Orvo::MButton* button);
// A drop-down list of the window's design.
Orvo::MComboBox* StyleCombo(Orvo::MComboBox* combo);
// A control's new text drawn at once: the controls cache their drawing and a new title alone
// does not renew it.
void ShowText(Orvo::MControlFont* control, const std::wstring& text);

// Controls whose whole text is one language text, set again when the language changes.
class LanguageLabels {
public:
    void Add(Orvo::MControlFont* control, int text);
    void Apply() const;

private:
    std::vector<std::pair<Orvo::MControlFont*, int>> m_labels;  // controls not owned
};

// Places controls inside a page area on a grid of design pixels (the page at 1280 x 780),
// scaled with the window height / 780.
class PageGrid {
public:
    PageGrid(const Box& area, double scale) : m_area(area), m_scale(scale) {}
    int Scaled(int value) const;
    // x, y, width and height in design pixels from the page area's top left.
    Orvo::CRect Place(int x, int y, int width, int height) const;
    // The page area's width in design pixels.
    int DesignWidth() const;
    // Moves a control; a null control is left alone.
    void Put(Orvo::MControl* control, int x, int y, int width, int height) const;

private:
    Box m_area;
    double m_scale;
};

}  // namespace tavik
