#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "app/config/light_page.h"
#include "app/frame/pages/bound_page.h"
#include "app/frame/pages/control_adapters.h"
#include "app/frame/pages/page_controls.h"

namespace Orvo {
class CRoundArea;
class MTabLayout;
}  // namespace Orvo

namespace tavik {

class Dialogs;
class PageContext;

// The lighting tab: makes its controls inside the settings card and hands them, through the
// adapters, to the light page's logic.
class LightPageBinding : public BoundPage, private LightView {
public:
    // The window timer that paces the light reports of a brightness or speed drag.
    static constexpr UINT_PTR kDragTimer = 0x7A12;
    // A drag sends at most one light report per this many milliseconds.
    static constexpr UINT kDragStepMs = 30;

    LightPageBinding(PageContext& context, Dialogs& dialogs);
    ~LightPageBinding() override;

    // Makes the controls on the tab; `window` owns the drag timer.
    void Create(Orvo::MTabLayout& tab, HWND window);
    // Fills the mode list from the current profile and shows the active mode.
    void Refresh();
    // The drag timer fired: the newest slider value not yet sent goes, or the timer stops.
    void OnDragTimer();

    std::vector<UINT> ControlIds() const override;
    void OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    void Layout(const Box& pageArea, double scale) override;
    void ApplyTexts() override;
    void EndInteraction() override;

private:
    ComboControl& Modes() override { return m_modes; }
    ButtonControl& Button(int controlId) override { return m_buttons.At(controlId); }
    SliderControl& Slider(int controlId) override;
    ColourControl& Colour(int controlId) override;
    TextControl& Text(int controlId) override { return m_texts.At(controlId); }
    void SetSettingsArea(int left, int top, int width, int height) override;
    void ShowColourEditor(bool visible) override;

    Orvo::MControl* At(UINT controlId) const;
    Orvo::MText* AddLabel(Orvo::MTabLayout& tab, UINT labelId, int text);
    void AddSwatch(Orvo::MTabLayout& tab, UINT swatchId, const wchar_t* group);
    // Places the card and its rows from the top, leaving out the rows the mode hides; the
    // card lies where the logic put it, not in the page area's grid.
    void PlaceCardRows();
    void StopDragTimer();

    PageContext& m_context;  // not owned
    Dialogs& m_dialogs;      // not owned
    HWND m_window = nullptr;
    double m_scale = 1.0;
    Box m_card{};  // the settings area in window pixels, as the logic last set it
    Orvo::CRoundArea* m_cardControl = nullptr;  // not owned, as every control here
    ComboAdapter m_modes{nullptr};
    SliderAdapter m_brightness{static_cast<Orvo::MSlider*>(nullptr)};
    SliderAdapter m_speed{static_cast<Orvo::MSlider*>(nullptr)};
    ColourAdapter m_palette{static_cast<Orvo::MPalette*>(nullptr)};
    ColourAdapter m_preview{static_cast<Orvo::CArea*>(nullptr)};
    AdapterTable<CheckAdapter> m_buttons;
    AdapterTable<TextAdapter> m_texts;
    std::map<UINT, Orvo::MControl*> m_controls;  // by id, for the layout
    LanguageLabels m_labels;
    bool m_editorShown = false;
    bool m_dragTimerRunning = false;
    UINT m_pendingDrag = 0;  // the slider whose newest value waits for the timer, or 0
    std::unique_ptr<LightPage> m_logic;
};

}  // namespace tavik
