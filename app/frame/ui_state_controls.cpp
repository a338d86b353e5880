/*
 * Writes the state of dialog controls into a UiStateFile and keeps the list of open dialogs, whose
 * top one is written too. For each control, AddControl records its rectangle and visibility. It
 * then tries, in turn, the list-like readers, the checked state and the value text, each chosen by
 * dynamic_cast, and finally the title. Keys are prefix plus kind plus control id, and item keys
 * add the item index. OpenDialogRegistration adds a dialog to the process-wide list on
 * construction and removes it on destruction, and each change calls the listener set with
 * SetChangeListener.
 */
#include "app/frame/ui_state_controls.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/frame/ui_state_file.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/combo_popup.h"
#include "orvo/control_font.h"
#include "orvo/device_list.h"
#include "orvo/dialog.h"
#include "orvo/dpi_control.h"
#include "orvo/dpi_slider.h"
#include "orvo/edit.h"
#include "orvo/key_func.h"
#include "orvo/list_base.h"
#include "orvo/lists.h"
#include "orvo/mouse_pickers.h"
#include "orvo/number_edit.h"
#include "orvo/paint_manager.h"
#include "orvo/palette.h"
#include "orvo/progress.h"
#include "orvo/slider.h"
#include "orvo/spin_button.h"
#include "orvo/tab_ctrl.h"

namespace tavik {
namespace {

// What a list-like control reports: its selection and its items' rectangles.
struct Items {
    int selected = -1;
    std::vector<RECT> rects;          // client coordinates; empty rectangles are left out
    std::vector<std::wstring> texts;  // what each item reads, where the control tells
};

// Items whose rectangles the control gives relative to itself.
template <typename Control>
Items RelativeItems(const Control& control, int count, int selected) {
    // Rectangles come relative to the control and are moved by its top-left into client
    // coordinates.
    Items items;
    items.selected = selected;
    const Orvo::CRect& origin = control.GetRect();
    for (int i = 0; i < count; ++i) {
        RECT r = control.GetItemRect(i);
        OffsetRect(&r, origin.left, origin.top);
        items.rects.push_back(r);
    }
    return items;
}

// The rows of a combo box's open drop-down list, in the client coordinates of the combo's
// window; none while it is closed.
void AddOpenComboRows(Orvo::MComboBox& combo, Items& items) {
    Orvo::CComboBoxWnd* popup = combo.GetDropDown();
    Orvo::CComboBoxList* list = popup != nullptr ? popup->GetList() : nullptr;
    Orvo::PaintManager* manager = combo.GetManager();
    // A closed drop-down has no window, so no rectangles are added; ListItems still adds the
    // texts.
    if (list == nullptr || manager == nullptr || popup->GetSafeHwnd() == nullptr) {
        return;
    }
    const Orvo::CRect& area = list->GetRect();
    const int rowHeight = Orvo::CComboBoxList::kRowHeight;
    for (int i = 0; i < list->GetItemCount(); ++i) {
        // Rows lie kRowHeight apart from the list's top, moved up by the scroll offset.
        RECT row{area.left, area.top + i * rowHeight - list->GetRowOffset(), area.right,
                 area.top + (i + 1) * rowHeight - list->GetRowOffset()};
        // The empty rectangle keeps each index equal to the item's number; AddControl later skips
        // it.
        if (row.top < area.top || row.bottom > area.bottom) {
            items.rects.push_back(RECT{});  // scrolled out of sight
            continue;
        }
        ::MapWindowPoints(popup->GetSafeHwnd(), manager->GetPaintWnd(),
                          reinterpret_cast<POINT*>(&row), 2);
        items.rects.push_back(row);
    }
}

// The selection and items of a list-like control; false for other controls.
bool ListItems(Orvo::MControl& control, Items& items) {
    // The first matching cast wins, so a class deriving from several of these is read by the
    // earliest branch; RowListBase is tried last as the most general.
    if (auto* stages = dynamic_cast<Orvo::DPIControl*>(&control)) {
        items.selected = stages->GetSelectItem();
        const Orvo::CRect& origin = stages->GetRect();
        for (int i = 0; i < stages->GetItemCount(); ++i) {
            RECT r = stages->GetCardRect(i);
            OffsetRect(&r, origin.left, origin.top);
            items.rects.push_back(r);
        }
        return true;
    }
    if (auto* rates = dynamic_cast<Orvo::ReporteCtrl*>(&control)) {
        items = RelativeItems(*rates, rates->GetItemCount(), rates->GetSelectItem());
        for (int i = 0; i < rates->GetItemCount(); ++i) {
            items.texts.push_back(rates->GetItemKeyName(i));
        }
        return true;
    }
    if (auto* buttons = dynamic_cast<Orvo::MouseCtrl*>(&control)) {
        items = RelativeItems(*buttons, buttons->GetItemCount(), buttons->GetSelectItem());
        for (int i = 0; i < buttons->GetItemCount(); ++i) {
            items.texts.push_back(buttons->GetItemText(i));
        }
        return true;
    }
    if (auto* keys = dynamic_cast<Orvo::MouseKeyCtrl*>(&control)) {
        items = RelativeItems(*keys, keys->GetItemCount(), keys->GetSelectItem());
        return true;
    }
    if (auto* functions = dynamic_cast<Orvo::KeyFuncList*>(&control)) {
        items = RelativeItems(*functions, functions->GetItemCount(), functions->GetSelectItem());
        for (int i = 0; i < functions->GetItemCount(); ++i) {
            items.texts.push_back(functions->GetItemText(i));
        }
        return true;
    }
    if (auto* devices = dynamic_cast<Orvo::CDeviceList*>(&control)) {
        items.selected = devices->GetSelectIndex();
        for (int i = 0; i < devices->GetItemCount(); ++i) {
            // Device cards are used as given, without an offset by the control's origin.
            items.rects.push_back(devices->GetCardRect(i));
        }
        return true;
    }
    if (auto* tabs = dynamic_cast<Orvo::MTabCtrl*>(&control)) {
        items.selected = tabs->GetSelectItem();
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            const Orvo::TabItemInfo* info = tabs->GetItemInfo(i);
            // Hidden tabs and tabs without info get an empty rectangle, so indices stay aligned.
            items.rects.push_back(info != nullptr && tabs->GetItemVisible(i) ? info->rect : RECT{});
        }
        return true;
    }
    if (auto* combo = dynamic_cast<Orvo::MComboBox*>(&control)) {
        items.selected = combo->GetCurSel();
        AddOpenComboRows(*combo, items);
        for (int i = 0; i < combo->GetItemCount(); ++i) {
            items.texts.push_back(combo->GetItemText(i));
        }
        return true;
    }
    if (auto* rows = dynamic_cast<Orvo::RowListBase*>(&control)) {
        // The rows lie one item height apart from the control's top, moved by the scroll
        // position; a row outside the control is not on screen and has no rectangle.
        items.selected = rows->GetCurSel();
        const Orvo::CRect& box = rows->GetRect();
        const int height = rows->GetItemHeight();
        // Example: top 100, height 20, scroll 30. Item 0 at 70 and item 1 at 90 start above the
        // box and get no rectangle; item 2 at 110 is shown if 130 is within the bottom.
        const int scrolled = rows->IsBarShown() ? rows->GetScrollPos() : 0;
        for (int i = 0; i < rows->GetItemCount(); ++i) {
            const int top = box.top + i * height - scrolled;
            // A zero height hides every row, so no rows of no size are written.
            const bool shown = height > 0 && top >= box.top && top + height <= box.bottom;
            items.rects.push_back(shown ? RECT{box.left, top, box.right, top + height} : RECT{});
        }
        if (auto* named = dynamic_cast<Orvo::TextRowList*>(rows)) {
            for (int i = 0; i < named->GetItemCount(); ++i) {
                items.texts.push_back(named->GetItemText(i));
            }
        }
        return true;
    }
    return false;
}

// 0/1 of a control that is checked or not; false for other controls.
bool CheckState(Orvo::MControl& control, int& checked) {
    if (auto* check = dynamic_cast<Orvo::CheckButtonBase*>(&control)) {
        checked = check->GetCheck();
    } else if (auto* toggle = dynamic_cast<Orvo::MButton2*>(&control)) {
        checked = toggle->GetCheck();
    } else if (auto* toggle3 = dynamic_cast<Orvo::MButton3*>(&control)) {
        checked = toggle3->GetCheck();
    } else if (auto* swatch = dynamic_cast<Orvo::CColorButton*>(&control)) {
        checked = swatch->GetCheck();
    } else if (auto* swatchEx = dynamic_cast<Orvo::ColorButtonEx*>(&control)) {
        checked = swatchEx->GetCheck();
    } else if (auto* onOff = dynamic_cast<Orvo::CSwitchButton*>(&control)) {
        checked = onOff->GetCheck();
    } else {
        return false;
    }
    // Any non-zero check state, e.g. 2, is written as 1.
    checked = checked != 0 ? 1 : 0;
    return true;
}

// The number or text a control holds; false for controls without one.
bool ValueText(Orvo::MControl& control, std::wstring& value) {
    if (auto* edit = dynamic_cast<Orvo::MEdit*>(&control)) {
        value = edit->GetEditText();
    } else if (auto* number = dynamic_cast<Orvo::NumberEditBase*>(&control)) {
        value = number->GetEditText();
    } else if (auto* spin = dynamic_cast<Orvo::CSpinButton*>(&control)) {
        value = std::to_wstring(spin->GetCurValue());
    } else if (auto* spin2 = dynamic_cast<Orvo::MSpinButton*>(&control)) {
        value = std::to_wstring(spin2->GetCurValue());
    } else if (auto* slider = dynamic_cast<Orvo::MSlider*>(&control)) {
        value = std::to_wstring(slider->GetProgress());
    } else if (auto* dpiSlider = dynamic_cast<Orvo::DPISlider*>(&control)) {
        value = std::to_wstring(dpiSlider->GetProgress());
    } else if (auto* progress = dynamic_cast<Orvo::MProgress*>(&control)) {
        value = std::to_wstring(progress->GetProgress());
    } else if (auto* bar = dynamic_cast<Orvo::PaletteBar*>(&control)) {
        value = std::to_wstring(bar->GetPosition());
    } else {
        return false;
    }
    return true;
}

void AddControl(UiStateFile& state, Orvo::MControl& control, const std::string& prefix) {
    const std::string id = std::to_string(control.GetControlID());
    const Orvo::CRect& r = control.GetRect();
    state.AddRect(prefix + "rect." + id, r.left, r.top, r.right, r.bottom);
    // Shown only when the control and its parent are both visible.
    const bool shown = control.IsVisible() && control.IsParentVisible() != 0;
    state.Add(prefix + "visible." + id, shown ? 1 : 0);
    Items items;
    int checked = 0;
    std::wstring text;
    // Because of this order, a list-like control is never also read as a check box or as a value.
    if (ListItems(control, items)) {
        state.Add(prefix + "value." + id, items.selected);
        for (size_t i = 0; i < items.rects.size(); ++i) {
            const RECT& item = items.rects[i];
            // Empty rectangles are skipped, so item keys can have gaps in their indices, while
            // texts are written for every index.
            if (item.right > item.left && item.bottom > item.top) {
                state.AddRect(prefix + "item." + id + "." + std::to_string(i), item.left, item.top,
                              item.right, item.bottom);
            }
        }
        for (size_t i = 0; i < items.texts.size(); ++i) {
            state.Add(prefix + "item_text." + id + "." + std::to_string(i), items.texts[i]);
        }
    } else if (CheckState(control, checked)) {
        state.Add(prefix + "value." + id, checked);
    } else if (ValueText(control, text)) {
        state.Add(prefix + "value." + id, text);
        // Controls holding a value return here, so their title is not written.
        return;
    }
    // List and check controls, and controls with neither, also get their title when it is not
    // empty.
    if (auto* labelled = dynamic_cast<Orvo::MControlFont*>(&control)) {
        const std::wstring title = labelled->GetControlTitle();
        if (!title.empty()) {
            state.Add(prefix + "text." + id, title);
        }
    }
}

struct OpenDialog {
    Orvo::MDialog* dialog;  // not owned: it unregisters before it goes
    std::wstring windowClass;
};

// UI thread only, as the dialogs themselves.
std::vector<OpenDialog>& Registered() {
    // Kept in registration order; the last entry is the dialog shown on top.
    static std::vector<OpenDialog> dialogs;
    return dialogs;
}

std::function<void()>& ChangeListener() {
    static std::function<void()> listener;
    return listener;
}

}  // namespace

void AddControlStates(UiStateFile& state, const std::vector<Orvo::MControl*>& roots,
                      const std::string& prefix) {
    // Ids already written are skipped across all roots. When two controls share an id, only the
    // first one reached is recorded, and id 0 is never written.
    std::set<UINT> written;
    for (Orvo::MControl* root : roots) {
        if (root == nullptr) {
            continue;
        }
        root->ForEachInTree([&](Orvo::MControl* control) {
            const UINT id = control->GetControlID();
            if (id != 0 && written.insert(id).second) {
                AddControl(state, *control, prefix);
            }
        });
    }
}

void OpenDialogs::Register(Orvo::MDialog& dialog, const std::wstring& windowClass) {
    // Removing first keeps each dialog in the list once and moves a re-registered one to the end,
    // the top; the listener may therefore run twice.
    Unregister(dialog);
    Registered().push_back(
        {&dialog, windowClass.empty() ? std::wstring(dialog.GetWindowClassName()) : windowClass});
    NoteChange();
}

void OpenDialogs::Unregister(Orvo::MDialog& dialog) {
    auto& dialogs = Registered();
    const auto end = std::remove_if(dialogs.begin(), dialogs.end(),
                                    [&](const OpenDialog& open) { return open.dialog == &dialog; });
    // The listener runs only when something was removed.
    if (end != dialogs.end()) {
        dialogs.erase(end, dialogs.end());
        NoteChange();
    }
}

void OpenDialogs::NoteChange() {
    // With no listener set, a change is ignored.
    if (ChangeListener()) {
        ChangeListener()();
    }
}

void OpenDialogs::SetChangeListener(std::function<void()> listener) {
    ChangeListener() = std::move(listener);
}

void OpenDialogs::AddTo(UiStateFile& state, HWND mainWindow) {
    const auto& dialogs = Registered();
    if (dialogs.empty()) {
        // An empty value tells the reader that no dialog is open.
        state.Add("dialog", "");
        return;
    }
    const OpenDialog& top = dialogs.back();
    state.Add("dialog", top.windowClass);
    POINT origin = {0, 0};
    // The origin is the dialog's client top-left in the main window's client coordinates; without
    // a window it stays 0,0.
    if (HWND window = top.dialog->GetSafeHwnd(); window != nullptr) {
        ::ClientToScreen(window, &origin);
        ::ScreenToClient(mainWindow, &origin);
    }
    state.Add("dialog.origin", std::to_wstring(origin.x) + L"," + std::to_wstring(origin.y));
    // Only the top dialog's controls are written, under the "dialog." prefix.
    AddControlStates(state, top.dialog->GetControls(), "dialog.");
}

OpenDialogRegistration::OpenDialogRegistration(Orvo::MDialog& dialog,
                                               const std::wstring& windowClass)
    : m_dialog(dialog) {
    // Registration lasts exactly as long as this object; the destructor unregisters the same
    // dialog.
    OpenDialogs::Register(dialog, windowClass);
}

OpenDialogRegistration::~OpenDialogRegistration() {
    OpenDialogs::Unregister(m_dialog);
}

}  // namespace tavik
