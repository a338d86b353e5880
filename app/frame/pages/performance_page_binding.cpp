/*
 * Builds the three cards of the DPI tab and the sleep-time list of the settings tab. Each control
 * is registered by id in m_controls, which the layout and tooltips use, and, where the logic needs
 * it, in a typed adapter table. Create then passes this binding as the view of a PerformancePage
 * that holds the page's logic. Refreshes, notifications and DPI stage changes from the mouse go to
 * that logic only after Create has made it; before that they do nothing. Layout places the
 * controls on a PageGrid in design pixels, and ApplyTexts retitles labels, tooltips and sleep-time
 * items in the current language.
 */
#include "app/frame/pages/performance_page_binding.h"

#include "app/config/page_context.h"
#include "app/config/performance_rules.h"
#include "app/services/language_text.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/dpi_control.h"
#include "orvo/dpi_slider.h"
#include "orvo/mouse_pickers.h"
#include "orvo/number_edit.h"
#include "orvo/panel.h"
#include "orvo/text.h"

namespace tavik {
namespace {

namespace id = performance_control;

// Controls of these tabs that only the layout knows: help buttons and labels.
constexpr UINT kLiftoffHelp = 223;
constexpr UINT kSensorHelp = 228;
constexpr UINT kDpiHeading = 1101;
constexpr UINT kDpiCountLabel = 1102;
constexpr UINT kReportRateLabel = 1103;
constexpr UINT kLiftoffLabel = 1104;
constexpr UINT kSensorLabel = 1105;
constexpr UINT kWakeLabel = 1106;
constexpr UINT kScrollLabel = 1107;
constexpr UINT kHighspeedLabel = 1108;
constexpr UINT kResponseTimeLabel = 1109;
constexpr UINT kSleepTimeLabel = 1151;

// Language texts.
constexpr int kOnText = 33;
constexpr int kOffText = 34;
constexpr int kApplyText = 41;
constexpr int kDpiHeadingText = 250;
constexpr int kDpiCountText = 251;
constexpr int kReportRateText = 252;
constexpr int kRestoreDpiTip = 253;
constexpr int kRestoreRateTip = 257;
constexpr int kLiftoffText = 501;
constexpr int kLiftoffTip = 502;
constexpr int kSensorText = 514;
// The sensor options' texts in bit order. ApplyTexts also joins them, one per line, into the
// sensor help's tooltip.
constexpr int kSensorBitTexts[] = {515, 516, 517};
constexpr int kWakeText = 519;
constexpr int kScrollText = 520;
constexpr int kScrollFirstText = 521;
constexpr int kScrollSecondText = 522;
constexpr int kHighspeedText = 524;
constexpr int kResponseTimeText = 526;
constexpr int kSleepTimeText = 535;
constexpr int kMinutesWord = 537;
constexpr int kHoursWord = 538;

constexpr Orvo::Argb kCardColour{0xFF1C2027};

// Design pixels of the DPI tab (the page area at 1280 x 780 is 1079 x 655).
constexpr int kMargin = 24;
// The cards span the design width less 2 * kMargin, and kPadding insets content inside each card.
// At the 1079-pixel design width the cards are 1031 wide and content runs from 40 to 1039.
constexpr int kPadding = 16;
constexpr int kRowHeight = 32;
constexpr int kLabelWidth = 220;
// The cards stack with 16-pixel gaps: the DPI card ends at 316 and the rate card starts at 332;
// the rate card ends at 444 and the options card starts at 460; the options card ends at 636, 19
// above the area's 655.
constexpr int kDpiCardTop = 16;
constexpr int kDpiCardHeight = 300;
constexpr int kRateCardTop = 332;
constexpr int kRateCardHeight = 112;
constexpr int kOptionsCardTop = 460;
constexpr int kOptionsCardHeight = 176;
constexpr int kSliderWidth = 905;
constexpr int kRateCardsWidth = 520;

}  // namespace

// Only stores the references; the controls and the logic come from Create.
PerformancePageBinding::PerformancePageBinding(PageContext& context, Dialogs& dialogs)
    : m_context(context), m_dialogs(dialogs) {}

// Headings are white and other sizes use the secondary colour. The label is made without text and
// shows it once ApplyTexts runs, because it is registered in m_labels.
Orvo::MText* PerformancePageBinding::AddLabel(Orvo::MTabLayout& tab, UINT labelId, int text,
                                              int size) {
    Orvo::MText* label = StyleText(
        MakeControl<Orvo::MText>(tab, L"MText", labelId), size,
        size == page_style::kHeadingSize ? page_style::kWhite : page_style::kSecondaryText,
        page_style::kLeft, false);
    m_labels.Add(label, text);
    m_controls[labelId] = label;
    return label;
}

// A null card is still pushed, so indices 0, 1 and 2 keep matching the DPI, rate and options tops
// that Layout pairs with them.
Orvo::CRoundArea* PerformancePageBinding::AddCard(Orvo::MTabLayout& tab) {
    auto* card = MakeControl<Orvo::CRoundArea>(tab, L"CRoundArea", 0);
    if (card != nullptr) {
        card->SetColor(kCardColour);
    }
    m_cards.push_back(card);
    return card;
}

// A non-null group selects the radio image and, for a radio control, its group name. A text of 0
// leaves the control out of m_labels, so its caller must title it. The adapter and the map entry
// are set even when the factory returned null.
void PerformancePageBinding::AddCheck(Orvo::MTabLayout& tab, const wchar_t* className, UINT checkId,
                                      int text, const wchar_t* group) {
    auto* check = MakeControl<Orvo::CheckButtonBase>(tab, className, checkId);
    if (check != nullptr) {
        UseLanguageFont(*check);
        check->SetFontWidth(page_style::kBodySize);
        check->SetTextColor(page_style::kWhite);
        check->SetImage(group != nullptr ? L"btn_radiobox.png" : L"btn_checkbox.png", 8);
        if (auto* radio = dynamic_cast<Orvo::RadioButtonBase*>(check); radio && group) {
            radio->SetGroupName(group);
        }
        if (text != 0) {
            m_labels.Add(check, text);
        }
    }
    m_checks.Set(static_cast<int>(checkId), CheckAdapter(check));
    m_controls[checkId] = check;
}

// The card order fixes the m_cards indices that Layout relies on. The logic is made last because
// FillControls reaches the controls through adapters that must already hold them.
void PerformancePageBinding::Create(Orvo::MTabLayout& performanceTab,
                                    Orvo::MTabLayout& settingsTab) {
    CreateDpiCard(performanceTab);
    CreateRateCard(performanceTab);
    CreateOptionsCard(performanceTab);

    AddLabel(settingsTab, kSleepTimeLabel, kSleepTimeText, page_style::kBodySize);
    auto* sleep =
        StyleCombo(MakeControl<Orvo::MComboBox>(settingsTab, L"MComboBox", id::kSleepTime));
    m_combos.Set(id::kSleepTime, ComboAdapter(sleep));
    m_controls[id::kSleepTime] = sleep;

    // Passes this binding, through its PerformanceView base, as the view through which the logic
    // reads and sets the controls.
    m_logic = std::make_unique<PerformancePage>(m_context, static_cast<PerformanceView&>(*this),
                                                m_dialogs);
    m_logic->FillControls();
}

void PerformancePageBinding::CreateDpiCard(Orvo::MTabLayout& tab) {
    AddCard(tab);
    AddLabel(tab, kDpiHeading, kDpiHeadingText, page_style::kHeadingSize);
    AddLabel(tab, kDpiCountLabel, kDpiCountText, page_style::kBodySize);
    auto* count = StyleCombo(MakeControl<Orvo::MComboBox>(tab, L"MComboBox", id::kDpiCount));
    m_combos.Set(id::kDpiCount, ComboAdapter(count));
    m_controls[id::kDpiCount] = count;

    auto* restore = MakeControl<Orvo::CImageButton>(tab, L"CImageButton", id::kRestoreDpi);
    if (restore != nullptr) {
        restore->SetImage(L"btn_reset.png", 4);
    }
    m_controls[id::kRestoreDpi] = restore;
    Orvo::MButton* apply = StyleButton(MakeControl<Orvo::MButton>(tab, L"MButton", id::kApplyDpi));
    m_labels.Add(apply, kApplyText);
    m_controls[id::kApplyDpi] = apply;

    // Kept as a raw pointer as well as in the adapter, so EndInteraction can hide its edit field.
    m_stagesControl = MakeControl<Orvo::DPIControl>(tab, L"DPIControl", id::kDpiStages);
    m_stages = DpiStageAdapter(m_stagesControl);
    m_controls[id::kDpiStages] = m_stagesControl;

    auto* slider = MakeControl<Orvo::DPISlider>(tab, L"DPISlider", id::kDpiSlider);
    if (slider != nullptr) {
        slider->SetBkgImage(L"img_area2.png");
        slider->SetImage(L"img_dpi_bar.png", 1);
        slider->SetTextColor(page_style::kSecondaryText);
        slider->SetMinProgress(0);
        // The slider's range is set once here, from the maximum for kHighDpiDeviceType.
        slider->SetMaxProgress(DpiSliderMaximum(kHighDpiDeviceType));
    }
    m_slider = SliderAdapter(slider);
    m_controls[id::kDpiSlider] = slider;
}

void PerformancePageBinding::CreateRateCard(Orvo::MTabLayout& tab) {
    AddCard(tab);
    AddLabel(tab, kReportRateLabel, kReportRateText, page_style::kHeadingSize);
    auto* restore = MakeControl<Orvo::CImageButton>(tab, L"CImageButton", id::kRestoreReportRate);
    if (restore != nullptr) {
        restore->SetImage(L"btn_reset.png", 4);
    }
    m_controls[id::kRestoreReportRate] = restore;
    auto* rates = MakeControl<Orvo::ReporteCtrl>(tab, L"ReporteCtrl", id::kReportRate);
    if (rates != nullptr) {
        UseLanguageFont(*rates);
    }
    m_rates = ReportRateAdapter(rates);
    m_controls[id::kReportRate] = rates;

    AddLabel(tab, kHighspeedLabel, kHighspeedText, page_style::kBodySize);
    auto* highspeed = MakeControl<Orvo::CSwitchButton>(tab, L"CSwitchButton", id::kHighspeed);
    if (highspeed != nullptr) {
        highspeed->SetImage(L"img_switch_btn_on.png", L"img_switch_btn_off.png", 4);
    }
    m_checks.Set(id::kHighspeed, CheckAdapter(highspeed));
    m_controls[id::kHighspeed] = highspeed;

    AddLabel(tab, kResponseTimeLabel, kResponseTimeText, page_style::kBodySize);
    auto* responseTime = MakeControl<Orvo::NumberEdit>(tab, L"NumberEdit", id::kResponseTime);
    if (responseTime != nullptr) {
        responseTime->SetImage(L"img_edit.png", 4);
        responseTime->SetTextColor(page_style::kWhite);
        responseTime->SetFontWidth(page_style::kBodySize);
    }
    m_texts.Set(id::kResponseTime, TextAdapter(responseTime));
    m_controls[id::kResponseTime] = responseTime;
}

void PerformancePageBinding::CreateOptionsCard(Orvo::MTabLayout& tab) {
    AddCard(tab);
    AddLabel(tab, kLiftoffLabel, kLiftoffText, page_style::kBodySize);
    auto* liftoffHelp = MakeControl<Orvo::CHelpButton>(tab, L"CHelpButton", kLiftoffHelp);
    auto* sensorHelp = MakeControl<Orvo::CHelpButton>(tab, L"CHelpButton", kSensorHelp);
    for (Orvo::CHelpButton* help : {liftoffHelp, sensorHelp}) {
        if (help != nullptr) {
            help->SetImage(L"btn_help.png", 4);
        }
    }
    m_controls[kLiftoffHelp] = liftoffHelp;
    m_controls[kSensorHelp] = sensorHelp;
    AddCheck(tab, L"CRadioButton", id::kLiftoff1mm, 0, L"IDC_PER_STC_LOD");
    AddCheck(tab, L"CRadioButton", id::kLiftoff2mm, 0, L"IDC_PER_STC_LOD");
    // The liftoff choices carry no language text, so their fixed titles are set once here and
    // survive language changes. A failed dynamic_cast gives null, which ShowText ignores.
    ShowText(dynamic_cast<Orvo::MControlFont*>(m_controls[id::kLiftoff1mm]), L"1.0mm");
    ShowText(dynamic_cast<Orvo::MControlFont*>(m_controls[id::kLiftoff2mm]), L"2.0mm");

    AddLabel(tab, kSensorLabel, kSensorText, page_style::kBodySize);
    AddCheck(tab, L"CCheckButton", id::kSensorBit0, kSensorBitTexts[0], nullptr);
    AddCheck(tab, L"CCheckButton", id::kSensorBit1, kSensorBitTexts[1], nullptr);
    AddCheck(tab, L"CCheckButton", id::kSensorBit2, kSensorBitTexts[2], nullptr);

    AddLabel(tab, kWakeLabel, kWakeText, page_style::kBodySize);
    AddCheck(tab, L"CRadioButton", id::kWakeOnMove, kOnText, L"IDC_SYS_AREA_MOVEWAKEUP");
    AddCheck(tab, L"CRadioButton", id::kNoWakeOnMove, kOffText, L"IDC_SYS_AREA_MOVEWAKEUP");

    AddLabel(tab, kScrollLabel, kScrollText, page_style::kBodySize);
    AddCheck(tab, L"CRadioButton", id::kScrollFirst, kScrollFirstText, L"IDC_SYS_STC_SROLL");
    AddCheck(tab, L"CRadioButton", id::kScrollSecond, kScrollSecondText, L"IDC_SYS_STC_SROLL");
}

// Before Create there is no logic, and nothing happens.
void PerformancePageBinding::Refresh() {
    if (m_logic) {
        m_logic->RefreshPerformancePage();
    }
}

void PerformancePageBinding::OnMouseDpiStageChanged(int index) {
    if (m_logic) {
        m_logic->OnMouseDpiStageChanged(index);
    }
}

// Only controls whose notifications the logic handles; labels, cards and help buttons are left
// out.
std::vector<UINT> PerformancePageBinding::ControlIds() const {
    return {id::kRestoreDpi, id::kDpiStages,         id::kDpiSlider,   id::kApplyDpi,
            id::kDpiCount,   id::kRestoreReportRate, id::kReportRate,  id::kLiftoff1mm,
            id::kLiftoff2mm, id::kSensorBit0,        id::kSensorBit1,  id::kSensorBit2,
            id::kWakeOnMove, id::kNoWakeOnMove,      id::kScrollFirst, id::kScrollSecond,
            id::kHighspeed,  id::kResponseTime,      id::kSleepTime};
}

// Only the id and the code reach the logic, narrowed to int; wParam and lParam are not used.
void PerformancePageBinding::OnControlNotify(UINT controlId, UINT code, WPARAM, LPARAM) {
    if (m_logic) {
        m_logic->OnControlNotify(static_cast<int>(controlId), static_cast<int>(code));
    }
}

ComboControl& PerformancePageBinding::Combo(int controlId) {
    return m_combos.At(controlId);
}

ButtonControl& PerformancePageBinding::Button(int controlId) {
    return m_checks.At(controlId);
}

TextControl& PerformancePageBinding::Text(int controlId) {
    return m_texts.At(controlId);
}

void PerformancePageBinding::Layout(const Box& pageArea, double scale) {
    const PageGrid grid(pageArea, scale);
    const int width = grid.DesignWidth() - 2 * kMargin;
    const int left = kMargin + kPadding;
    const int right = kMargin + width - kPadding;
    const auto at = [this](UINT controlId) {
        const auto found = m_controls.find(controlId);
        return found != m_controls.end() ? found->second : nullptr;
    };
    const int cardTops[] = {kDpiCardTop, kRateCardTop, kOptionsCardTop};
    const int cardHeights[] = {kDpiCardHeight, kRateCardHeight, kOptionsCardHeight};
    // Places at most three cards, and no more than were made.
    for (size_t i = 0; i < m_cards.size() && i < 3; ++i) {
        grid.Put(m_cards[i], kMargin, cardTops[i], width, cardHeights[i]);
    }

    // DPI card: heading, stage count, restore and apply in one row; the cards; the slider.
    int y = kDpiCardTop + kPadding;
    // The row is filled from the right edge leftwards, so it fits any width. At design width 1079,
    // right is 1039: apply starts at 919, restore at 873, the count at 759 and its label at 551.
    grid.Put(at(kDpiHeading), left, y, 300, kRowHeight);
    grid.Put(at(id::kApplyDpi), right - 120, y, 120, kRowHeight);
    grid.Put(at(id::kRestoreDpi), right - 120 - 16 - 30, y + 1, 30, 30);
    grid.Put(at(id::kDpiCount), right - 120 - 16 - 30 - 24 - 90, y, 90, kRowHeight);
    grid.Put(at(kDpiCountLabel), right - 120 - 16 - 30 - 24 - 90 - 8 - 200, y, 200, kRowHeight);
    // The stage cards fill the card's inner width, 999 at design width 1079, from 40 to 1039.
    grid.Put(at(id::kDpiStages), left, y + 48, width - 2 * kPadding, 140);
    grid.Put(at(id::kDpiSlider), left, y + 200, kSliderWidth, 70);

    // Report rate card: the rates at the left, high speed and response time at the right.
    y = kRateCardTop + kPadding;
    grid.Put(at(kReportRateLabel), left, y, 240, kRowHeight);
    grid.Put(at(id::kRestoreReportRate), left + kRateCardsWidth - 30, y + 1, 30, 30);
    grid.Put(at(id::kReportRate), left, y + 40, kRateCardsWidth, 40);
    // The right column starts 48 after the 520-wide rates, at 608; the switch and the response
    // time follow 220 + 16 further on, at 844.
    const int rightColumn = left + kRateCardsWidth + 48;
    grid.Put(at(kHighspeedLabel), rightColumn, y, kLabelWidth, kRowHeight);
    grid.Put(at(id::kHighspeed), rightColumn + kLabelWidth + 16, y + 4, 44, 24);
    grid.Put(at(kResponseTimeLabel), rightColumn, y + 44, kLabelWidth, kRowHeight + 4);
    grid.Put(at(id::kResponseTime), rightColumn + kLabelWidth + 16, y + 44, 120, kRowHeight + 4);

    // Options card: one row per setting, the label column at the left.
    y = kOptionsCardTop + kPadding;
    const int controlsLeft = left + kLabelWidth + 16;
    // A 0 choice marks an unused slot. Rows are 36 apart, at 476, 512, 548 and 584, so the last
    // ends at 616, inside the options card.
    const struct {
        UINT label;
        UINT help;
        UINT choices[3];
        int choiceWidth;
    } rows[] = {
        {kLiftoffLabel, kLiftoffHelp, {id::kLiftoff1mm, id::kLiftoff2mm, 0}, 120},
        {kSensorLabel, kSensorHelp, {id::kSensorBit0, id::kSensorBit1, id::kSensorBit2}, 200},
        {kWakeLabel, 0, {id::kWakeOnMove, id::kNoWakeOnMove, 0}, 120},
        {kScrollLabel, 0, {id::kScrollFirst, id::kScrollSecond, 0}, 200},
    };
    for (const auto& row : rows) {
        // The label is 28 narrower than its column, leaving room for the 18-pixel help button at
        // left + 196.
        grid.Put(at(row.label), left, y, kLabelWidth - 28, kRowHeight);
        if (row.help != 0) {
            grid.Put(at(row.help), left + kLabelWidth - 24, y + 7, 18, 18);
        }
        int x = controlsLeft;
        for (const UINT choice : row.choices) {
            if (choice != 0) {
                // Each choice gets its slot width less a 16-pixel gap, and x only advances for the
                // slots in use.
                grid.Put(at(choice), x, y, row.choiceWidth - 16, kRowHeight);
                x += row.choiceWidth;
            }
        }
        y += 36;
    }

    // Device settings tab: the sleep time above the frame's buttons.
    grid.Put(at(kSleepTimeLabel), 60, 40, 200, kRowHeight + 2);
    grid.Put(at(id::kSleepTime), 60 + 200 + 16, 40, 160, kRowHeight + 2);
    // The rate control is also given the scale itself, as a float.
    if (auto* rates = dynamic_cast<Orvo::ReporteCtrl*>(at(id::kReportRate))) {
        rates->SetScaleValue(static_cast<float>(scale));
    }
}

void PerformancePageBinding::ApplyTexts() {
    m_labels.Apply();
    const struct {
        UINT id;
        int text;
    } tips[] = {{id::kRestoreDpi, kRestoreDpiTip},
                {id::kRestoreReportRate, kRestoreRateTip},
                {kLiftoffHelp, kLiftoffTip}};
    for (const auto& tip : tips) {
        // operator[] adds a null entry for an id that was never made; the null check skips it.
        if (Orvo::MControl* control = m_controls[tip.id]) {
            control->SetTooltip(GetLanguageText(tip.text).c_str());
        }
    }
    // The tooltip lists the three sensor texts, one per line, with no newline before the first.
    if (Orvo::MControl* help = m_controls[kSensorHelp]) {
        std::wstring names;
        for (const int text : kSensorBitTexts) {
            names += (names.empty() ? L"" : L"\n") + GetLanguageText(text);
        }
        help->SetTooltip(names.c_str());
    }
    // The sleep times keep their order and data; only the unit words follow the language.
    ComboControl& sleep = Combo(id::kSleepTime);
    const std::wstring minutes = GetLanguageText(kMinutesWord);
    const std::wstring hours = GetLanguageText(kHoursWord);
    int index = 0;
    for (const SleepTimeItem& item : kSleepTimes) {
        sleep.SetItemText(index++, DecimalText(item.number) + (item.hours ? hours : minutes));
    }
    if (auto* sleepCombo = dynamic_cast<Orvo::MControlFont*>(m_controls[id::kSleepTime])) {
        UseLanguageFont(*sleepCombo);
    }
}

// The only interaction this page ends is the DPI stage control's open edit field.
void PerformancePageBinding::EndInteraction() {
    if (m_stagesControl != nullptr) {
        m_stagesControl->HideEdit();
    }
}

}  // namespace tavik
