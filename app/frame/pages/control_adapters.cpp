/*
 * Forwards the page logic's control views to the toolkit controls that each adapter borrows. Every
 * method first checks that its control exists, so an adapter built over a null control changes
 * nothing and reads as empty: 0, -1, false or an empty string. Most setters end with Redraw so the
 * new content is painted, but some do not repaint themselves: the DPI stage list's ClearList,
 * SetSelectItem and SetEditText, the rate list's DeleteAllItems, the function list's SetCurData
 * and the mouse buttons' SetItemKeyDesc. An adapter that accepts two toolkit types keeps one typed
 * pointer per type, and only the one given at construction is set, so the first non-null branch
 * picks the call.
 */
#include "app/frame/pages/control_adapters.h"

#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/control_font.h"
#include "orvo/dpi_control.h"
#include "orvo/dpi_slider.h"
#include "orvo/edit.h"
#include "orvo/key_func.h"
#include "orvo/lists.h"
#include "orvo/mouse_pickers.h"
#include "orvo/number_edit.h"
#include "orvo/palette.h"
#include "orvo/slider.h"

namespace tavik {

// The toolkit takes the flag as an int, so the bool becomes 1 or 0; with no control nothing
// happens.
template <typename View>
void ControlAdapter<View>::SetVisible(bool visible) {
    if (m_control != nullptr) {
        m_control->SetVisible(visible ? 1 : 0);
    }
}

template <typename View>
bool ControlAdapter<View>::IsVisible() {
    return m_control != nullptr && m_control->IsVisible();
}

// The state is changed and repainted only when it differs from the control's current one, so
// repeated calls with the same value cause no redraw.
template <typename View>
void ControlAdapter<View>::SetEnabled(bool enabled) {
    if (m_control != nullptr && m_control->IsEnabled() != enabled) {
        m_control->SetEnabled(enabled ? 1 : 0);
        Redraw();
    }
}

template <typename View>
bool ControlAdapter<View>::IsEnabled() {
    return m_control != nullptr && m_control->IsEnabled();
}

// Shared by the setters after the control's content changed; with no control it does nothing.
template <typename View>
void ControlAdapter<View>::Redraw() {
    if (m_control != nullptr) {
        m_control->SetUpdate(0, Orvo::ColorRef(0));
        m_control->UpdateControl(TRUE);
    }
}

// The members of ControlAdapter are defined in this file, so each view an adapter derives from has
// to be instantiated here, or the derived adapters would not link.
template class ControlAdapter<ButtonControl>;
template class ControlAdapter<ColourControl>;
template class ControlAdapter<TextControl>;
template class ControlAdapter<ComboControl>;
template class ControlAdapter<SliderControl>;
template class ControlAdapter<DpiStageControl>;
template class ControlAdapter<ReportRateControl>;
template class ControlAdapter<MouseButtonControl>;
template class ControlAdapter<FunctionListControl>;
template class ControlAdapter<NameListControl>;
template class ControlAdapter<RecordListControl>;

// The dynamic_cast tests run in order and the first matching type takes the value, as 1 for
// checked and 0 for unchecked; a control of none of these types is only redrawn.
void CheckAdapter::SetCheck(bool checked) {
    const int check = checked ? 1 : 0;
    // Radios are tested before check boxes, so a radio takes the radio path even if it would also
    // match a later type.
    if (auto* radio = dynamic_cast<Orvo::RadioButtonBase*>(m_control)) {
        // The group is unchecked through its other members' own SetCheck; a disabled radio
        // still shows what the store holds.
        if (radio->IsEnabled()) {
            radio->SetCheck(check);
        } else {
            radio->SetControlCheck(check);
        }
    } else if (auto* box = dynamic_cast<Orvo::CheckButtonBase*>(m_control)) {
        box->SetCheck(check);
    } else if (auto* onOff = dynamic_cast<Orvo::CSwitchButton*>(m_control)) {
        onOff->SetCheck(check);
    } else if (auto* toggle = dynamic_cast<Orvo::MButton3*>(m_control)) {
        toggle->SetCheck(check);
    } else if (auto* grouped = dynamic_cast<Orvo::MButton2*>(m_control)) {
        grouped->SetControlCheck(check);
    } else if (auto* swatch = dynamic_cast<Orvo::CColorButton*>(m_control)) {
        // The page logic checks and unchecks each swatch of a group itself.
        swatch->SetControlCheck(check);
    }
    Redraw();
}

// There is no radio test here: a radio is read through whichever later type it matches, and a
// control matching none answers false.
bool CheckAdapter::GetCheck() {
    if (auto* box = dynamic_cast<Orvo::CheckButtonBase*>(m_control)) {
        return box->GetCheck() != 0;
    }
    if (auto* onOff = dynamic_cast<Orvo::CSwitchButton*>(m_control)) {
        return onOff->GetCheck() != 0;
    }
    if (auto* toggle = dynamic_cast<Orvo::MButton3*>(m_control)) {
        return toggle->GetCheck() != 0;
    }
    if (auto* grouped = dynamic_cast<Orvo::MButton2*>(m_control)) {
        return grouped->GetCheck() != 0;
    }
    if (auto* swatch = dynamic_cast<Orvo::CColorButton*>(m_control)) {
        return swatch->GetCheck() != 0;
    }
    return false;
}

// Only colour swatches take a colour; any other control is neither changed nor redrawn.
void CheckAdapter::SetColor(std::uint32_t colour) {
    if (auto* swatch = dynamic_cast<Orvo::CColorButton*>(m_control)) {
        swatch->SetColor(Orvo::ColorRef(colour));
        Redraw();
    }
}

// Answers 0 for every control that is not a swatch, the same value a swatch holding colour 0
// gives.
std::uint32_t CheckAdapter::GetColor() {
    auto* swatch = dynamic_cast<Orvo::CColorButton*>(m_control);
    return swatch != nullptr ? swatch->GetColor().Value() : 0;
}

// Each constructor sets one typed pointer and leaves the other at its null default, which decides
// the branch in SetColor and GetColor.
ColourAdapter::ColourAdapter(Orvo::MPalette* palette)
    : ControlAdapter(palette), m_palette(palette) {}

ColourAdapter::ColourAdapter(Orvo::CArea* preview) : ControlAdapter(preview), m_preview(preview) {}

// The palette moves its selection to the colour, while the preview takes it as its fill; the
// repaint runs even with neither, and Redraw checks the control itself.
void ColourAdapter::SetColor(std::uint32_t colour) {
    if (m_palette != nullptr) {
        m_palette->SetSelectColor(Orvo::ColorRef(colour));
    } else if (m_preview != nullptr) {
        m_preview->SetTransparent(0, 0, Orvo::ColorRef(colour));
    }
    Redraw();
}

// The palette answers its selected colour, the preview its fill colour, and an adapter over no
// control answers 0.
std::uint32_t ColourAdapter::GetColor() {
    if (m_palette != nullptr) {
        return m_palette->GetSelectColor().Value();
    }
    return m_preview != nullptr ? m_preview->GetFillColor().Value() : 0;
}

// Number edits are tested first, so their edit text is set rather than their title; any other
// control with a font takes the text as its title.
void TextAdapter::SetText(const std::wstring& text) {
    if (auto* number = dynamic_cast<Orvo::NumberEditBase*>(m_control)) {
        number->SetEditText(text.c_str());
    } else if (auto* labelled = dynamic_cast<Orvo::MControlFont*>(m_control)) {
        labelled->SetControlTitle(text.c_str());
    }
    Redraw();
}

// The test order is number edit, then plain edit, then any control with a font; a control matching
// none reads as an empty string.
std::wstring TextAdapter::GetText() {
    if (auto* number = dynamic_cast<Orvo::NumberEditBase*>(m_control)) {
        return number->GetEditText();
    }
    if (auto* edit = dynamic_cast<Orvo::MEdit*>(m_control)) {
        return edit->GetEditText();
    }
    if (auto* labelled = dynamic_cast<Orvo::MControlFont*>(m_control)) {
        return labelled->GetControlTitle();
    }
    return {};
}

ComboAdapter::ComboAdapter(Orvo::MComboBox* combo) : ControlAdapter(combo), m_combo(combo) {}

// Returns the toolkit's index of the new item, or -1 without a combo; adding does not repaint.
int ComboAdapter::AddItem(const std::wstring& text, int data) {
    return m_combo != nullptr ? m_combo->AddItem(text.c_str(), data) : -1;
}

void ComboAdapter::DelAllItems() {
    if (m_combo != nullptr) {
        m_combo->DelAllItems();
        Redraw();
    }
}

int ComboAdapter::GetItemCount() {
    return m_combo != nullptr ? m_combo->GetItemCount() : 0;
}

// Answers 0 both when nothing is selected and when there is no combo, so an item whose data is 0
// reads the same as no selection; GetCurSel tells them apart.
int ComboAdapter::GetCurData() {
    return m_combo != nullptr && m_combo->GetCurSel() >= 0 ? static_cast<int>(m_combo->GetCurData())
                                                           : 0;
}

int ComboAdapter::GetCurSel() {
    return m_combo != nullptr ? m_combo->GetCurSel() : -1;
}

void ComboAdapter::SetCurSel(int index) {
    if (m_combo != nullptr) {
        m_combo->SetCurSel(index);
        Redraw();
    }
}

// Selects only when some item carries the data: with items holding 1 and 2, SelectData(5) finds no
// match, keeps the current selection and does not repaint.
void ComboAdapter::SelectData(int data) {
    if (m_combo != nullptr && m_combo->FindData(data) >= 0) {
        m_combo->SelectData(data);
        Redraw();
    }
}

void ComboAdapter::SetItemText(int index, const std::wstring& text) {
    if (m_combo != nullptr) {
        m_combo->SetItemText(index, text.c_str());
        Redraw();
    }
}

std::wstring ComboAdapter::GetItemText(int index) {
    return m_combo != nullptr ? m_combo->GetItemText(index) : std::wstring();
}

SliderAdapter::SliderAdapter(Orvo::DPISlider* slider)
    : ControlAdapter(slider), m_dpiSlider(slider) {}

SliderAdapter::SliderAdapter(Orvo::MSlider* slider) : ControlAdapter(slider), m_slider(slider) {}

void SliderAdapter::SetProgress(int value) {
    if (m_dpiSlider != nullptr) {
        m_dpiSlider->SetProgress(value);
    } else if (m_slider != nullptr) {
        m_slider->SetProgress(value);
    }
    Redraw();
}

int SliderAdapter::GetProgress() {
    if (m_dpiSlider != nullptr) {
        return m_dpiSlider->GetProgress();
    }
    return m_slider != nullptr ? m_slider->GetProgress() : 0;
}

// The value is forwarded unchanged; the minimum is set on the toolkit control directly, as the
// light page does when it makes its sliders.
void SliderAdapter::SetMaxProgress(int value) {
    if (m_dpiSlider != nullptr) {
        m_dpiSlider->SetMaxProgress(value);
    } else if (m_slider != nullptr) {
        m_slider->SetMaxProgress(value);
    }
    Redraw();
}

DpiStageAdapter::DpiStageAdapter(Orvo::DPIControl* stages)
    : ControlAdapter(stages), m_stages(stages) {}

// Clears the stage list without repainting; the AddItem calls that refill it do not repaint
// either.
void DpiStageAdapter::ClearList() {
    if (m_stages != nullptr) {
        m_stages->ClearList();
    }
}

// Returns the toolkit's index of the new stage, or -1 without a control.
int DpiStageAdapter::AddItem(int dpi, std::uint32_t colour) {
    return m_stages != nullptr ? m_stages->AddItem(dpi, Orvo::ColorRef(colour)) : -1;
}

int DpiStageAdapter::GetItemCount() {
    return m_stages != nullptr ? m_stages->GetItemCount() : 0;
}

void DpiStageAdapter::SetDPIValue(int index, int dpi) {
    if (m_stages != nullptr) {
        m_stages->SetDPIValue(index, dpi);
        Redraw();
    }
}

int DpiStageAdapter::GetDPIValue(int index) {
    return m_stages != nullptr ? m_stages->GetDPIValue(index) : 0;
}

void DpiStageAdapter::SetDPIColorValue(int index, std::uint32_t colour) {
    if (m_stages != nullptr) {
        m_stages->SetDPIColorValue(index, Orvo::ColorRef(colour));
        Redraw();
    }
}

std::uint32_t DpiStageAdapter::GetDPIColorValue(int index) {
    return m_stages != nullptr ? m_stages->GetDPIColorValue(index).Value() : 0;
}

// Moves the selected stage without a repaint.
void DpiStageAdapter::SetSelectItem(int index) {
    if (m_stages != nullptr) {
        m_stages->SetSelectItem(index);
    }
}

int DpiStageAdapter::GetSelectItem() {
    return m_stages != nullptr ? m_stages->GetSelectItem() : -1;
}

std::wstring DpiStageAdapter::GetEditText() {
    return m_stages != nullptr ? m_stages->GetEditText() : std::wstring();
}

void DpiStageAdapter::SetEditText(const std::wstring& text) {
    if (m_stages != nullptr) {
        m_stages->SetEditText(text.c_str());
    }
}

ReportRateAdapter::ReportRateAdapter(Orvo::ReporteCtrl* rates)
    : ControlAdapter(rates), m_rates(rates) {}

void ReportRateAdapter::DeleteAllItems() {
    if (m_rates != nullptr) {
        m_rates->DeleteAllItems();
    }
}

// Each rate row carries a key value beside its caption; the toolkit's index of the row is
// returned, or -1 without a control.
int ReportRateAdapter::AddItem(const std::wstring& text, int keyValue, std::uint32_t colour) {
    return m_rates != nullptr ? m_rates->AddItem(text.c_str(), keyValue, Orvo::ColorRef(colour))
                              : -1;
}

// Selects the row whose key value matches, not the row at an index.
void ReportRateAdapter::SetSelectItemValue(int keyValue) {
    if (m_rates != nullptr) {
        m_rates->SetSelectItemValue(keyValue);
        Redraw();
    }
}

int ReportRateAdapter::GetSelectItem() {
    return m_rates != nullptr ? m_rates->GetSelectItem() : -1;
}

int ReportRateAdapter::GetItemKeyValue(int index) {
    return m_rates != nullptr ? m_rates->GetItemKeyValue(index) : 0;
}

MouseButtonAdapter::MouseButtonAdapter(Orvo::MouseCtrl* buttons)
    : ControlAdapter(buttons), m_buttons(buttons) {}

void MouseButtonAdapter::SetSelectItem(int index) {
    if (m_buttons != nullptr) {
        m_buttons->SetSelectItem(index);
        Redraw();
    }
}

int MouseButtonAdapter::GetSelectItem() {
    return m_buttons != nullptr ? m_buttons->GetSelectItem() : -1;
}

int MouseButtonAdapter::GetItemCount() {
    return m_buttons != nullptr ? m_buttons->GetItemCount() : 0;
}

int MouseButtonAdapter::GetItemKeyValue(int index) {
    return m_buttons != nullptr ? m_buttons->GetItemKeyValue(index) : 0;
}

// The button is found by its key value, not by its row; the description is set without a repaint.
void MouseButtonAdapter::SetItemKeyDesc(int keyValue, const std::wstring& text) {
    if (m_buttons != nullptr) {
        m_buttons->SetItemKeyDesc(keyValue, text.c_str());
    }
}

FunctionListAdapter::FunctionListAdapter(Orvo::KeyFuncList* list)
    : ControlAdapter(list), m_list(list) {}

// The toolkit's AddItem gives no index, so the new item's index is taken as the count minus one
// after adding: a list of 3 items answers 3.
int FunctionListAdapter::AddItem(const std::wstring& caption, int data,
                                 const std::wstring& iconFile) {
    if (m_list == nullptr) {
        return -1;
    }
    m_list->AddItem(caption.c_str(), data, iconFile.c_str());
    Redraw();
    return m_list->GetItemCount() - 1;
}

void FunctionListAdapter::ClearList() {
    if (m_list != nullptr) {
        m_list->ClearList();
        Redraw();
    }
}

// Selects by item data without a repaint; GetCurData answers 0 without a list.
void FunctionListAdapter::SetCurData(int data) {
    if (m_list != nullptr) {
        m_list->SetCurData(data);
    }
}

int FunctionListAdapter::GetCurData() {
    return m_list != nullptr ? m_list->GetCurData() : 0;
}

void FunctionListAdapter::SetSelectItem(int index) {
    if (m_list != nullptr) {
        m_list->SetSelectItem(index);
        Redraw();
    }
}

int FunctionListAdapter::GetSelectItem() {
    return m_list != nullptr ? m_list->GetSelectItem() : -1;
}

std::wstring FunctionListAdapter::GetItemText(int index) {
    return m_list != nullptr ? m_list->GetItemText(index) : std::wstring();
}

NameListAdapter::NameListAdapter(Orvo::TextRowList* list) : ControlAdapter(list), m_list(list) {}

// An index below 0 or past the end appends: with 4 rows, index 7 becomes 4 and the toolkit is
// passed -1, while index 2 is passed as 2; the new row's index is returned either way.
int NameListAdapter::InsertString(int index, const std::wstring& text, int data) {
    if (m_list == nullptr) {
        return -1;
    }
    // The toolkit's insertion answers with the last index; the new row's own is wanted.
    const int count = m_list->GetItemCount();
    const int at = index < 0 || index >= count ? count : index;
    m_list->InsertString(at == count ? -1 : at, text.c_str(), -1, data);
    Redraw();
    return at;
}

// Bounds-checked, so an index outside the rows answers 0 rather than reaching the toolkit.
int NameListAdapter::GetItemData(int index) const {
    return m_list != nullptr && index >= 0 && index < m_list->GetItemCount()
               ? static_cast<int>(m_list->GetItemData(index))
               : 0;
}

std::wstring NameListAdapter::GetItemText(int index) const {
    return m_list != nullptr ? m_list->GetItemText(index) : std::wstring();
}

void NameListAdapter::ModifyItemString(int index, const std::wstring& text) {
    if (m_list != nullptr) {
        m_list->ModifyItemString(index, text.c_str());
        Redraw();
    }
}

// Answers the toolkit's match, or -1 without a list.
int NameListAdapter::FindString(const std::wstring& text) const {
    return m_list != nullptr ? m_list->FindString(text.c_str()) : -1;
}

void NameListAdapter::SetCurSel(int index) {
    if (m_list != nullptr) {
        m_list->SetCurSel(index);
        Redraw();
    }
}

int NameListAdapter::GetCurSel() const {
    return m_list != nullptr ? m_list->GetCurSel() : -1;
}

int NameListAdapter::GetItemCount() const {
    return m_list != nullptr ? m_list->GetItemCount() : 0;
}

void NameListAdapter::DeleteItem(int index) {
    if (m_list != nullptr) {
        m_list->DeleteItem(index);
        Redraw();
    }
}

void NameListAdapter::DeleteAllItems() {
    if (m_list != nullptr) {
        m_list->DeleteAllItems();
        Redraw();
    }
}

RecordListAdapter::RecordListAdapter(Orvo::CRecordList* list)
    : ControlAdapter(list), m_list(list) {}

// The row's text, type, key and value are passed in that order; the toolkit's index of the new row
// is returned, or -1 without a list.
int RecordListAdapter::AddString(const RecordRow& row) {
    if (m_list == nullptr) {
        return -1;
    }
    const int at = m_list->AddString(row.text.c_str(), row.type, row.key, row.value);
    Redraw();
    return at;
}

int RecordListAdapter::InsertString(int index, const RecordRow& row) {
    if (m_list == nullptr) {
        return -1;
    }
    const int at = m_list->InsertString(index, row.text.c_str(), row.type, row.key, row.value);
    Redraw();
    return at;
}

// Repaints only when the toolkit reports an update; without a list the answer is false.
bool RecordListAdapter::UpdateDelayTime(int value) {
    const bool updated = m_list != nullptr && m_list->UpdateDelayTime(value);
    if (updated) {
        Redraw();
    }
    return updated;
}

// An index outside the rows is ignored, with no repaint.
void RecordListAdapter::SetRow(int index, const RecordRow& row) {
    if (m_list != nullptr && index >= 0 && index < m_list->GetItemCount()) {
        m_list->SetRecordInfo(index, row.text.c_str(), row.type, row.key, row.value);
        Redraw();
    }
}

// Each toolkit record becomes a RecordRow holding its own text, type, key and value; without a
// list the result is empty.
std::vector<RecordRow> RecordListAdapter::GetRecordItems() const {
    std::vector<RecordRow> rows;
    if (m_list == nullptr) {
        return rows;
    }
    for (const Orvo::RecordItem* item : m_list->GetRecordItems()) {
        rows.push_back({item->text, item->type, item->key, item->value});
    }
    return rows;
}

int RecordListAdapter::GetCurSel() const {
    return m_list != nullptr ? m_list->GetCurSel() : -1;
}

int RecordListAdapter::GetItemCount() const {
    return m_list != nullptr ? m_list->GetItemCount() : 0;
}

void RecordListAdapter::DeleteItem(int index) {
    if (m_list != nullptr) {
        m_list->DeleteItem(index);
        Redraw();
    }
}

void RecordListAdapter::DeleteAllItems() {
    if (m_list != nullptr) {
        m_list->DeleteAllItems();
        Redraw();
    }
}

}  // namespace tavik
