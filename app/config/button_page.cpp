/*
 * Edits what each mouse button does in the current profile, always on layer 0. RefreshKeyPage
 * labels every button from the defaults and then from the stored rows, and ShowButtonAssignment
 * shows the chosen button: it picks the function type, lets ShowFunctionType fill and show that
 * type's controls, and then selects the stored values in them. Clicks reach the handlers through
 * OnControlNotify. ApplyAssignment turns the visible controls into a KeyAssignment through
 * BuildAssignment, saves it and queues the key table job. m_keyCode names the button that every
 * step works on, and the captured key and m_programPath carry the user's input between these
 * calls.
 */
#include "app/config/button_page.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/common/text_encoding.h"
#include "app/config/button_tables.h"
#include "app/config/dialogs.h"
#include "app/config/macro_list.h"
#include "app/config/page_context.h"
#include "app/config/performance_page.h"
#include "app/device/job_queue.h"
#include "app/device/key_macro_image.h"
#include "app/device/key_tables.h"
#include "app/store/settings_database.h"

namespace tavik {

namespace {

namespace id = button_control;

// Language text numbers for the dialogs and labels this page shows.
constexpr int kFirstButtonTitle = 750;
constexpr int kFirstButtonMessage = 751;
constexpr int kDefaultTitle = 753;
constexpr int kDefaultMessage = 752;
constexpr int kDisabledText = 139;
constexpr int kBlessingExampleText = 460;
constexpr int kServiceExampleText = 461;
// Tab index that the macro link switches to.
constexpr int kMacroPageTab = 4;
// Bounds a repeat count is clamped to, both when the field closes and when an assignment is built:
// 300 becomes 255, and 0 becomes 1.
constexpr int kRepeatMinimum = 1;
constexpr int kRepeatMaximum = 255;
// The repeat count a macro assignment gets when the field was left empty.
constexpr const wchar_t* kDefaultRepeatCount = L"10";
// Keys 160 … 165 are the left and right Shift, Ctrl and Alt: they come from the toggles.
constexpr int kFirstModifierKey = 160;
constexpr int kLastModifierKey = 165;

// The four modifier toggles beside the key field; they are shown, hidden and cleared together.
const int kModifierButtons[] = {id::kCtrl, id::kWin, id::kAlt, id::kShift};
// Order matters: indexes 0 to 2 stand for play modes 1 to 3, as stored in value3, and index 3 is
// repeat, stored as mode 0.
const int kPlayModeRadios[] = {id::kPlayMode1, id::kPlayMode2, id::kPlayMode3, id::kPlayRepeat};
// Controls shown only for the macro type. The repeat count is a text control and the rest are
// buttons, which is why ShowFunctionType tells them apart.
const int kMacroControls[] = {id::kPlayMode1,  id::kPlayMode2,   id::kPlayMode3,
                              id::kPlayRepeat, id::kRepeatCount, id::kMacroPageLink};

// The part of a path after its last separator.
std::wstring FileNameOf(const std::wstring& path) {
    // Both separators count, so "C:\Tools\app.exe" and "dir/app.exe" both give "app.exe". A path
    // without any separator is returned whole.
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace

ButtonPage::ButtonPage(PageContext& context, ButtonView& view, Dialogs& dialogs)
    : m_context(context), m_view(view), m_dialogs(dialogs) {}

// Replaces the default table. Pointers returned earlier by DefaultOf point into the old vector.
void ButtonPage::SetButtonDefaults(std::vector<ButtonDefault> defaults) {
    m_defaults = std::move(defaults);
}

// The function types appear in table order with the first one selected, and the repeat field
// starts at "1".
void ButtonPage::FillControls() {
    FunctionListControl& types = m_view.FunctionTypes();
    types.ClearList();
    for (const FunctionTypeEntry& entry : kFunctionTypes) {
        types.AddItem(m_context.Text(entry.text), entry.type, entry.icon);
    }
    types.SetSelectItem(0);
    m_view.Text(id::kRepeatCount).SetText(L"1");
}

// Starts on list item 1 with key code 1. Item 0 is never edited (see OnButtonChosen).
void ButtonPage::RefreshKeyPage() {
    MouseButtonControl& buttons = m_view.MouseButtons();
    m_keyCode = 1;
    buttons.SetSelectItem(1);
    // The default descriptions are written first, so the stored rows of layer 0 that follow
    // overwrite them for the buttons that have one.
    for (const ButtonDefault& button : m_defaults) {
        buttons.SetItemKeyDesc(button.keyValue, m_context.Text(ReadDecimal(button.funcDesc)));
    }
    std::vector<KeyAssignment> rows;
    m_context.Store().ListKeyAssignments(m_context.CurrentProfile(), 0, rows);
    for (const KeyAssignment& row : rows) {
        buttons.SetItemKeyDesc(row.keyCode, row.description);
    }
    ShowButtonAssignment();
}

// Hides the key field and clears the modifier toggles first, so the previous button's state never
// shows for this one.
void ButtonPage::ShowButtonAssignment() {
    HideKeyField();
    for (int control : kModifierButtons) {
        m_view.Button(control).SetCheck(false);
    }
    KeyAssignment row;
    FunctionListControl& types = m_view.FunctionTypes();
    // A button without a stored row shows as the mouse type with its default mouse function
    // selected.
    if (!m_context.Store().GetKeyAssignment(m_context.CurrentProfile(), 0, m_keyCode, row)) {
        types.SetCurData(kKeyFunctionMouse);
        ShowFunctionType(kKeyFunctionMouse);
        m_view.FunctionValues().SetCurData(DefaultMouseFunction(m_keyCode));
        return;
    }
    // ShowFunctionType refills the lists and clears the path edit, so it must run before the
    // stored values below are selected or written.
    types.SetCurData(row.functionType);
    ShowFunctionType(row.functionType);
    m_view.MouseButtons().SetItemKeyDesc(m_keyCode, row.description);
    switch (row.functionType) {
        case kKeyFunctionMouse:
        case kKeyFunctionMultimedia:
            m_view.FunctionValues().SetCurData(row.value1);
            break;
        case kKeyFunctionKeyboard:
            m_view.Button(id::kCtrl).SetCheck((row.value2 & kModifierCtrl) != 0);
            m_view.Button(id::kShift).SetCheck((row.value2 & kModifierShift) != 0);
            m_view.Button(id::kAlt).SetCheck((row.value2 & kModifierAlt) != 0);
            m_view.Button(id::kWin).SetCheck((row.value2 & kModifierWin) != 0);
            m_capturedVirtualKey = UsageToVirtualKey(row.value1);
            m_capturedName = UsageKeyName(row.value1);
            m_view.Text(id::kKeyField).SetText(m_capturedName);
            break;
        // The field first gets the default count and keeps it unless the repeat mode is stored.
        // With value3 = 2, for example, radio index 1 (kPlayMode2) is checked; a value3 outside 1
        // to 3 means repeat, and value2 holds the count.
        case kKeyFunctionMacro: {
            m_view.Text(id::kRepeatCount).SetText(kDefaultRepeatCount);
            m_view.Combo(id::kFirstList).SelectData(row.value1);
            const int mode = row.value3 >= 1 && row.value3 <= 3 ? row.value3 : 0;
            if (mode == 0) {
                m_view.Text(id::kRepeatCount).SetText(DecimalText(row.value2));
            }
            for (int at = 0; at < 4; ++at) {
                m_view.Button(kPlayModeRadios[at]).SetCheck(mode == 0 ? at == 3 : at == mode - 1);
            }
            break;
        }
        // The category is looked up from the stored value and its values are listed before that
        // value is selected; with no category (0 or less), both lists keep what ShowFunctionType
        // put there.
        case kKeyFunctionShortcut: {
            const int category = ShortcutCategoryOf(row.value1);
            if (category > 0) {
                m_view.Combo(id::kFirstList).SelectData(category);
                FillShortcutValues(category);
                m_view.Combo(id::kSecondList).SelectData(row.value1);
            }
            break;
        }
        // value1 is the id of the extra-data row. Its description goes into the edit; only a
        // program keeps the parameter, as the full path BuildAssignment needs.
        case kKeyFunctionLaunchProgram:
        case kKeyFunctionWebAddress: {
            std::wstring description;
            std::wstring parameter;
            int type = 0;
            if (m_context.Store().GetKeyExtraData(row.value1, description, parameter, type)) {
                m_view.Text(id::kPathEdit).SetText(description);
                if (row.functionType == kKeyFunctionLaunchProgram) {
                    m_programPath = parameter;
                }
            }
            break;
        }
        case kKeyFunctionTextSnippet:
            m_view.Combo(id::kFirstList).SelectData(row.value1);
            break;
        default:
            break;
    }
}

// Refills the text list only while the text snippet type is showing; otherwise the first list
// holds another type's items.
void ButtonPage::RefreshTextChoices() {
    if (m_view.FunctionTypes().GetCurData() == kKeyFunctionTextSnippet) {
        FillTextList();
    }
}

void ButtonPage::OnControlNotify(int controlId, int code, int wParam) {
    // Opening the key field clears any earlier capture and starts a new one, and closing it stops
    // capturing. No other notification of this field counts.
    if (controlId == id::kKeyField) {
        if (code == notify_code::kEditOpened) {
            m_capturedVirtualKey = 0;
            m_capturedName.clear();
            m_view.Text(id::kKeyField).SetText(L"");
            m_capturing = true;
            m_view.StartKeyCapture();
        } else if (code == notify_code::kEditClosed) {
            m_capturing = false;
            m_view.StopKeyCapture();
        }
        return;
    }
    // When the repeat field closes, its value is clamped to 1 to 255, and the field is rewritten
    // only when the clamped text differs.
    if (controlId == id::kRepeatCount) {
        if (code == notify_code::kEditClosed) {
            TextControl& field = m_view.Text(id::kRepeatCount);
            const std::wstring text = field.GetText();
            const std::wstring clamped =
                DecimalText(std::clamp(ReadDecimal(text), kRepeatMinimum, kRepeatMaximum));
            if (clamped != text) {
                field.SetText(clamped);
            }
        }
        return;
    }
    if (code != notify_code::kClicked) {
        return;
    }
    switch (controlId) {
        case id::kMouseButtons:
            OnButtonChosen(wParam);
            break;
        case id::kFunctionTypes:
            OnFunctionTypeChosen();
            break;
        case id::kFirstList:
            OnFirstListChanged();
            break;
        case id::kChooseProgram:
            OnChooseProgram();
            break;
        case id::kApply:
            ApplyAssignment();
            break;
        case id::kReset:
            ResetButton();
            break;
        case id::kMacroPageLink:
            m_view.SelectTab(kMacroPageTab);
            break;
        default:
            break;
    }
}

void ButtonPage::OnCapturedKey(int virtualKey, const std::wstring& name) {
    // Keys arriving while no capture runs are ignored, as are the six modifier keys, so pressing
    // Shift keeps the key already captured.
    if (!m_capturing || (virtualKey >= kFirstModifierKey && virtualKey <= kLastModifierKey)) {
        return;
    }
    m_capturedVirtualKey = virtualKey;
    m_capturedName = name;
    m_view.Text(id::kKeyField).SetText(name);
}

// An index past the end is ignored. Index 0 or below shows a message and moves the selection to
// item 1, so the first button is never loaded for editing.
void ButtonPage::OnButtonChosen(int index) {
    MouseButtonControl& buttons = m_view.MouseButtons();
    if (index >= buttons.GetItemCount()) {
        return;
    }
    if (index <= 0) {
        // The first button always keeps its function: the user could lose the left click.
        m_dialogs.Message(kFirstButtonTitle, kFirstButtonMessage);
        index = 1;
        buttons.SetSelectItem(index);
    }
    m_keyCode = buttons.GetItemKeyValue(index);
    ShowButtonAssignment();
}

// Hides the key field before ShowFunctionType, which shows it again for the keyboard type only.
void ButtonPage::OnFunctionTypeChosen() {
    HideKeyField();
    ShowFunctionType(m_view.FunctionTypes().GetCurData());
}

void ButtonPage::OnFirstListChanged() {
    const int type = m_view.FunctionTypes().GetCurData();
    ComboControl& first = m_view.Combo(id::kFirstList);
    ComboControl& second = m_view.Combo(id::kSecondList);
    // For the keyboard type, the key-field category swaps the second list for the capture field
    // and the modifier toggles. Any other category lists the keys of that category, each carrying
    // its usage as data.
    if (type == kKeyFunctionKeyboard) {
        const int category = first.GetCurData();
        if (category == kKeyFieldCategory) {
            second.SetVisible(false);
            m_view.Text(id::kKeyField).SetVisible(true);
            for (int control : kModifierButtons) {
                m_view.Button(control).SetVisible(true);
            }
            return;
        }
        HideKeyField();
        second.DelAllItems();
        for (const KeyTableEntry& entry : KeyboardKeyTable()) {
            if (entry.category == category) {
                second.AddItem(entry.name, entry.usage);
            }
        }
        second.SetVisible(true);
    } else if (type == kKeyFunctionShortcut) {
        FillShortcutValues(first.GetCurData());
    }
}

// Ignores a cancelled dialog, an empty path and a path that does not exist; the error_code
// overload reports a failed check instead of throwing. The full path is kept for saving, and the
// edit shows only the file name.
void ButtonPage::OnChooseProgram() {
    const std::optional<std::wstring> path = m_dialogs.ChooseFileToOpen(file_filter::Program());
    if (!path || path->empty()) {
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(WideToUtf8(*path)), error)) {
        return;
    }
    m_programPath = *path;
    m_view.Text(id::kPathEdit).SetText(FileNameOf(*path));
}

// Nothing is saved when BuildAssignment refuses the controls' contents. The record always goes to
// layer 0 of the current profile for the button in m_keyCode.
void ButtonPage::ApplyAssignment() {
    const int type = m_view.FunctionTypes().GetCurData();
    KeyAssignment record;
    if (!BuildAssignment(type, record)) {
        return;
    }
    record.profile = m_context.CurrentProfile();
    record.layer = 0;
    record.keyCode = m_keyCode;
    SettingsDatabase& store = m_context.Store();
    const int keyId = store.SaveKeyAssignment(record);
    // An assignment with both values 0 is stored as the absence of the button's row: it
    // was saved when no row is left.
    KeyAssignment left;
    // For other records, a nonzero id returned by SaveKeyAssignment means the save succeeded.
    const bool stored = (record.value1 == 0 && record.value2 == 0)
                            ? !store.GetKeyAssignment(record.profile, 0, m_keyCode, left)
                            : keyId != 0;
    if (!ReportIfNotSaved(stored, m_dialogs)) {
        return;
    }
    // After a save, a keyboard assignment only relabels the button and leaves the fields as the
    // user set them; other types are reloaded from the store. The key table job is queued even
    // when keyId is 0, as long as the save counted as stored.
    if (keyId != 0) {
        if (record.functionType == kKeyFunctionKeyboard) {
            m_view.MouseButtons().SetItemKeyDesc(m_keyCode, record.description);
        } else {
            ShowButtonAssignment();
        }
    }
    m_context.QueueJob(job::kSendKeyTable);
}

// Relabels the button with its default description, then saves a record that carries only profile
// and key code, with every other field as KeyAssignment default-constructs it.
void ButtonPage::ResetButton() {
    m_view.MouseButtons().SetItemKeyDesc(m_keyCode, DefaultDescription(m_keyCode));
    KeyAssignment cleared;
    cleared.profile = m_context.CurrentProfile();
    cleared.keyCode = m_keyCode;
    m_context.Store().SaveKeyAssignment(cleared);
}

// Fills the record's type, values and description from the controls of `type`. It returns false
// when the selection is incomplete or the user declined; profile, layer and key code are left to
// the caller.
bool ButtonPage::BuildAssignment(int type, KeyAssignment& record) {
    ComboControl& first = m_view.Combo(id::kFirstList);
    ComboControl& second = m_view.Combo(id::kSecondList);
    switch (type) {
        // Every answer except kAnswerDeclined goes ahead. The default is stored as a mouse
        // function, taken from the default table or else from DefaultMouseFunction, and the button
        // is relabelled before the save.
        case kFunctionTypeDefault: {
            if (m_dialogs.Confirm(kDefaultTitle, kDefaultMessage, kMessageStyleTwoAnswers) ==
                kAnswerDeclined) {
                return false;
            }
            const ButtonDefault* entry = DefaultOf(m_keyCode);
            record.functionType = kKeyFunctionMouse;
            record.value1 = entry != nullptr ? entry->funcValue : DefaultMouseFunction(m_keyCode);
            record.description = DefaultDescription(m_keyCode);
            m_view.MouseButtons().SetItemKeyDesc(m_keyCode, record.description);
            return true;
        }
        case kKeyFunctionMouse:
        case kKeyFunctionMultimedia: {
            FunctionListControl& values = m_view.FunctionValues();
            const int item = values.GetSelectItem();
            // No selected item means no mouse or multimedia function was chosen.
            if (item < 0) {
                return false;
            }
            record.functionType = type;
            record.value1 = values.GetCurData();
            record.description = values.GetItemText(item);
            return true;
        }
        case kKeyFunctionKeyboard: {
            record.functionType = type;
            if (first.GetCurData() == kKeyFieldCategory) {
                // The four toggles are combined into one bit mask: Ctrl and Alt checked give
                // kModifierCtrl | kModifierAlt.
                const int modifiers = (m_view.Button(id::kCtrl).GetCheck() ? kModifierCtrl : 0) |
                                      (m_view.Button(id::kShift).GetCheck() ? kModifierShift : 0) |
                                      (m_view.Button(id::kAlt).GetCheck() ? kModifierAlt : 0) |
                                      (m_view.Button(id::kWin).GetCheck() ? kModifierWin : 0);
                // The captured virtual key is stored as its usage, and the key name goes into the
                // description only when a usage resulted.
                record.value1 =
                    m_capturedVirtualKey != 0 ? VirtualKeyToUsage(m_capturedVirtualKey) : 0;
                record.value2 = modifiers;
                const std::wstring keyName = record.value1 != 0 ? m_capturedName : std::wstring();
                record.description = KeyboardDescription(modifiers, keyName);
                // Neither key nor modifier: applying would silently reset the button.
                return record.value1 != 0 || record.value2 != 0;
            }
            if (second.GetCurSel() < 0) {
                return false;
            }
            record.value1 = second.GetCurData();
            record.description = second.GetItemText(second.GetCurSel());
            return true;
        }
        case kKeyFunctionMacro: {
            // A macro needs a selected entry with an id above 0. value2 defaults to one play, and
            // value3 becomes the last checked of the three play-mode radios.
            if (first.GetCurSel() < 0 || first.GetCurData() <= 0) {
                return false;
            }
            record.functionType = type;
            record.value1 = first.GetCurData();
            record.description = first.GetItemText(first.GetCurSel());
            record.value2 = 1;
            record.value3 = 0;
            for (int at = 0; at < 3; ++at) {
                if (m_view.Button(kPlayModeRadios[at]).GetCheck()) {
                    record.value3 = at + 1;
                }
            }
            // The count is read only in repeat mode. An empty field is first filled with the
            // default count, so it reads as 10.
            if (record.value3 == 0 && m_view.Button(id::kPlayRepeat).GetCheck()) {
                TextControl& count = m_view.Text(id::kRepeatCount);
                if (count.GetText().empty()) {
                    count.SetText(kDefaultRepeatCount);
                }
                record.value2 =
                    std::clamp(ReadDecimal(count.GetText()), kRepeatMinimum, kRepeatMaximum);
            }
            return true;
        }
        case kKeyFunctionShortcut:
            if (second.GetCurSel() < 0) {
                return false;
            }
            record.functionType = type;
            record.value1 = second.GetCurData();
            record.description = second.GetItemText(second.GetCurSel());
            return true;
        // value1 is 1, so a disabled button is never both values 0, which ApplyAssignment treats
        // as removing the row.
        case kKeyFunctionDisabled:
            record.functionType = type;
            record.value1 = 1;
            record.description = m_context.Text(kDisabledText);
            return true;
        case kKeyFunctionLaunchProgram:
        case kKeyFunctionWebAddress: {
            record.functionType = type;
            record.description = m_view.Text(id::kPathEdit).GetText();
            const bool program = type == kKeyFunctionLaunchProgram;
            // A program needs the path the file dialog gave; an address is the text itself.
            if (record.description.empty() || (program && m_programPath.empty())) {
                return false;
            }
            // The extra-data row holds the shown text and, for a program only, the path; its id
            // becomes value1, and id 0 means nothing was stored.
            record.value1 = m_context.Store().AddKeyExtraData(
                record.description, program ? m_programPath : std::wstring(), type);
            return record.value1 != 0;
        }
        case kKeyFunctionTextSnippet:
            // A text snippet needs a selected entry with an id above 0, like a macro.
            if (first.GetCurSel() < 0 || first.GetCurData() <= 0) {
                return false;
            }
            record.functionType = type;
            record.value1 = first.GetCurData();
            record.description = first.GetItemText(first.GetCurSel());
            return true;
        default:
            return false;
    }
}

// Sets the type label from the table, shows only the controls of `type`, and refills its lists.
// For launch and web types it empties the path edit, so callers restore stored text afterwards.
void ButtonPage::ShowFunctionType(int type) {
    for (const FunctionTypeEntry& entry : kFunctionTypes) {
        if (entry.type == type) {
            m_view.Text(id::kTypeLabel).SetText(m_context.Text(entry.text));
        }
    }
    const bool values = type == kKeyFunctionMouse || type == kKeyFunctionMultimedia;
    const bool firstList = type == kKeyFunctionKeyboard || type == kKeyFunctionMacro ||
                           type == kKeyFunctionShortcut || type == kKeyFunctionTextSnippet;
    const bool edit = type == kKeyFunctionLaunchProgram || type == kKeyFunctionWebAddress;
    m_view.FunctionValues().SetVisible(values);
    m_view.Combo(id::kFirstList).SetVisible(firstList);
    // The second list shows here only for shortcuts; for the keyboard type OnFirstListChanged
    // shows it when a category is chosen.
    m_view.Combo(id::kSecondList).SetVisible(type == kKeyFunctionShortcut);
    m_view.Text(id::kPathEdit).SetVisible(edit);
    m_view.Button(id::kChooseProgram).SetVisible(type == kKeyFunctionLaunchProgram);
    for (int control : kMacroControls) {
        if (control == id::kRepeatCount) {
            m_view.Text(control).SetVisible(type == kKeyFunctionMacro);
        } else {
            m_view.Button(control).SetVisible(type == kKeyFunctionMacro);
        }
    }
    if (edit) {
        m_view.Text(id::kPathEdit).SetText(L"");
    }

    ComboControl& first = m_view.Combo(id::kFirstList);
    switch (type) {
        case kKeyFunctionMouse:
        case kKeyFunctionMultimedia: {
            FunctionListControl& list = m_view.FunctionValues();
            list.ClearList();
            for (const ValueText& entry :
                 type == kKeyFunctionMouse ? kMouseFunctions : kMultimediaFunctions) {
                list.AddItem(m_context.Text(entry.text), entry.value, L"");
            }
            list.SetSelectItem(0);
            break;
        }
        case kKeyFunctionKeyboard:
            first.DelAllItems();
            // Category texts are consecutive, so category c uses text kKeyboardCategoryFirstText +
            // c - 1; category 1 therefore uses the first text.
            for (int category = 1; category <= kKeyboardCategoryCount; ++category) {
                first.AddItem(m_context.Text(kKeyboardCategoryFirstText + category - 1), category);
            }
            first.SetCurSel(0);
            m_view.Text(id::kKeyField).SetVisible(true);
            for (int control : kModifierButtons) {
                m_view.Button(control).SetVisible(true);
            }
            break;
        case kKeyFunctionMacro:
            FillMacroList();
            break;
        case kKeyFunctionShortcut:
            first.DelAllItems();
            for (int category = 1; category <= kShortcutCategoryCount; ++category) {
                first.AddItem(m_context.Text(kShortcutCategoryFirstText + category - 1), category);
            }
            // Category 1 sits at index 0, so its shortcuts are listed to match the selection.
            first.SetCurSel(0);
            FillShortcutValues(1);
            break;
        case kKeyFunctionTextSnippet:
            FillTextList();
            break;
        default:
            break;
    }
}

void ButtonPage::HideKeyField() {
    m_view.Text(id::kKeyField).SetVisible(false);
    for (int control : kModifierButtons) {
        m_view.Button(control).SetVisible(false);
    }
}

// Lists the stored macros under their displayed names, with the macro id as item data, and selects
// the first.
void ButtonPage::FillMacroList() {
    ComboControl& list = m_view.Combo(id::kFirstList);
    list.DelAllItems();
    std::vector<MacroRecord> macros;
    m_context.Store().ListMacros(macros);
    for (const MacroRecord& macro : macros) {
        const std::wstring shown = DisplayedMacroName(macro.name, m_context);
        list.AddItem(shown, macro.macroId);
    }
    list.SetCurSel(0);
}

void ButtonPage::FillTextList() {
    ComboControl& list = m_view.Combo(id::kFirstList);
    list.DelAllItems();
    std::vector<NamedRecord> texts;
    m_context.Store().ListTexts(texts);
    for (const NamedRecord& text : texts) {
        std::wstring shown = text.name;
        // The example texts are stored under either of two names each. Both are shown as the
        // current language's text, while the stored id stays the item data.
        if (text.name == L"1 实例 - 祝福" || text.name == L"Example 1 - Blessing") {
            shown = m_context.Text(kBlessingExampleText);
        } else if (text.name == L"1 实例 - 客服" || text.name == L"Example 1 - Customer Service") {
            shown = m_context.Text(kServiceExampleText);
        }
        list.AddItem(shown, text.id);
    }
    list.SetCurSel(0);
}

// Lists the shortcuts of one category, with the shortcut value as data, and selects the first.
void ButtonPage::FillShortcutValues(int category) {
    ComboControl& second = m_view.Combo(id::kSecondList);
    second.DelAllItems();
    for (const ValueText& entry : ShortcutsOfCategory(category)) {
        second.AddItem(m_context.Text(entry.text), entry.value);
    }
    second.SetCurSel(0);
}

// Returns the first entry for the key code, or null. The pointer points into m_defaults and stays
// valid until SetButtonDefaults replaces the vector.
const ButtonDefault* ButtonPage::DefaultOf(int keyCode) const {
    for (const ButtonDefault& entry : m_defaults) {
        if (entry.keyValue == keyCode) {
            return &entry;
        }
    }
    return nullptr;
}

// Uses the default table's text number when the button has an entry. Otherwise it uses the text of
// the matching mouse function, and an empty string when neither exists.
std::wstring ButtonPage::DefaultDescription(int keyCode) const {
    const ButtonDefault* entry = DefaultOf(keyCode);
    if (entry != nullptr) {
        return m_context.Text(ReadDecimal(entry->funcDesc));
    }
    const int value = DefaultMouseFunction(keyCode);
    for (const ValueText& function : kMouseFunctions) {
        if (function.value == value) {
            return m_context.Text(function.text);
        }
    }
    return std::wstring();
}

}  // namespace tavik
