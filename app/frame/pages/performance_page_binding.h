#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/config/performance_page.h"
#include "app/frame/pages/bound_page.h"
#include "app/frame/pages/control_adapters.h"
#include "app/frame/pages/page_controls.h"

namespace Orvo {
class CRoundArea;
class DPIControl;
class DPISlider;
class MTabLayout;
class MText;
}  // namespace Orvo

namespace tavik {

class Dialogs;
class PageContext;

// The DPI and performance tab and the sleep time of the device settings tab: makes their
// controls and hands them, through the adapters, to the pages' logic.
class PerformancePageBinding : public BoundPage, private PerformanceView {
public:
    PerformancePageBinding(PageContext& context, Dialogs& dialogs);

    // Makes the controls on the DPI tab and the sleep time on the settings tab.
    void Create(Orvo::MTabLayout& performanceTab, Orvo::MTabLayout& settingsTab);
    // Fills every control from the current profile.
    void Refresh();
    // The mouse switched its DPI stage.
    void OnMouseDpiStageChanged(int index);
    Orvo::DPIControl* Stages() const { return m_stagesControl; }

    std::vector<UINT> ControlIds() const override;
    void OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    void Layout(const Box& pageArea, double scale) override;
    void ApplyTexts() override;
    void EndInteraction() override;

private:
    DpiStageControl& DpiStages() override { return m_stages; }
    SliderControl& DpiSlider() override { return m_slider; }
    ReportRateControl& ReportRates() override { return m_rates; }
    ComboControl& Combo(int controlId) override;
    ButtonControl& Button(int controlId) override;
    TextControl& Text(int controlId) override;

    void CreateDpiCard(Orvo::MTabLayout& tab);
    void CreateRateCard(Orvo::MTabLayout& tab);
    void CreateOptionsCard(Orvo::MTabLayout& tab);
    Orvo::MText* AddLabel(Orvo::MTabLayout& tab, UINT id, int text, int size);
    Orvo::CRoundArea* AddCard(Orvo::MTabLayout& tab);
    void AddCheck(Orvo::MTabLayout& tab, const wchar_t* className, UINT id, int text,
                  const wchar_t* group);

    PageContext& m_context;                       // not owned
    Dialogs& m_dialogs;                           // not owned
    Orvo::DPIControl* m_stagesControl = nullptr;  // not owned, as every control here
    DpiStageAdapter m_stages{nullptr};
    SliderAdapter m_slider{static_cast<Orvo::DPISlider*>(nullptr)};
    ReportRateAdapter m_rates{nullptr};
    AdapterTable<ComboAdapter> m_combos;
    AdapterTable<CheckAdapter> m_checks;
    AdapterTable<TextAdapter> m_texts;
    // A stand-in for an id the page logic names but this binding did not make (the light
    // page's check box until that page exists): it holds nothing.
    std::vector<Orvo::CRoundArea*> m_cards;
    std::map<UINT, Orvo::MControl*> m_controls;  // by id, for the layout
    LanguageLabels m_labels;
    std::unique_ptr<PerformancePage> m_logic;
};

}  // namespace tavik
