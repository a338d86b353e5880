#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/config/control_views.h"
#include "app/config/list_views.h"

namespace Orvo {
class CArea;
class CRecordList;
class DPIControl;
class DPISlider;
class KeyFuncList;
class MComboBox;
class MControl;
class MouseCtrl;
class MPalette;
class MSlider;
class ReporteCtrl;
class TextRowList;
}  // namespace Orvo

namespace tavik {

// The page logic's control views over the toolkit's controls, one adapter per kind of
// control. They only forward: what a value means and which values are allowed is the page
// logic's. Each adapter borrows its control (owned by the window's paint manager) and does
// nothing when the control could not be made. UI thread only.
template <typename View>
class ControlAdapter : public View {
public:
    explicit ControlAdapter(Orvo::MControl* control) : m_control(control) {}
    void SetVisible(bool visible) override;
    bool IsVisible() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() override;
    Orvo::MControl* Control() const { return m_control; }

protected:
    // Repaints the control after a change of what it shows.
    void Redraw();

    Orvo::MControl* m_control;  // not owned
};

// Check boxes, radio buttons (CRadioButton), switches (CSwitchButton), toggle buttons
// (MButton2, MButton3) and colour swatches (CColorButton).
class CheckAdapter : public ControlAdapter<ButtonControl> {
public:
    using ControlAdapter::ControlAdapter;
    void SetCheck(bool checked) override;
    bool GetCheck() override;
    void SetColor(std::uint32_t colour) override;
    std::uint32_t GetColor() override;
};

// The colour palette (MPalette) and a colour preview (CArea, shown as a solid fill).
class ColourAdapter : public ControlAdapter<ColourControl> {
public:
    explicit ColourAdapter(Orvo::MPalette* palette);
    explicit ColourAdapter(Orvo::CArea* preview);
    void SetColor(std::uint32_t colour) override;
    std::uint32_t GetColor() override;

private:
    Orvo::MPalette* m_palette = nullptr;  // not owned
    Orvo::CArea* m_preview = nullptr;     // not owned
};

// Labels (any titled control), edits (MEdit) and number edits (NumberEdit).
class TextAdapter : public ControlAdapter<TextControl> {
public:
    using ControlAdapter::ControlAdapter;
    void SetText(const std::wstring& text) override;
    std::wstring GetText() override;
};

class ComboAdapter : public ControlAdapter<ComboControl> {
public:
    explicit ComboAdapter(Orvo::MComboBox* combo);
    int AddItem(const std::wstring& text, int data) override;
    void DelAllItems() override;
    int GetItemCount() override;
    int GetCurData() override;
    int GetCurSel() override;
    void SetCurSel(int index) override;
    void SelectData(int data) override;
    void SetItemText(int index, const std::wstring& text) override;
    std::wstring GetItemText(int index) override;

private:
    Orvo::MComboBox* m_combo;  // not owned
};

// DPISlider and MSlider.
class SliderAdapter : public ControlAdapter<SliderControl> {
public:
    explicit SliderAdapter(Orvo::DPISlider* slider);
    explicit SliderAdapter(Orvo::MSlider* slider);
    void SetProgress(int value) override;
    int GetProgress() override;
    void SetMaxProgress(int value) override;

private:
    Orvo::DPISlider* m_dpiSlider = nullptr;  // not owned
    Orvo::MSlider* m_slider = nullptr;       // not owned
};

class DpiStageAdapter : public ControlAdapter<DpiStageControl> {
public:
    explicit DpiStageAdapter(Orvo::DPIControl* stages);
    void ClearList() override;
    int AddItem(int dpi, std::uint32_t colour) override;
    int GetItemCount() override;
    void SetDPIValue(int index, int dpi) override;
    int GetDPIValue(int index) override;
    void SetDPIColorValue(int index, std::uint32_t colour) override;
    std::uint32_t GetDPIColorValue(int index) override;
    void SetSelectItem(int index) override;
    int GetSelectItem() override;
    std::wstring GetEditText() override;
    void SetEditText(const std::wstring& text) override;

private:
    Orvo::DPIControl* m_stages;  // not owned
};

class ReportRateAdapter : public ControlAdapter<ReportRateControl> {
public:
    explicit ReportRateAdapter(Orvo::ReporteCtrl* rates);
    void DeleteAllItems() override;
    int AddItem(const std::wstring& text, int keyValue, std::uint32_t colour) override;
    void SetSelectItemValue(int keyValue) override;
    int GetSelectItem() override;
    int GetItemKeyValue(int index) override;

private:
    Orvo::ReporteCtrl* m_rates;  // not owned
};

class MouseButtonAdapter : public ControlAdapter<MouseButtonControl> {
public:
    explicit MouseButtonAdapter(Orvo::MouseCtrl* buttons);
    void SetSelectItem(int index) override;
    int GetSelectItem() override;
    int GetItemCount() override;
    int GetItemKeyValue(int index) override;
    void SetItemKeyDesc(int keyValue, const std::wstring& text) override;

private:
    Orvo::MouseCtrl* m_buttons;  // not owned
};

// KeyFuncType and KeyFuncValue.
class FunctionListAdapter : public ControlAdapter<FunctionListControl> {
public:
    explicit FunctionListAdapter(Orvo::KeyFuncList* list);
    int AddItem(const std::wstring& caption, int data, const std::wstring& iconFile) override;
    void ClearList() override;
    void SetCurData(int data) override;
    int GetCurData() override;
    void SetSelectItem(int index) override;
    int GetSelectItem() override;
    std::wstring GetItemText(int index) override;

private:
    Orvo::KeyFuncList* m_list;  // not owned
};

// MacroList, DListBox and MListBox: names with one number each.
class NameListAdapter : public ControlAdapter<NameListControl> {
public:
    explicit NameListAdapter(Orvo::TextRowList* list);
    int InsertString(int index, const std::wstring& text, int data) override;
    int GetItemData(int index) const override;
    std::wstring GetItemText(int index) const override;
    void ModifyItemString(int index, const std::wstring& text) override;
    int FindString(const std::wstring& text) const override;
    void SetCurSel(int index) override;
    int GetCurSel() const override;
    int GetItemCount() const override;
    void DeleteItem(int index) override;
    void DeleteAllItems() override;

private:
    Orvo::TextRowList* m_list;  // not owned
};

class RecordListAdapter : public ControlAdapter<RecordListControl> {
public:
    explicit RecordListAdapter(Orvo::CRecordList* list);
    int AddString(const RecordRow& row) override;
    int InsertString(int index, const RecordRow& row) override;
    bool UpdateDelayTime(int value) override;
    void SetRow(int index, const RecordRow& row) override;
    std::vector<RecordRow> GetRecordItems() const override;
    int GetCurSel() const override;
    int GetItemCount() const override;
    void DeleteItem(int index) override;
    void DeleteAllItems() override;

private:
    Orvo::CRecordList* m_list;  // not owned
};

// The adapters of one kind a page holds, by control id. An id the page never made answers
// with an adapter over no control, which does nothing and reads as empty, so the logic never
// meets a missing control.
template <typename Adapter>
class AdapterTable {
public:
    void Set(int controlId, Adapter adapter) { m_adapters.insert_or_assign(controlId, adapter); }
    Adapter& At(int controlId) {
        const auto found = m_adapters.find(controlId);
        return found != m_adapters.end() ? found->second : m_absent;
    }

private:
    std::map<int, Adapter> m_adapters;
    Adapter m_absent{nullptr};
};

}  // namespace tavik
