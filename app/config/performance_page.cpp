/*
 * Keeps the DPI, report rate, sensor, lift-off, scroll, wake, high-speed, response time and sleep
 * controls in step with the current profile and the mouse. FillControls lays out the lists and
 * their first choices, and RefreshPerformancePage then loads every control from the store through
 * PageContext. OnControlNotify routes each notification to one handler. Each handler writes the
 * store first, shows "not saved" through ReportIfNotSaved when the write fails, and queues the
 * device job only when the write succeeded. The context's device type, connection mode and cached
 * DPI index shape how values are normalised and which controls are enabled.
 */
#include "app/config/performance_page.h"

#include "app/config/dialogs.h"
#include "app/config/page_context.h"
#include "app/config/performance_rules.h"
#include "app/store/settings_database.h"
#include "app/device/job_queue.h"
#include "app/store/config_keys.h"

namespace tavik {

namespace {

namespace id = performance_control;

// Language text numbers, passed to Dialogs::Confirm and PageContext::Text.
constexpr int kRestoreDpiTitle = 253;
constexpr int kRestoreDpiMessage = 258;
constexpr int kRestoreRateTitle = 257;
constexpr int kRestoreRateMessage = 259;
constexpr int kMinutesWord = 537;
constexpr int kHoursWord = 538;
// A mouse that reported no rate mask is taken to offer every rate.
constexpr int kAllReportRates = 127;
// The stage count item chosen before the first refresh (data 5).
constexpr int kInitialDpiCount = 5;
// The sleep item chosen before the first refresh.
constexpr int kInitialSleepItem = 5;
// The stage a DPI restore makes current.
constexpr int kRestoredDpiIndex = 1;

// The reset value of a key: the DPI restore writes what a profile reset writes.
std::wstring_view ResetValue(std::wstring_view key) {
    // A key missing from the table gives an empty value, which is stored as is and later reads as
    // 0 through ReadDecimal.
    const ConfigKeyDefault* entry = FindConfigKey(key);
    return entry != nullptr ? entry->resetTo : std::wstring_view();
}

}  // namespace

PerformancePage::PerformancePage(PageContext& context, PerformanceView& view, Dialogs& dialogs)
    : m_context(context), m_view(view), m_dialogs(dialogs) {}

void PerformancePage::FillControls() {
    ComboControl& count = m_view.Combo(id::kDpiCount);
    count.DelAllItems();
    // Each item's data is its own stage count, so SelectData(5) picks the item shown as "5".
    for (int stages = 1; stages <= kDpiStageCountMax; ++stages) {
        count.AddItem(DecimalText(stages), stages);
    }
    count.SelectData(kInitialDpiCount);

    DpiStageControl& stages = m_view.DpiStages();
    stages.ClearList();
    for (const DpiStage& stage : kPlaceholderDpiStages) {
        stages.AddItem(stage.dpi, stage.colour);
    }

    ReportRateControl& rates = m_view.ReportRates();
    rates.DeleteAllItems();
    for (const ReportRateItem& rate : kReportRates) {
        rates.AddItem(rate.text, rate.value, rate.colour);
    }
    // Selecting by the value of the third table entry requires kReportRates to hold at least three
    // rates.
    rates.SetSelectItemValue(kReportRates[2].value);

    ComboControl& sleep = m_view.Combo(id::kSleepTime);
    sleep.DelAllItems();
    const std::wstring minutes = m_context.Text(kMinutesWord);
    const std::wstring hours = m_context.Text(kHoursWord);
    for (const SleepTimeItem& item : kSleepTimes) {
        // The shown text is the number followed by the hours or minutes word. The item data is the
        // seconds, which OnSleepTimeChanged stores as deep_sleep and the refresh selects by.
        sleep.AddItem(DecimalText(item.number) + (item.hours ? hours : minutes), item.seconds);
    }
    // SetCurSel takes a position, not item data, so this needs at least six entries in
    // kSleepTimes.
    sleep.SetCurSel(kInitialSleepItem);

    m_view.Button(id::kLiftoff1mm).SetCheck(true);
    m_view.Button(id::kSensorBit2).SetCheck(true);
    m_view.Button(id::kWakeOnMove).SetCheck(true);
    m_view.Button(id::kScrollFirst).SetCheck(true);
    m_view.Button(id::kHighspeed).SetCheck(true);
}

void PerformancePage::RefreshPerformancePage() {
    const int deviceType = m_context.DeviceType();

    m_view.Text(id::kResponseTime).SetText(m_context.Config(L"button_respondtime"));

    ReportRateControl& rates = m_view.ReportRates();
    rates.DeleteAllItems();
    // The list below is always filled from the full table; the mask is only replaced in the
    // context.
    if (m_context.ReportRateMask() == 0) {
        m_context.SetReportRateMask(kAllReportRates);
    }
    for (const ReportRateItem& rate : kReportRates) {
        rates.AddItem(rate.text, rate.value, rate.colour);
    }
    // With no report_rate row, 0 is passed as the value to select.
    rates.SetSelectItemValue(m_context.ConfigNumber(L"report_rate", 0));

    ButtonControl& highspeed = m_view.Button(id::kHighspeed);
    // The stored flag is applied first, and the connection mode may then override it. With mode -1
    // the enabled state stays as it was.
    highspeed.SetCheck(m_context.Config(L"highspeed_mode") == L"1");
    const int devMode = m_context.DevMode();
    if (devMode == 0) {
        // Over the cable the mouse always runs at high speed.
        highspeed.SetCheck(true);
        highspeed.SetEnabled(false);
    } else if (devMode == 1) {
        highspeed.SetEnabled(true);
    }

    DpiStageControl& stages = m_view.DpiStages();
    // Every stage value is pushed here, even beyond the stored count; the rebuild below then
    // replaces the cards with the stored count's stages.
    for (int stage = 0; stage < kDpiStageCountMax; ++stage) {
        stages.SetDPIValue(stage, m_context.ConfigNumber(DpiValueKey(stage), 0));
    }

    // A stored index outside the stages in use (a hostile or stale store) selects the
    // nearest stage that exists.
    const int storedCount = m_context.ConfigNumber(L"dpi_count", kDpiStageCountMax);
    const int index = ClampDpiIndex(m_context.ConfigNumber(L"dpi_index", 0), storedCount);
    stages.SetSelectItem(index);
    // Integer division, so a DPI between two steps is shown at the lower step.
    m_view.DpiSlider().SetProgress(stages.GetDPIValue(index) / kDpiStep);

    ComboControl& count = m_view.Combo(id::kDpiCount);
    // The rebuild uses whatever count the combo actually holds after SelectData. The selection is
    // then set again, clamped to that count.
    count.SelectData(ClampDpiCount(storedCount));
    RebuildStageList(count.GetCurData());
    stages.SetSelectItem(ClampDpiIndex(index, count.GetCurData()));

    const int sensor = m_context.ConfigNumber(L"sensor_flag", 0);
    // Each bit maps to one checkbox: for example, a flag of 5 checks bits 0 and 2.
    // OnSensorOptionChanged packs them back the same way.
    m_view.Button(id::kSensorBit0).SetCheck((sensor & 1) != 0);
    m_view.Button(id::kSensorBit1).SetCheck((sensor & 2) != 0);
    m_view.Button(id::kSensorBit2).SetCheck((sensor & 4) != 0);

    // Only "0" selects 1 mm. Any other text, including an empty value for a missing row, selects 2
    // mm, and the scroll options below behave the same way.
    const bool liftoffFirst = m_context.Config(L"liftoff_height") == L"0";
    m_view.Button(id::kLiftoff1mm).SetCheck(liftoffFirst);
    m_view.Button(id::kLiftoff2mm).SetCheck(!liftoffFirst);

    const bool scrollFirst = m_context.Config(L"scroll_flag") == L"0";
    m_view.Button(id::kScrollFirst).SetCheck(scrollFirst);
    m_view.Button(id::kScrollSecond).SetCheck(!scrollFirst);

    m_view.Combo(id::kSleepTime).SelectData(m_context.ConfigNumber(L"deep_sleep", 0));

    const bool wake = m_context.Config(L"move_wakeup") == L"1";
    m_view.Button(id::kWakeOnMove).SetCheck(wake);
    m_view.Button(id::kNoWakeOnMove).SetCheck(!wake);

    // The box is checked unless the value is exactly "1", so a missing row leaves it checked.
    m_view.Button(id::kCloseLight).SetCheck(m_context.Config(L"move_closelight") != L"1");

    m_view.DpiSlider().SetMaxProgress(DpiSliderMaximum(deviceType));
}

void PerformancePage::OnControlNotify(int controlId, int code) {
    switch (controlId) {
        case id::kDpiStages:
            OnDpiStageNotify(code);
            return;
        case id::kDpiSlider:
            OnDpiSliderNotify(code);
            return;
        case id::kResponseTime:
            OnResponseTimeNotify(code);
            return;
        default:
            break;
    }
    // These three controls act on several codes. Every other control acts only on a click, so any
    // other code ends here.
    if (code != notify_code::kClicked) {
        return;
    }
    switch (controlId) {
        case id::kRestoreDpi:
            RestoreDpiDefaults();
            break;
        case id::kApplyDpi:
            m_context.QueueJob(job::kSendDpiStages);
            break;
        case id::kDpiCount:
            OnDpiCountChanged();
            break;
        case id::kRestoreReportRate:
            RestoreReportRate();
            break;
        case id::kReportRate:
            OnReportRateChosen();
            break;
        case id::kLiftoff1mm:
        case id::kLiftoff2mm:
            OnLiftoffChanged();
            break;
        case id::kSensorBit0:
        case id::kSensorBit1:
        case id::kSensorBit2:
            OnSensorOptionChanged();
            break;
        case id::kWakeOnMove:
        case id::kNoWakeOnMove:
            OnWakeOnMoveChanged();
            break;
        case id::kScrollFirst:
        case id::kScrollSecond:
            OnScrollOptionChanged();
            break;
        case id::kHighspeed:
            OnHighspeedChanged();
            break;
        case id::kSleepTime:
            OnSleepTimeChanged();
            break;
        default:
            break;
    }
}

void PerformancePage::OnDpiStageNotify(int code) {
    DpiStageControl& stages = m_view.DpiStages();
    const int stage = stages.GetSelectItem();
    // GetSelectItem may return -1 when nothing is selected; that case and indices past the stage
    // table are ignored.
    if (stage < 0 || stage >= kDpiStageCountMax) {
        return;
    }
    switch (code) {
        case notify_code::kClicked:
            ShowStageOnSlider(stage);
            if (StoreSelectedStage(stage)) {
                m_context.QueueJob(job::kSendDpiStages);
            }
            break;
        case notify_code::kEditOpened:
            if (StoreSelectedStage(stage)) {
                m_context.QueueJob(job::kSendDpiStages);
            }
            break;
        case notify_code::kEditClosed: {
            // The typed text is parsed and normalised for the device type, then written back to
            // the edit, the card and the slider. All of this happens before the store write, so
            // the view shows the value even when saving fails.
            const int value =
                NormaliseDpiValue(ReadDecimal(stages.GetEditText()), m_context.DeviceType());
            stages.SetEditText(DecimalText(value));
            stages.SetDPIValue(stage, value);
            m_view.DpiSlider().SetProgress(value / kDpiStep);
            if (Saved(m_context.SetConfig(DpiValueKey(stage), value))) {
                m_context.QueueJob(job::kSendDpiStages);
            }
            break;
        }
        case notify_code::kColourBlockClicked: {
            ShowStageOnSlider(stage);
            // The stage selection is stored and sent before the colour dialog opens, so it still
            // reaches the mouse when the dialog is cancelled.
            if (!StoreSelectedStage(stage)) {
                return;
            }
            m_context.QueueJob(job::kSendDpiStages);
            const std::optional<std::uint32_t> colour =
                m_dialogs.PickColour(stages.GetDPIColorValue(stage));
            // Cancel gives no colour; black counts as none chosen, as it always has.
            if (!colour || *colour == 0) {
                return;
            }
            stages.SetDPIColorValue(stage, *colour);
            if (Saved(m_context.SetConfig(DpiColourKey(stage),
                                          static_cast<int>(*colour & 0xFFFFFF)))) {
                // The colours are queued before the stages.
                m_context.QueueJob(job::kSendDpiColors);
                m_context.QueueJob(job::kSendDpiStages);
            }
            break;
        }
        default:
            break;
    }
}

void PerformancePage::OnDpiSliderNotify(int code) {
    const int stage = m_view.DpiStages().GetSelectItem();
    if (stage < 0 || stage >= kDpiStageCountMax) {
        return;
    }
    // The slider's own minimum may lie below one step: the value is brought into range too.
    const int value =
        NormaliseDpiValue(m_view.DpiSlider().GetProgress() * kDpiStep, m_context.DeviceType());
    m_view.DpiStages().SetDPIValue(stage, value);
    // The slider reports every step while it is dragged; "not saved" is said once, on release.
    const bool stored = m_context.SetConfig(DpiValueKey(stage), value);
    // The store is written on every notification. Because && short-circuits, Saved (and its
    // message) runs only for kClicked.
    if (code == notify_code::kClicked && Saved(stored)) {
        m_context.QueueJob(job::kSendDpiStages);
    }
}

void PerformancePage::OnDpiCountChanged() {
    const int count = ClampDpiCount(m_view.Combo(id::kDpiCount).GetCurData());
    // The index is read before the transaction. If it lies past the new last stage it is lowered
    // inside the transaction: for example, count 3 and index 5 store index 2.
    int index = m_context.ConfigNumber(L"dpi_index", 0);
    // The count and the stage it may move are stored together or not at all.
    const bool stored = m_context.Store().RunInTransaction([&] {
        if (!m_context.SetConfig(L"dpi_count", count)) {
            return false;
        }
        if (index > count - 1) {
            index = count - 1;
            return m_context.SetConfig(L"dpi_index", index);
        }
        return true;
    });
    if (!Saved(stored)) {
        return;
    }
    // The cards are rebuilt only when both values were stored.
    RebuildStageList(count);
    m_view.DpiStages().SetSelectItem(ClampDpiIndex(index, count));
    m_context.QueueJob(job::kSendDpiStages);
}

void PerformancePage::RestoreDpiDefaults() {
    if (m_dialogs.Confirm(kRestoreDpiTitle, kRestoreDpiMessage, kMessageStyleTwoAnswers) ==
        kAnswerDeclined) {
        return;
    }
    const bool stored = m_context.Store().RunInTransaction([&] {
        // `all` gates the loop, so the first failed write stops any further writes and the
        // transaction returns false.
        bool all = m_context.SetConfig(L"dpi_count", ResetValue(L"dpi_count"));
        for (int stage = 0; all && stage < kDpiStageCountMax; ++stage) {
            all = m_context.SetConfig(DpiValueKey(stage), ResetValue(DpiValueKey(stage))) &&
                  m_context.SetConfig(DpiColourKey(stage), ResetValue(DpiColourKey(stage)));
        }
        return all && m_context.SetConfig(L"dpi_index", kRestoredDpiIndex);
    });
    if (!Saved(stored)) {
        return;
    }
    // The last position is the item FillControls gave the data kDpiStageCountMax.
    m_view.Combo(id::kDpiCount).SetCurSel(kDpiStageCountMax - 1);

    DpiStageControl& stages = m_view.DpiStages();
    stages.ClearList();
    for (int stage = 0; stage < kDpiStageCountMax; ++stage) {
        // The cards are rebuilt from the reset table directly, not reread from the store.
        stages.AddItem(ReadDecimal(ResetValue(DpiValueKey(stage))),
                       static_cast<std::uint32_t>(ReadDecimal(ResetValue(DpiColourKey(stage)))));
    }
    stages.SetSelectItem(kRestoredDpiIndex);
    ShowStageOnSlider(kRestoredDpiIndex);
    // The mouse restores its own stages; only the colours are sent after it.
    m_context.QueueJob(job::kSendDpiDefaults);
    m_context.QueueJob(job::kSendDpiColors);
}

void PerformancePage::OnReportRateChosen() {
    ReportRateControl& rates = m_view.ReportRates();
    const int item = rates.GetSelectItem();
    // -1 means no rate is selected, so nothing is stored or sent.
    if (item < 0) {
        return;
    }
    if (Saved(m_context.SetConfig(L"report_rate", rates.GetItemKeyValue(item)))) {
        m_context.QueueJob(job::kSendReportRate);
    }
}

void PerformancePage::RestoreReportRate() {
    if (m_dialogs.Confirm(kRestoreRateTitle, kRestoreRateMessage, kMessageStyleTwoAnswers) ==
        kAnswerDeclined) {
        return;
    }
    // Only the store changes here; the rate list shows the restored value at the next refresh.
    if (Saved(m_context.SetConfig(L"report_rate", RestoredReportRate(m_context.DeviceType())))) {
        m_context.QueueJob(job::kSendReportRate);
    }
}

void PerformancePage::OnResponseTimeNotify(int code) {
    TextControl& field = m_view.Text(id::kResponseTime);
    // Other codes, such as kEditTextChanged, are ignored, so typing alone neither stores nor sends
    // anything.
    if (code != notify_code::kEditClosed && code != notify_code::kClicked) {
        return;
    }
    // The step buttons (code 2) may leave any text behind too: what is stored is always the
    // value brought into range.
    const std::wstring text = field.GetText();
    const int value = ClampResponseTime(ReadDecimal(text));
    // Text is rewritten only when it differs from the clamped value: for example, "007" reads as 7
    // and is shown again as "7".
    if (DecimalText(value) != text) {
        field.SetText(DecimalText(value));
    }
    const bool stored = m_context.SetConfig(L"button_respondtime", value);
    // Closing the edit stores the value, but only a click sends it to the mouse.
    if (code == notify_code::kClicked && Saved(stored)) {
        m_context.QueueJob(job::kSendButtonRespondTime);
    }
}

void PerformancePage::OnSensorOptionChanged() {
    // The three checkboxes are packed into bits 0 to 2, the inverse of the refresh.
    const int value = (m_view.Button(id::kSensorBit0).GetCheck() ? 1 : 0) |
                      (m_view.Button(id::kSensorBit1).GetCheck() ? 2 : 0) |
                      (m_view.Button(id::kSensorBit2).GetCheck() ? 4 : 0);
    StoreAndSend(L"sensor_flag", DecimalText(value), job::kSendSensorFlag);
}

void PerformancePage::OnLiftoffChanged() {
    StoreAndSend(L"liftoff_height", m_view.Button(id::kLiftoff1mm).GetCheck() ? L"0" : L"1",
                 job::kSendLiftoffHeight);
}

void PerformancePage::OnWakeOnMoveChanged() {
    StoreAndSend(L"move_wakeup", m_view.Button(id::kWakeOnMove).GetCheck() ? L"1" : L"0",
                 job::kSendMoveWakeup);
}

void PerformancePage::OnScrollOptionChanged() {
    StoreAndSend(L"scroll_flag", m_view.Button(id::kScrollFirst).GetCheck() ? L"0" : L"1",
                 job::kSendScrollFlag);
}

void PerformancePage::OnHighspeedChanged() {
    StoreAndSend(L"highspeed_mode", m_view.Button(id::kHighspeed).GetCheck() ? L"1" : L"0",
                 job::kSendHighspeedMode);
}

void PerformancePage::OnSleepTimeChanged() {
    ComboControl& sleep = m_view.Combo(id::kSleepTime);
    // A sleep list with no selection stores nothing.
    if (sleep.GetCurSel() < 0) {
        return;
    }
    StoreAndSend(L"deep_sleep", DecimalText(sleep.GetCurData()), job::kSendSleepTimes);
}

void PerformancePage::OnMouseDpiStageChanged(int index) {
    // A repeated report of the cached stage does nothing. The cache is updated only for an index
    // inside the stage table.
    if (index == m_context.CachedDpiIndex()) {
        return;
    }
    if (index < 0 || index >= kDpiStageCountMax) {
        return;
    }
    m_context.SetCachedDpiIndex(index);
    m_view.DpiStages().SetSelectItem(index);
    m_context.SetConfig(L"dpi_index", index);
    ShowStageOnSlider(index);
}

void PerformancePage::RebuildStageList(int count) {
    DpiStageControl& stages = m_view.DpiStages();
    stages.ClearList();
    // The count is clamped, so an out-of-range stored count never builds more cards than the table
    // allows.
    for (int stage = 0; stage < ClampDpiCount(count); ++stage) {
        stages.AddItem(m_context.ConfigNumber(DpiValueKey(stage), 0),
                       static_cast<std::uint32_t>(m_context.ConfigNumber(DpiColourKey(stage), 0)));
    }
}

void PerformancePage::ShowStageOnSlider(int stage) {
    m_view.DpiSlider().SetProgress(m_view.DpiStages().GetDPIValue(stage) / kDpiStep);
}

bool PerformancePage::StoreSelectedStage(int stage) {
    return Saved(m_context.SetConfig(L"dpi_index", stage));
}

// Returns `stored` unchanged, so callers can write `if (Saved(...))` and queue their job only
// after a successful write.
bool PerformancePage::Saved(bool stored) {
    return ReportIfNotSaved(stored, m_dialogs);
}

void PerformancePage::StoreAndSend(std::wstring_view key, std::wstring_view value, int jobCode) {
    if (Saved(m_context.SetConfig(key, value))) {
        m_context.QueueJob(jobCode);
    }
}

}  // namespace tavik
