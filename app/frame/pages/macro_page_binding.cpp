/*
 * Builds the macros tab as three cards (macros, events, and recording with delays and inserts) and
 * hands user actions to a MacroPage that it creates last in Create. The MacroPage reaches the
 * controls back through the view methods this class overrides: Button, Text, Combo,
 * SetEventCounter, SetRecordButton and the rest. m_controls maps ids to controls for Layout,
 * EnablePageControls and At. Until Create has run, m_logic is null, so Refresh, OnRawInput,
 * OnControlNotify, OnMacroMenu and EndRecording do nothing. Raw input reaches the logic only while
 * StartCapture has set a recording or key-field capture mode.
 */
#include "app/frame/pages/macro_page_binding.h"

#include <algorithm>

#include "app/config/macro_events.h"
#include "app/config/page_context.h"
#include "app/services/language_text.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/edit.h"
#include "orvo/lists.h"
#include "orvo/menu_wnd.h"
#include "orvo/panel.h"
#include "orvo/text.h"

namespace tavik {
namespace {

namespace id = macro_control;

// Controls of this tab that only the layout knows: headings and labels.
constexpr UINT kMacrosHeading = 1201;
constexpr UINT kEventsHeading = 1202;
constexpr UINT kCounter = 1203;
constexpr UINT kMemoryMeter = 1204;
constexpr UINT kDelayHeading = 1205;
constexpr UINT kInsertHeading = 1206;
constexpr UINT kFixedDelayUnit = 1207;
constexpr UINT kInsertDelayUnit = 1208;

// The message the macro list's menu posts to the window.
constexpr UINT kMacroMenuMessage = 1709;
// Width handed to the menu's Create, and how far the menu's corner sits from the cursor on both
// axes.
constexpr int kMenuWidth = 80;
constexpr int kMenuOffset = 2;

// Language texts.
constexpr int kMacrosText = 74;
constexpr int kDeleteText = 30;
constexpr int kImportText = 26;
constexpr int kExportText = 27;
constexpr int kInsertText = 39;
constexpr int kDeleteAllText = 406;
constexpr int kDelayModeTexts[] = {407, 408, 409};
constexpr int kInsertSectionText = 410;
constexpr int kInsertKindTexts[] = {415, 416, 417, 418};
constexpr int kNewMacroText = 896;
constexpr int kEventsText = 897;
constexpr int kDelaysText = 898;

// The drop-down lists' items: their data and language text.
struct ListEntry {
    int data;
    int text;
};
// Each item's data is stored with the item by AddItem, apart from its place in the list, so the
// mouse buttons appear in this order while their data runs 1, 2, 4, 16, 8.
constexpr ListEntry kPositions[] = {{0, 411}, {1, 412}};
constexpr ListEntry kMouseButtons[] = {{1, 106}, {2, 107}, {4, 108}, {16, 109}, {8, 110}};
constexpr ListEntry kWheelDirections[] = {{kWheelUpCode, kScrollUpText},
                                          {kWheelDownCode, kScrollDownText}};

// Paired by index with kDelayModeTexts and laid out top to bottom in this order; Layout gives the
// fixed-delay row its field and unit.
constexpr UINT kDelayModes[] = {id::kNoDelay, id::kMeasuredDelay, id::kFixedDelay};
// Paired by index with kInsertKindTexts; Layout puts them two per row, so index 2 starts the
// second row.
constexpr UINT kInsertKinds[] = {id::kInsertKey, id::kInsertMouseButton, id::kInsertOther,
                                 id::kInsertDelay};

constexpr wchar_t kRecordIcon[] = L"icon\\icon_rec.png";
constexpr Orvo::Argb kCardColour{0xFF1C2027};

// Design pixels of the macros tab (the page area at 1280 x 780 is 1079 x 655): three cards,
// the macros, the events and the recording with the insert section.
constexpr int kCardTop = 16;
// Every card runs from 16 to 639, which makes it 623 design pixels tall.
constexpr int kCardBottom = 639;
constexpr int kPadding = 16;
constexpr int kGap = 16;
constexpr int kRowHeight = 34;
constexpr int kMacroCardLeft = 24;
constexpr int kMacroCardWidth = 300;
// The event card starts at 24 + 300 + 16 = 340 and the record card at 340 + 370 + 16 = 726. The
// record card takes the rest of the width up to 24 pixels from the right edge, so a 1079-wide
// design gives it 329.
constexpr int kEventCardLeft = kMacroCardLeft + kMacroCardWidth + kGap;
constexpr int kEventCardWidth = 370;
constexpr int kRecordCardLeft = kEventCardLeft + kEventCardWidth + kGap;
constexpr int kMeterHeight = 72;
constexpr int kUnitWidth = 28;

// The menu on a macro's edit image: duplicate and delete, posted as 1709.
class MacroMenu : public Orvo::MenuWnd {
public:
    using MenuWnd::MenuWnd;

    // Adds the two items first, colours each one that GetControl returns as a MenuItem, then lets
    // the base class finish its own setup.
    void InitUI(const Orvo::CRect& clientRect) override {
        SetHoverImage(L"img_menu_hover.png");
        for (const auto& [command, text] :
             {std::pair{kMacroMenuCopy, 405}, std::pair{kMacroMenuDelete, kDeleteText}}) {
            AddMenu(GetLanguageText(text).c_str(), static_cast<UINT>(command), L"");
            if (auto* item = dynamic_cast<Orvo::MenuItem*>(GetControl(command))) {
                item->SetTextColor(page_style::kWhite);
            }
        }
        MenuWnd::InitUI(clientRect);
    }
};

}  // namespace

// refreshMacroChoices and refreshTextPage are handed on to MacroPage in Create; enableTabs is
// called only from EnablePageControls.
MacroPageBinding::MacroPageBinding(PageContext& context, Dialogs& dialogs, Clock& clock,
                                   std::function<void(bool)> enableTabs,
                                   std::function<void()> refreshMacroChoices,
                                   std::function<void()> refreshTextPage)
    : m_context(context),
      m_dialogs(dialogs),
      m_clock(clock),
      m_enableTabs(std::move(enableTabs)),
      m_refreshMacroChoices(std::move(refreshMacroChoices)),
      m_refreshTextPage(std::move(refreshTextPage)) {}

MacroPageBinding::~MacroPageBinding() = default;

// A text number of 0 keeps the label out of m_labels, for labels whose text is written elsewhere
// (the counter and the "ms" units). The label goes into m_controls even when it is null, so At
// returns null for it.
Orvo::MText* MacroPageBinding::AddLabel(Orvo::MTabLayout& tab, UINT labelId, int text, int size,
                                        Orvo::Argb colour) {
    Orvo::MText* label = StyleText(MakeControl<Orvo::MText>(tab, L"MText", labelId), size, colour,
                                   page_style::kLeft, false);
    if (label != nullptr && text != 0) {
        m_labels.Add(label, text);
    }
    m_controls[labelId] = label;
    return label;
}

// The adapter and the map entry are stored even when MakeControl fails, so Text(editId) always
// finds an entry.
Orvo::MEdit* MacroPageBinding::AddEdit(Orvo::MTabLayout& tab, UINT editId) {
    auto* edit = MakeControl<Orvo::MEdit>(tab, L"MEdit", editId);
    if (edit != nullptr) {
        edit->SetImage(L"img_edit.png", 4);
        UseLanguageFont(*edit);
        edit->SetFontWidth(page_style::kBodySize);
        edit->SetTextColor(page_style::kWhite);
    }
    m_texts.Set(static_cast<int>(editId), TextAdapter(edit));
    m_controls[editId] = edit;
    return edit;
}

// Cards are made with id 0 and kept only in m_cards; Layout places them by their order in that
// vector.
void MacroPageBinding::Create(Orvo::MTabLayout& tab, HWND window) {
    m_window = window;
    for (int card = 0; card < 3; ++card) {
        if (auto* area = MakeControl<Orvo::CRoundArea>(tab, L"CRoundArea", 0)) {
            area->SetColor(kCardColour);
            m_cards.push_back(area);
        }
    }
    AddLabel(tab, kMacrosHeading, kMacrosText, page_style::kHeadingSize, page_style::kWhite);
    AddLabel(tab, kEventsHeading, kEventsText, page_style::kHeadingSize, page_style::kWhite);
    AddLabel(tab, kDelayHeading, kDelaysText, page_style::kHeadingSize, page_style::kWhite);
    AddLabel(tab, kInsertHeading, kInsertSectionText, page_style::kHeadingSize, page_style::kWhite);
    // The counter has no language text; SetEventCounter writes it.
    m_counter = AddLabel(tab, kCounter, 0, page_style::kBodySize, page_style::kSecondaryText);
    if (m_counter != nullptr) {
        m_counter->SetAlignment(2, page_style::kMiddle);
    }
    // Made without AddLabel because it never has a language text; SetMemoryUse fills it.
    m_memory =
        StyleText(MakeControl<Orvo::MText>(tab, L"MText", kMemoryMeter), page_style::kHintSize,
                  page_style::kSecondaryText, page_style::kLeft, true);
    m_controls[kMemoryMeter] = m_memory;
    // The units carry a fixed "ms" title, which ApplyTexts shows again after a language change.
    for (const UINT unit : {kFixedDelayUnit, kInsertDelayUnit}) {
        if (Orvo::MText* label =
                AddLabel(tab, unit, 0, page_style::kBodySize, page_style::kSecondaryText)) {
            label->SetControlTitle(L"ms");
        }
    }

    m_macroList = MakeControl<Orvo::MacroList>(tab, L"MacroList", id::kMacroList);
    if (m_macroList != nullptr) {
        m_macroList->SetImage(L"img_list_bkg.png", 2);
        m_macroList->SetEditImage(L"btn_more.png", 4);
        m_macroList->EnableShowEdit(1);
        UseLanguageFont(*m_macroList);
        m_macroList->SetFontWidth(page_style::kBodySize);
        m_macroList->SetTextColor(page_style::kWhite);
    }
    // The adapter wraps the list pointer even when it is null.
    m_macroNames = NameListAdapter(m_macroList);
    m_controls[id::kMacroList] = m_macroList;

    m_eventList = MakeControl<Orvo::CRecordList>(tab, L"CRecordList", id::kEventList);
    if (m_eventList != nullptr) {
        m_eventList->SetItemImage(L"img_list_bkg.png", 2);
        m_eventList->SetImage(L"icon\\icon_record.png", 4);
        m_eventList->SetMoreImage(L"btn_more.png", 4);
        UseLanguageFont(*m_eventList);
        m_eventList->SetFontWidth(page_style::kBodySize);
        m_eventList->SetTextColor(page_style::kWhite);
    }
    m_events = RecordListAdapter(m_eventList);
    m_controls[id::kEventList] = m_eventList;

    // These buttons go only into m_labels and m_controls, not m_buttons: the logic reacts to their
    // clicks and never reads their state.
    const struct {
        UINT id;
        int text;
    } pushButtons[] = {{id::kNewMacro, kNewMacroText},
                       {id::kImport, kImportText},
                       {id::kExport, kExportText},
                       {id::kDeleteEvent, kDeleteText},
                       {id::kDeleteAllEvents, kDeleteAllText},
                       {id::kInsert, kInsertText}};
    for (const auto& pushButton : pushButtons) {
        Orvo::MButton* button =
            StyleButton(MakeControl<Orvo::MButton>(tab, L"MButton", pushButton.id));
        m_labels.Add(button, pushButton.text);
        m_controls[pushButton.id] = button;
    }

    // Kept out of m_labels because its text number changes with the recording state;
    // SetRecordButton stores it in m_recordText.
    m_recordButton = MakeControl<Orvo::CIconButton>(tab, L"CIconButton", id::kRecord);
    if (m_recordButton != nullptr) {
        m_recordButton->SetImage(L"img_button.png", 4);
        m_recordButton->SetIconImage(kRecordIcon, 4);
        UseLanguageFont(*m_recordButton);
        m_recordButton->SetFontWidth(page_style::kBodySize);
        m_recordButton->SetTextColor(page_style::kWhite);
    }
    m_controls[id::kRecord] = m_recordButton;

    // ids and texts are paired by index; each set shares one group name. Every radio is entered in
    // m_buttons so that Button(id) reaches it, even if creation failed.
    const auto addRadios = [&](const UINT* ids, const int* texts, size_t count,
                               const wchar_t* group) {
        for (size_t i = 0; i < count; ++i) {
            auto* radio = MakeControl<Orvo::CRadioButton>(tab, L"CRadioButton", ids[i]);
            if (radio != nullptr) {
                radio->SetImage(L"btn_radiobox.png", 8);
                radio->SetGroupName(group);
                UseLanguageFont(*radio);
                radio->SetFontWidth(page_style::kBodySize);
                radio->SetTextColor(page_style::kWhite);
                m_labels.Add(radio, texts[i]);
            }
            m_buttons.Set(static_cast<int>(ids[i]), CheckAdapter(radio));
            m_controls[ids[i]] = radio;
        }
    };
    addRadios(kDelayModes, kDelayModeTexts, std::size(kDelayModes), L"IDC_MACRO_STC_DELAYSET");
    addRadios(kInsertKinds, kInsertKindTexts, std::size(kInsertKinds), L"MACRO_EVENT");

    // Both delay fields accept digits only, at most 5 characters, and open with "10".
    if (Orvo::MEdit* fixedDelay = AddEdit(tab, id::kFixedDelayField)) {
        fixedDelay->SetNumberOnly(true);
        fixedDelay->SetLimitText(5);
        fixedDelay->SetEditText(L"10");
    }
    m_keyField = AddEdit(tab, id::kKeyField);
    if (Orvo::MEdit* delay = AddEdit(tab, id::kDelayField)) {
        delay->SetNumberOnly(true);
        delay->SetLimitText(5);
        delay->SetEditText(L"10");
    }
    // The combos must be in m_combos before FillLists, which reaches them through Combo(id).
    for (const UINT list : {id::kInsertPosition, id::kMouseButtonList, id::kWheelList}) {
        auto* combo = StyleCombo(MakeControl<Orvo::MComboBox>(tab, L"MComboBox", list));
        m_combos.Set(static_cast<int>(list), ComboAdapter(combo));
        m_controls[list] = combo;
    }
    FillLists();

    // The page as it opens: measured delays with the fixed delay off, a key inserted before
    // the selected event.
    Button(id::kMeasuredDelay).SetCheck(true);
    // Matches the measured mode checked above: the field is enabled only while the fixed-delay
    // radio is checked.
    Text(id::kFixedDelayField).SetEnabled(false);
    Button(id::kInsertKey).SetCheck(true);
    // The key field, the two lists and the delay field share one row in Layout, so only the key
    // field, which belongs to the checked insert kind, stays visible.
    for (const int hidden : {id::kMouseButtonList, id::kWheelList}) {
        Combo(hidden).SetVisible(false);
    }
    Text(id::kDelayField).SetVisible(false);
    // The unit belongs to the hidden delay field, so it is hidden with it.
    if (Orvo::MControl* unit = At(kInsertDelayUnit)) {
        unit->SetVisible(0);
    }

    // Created last so that the page's first reads through the view find every control and its
    // opening state.
    m_logic = std::make_unique<MacroPage>(m_context, static_cast<MacroView&>(*this), m_dialogs,
                                          m_clock, m_refreshMacroChoices, m_refreshTextPage);
}

// Rebuilds the three lists in the current language and keeps each one's selection. A negative
// selection becomes 0, so a newly filled list selects its first item. Used by Create and again by
// ApplyTexts.
void MacroPageBinding::FillLists() {
    const struct {
        int list;
        const ListEntry* entries;
        size_t count;
    } lists[] = {
        {id::kInsertPosition, kPositions, std::size(kPositions)},
        {id::kMouseButtonList, kMouseButtons, std::size(kMouseButtons)},
        {id::kWheelList, kWheelDirections, std::size(kWheelDirections)},
    };
    for (const auto& list : lists) {
        ComboControl& combo = Combo(list.list);
        const int selected = std::max(combo.GetCurSel(), 0);
        combo.DelAllItems();
        for (size_t i = 0; i < list.count; ++i) {
            combo.AddItem(GetLanguageText(list.entries[i].text), list.entries[i].data);
        }
        combo.SetCurSel(selected);
    }
}

// Asks the logic to redraw the page from its data; does nothing before Create.
void MacroPageBinding::Refresh() {
    if (m_logic) {
        m_logic->RefreshMacroPage();
    }
}

// Returns false, and leaves the input alone, when there is no capture, no logic, a capture mode
// other than recording or the key field, or input that Decode rejects; true means the logic got
// the input.
bool MacroPageBinding::OnRawInput(LPARAM rawInput) {
    if (!m_capture || !m_logic ||
        (m_captureMode != capture_mode::kMacroRecording &&
         m_captureMode != capture_mode::kMacroKeyField)) {
        return false;
    }
    CapturedInput input;
    if (!m_capture->Decode(static_cast<uintptr_t>(rawInput), input)) {
        return false;
    }
    m_logic->OnCapturedInput(m_captureMode, input);
    return true;
}

// Menu commands are dropped while a recording runs.
void MacroPageBinding::OnMacroMenu(int command) {
    if (m_logic && !m_logic->IsRecording()) {
        m_logic->OnMacroMenu(command);
    }
}

// Runs the same handler as a record click, and only while recording.
void MacroPageBinding::EndRecording() {
    if (m_logic && m_logic->IsRecording()) {
        m_logic->OnRecord();
    }
}

// The ids whose notifications this tab takes. Headings, units, the counter and the meter are
// absent, so EnablePageControls, which walks this list, never touches them.
std::vector<UINT> MacroPageBinding::ControlIds() const {
    return {id::kMacroList,       id::kNewMacro,        id::kImport,
            id::kExport,          id::kEventList,       id::kDeleteEvent,
            id::kDeleteAllEvents, id::kRecord,          id::kNoDelay,
            id::kMeasuredDelay,   id::kFixedDelay,      id::kFixedDelayField,
            id::kInsertPosition,  id::kInsertKey,       id::kInsertMouseButton,
            id::kInsertOther,     id::kInsertDelay,     id::kKeyField,
            id::kDelayField,      id::kMouseButtonList, id::kWheelList,
            id::kInsert};
}

// Each control reacts only to the codes listed for it; any other code, or an id not listed, is
// ignored.
void MacroPageBinding::OnControlNotify(UINT controlId, UINT code, WPARAM, LPARAM) {
    if (!m_logic) {
        return;
    }
    MacroPage& page = *m_logic;
    const bool clicked = code == Orvo::kNotifyClicked;
    const bool closed = code == Orvo::kNotifyEditClosed;
    switch (controlId) {
        case id::kMacroList:
            if (clicked) {
                page.OnMacroSelected();
            } else if (code == Orvo::kNotifySecondary) {
                page.OnMacroEditImage();
            } else if (closed) {
                page.OnMacroRenamed();
            }
            break;
        case id::kNewMacro:
            if (clicked) {
                page.OnNewMacro();
            }
            break;
        case id::kImport:
            if (clicked) {
                page.ImportMacro();
            }
            break;
        case id::kExport:
            if (clicked) {
                page.ExportMacro();
            }
            break;
        case id::kEventList:
            if (closed) {
                page.OnEventEdited();
            }
            break;
        case id::kDeleteEvent:
            if (clicked) {
                page.OnDeleteEvent();
            }
            break;
        case id::kDeleteAllEvents:
            if (clicked) {
                page.OnDeleteAllEvents();
            }
            break;
        case id::kRecord:
            if (clicked) {
                page.OnRecord();
            }
            break;
        case id::kNoDelay:
        case id::kMeasuredDelay:
        case id::kFixedDelay:
            if (clicked) {
                // The radio's own id is passed as the chosen mode.
                page.OnDelayMode(static_cast<int>(controlId));
            }
            break;
        case id::kFixedDelayField:
            if (closed) {
                page.OnFixedDelayChanged();
            }
            break;
        case id::kInsertKey:
        case id::kInsertMouseButton:
        case id::kInsertOther:
        case id::kInsertDelay:
            if (clicked) {
                // The unit label has no view accessor, so the binding shows it here, only for the
                // insert-delay kind.
                page.OnInsertKind(static_cast<int>(controlId));
                if (Orvo::MControl* unit = At(kInsertDelayUnit)) {
                    unit->SetVisible(controlId == id::kInsertDelay ? 1 : 0);
                }
            }
            break;
        case id::kKeyField:
            if (code == Orvo::kNotifyEditOpened) {
                page.OnKeyFieldOpened();
                // The open field shows the captured key's name; the characters the key also
                // types would only garble it.
                if (m_keyField != nullptr) {
                    if (Orvo::CEditWnd* edit = m_keyField->GetEditWindow()) {
                        ::SendMessageW(edit->GetSafeHwnd(), EM_SETREADONLY, TRUE, 0);
                    }
                }
            } else if (closed) {
                page.OnKeyFieldClosed();
            }
            break;
        case id::kDelayField:
            if (closed) {
                page.OnDelayFieldChanged();
            }
            break;
        case id::kInsert:
            if (clicked) {
                page.OnInsert();
            }
            break;
        default:
            break;
    }
}

// Returns null for any id that was never registered, or whose control failed to be made.
Orvo::MControl* MacroPageBinding::At(UINT controlId) const {
    const auto found = m_controls.find(controlId);
    return found != m_controls.end() ? found->second : nullptr;
}

// Every number here is a design pixel that PageGrid maps onto the page area at the given scale.
// Rows hang from top = 32 and from bottomRow = 639 - 16 - 34 = 589.
void MacroPageBinding::Layout(const Box& pageArea, double scale) {
    const PageGrid grid(pageArea, scale);
    const int right = grid.DesignWidth() - 24;
    const int cardHeight = kCardBottom - kCardTop;
    const int recordCardWidth = right - kRecordCardLeft;
    const int lefts[] = {kMacroCardLeft, kEventCardLeft, kRecordCardLeft};
    const int widths[] = {kMacroCardWidth, kEventCardWidth, recordCardWidth};
    // Places only as many cards as Create managed to make, at most three.
    for (size_t card = 0; card < m_cards.size() && card < 3; ++card) {
        grid.Put(m_cards[card], lefts[card], kCardTop, widths[card], cardHeight);
    }
    const int top = kCardTop + kPadding;
    const int bottomRow = kCardBottom - kPadding - kRowHeight;

    // The macros: heading, list, memory meter, new macro, import and export.
    int left = kMacroCardLeft + kPadding;
    int width = kMacroCardWidth - 2 * kPadding;
    grid.Put(At(kMacrosHeading), left, top, width, 24);
    // New macro sits at 589 - 8 - 34 = 547 and the meter at 547 - 8 - 72 = 467, so the list fills
    // from 64 to 459: 395 tall.
    const int newMacroTop = bottomRow - 8 - kRowHeight;
    const int meterTop = newMacroTop - 8 - kMeterHeight;
    grid.Put(m_macroList, left, top + 32, width, meterTop - 8 - (top + 32));
    grid.Put(m_memory, left, meterTop, width, kMeterHeight);
    grid.Put(At(id::kNewMacro), left, newMacroTop, width, kRowHeight);
    // For a card 268 wide, half is (268 - 8) / 2 = 130, and export starts 138 in.
    const int half = (width - 8) / 2;
    grid.Put(At(id::kImport), left, bottomRow, half, kRowHeight);
    grid.Put(At(id::kExport), left + half + 8, bottomRow, width - half - 8, kRowHeight);

    // The events: heading with the counter, list, delete and delete all.
    left = kEventCardLeft + kPadding;
    width = kEventCardWidth - 2 * kPadding;
    // The events card reuses half from the macros card: both delete buttons are 130 wide, at the
    // two edges of the 338-wide inner area.
    grid.Put(At(kEventsHeading), left, top, width - 100 - 8, 24);
    grid.Put(m_counter, left + width - 100, top, 100, 24);
    grid.Put(m_eventList, left, top + 32, width, bottomRow - 8 - (top + 32));
    grid.Put(At(id::kDeleteEvent), left, bottomRow, half, kRowHeight);
    grid.Put(At(id::kDeleteAllEvents), left + width - half, bottomRow, half, kRowHeight);

    // Recording, its delays, and the insert section.
    left = kRecordCardLeft + kPadding;
    width = recordCardWidth - 2 * kPadding;
    grid.Put(m_recordButton, left, top, width, 40);
    if (m_recordButton != nullptr) {
        // SetTextRect takes scaled pixels. If Scaled(40) is 40, the icon is min(32, 24) = 24, from
        // x 16 to 40 and y 8 to 32, and the text starts at 48.
        const int height = grid.Scaled(40);
        const int icon = std::min(height - 8, 24);
        const int iconLeft = grid.Scaled(16);
        m_recordButton->SetTextRect(
            RECT{iconLeft + icon + 8, 0, grid.Scaled(width) - 8, height},
            RECT{iconLeft, (height - icon) / 2, iconLeft + icon, (height - icon) / 2 + icon});
    }
    // The delays start 56 below the top: the 40-tall record button plus 16.
    int y = top + 56;
    grid.Put(At(kDelayHeading), left, y, width, 24);
    y += 32;
    for (const UINT mode : kDelayModes) {
        const bool fixed = mode == id::kFixedDelay;
        // For an inner width w, the fixed radio ends at w - 126, the field spans w - 118 to w -
        // 34, and the unit spans the last 28.
        grid.Put(At(mode), left, y, fixed ? width - 90 - kUnitWidth - 8 : width, 30);
        if (fixed) {
            grid.Put(At(id::kFixedDelayField), left + width - 90 - kUnitWidth, y, 84, 30);
            grid.Put(At(kFixedDelayUnit), left + width - kUnitWidth, y, kUnitWidth, 30);
        }
        y += 36;
    }
    // After three 36-pixel rows y is 88 + 32 + 108 = 228; the insert heading lands at 240, the
    // position list at 272 and the kinds at 318.
    y += 12;
    grid.Put(At(kInsertHeading), left, y, width, 24);
    y += 32;
    grid.Put(At(id::kInsertPosition), left, y, width, kRowHeight);
    y += kRowHeight + 12;
    const int column = (width - 8) / 2;
    for (size_t i = 0; i < std::size(kInsertKinds); ++i) {
        grid.Put(At(kInsertKinds[i]), left + static_cast<int>(i % 2) * (column + 8),
                 y + static_cast<int>(i / 2) * 36, column, 30);
    }
    // Past the two rows of kinds the input row is at 318 + 80 = 398. Its four inputs overlap
    // there, and only the visible one shows.
    y += 2 * 36 + 8;
    grid.Put(At(id::kKeyField), left, y, width, kRowHeight);
    grid.Put(At(id::kMouseButtonList), left, y, width, kRowHeight);
    grid.Put(At(id::kWheelList), left, y, width, kRowHeight);
    grid.Put(At(id::kDelayField), left, y, width - kUnitWidth - 8, kRowHeight);
    grid.Put(At(kInsertDelayUnit), left + width - kUnitWidth, y, kUnitWidth, kRowHeight);
    grid.Put(At(id::kInsert), left + width - 140, bottomRow, 140, kRowHeight);
}

// Runs after a language change. The units and the record button are not in m_labels, so their
// texts are set here; FillLists retranslates the lists; Refresh lets the logic rewrite the texts
// it owns.
void MacroPageBinding::ApplyTexts() {
    m_labels.Apply();
    for (const UINT unit : {kFixedDelayUnit, kInsertDelayUnit}) {
        if (auto* label = dynamic_cast<Orvo::MText*>(At(unit))) {
            ShowText(label, L"ms");
        }
    }
    if (m_recordButton != nullptr) {
        UseLanguageFont(*m_recordButton);
        ShowText(m_recordButton, GetLanguageText(m_recordText));
    }
    if (m_macroList != nullptr) {
        UseLanguageFont(*m_macroList);
    }
    if (m_eventList != nullptr) {
        UseLanguageFont(*m_eventList);
    }
    FillLists();
    Refresh();
}

void MacroPageBinding::EndInteraction() {
    // The field is closed first, while the mode still reads key field, so that its close
    // notification can end the capture.
    if (m_keyField != nullptr && m_captureMode == capture_mode::kMacroKeyField) {
        // Closing the field ends the capture through its own close notification.
        m_keyField->OnInlineEditEnd(true);
    }
    // Stops a capture the close did not end, such as when there is no key field.
    if (m_captureMode == capture_mode::kMacroKeyField) {
        StopCapture();
    }
}

void MacroPageBinding::SetEventCounter(const std::wstring& text) {
    ShowText(m_counter, text);
}

// Keeps the text number so that ApplyTexts can show it again in a new language.
void MacroPageBinding::SetRecordButton(int textNumber, const std::wstring& iconFile) {
    m_recordText = textNumber;
    if (m_recordButton != nullptr) {
        m_recordButton->SetIconImage(iconFile.c_str(), 4);
        ShowText(m_recordButton, GetLanguageText(textNumber));
    }
}

void MacroPageBinding::SetFixedDelayTip(const std::wstring& text) {
    if (Orvo::MControl* field = At(id::kFixedDelayField)) {
        field->SetTooltip(text.c_str());
    }
}

// The record button is skipped and keeps its state.
void MacroPageBinding::EnablePageControls(bool enabled) {
    // The labels stay as they are: the counter goes on counting while the page is disabled.
    for (const UINT controlId : ControlIds()) {
        Orvo::MControl* control = At(controlId);
        if (control == nullptr || controlId == id::kRecord) {
            continue;
        }
        // The fixed delay field is enabled only with its radio, whatever the page is.
        const bool on = controlId == id::kFixedDelayField
                            ? enabled && Button(id::kFixedDelay).GetCheck()
                            : enabled;
        // A control is redrawn only when its enabled state actually changes.
        if (control->IsEnabled() != on) {
            control->SetEnabled(on ? 1 : 0);
            control->SetUpdate(0, Orvo::ColorRef(0));
            control->UpdateControl(TRUE);
        }
    }
    if (m_enableTabs) {
        m_enableTabs(enabled);
    }
}

void MacroPageBinding::SetMemoryUse(const std::wstring& text) {
    ShowText(m_memory, text);
}

// Each item's data holds its macro id; an item is marked exactly when that id is in macroIds, so
// an empty vector clears every mark.
void MacroPageBinding::MarkMacrosLeftOut(const std::vector<int>& macroIds) {
    if (m_macroList == nullptr) {
        return;
    }
    for (int index = 0; index < m_macroList->GetItemCount(); ++index) {
        const int macroId = static_cast<int>(m_macroList->GetItemData(index));
        m_macroList->SetItemMarked(
            index, std::find(macroIds.begin(), macroIds.end(), macroId) != macroIds.end());
    }
}

// The cursor is turned into m_window's client coordinates and compared with the button's
// rectangle. Any failure, or no button or window, counts as not on it.
bool MacroPageBinding::CursorOnRecordButton() {
    POINT cursor{};
    if (m_recordButton == nullptr || m_window == nullptr || !::GetCursorPos(&cursor) ||
        !::ScreenToClient(m_window, &cursor)) {
        return false;
    }
    const Orvo::CRect& button = m_recordButton->GetRect();
    return ::PtInRect(&button, cursor) != FALSE;
}

void MacroPageBinding::ShowMacroMenu() {
    POINT cursor{};
    if (m_window == nullptr || !::GetCursorPos(&cursor)) {
        return;
    }
    // Heap-allocated, and deleted here only when Create fails.
    auto* menu = new MacroMenu(nullptr);
    menu->SetMenuFont(LanguageFont().c_str(), page_style::kBodySize, 0);
    // Once created, the menu deletes itself when its window goes.
    if (!menu->Create(m_window, POINT{cursor.x + kMenuOffset, cursor.y + kMenuOffset},
                      kMacroMenuMessage, L"img_menu_bkg.png", kMenuWidth)) {
        delete menu;
    }
}

// Replacing m_capture destroys any earlier capture. The mode is set before Start, so input
// arriving at once is already routed.
void MacroPageBinding::StartCapture(int mode) {
    m_capture = std::make_unique<RawInputCapture>(m_rawInput);
    m_captureMode = mode;
    m_capture->Start(m_window);
}

// Once the mode is none, OnRawInput returns false even before the capture object is gone.
void MacroPageBinding::StopCapture() {
    m_captureMode = capture_mode::kNone;
    m_capture.reset();
}

}  // namespace tavik
