/*
 * Builds the buttons tab's controls on the tab layout and binds them to ButtonPage, which drives
 * them through the ButtonView methods here. Combo, Text and Button return adapters registered in
 * Create, and the picture and call-out methods draw the mouse description. Create must run before
 * the rest; until then m_logic is empty and the methods that forward to it do nothing. Layout
 * places everything in design pixels on a PageGrid, except the mouse picture, which keeps its
 * pixel size. Notifications arrive by the ids ControlIds lists, and key capture for the key field
 * runs through a RawInputCapture that OnRawInput decodes while the capture mode is set.
 */
#include "app/frame/pages/button_page_binding.h"

#include "app/config/page_context.h"
#include "app/services/language_text.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/edit.h"
#include "orvo/key_func.h"
#include "orvo/mouse_pickers.h"
#include "orvo/panel.h"
#include "orvo/picture.h"
#include "orvo/text.h"

namespace tavik {
namespace {

namespace id = button_control;

constexpr UINT kMousePicture = 110;
constexpr int kApplyText = 41;
constexpr int kResetText = 35;
constexpr int kMacroLinkText = 217;
constexpr int kChooseProgramTip = 364;
constexpr int kPlayModeTexts[] = {601, 602, 603, 604};
constexpr UINT kPlayModes[] = {id::kPlayMode1, id::kPlayMode2, id::kPlayMode3, id::kPlayRepeat};
constexpr struct {
    UINT id;
    const wchar_t* text;
} kModifiers[] = {
    {id::kCtrl, L"Ctrl"}, {id::kWin, L"Win"}, {id::kAlt, L"Alt"}, {id::kShift, L"Shift"}};

constexpr Orvo::Argb kCardColour{0xFF1C2027};

// Design pixels of the buttons tab (the page area at 1280 x 780 is 1079 x 655).
constexpr int kPictureWidth = 360;
constexpr int kPictureHeight = 392;
// The call-outs are wider than the description's 66 pixels, so "Shift + Ctrl + A" reads
// whole; they reach this far beyond the picture on either side.
constexpr int kCallOutWidth = 110;
constexpr int kCallOutMargin = kCallOutWidth - Orvo::MouseCtrl::kLabelWidth;
// The card begins right of the picture and its call-outs: a 24 left margin, a call-out margin, 360
// picture pixels, another margin and a 16 gap, which makes 400 plus twice the margin.
constexpr int kCardLeft = 24 + kCallOutMargin + kPictureWidth + kCallOutMargin + 16;
constexpr int kCardTop = 16;
constexpr int kCardBottom = 639;
constexpr int kPadding = 16;
constexpr int kTypeListWidth = 220;
constexpr int kRowHeight = 34;

}  // namespace

ButtonPageBinding::ButtonPageBinding(PageContext& context, Dialogs& dialogs,
                                     std::function<void(int)> selectTab)
    : m_context(context), m_dialogs(dialogs), m_selectTab(std::move(selectTab)) {}

ButtonPageBinding::~ButtonPageBinding() = default;

void ButtonPageBinding::Create(Orvo::MTabLayout& tab, HWND window) {
    m_window = window;
    m_picture = MakeControl<Orvo::MPicture>(tab, L"MPicture", kMousePicture);
    // Every control goes into m_controls by id, even a null one, so At returns null for a control
    // that could not be made.
    m_controls[kMousePicture] = m_picture;
    m_mouseControl = MakeControl<Orvo::MouseCtrl>(tab, L"MouseCtrl", id::kMouseButtons);
    if (m_mouseControl != nullptr) {
        m_mouseControl->SetImage(L"img_key_bkg.png", 4);
        m_mouseControl->SetLabelWidth(kCallOutWidth);
    }
    m_mouseButtons = MouseButtonAdapter(m_mouseControl);
    m_controls[id::kMouseButtons] = m_mouseControl;

    auto* card = MakeControl<Orvo::CRoundArea>(tab, L"CRoundArea", 0);
    if (card != nullptr) {
        card->SetColor(kCardColour);
    }
    m_card = card;

    auto* types = MakeControl<Orvo::KeyFuncType>(tab, L"KeyFuncType", id::kFunctionTypes);
    auto* values = MakeControl<Orvo::KeyFuncValue>(tab, L"KeyFuncValue", id::kFunctionValues);
    // Both function lists take the same font and colours through their common KeyFuncList base.
    for (Orvo::KeyFuncList* list :
         {static_cast<Orvo::KeyFuncList*>(types), static_cast<Orvo::KeyFuncList*>(values)}) {
        if (list != nullptr) {
            UseLanguageFont(*list);
            list->SetFontWidth(page_style::kBodySize);
            list->SetTextColor(page_style::kWhite);
        }
    }
    m_types = FunctionListAdapter(types);
    m_values = FunctionListAdapter(values);
    m_controls[id::kFunctionTypes] = types;
    m_controls[id::kFunctionValues] = values;

    Orvo::MText* typeLabel =
        StyleText(MakeControl<Orvo::MText>(tab, L"MText", id::kTypeLabel), page_style::kHeadingSize,
                  page_style::kWhite, page_style::kLeft, false);
    m_texts.Set(id::kTypeLabel, TextAdapter(typeLabel));
    m_controls[id::kTypeLabel] = typeLabel;

    // The two combo lists are registered under their ids, which is how ButtonPage reaches them
    // through Combo.
    for (const UINT list : {id::kFirstList, id::kSecondList}) {
        auto* combo = StyleCombo(MakeControl<Orvo::MComboBox>(tab, L"MComboBox", list));
        m_combos.Set(static_cast<int>(list), ComboAdapter(combo));
        m_controls[list] = combo;
    }
    for (const UINT field : {id::kPathEdit, id::kKeyField, id::kRepeatCount}) {
        auto* edit = MakeControl<Orvo::MEdit>(tab, L"MEdit", field);
        if (edit != nullptr) {
            edit->SetImage(L"img_edit.png", 4);
            UseLanguageFont(*edit);
            edit->SetFontWidth(page_style::kBodySize);
            edit->SetTextColor(page_style::kWhite);
        }
        m_texts.Set(static_cast<int>(field), TextAdapter(edit));
        m_controls[field] = edit;
    }
    // The key field and the repeat count are fetched back from the map by dynamic_cast; a missing
    // control gives null and is skipped, and the repeat count takes digits only.
    m_keyField = dynamic_cast<Orvo::MEdit*>(m_controls[id::kKeyField]);
    if (auto* repeat = dynamic_cast<Orvo::MEdit*>(m_controls[id::kRepeatCount])) {
        repeat->SetNumberOnly(true);
        repeat->SetEditText(L"1");
    }

    auto* chooseProgram = MakeControl<Orvo::CImageButton>(tab, L"CImageButton", id::kChooseProgram);
    if (chooseProgram != nullptr) {
        chooseProgram->SetImage(L"btn_openfile.png", 4);
    }
    m_buttons.Set(id::kChooseProgram, CheckAdapter(chooseProgram));
    m_controls[id::kChooseProgram] = chooseProgram;

    for (const auto& modifier : kModifiers) {
        // Each modifier toggle's caption is the fixed key name from kModifiers, not a language
        // text, so m_labels never rewrites it.
        auto* toggle = MakeControl<Orvo::MButton3>(tab, L"MButton3", modifier.id, modifier.text);
        if (toggle != nullptr) {
            toggle->SetImage(L"img_button2.png", 4);
            toggle->SetFontWidth(page_style::kBodySize);
            toggle->SetTextColor(page_style::kWhite);
        }
        m_buttons.Set(static_cast<int>(modifier.id), CheckAdapter(toggle));
        m_controls[modifier.id] = toggle;
    }
    for (size_t i = 0; i < std::size(kPlayModes); ++i) {
        auto* radio = MakeControl<Orvo::CRadioButton>(tab, L"CRadioButton", kPlayModes[i]);
        if (radio != nullptr) {
            radio->SetImage(L"btn_radiobox.png", 8);
            // All four play-mode radios share one group name; each label comes from kPlayModeTexts
            // at the same index.
            radio->SetGroupName(L"IDC_MACRO_RADIO_LOOP1");
            UseLanguageFont(*radio);
            radio->SetFontWidth(page_style::kBodySize);
            radio->SetTextColor(page_style::kWhite);
            m_labels.Add(radio, kPlayModeTexts[i]);
        }
        m_buttons.Set(static_cast<int>(kPlayModes[i]), CheckAdapter(radio));
        m_controls[kPlayModes[i]] = radio;
    }
    auto* macroLink = MakeControl<Orvo::CTextButton>(tab, L"CTextButton", id::kMacroPageLink);
    if (macroLink != nullptr) {
        UseLanguageFont(*macroLink);
        macroLink->SetFontWidth(page_style::kBodySize);
        macroLink->SetTextColor(page_style::kSecondaryText);
        m_labels.Add(macroLink, kMacroLinkText);
    }
    m_buttons.Set(id::kMacroPageLink, CheckAdapter(macroLink));
    m_controls[id::kMacroPageLink] = macroLink;

    const struct {
        UINT id;
        int text;
    } actions[] = {{id::kApply, kApplyText}, {id::kReset, kResetText}};
    for (const auto& action : actions) {
        Orvo::MButton* button = StyleButton(MakeControl<Orvo::MButton>(tab, L"MButton", action.id));
        m_labels.Add(button, action.text);
        m_controls[action.id] = button;
    }

    // ButtonPage is made last, once every adapter it can ask for through Combo, Text and Button is
    // registered.
    m_logic = std::make_unique<ButtonPage>(m_context, static_cast<ButtonView&>(*this), m_dialogs);
    m_logic->FillControls();
}

void ButtonPageBinding::ShowMousePicture(const std::wstring& picture) {
    if (m_picture != nullptr) {
        m_picture->SetImage(picture.c_str(), 1);
        // An empty name hides the picture rather than showing a blank one.
        m_picture->SetVisible(picture.empty() ? 0 : 1);
    }
}

void ButtonPageBinding::ClearMouseButtons() {
    if (m_mouseControl != nullptr) {
        m_mouseControl->DeleteAllItems();
    }
}

void ButtonPageBinding::AddMouseButton(const std::wstring& name, int keyValue, int direction,
                                       POINT from, POINT to) {
    if (m_mouseControl != nullptr) {
        // The description's points are on the picture; the call-outs' control starts the
        // margin further left.
        from.x += kCallOutMargin;
        to.x += kCallOutMargin;
        // Only a direction of exactly 1 passes as 1; every other value becomes 0.
        m_mouseControl->AddItem(name.c_str(), keyValue, direction == 1 ? 1 : 0, from, to);
    }
}

void ButtonPageBinding::SetButtonDefaults(std::vector<ButtonDefault> defaults) {
    if (m_logic) {
        m_logic->SetButtonDefaults(std::move(defaults));
    }
}

void ButtonPageBinding::Refresh() {
    if (m_logic) {
        m_logic->RefreshKeyPage();
    }
}

void ButtonPageBinding::RefreshTextChoices() {
    if (m_logic) {
        m_logic->RefreshTextChoices();
    }
}

bool ButtonPageBinding::OnRawInput(LPARAM rawInput) {
    // Raw input is taken only while the key field's capture runs and ButtonPage exists; otherwise
    // false is returned and the input is left alone.
    if (m_captureMode != capture_mode::kButtonKeyField || !m_capture || !m_logic) {
        return false;
    }
    CapturedInput input;
    if (!m_capture->Decode(static_cast<uintptr_t>(rawInput), input)) {
        return false;
    }
    // Once decoded, input returns true even when it is not a key press, so mouse input and key
    // releases are swallowed during capture; only key downs reach ButtonPage.
    if (input.kind == CapturedInput::kKeyboard && input.action == CapturedInput::kDown) {
        m_logic->OnCapturedKey(input.code, input.name);
    }
    return true;
}

std::vector<UINT> ButtonPageBinding::ControlIds() const {
    // Only these ids are routed here, and the router leaves any id with the page that registered
    // it first.
    return {id::kFunctionTypes,  id::kFirstList,   id::kSecondList,   id::kPathEdit,
            id::kFunctionValues, id::kApply,       id::kReset,        id::kKeyField,
            id::kCtrl,           id::kWin,         id::kAlt,          id::kShift,
            id::kMouseButtons,   id::kPlayMode1,   id::kPlayMode2,    id::kPlayMode3,
            id::kPlayRepeat,     id::kRepeatCount, id::kChooseProgram};
}

void ButtonPageBinding::OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM) {
    if (m_logic) {
        // ButtonPage sees the notification first; lParam is dropped and wParam is narrowed to int.
        m_logic->OnControlNotify(static_cast<int>(controlId), static_cast<int>(code),
                                 static_cast<int>(wParam));
    }
    if (controlId == id::kKeyField && code == Orvo::kNotifyEditOpened && m_keyField != nullptr) {
        // The open field shows the captured key's name; the characters the key also types
        // would only garble it.
        if (Orvo::CEditWnd* edit = m_keyField->GetEditWindow()) {
            ::SendMessageW(edit->GetSafeHwnd(), EM_SETREADONLY, TRUE, 0);
        }
    }
}

Orvo::MControl* ButtonPageBinding::At(UINT controlId) const {
    const auto found = m_controls.find(controlId);
    return found != m_controls.end() ? found->second : nullptr;
}

void ButtonPageBinding::Layout(const Box& pageArea, double scale) {
    // Put and Place take design coordinates; the vertical layout below assumes the 655-pixel
    // design height of the page area.
    const PageGrid grid(pageArea, scale);
    const int width = grid.DesignWidth();
    // The mouse picture keeps its pixels, in the left column with room for the call-outs,
    // which lie over it and beside it.
    const int pictureLeft = 24 + kCallOutMargin;
    // The picture is centred vertically: (655 - 392) / 2 = 131 design pixels down, by integer
    // division.
    const int pictureTop = (655 - kPictureHeight) / 2;
    const Orvo::CRect picture = grid.Place(pictureLeft, pictureTop, 0, 0);
    // Only the picture's top-left corner goes through the grid; its size stays 360 by 392 real
    // pixels at every scale.
    const Orvo::CRect pictureRect(picture.left, picture.top, picture.left + kPictureWidth,
                                  picture.top + kPictureHeight);
    if (m_picture != nullptr) {
        m_picture->SetRect(pictureRect);
    }
    if (m_mouseControl != nullptr) {
        // The call-out control covers the picture plus a margin on each side, matching the shift
        // AddMouseButton applies to the points.
        m_mouseControl->SetRect(Orvo::CRect(pictureRect.left - kCallOutMargin, pictureRect.top,
                                            pictureRect.right + kCallOutMargin,
                                            pictureRect.bottom));
    }

    const int cardRight = width - 24;
    grid.Put(m_card, kCardLeft, kCardTop, cardRight - kCardLeft, kCardBottom - kCardTop);
    const int left = kCardLeft + kPadding;
    const int top = kCardTop + kPadding;
    grid.Put(At(id::kFunctionTypes), left, top, kTypeListWidth, 40 * 10);
    const int valuesLeft = left + kTypeListWidth + 24;
    // The values column starts 260 pixels into the card (16 padding, 220 type list, 24 gap) and
    // ends at the card's inner right edge; with a design width of 1079, cardRight is 1055 and the
    // column is 1039 minus valuesLeft wide.
    const int valuesWidth = cardRight - kPadding - valuesLeft;
    grid.Put(At(id::kTypeLabel), valuesLeft, top, valuesWidth, 30);
    int y = top + 44;
    // The value list, the first combo and the path edit with its chooser all start at the same y,
    // so they overlap wherever more than one is visible.
    grid.Put(At(id::kFunctionValues), valuesLeft, y, valuesWidth, 30 * 11);
    grid.Put(At(id::kFirstList), valuesLeft, y, valuesWidth, kRowHeight);
    // The path edit leaves room at its right for a square chooser of one row height plus an
    // 8-pixel gap.
    grid.Put(At(id::kPathEdit), valuesLeft, y, valuesWidth - kRowHeight - 8, kRowHeight);
    grid.Put(At(id::kChooseProgram), valuesLeft + valuesWidth - kRowHeight, y, kRowHeight,
             kRowHeight);
    // The play modes sit under the macro list; the key field and the keyboard lists under the
    // category list.
    y += kRowHeight + 12;
    grid.Put(At(id::kSecondList), valuesLeft, y, valuesWidth, kRowHeight);
    grid.Put(At(id::kKeyField), valuesLeft, y, valuesWidth, kRowHeight);
    for (size_t i = 0; i < std::size(kPlayModes); ++i) {
        const bool repeat = kPlayModes[i] == id::kPlayRepeat;
        // Play modes step down 40 pixels each from y; the repeat row is 96 narrower, so the
        // 80-wide count sits at its right with a 16-pixel gap on the same row at y + 120.
        grid.Put(At(kPlayModes[i]), valuesLeft, y + static_cast<int>(i) * 40,
                 repeat ? valuesWidth - 96 : valuesWidth, kRowHeight);
    }
    grid.Put(At(id::kRepeatCount), valuesLeft + valuesWidth - 80, y + 3 * 40, 80, kRowHeight);
    grid.Put(At(id::kMacroPageLink), valuesLeft, y + 4 * 40, valuesWidth, kRowHeight);
    y += kRowHeight + 12;
    // Four toggles share the column width less three 8-pixel gaps; a 400-pixel column gives (400 -
    // 24) / 4 = 94 each.
    const int toggleWidth = (valuesWidth - 3 * 8) / 4;
    for (size_t i = 0; i < std::size(kModifiers); ++i) {
        grid.Put(At(kModifiers[i].id), valuesLeft + static_cast<int>(i) * (toggleWidth + 8), y,
                 toggleWidth, kRowHeight);
    }
    // The primary action at the bottom right, reset beside it.
    const int actionTop = kCardBottom - kPadding - kRowHeight;
    grid.Put(At(id::kApply), cardRight - kPadding - 140, actionTop, 140, kRowHeight);
    // Reset sits 16 pixels left of apply; both are 140 wide and rest on the card's bottom padding.
    grid.Put(At(id::kReset), cardRight - kPadding - 140 - 16 - 140, actionTop, 140, kRowHeight);
}

void ButtonPageBinding::ApplyTexts() {
    m_labels.Apply();
    if (Orvo::MControl* chooser = At(id::kChooseProgram)) {
        chooser->SetTooltip(GetLanguageText(kChooseProgramTip).c_str());
    }
    if (m_mouseControl != nullptr) {
        // The call-outs are in the language too: a Latin face draws Chinese as boxes.
        UseLanguageFont(*m_mouseControl);
        m_mouseControl->SetUpdate(0, Orvo::ColorRef(0));
        m_mouseControl->UpdateControl(TRUE);
    }
    if (m_logic) {
        // The lists and the key page are filled again, so the texts ButtonPage writes follow the
        // new language too.
        m_logic->FillControls();
        m_logic->RefreshKeyPage();
    }
}

void ButtonPageBinding::EndInteraction() {
    // The field is closed while the capture mode is still set.
    if (m_keyField != nullptr && m_captureMode == capture_mode::kButtonKeyField) {
        // Closing the field ends the capture through its own close notification.
        m_keyField->OnInlineEditEnd(true);
    }
    // Runs even when no field was open, so the mode always ends as none and the capture object is
    // released.
    StopKeyCapture();
}

ComboControl& ButtonPageBinding::Combo(int controlId) {
    return m_combos.At(controlId);
}

TextControl& ButtonPageBinding::Text(int controlId) {
    return m_texts.At(controlId);
}

ButtonControl& ButtonPageBinding::Button(int controlId) {
    return m_buttons.At(controlId);
}

// Does nothing when no callback was given.
void ButtonPageBinding::SelectTab(int itemId) {
    if (m_selectTab) {
        m_selectTab(itemId);
    }
}

void ButtonPageBinding::StartKeyCapture() {
    // Each start builds a fresh capture over m_rawInput, dropping any earlier one, and sets the
    // mode that OnRawInput checks before capture begins.
    m_capture = std::make_unique<RawInputCapture>(m_rawInput);
    m_captureMode = capture_mode::kButtonKeyField;
    m_capture->Start(m_window);
}

void ButtonPageBinding::StopKeyCapture() {
    m_captureMode = capture_mode::kNone;
    m_capture.reset();
}

}  // namespace tavik
