/*
 * Runs the macro page. The page has a list of stored macros, the selected macro's event list,
 * recording from captured input, an insert section that adds key, button, wheel or delay rows, and
 * a memory meter. Each edit of the event list goes through SaveCurrentMacro, which rewrites the
 * selected macro's header and events in one transaction and then queues the macro send.
 * ShowMemoryUse rereads every macro into m_memorySources, and FitsInMemory measures that cached
 * set with a planned change before recording or inserting. A recording ends through StopRecording,
 * which saves, and the list must not change its selection until then.
 */
#include "app/config/macro_page.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/config/dialogs.h"
#include "app/config/macro_events.h"
#include "app/config/macro_file.h"
#include "app/config/macro_list.h"
#include "app/config/page_context.h"
#include "app/device/clock.h"
#include "app/device/job_queue.h"
#include "app/device/key_macro_image.h"
#include "app/store/settings_database.h"

namespace tavik {

// Only a successful import that skipped items or dropped macro links gets a message on success;
// each failure result gets its own message, and the default covers kUnreadable and every other
// result.
void ShowImportResult(Dialogs& dialogs, FileResult result, const ImportSummary& summary) {
    switch (result) {
        case FileResult::kDone:
            if (summary.skippedItems > 0 || summary.droppedMacroLinks > 0) {
                dialogs.Message(
                    kFileImportTitleText, kImportSkippedText,
                    {DecimalText(summary.skippedItems), DecimalText(summary.droppedMacroLinks)});
            }
            return;
        case FileResult::kStoreFailed:
            dialogs.Message(kFileImportTitleText, kImportNotSavedText);
            return;
        case FileResult::kNoContent:
            dialogs.Message(kFileImportTitleText, kNoProfileContentText);
            return;
        case FileResult::kUnknownEncoding:
            dialogs.Message(kFileImportTitleText, kUnknownEncodingText,
                            {PrintableName(summary.unknownEncoding)});
            return;
        default:
            dialogs.Message(kFileImportTitleText, kFileNotImportedText);
            return;
    }
}
namespace {

namespace id = macro_control;

constexpr wchar_t kRecordIcon[] = L"icon\\icon_rec.png";
constexpr wchar_t kStopRecordIcon[] = L"icon\\icon_stop_rec.png";
constexpr wchar_t kDefaultDelayText[] = L"10";

// The insert section's mouse buttons by their list data.
const wchar_t* MouseButtonName(int button) {
    switch (button) {
        case 1:
            return L"LB";
        case 2:
            return L"RB";
        case 4:
            return L"MB";
        case 8:
            return L"Backward";
        case 16:
            return L"Forward";
        default:
            return nullptr;
    }
}

int ClampNumber(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

// The events of the list's rows as the store and the macro image take them.
std::vector<MacroEvent> EventsOfRows(int macroId, const std::vector<RecordRow>& rows) {
    std::vector<MacroEvent> events;
    events.reserve(rows.size());
    for (size_t index = 0; index < rows.size(); ++index) {
        MacroEvent event;
        event.macroId = macroId;
        event.type = rows[index].type;
        event.recordIndex = static_cast<int>(index);
        event.value = rows[index].key;
        event.delayTime = rows[index].value;
        event.description = rows[index].text;
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace

MacroPage::MacroPage(PageContext& context, MacroView& view, Dialogs& dialogs, Clock& clock,
                     std::function<void()> refreshButtonPageMacroChoices,
                     std::function<void()> refreshTextPage)
    : m_context(context),
      m_view(view),
      m_dialogs(dialogs),
      m_clock(clock),
      m_refreshButtonPageMacroChoices(std::move(refreshButtonPageMacroChoices)),
      m_refreshTextPage(std::move(refreshTextPage)) {}

MacroPage::~MacroPage() = default;

int MacroPage::SelectedMacro() {
    NameListControl& list = m_view.MacroList();
    const int selected = list.GetCurSel();
    // 0 when no row is selected; every caller treats an id of 0 or less as no macro.
    return selected < 0 ? 0 : list.GetItemData(selected);
}

void MacroPage::RefreshButtonPageMacroChoices() {
    if (m_refreshButtonPageMacroChoices) {
        m_refreshButtonPageMacroChoices();
    }
}

void MacroPage::ShowCounter() {
    // Shows, for example, "37/200".
    m_view.SetEventCounter(std::to_wstring(m_view.EventList().GetItemCount()) + L"/" +
                           std::to_wstring(kMacroEventLimit));
}

void MacroPage::RefreshMacroPage() {
    // Stopping first saves the recording into the macro still selected, before the list is rebuilt
    // and the selection moves.
    if (m_recording) {
        StopRecording();
    }
    NameListControl& list = m_view.MacroList();
    list.DeleteAllItems();
    std::vector<MacroRecord> macros;
    m_context.Store().ListMacros(macros);
    for (const MacroRecord& macro : macros) {
        list.InsertString(-1, DisplayedMacroName(macro.name, m_context), macro.macroId);
    }
    // Selects the first row, or nothing when the list is empty; ShowSelectedMacro then clears the
    // event list.
    list.SetCurSel(0);
    ShowSelectedMacro();
    ShowMemoryUse();
    if (m_refreshTextPage) {
        m_refreshTextPage();
    }
}

void MacroPage::ShowSelectedMacro() {
    const int macroId = SelectedMacro();
    if (macroId > 0) {
        ShowMacro(macroId);
    } else {
        m_view.EventList().DeleteAllItems();
        ShowCounter();
    }
}

void MacroPage::CheckDelayRadio(int radioId) {
    for (int radio : {id::kNoDelay, id::kMeasuredDelay, id::kFixedDelay}) {
        m_view.Button(radio).SetCheck(radio == radioId);
    }
}

void MacroPage::CheckInsertRadio(int radioId) {
    for (int radio : {id::kInsertKey, id::kInsertMouseButton, id::kInsertOther, id::kInsertDelay}) {
        m_view.Button(radio).SetCheck(radio == radioId);
    }
}

void MacroPage::ShowMacro(int macroId) {
    // The field is disabled first and enabled again only for delay type 2. Any other delay type,
    // or a macro that cannot be read, leaves the radios as they were.
    m_view.Text(id::kFixedDelayField).SetEnabled(false);
    MacroRecord macro;
    if (m_context.Store().GetMacro(macroId, macro)) {
        if (macro.delayType == 0) {
            CheckDelayRadio(id::kNoDelay);
        } else if (macro.delayType == 1) {
            CheckDelayRadio(id::kMeasuredDelay);
        } else if (macro.delayType == 2) {
            CheckDelayRadio(id::kFixedDelay);
            m_view.Text(id::kFixedDelayField).SetEnabled(true);
            m_view.Text(id::kFixedDelayField).SetText(DecimalText(macro.delayTime));
        }
    }
    RecordListControl& events = m_view.EventList();
    events.DeleteAllItems();
    std::vector<MacroEvent> stored;
    m_context.Store().ListMacroEvents(macroId, stored);
    for (const MacroEvent& event : stored) {
        // The reverse of EventsOfRows: the event's value goes to the row's key and its delay to
        // the row's value.
        events.AddString({event.description, event.type, event.value, event.delayTime});
    }
    ShowCounter();
}

int MacroPage::CheckedDelayMode() {
    // Fixed wins over the others. With neither fixed nor none checked, even when no radio is
    // checked, the mode is measured (1).
    if (m_view.Button(id::kFixedDelay).GetCheck()) {
        return 2;
    }
    return m_view.Button(id::kNoDelay).GetCheck() ? 0 : 1;
}

int MacroPage::FixedDelay() {
    const std::wstring text = m_view.Text(id::kFixedDelayField).GetText();
    // An empty field counts as "10", and the result is clamped into kMinFixedDelay …
    // kMaxFixedDelay.
    return ClampNumber(ReadDecimal(text.empty() ? kDefaultDelayText : text), kMinFixedDelay,
                       kMaxFixedDelay);
}

void MacroPage::SaveCurrentMacro() {
    // Saves nothing without a selected macro, so an edit made then is lost.
    const int macroId = SelectedMacro();
    if (macroId <= 0) {
        return;
    }
    SettingsDatabase& store = m_context.Store();
    const int delayMode = CheckedDelayMode();
    // The header keeps a fixed delay only in mode 2; the other modes store kDefaultEventDelay.
    const int delayTime = delayMode == 2 ? FixedDelay() : kDefaultEventDelay;
    const std::vector<MacroEvent> events =
        EventsOfRows(macroId, m_view.EventList().GetRecordItems());
    // Header and events change together: a failure keeps the macro as it was.
    const bool stored = store.RunInTransaction([&] {
        MacroRecord macro;
        if (!store.GetMacro(macroId, macro)) {
            return false;
        }
        macro.delayType = delayMode;
        macro.delayTime = delayTime;
        // Old events are deleted and the list's rows added again, so the stored events always
        // match the list row for row.
        return store.UpdateMacro(macro) && store.DeleteMacroEvents(macroId) &&
               store.AddMacroEvents(events) == static_cast<int>(events.size());
    });
    // The macro is sent only when stored; the meter is refreshed either way.
    if (ReportIfNotSaved(stored, m_dialogs)) {
        m_context.QueueJob(job::kSendMacros);
    }
    ShowMemoryUse();
}

void MacroPage::ShowMemoryUse() {
    SettingsDatabase& store = m_context.Store();
    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    // The cache is rebuilt from the store on each call, and FitsInMemory works from it.
    m_memorySources.clear();
    for (const MacroRecord& macro : macros) {
        MacroImageSource source;
        source.macroId = macro.macroId;
        store.ListMacroEvents(macro.macroId, source.events);
        m_memorySources.push_back(std::move(source));
    }
    const MacroMemoryUse use = MeasureMacroMemory(m_memorySources);
    std::wstring text = FillTextPattern(m_context.Text(kMemoryUseText),
                                        {DecimalText(static_cast<int>(use.bytes)),
                                         DecimalText(static_cast<int>(kMaxMacroImageSize)),
                                         DecimalText(use.macros), DecimalText(kMaxMacroCount)});
    // A note is added when MeasureMacroMemory leaves macros out, and those macros are marked in
    // the list.
    if (!use.leftOutMacroIds.empty()) {
        text += L"\n" + m_context.Text(kMemoryLeftOutText);
    }
    m_view.SetMemoryUse(text);
    m_view.MarkMacrosLeftOut(use.leftOutMacroIds);
}

bool MacroPage::FitsInMemory(const std::vector<RecordRow>& added, int at) {
    const int macroId = SelectedMacro();
    std::vector<MacroImageSource> sources = m_memorySources;
    // Works on a copy, so the cache itself is never changed by a trial.
    const auto current = std::find_if(
        sources.begin(), sources.end(),
        [macroId](const MacroImageSource& source) { return source.macroId == macroId; });
    // A macro missing from the cache is let through unmeasured.
    if (current == sources.end()) {
        return true;
    }
    // Weighed against the list as it stands, which a recording has not stored yet.
    std::vector<RecordRow> rows = m_view.EventList().GetRecordItems();
    current->events = EventsOfRows(macroId, rows);
    // Counts the macros that fit with the current list, then with the rows added. A change fits
    // when that count does not drop: if 5 macros fit now and the added rows push one out, the
    // second measure gives 4 and the result is false.
    const int onMouse = MeasureMacroMemory(sources).macros;
    const auto where =
        at < 0 || at >= static_cast<int>(rows.size()) ? rows.end() : rows.begin() + at;
    rows.insert(where, added.begin(), added.end());
    current->events = EventsOfRows(macroId, rows);
    return MeasureMacroMemory(sources).macros >= onMouse;
}

void MacroPage::OnMacroSelected() {
    const int macroId = SelectedMacro();
    if (macroId > 0) {
        ShowMacro(macroId);
    }
    // Another program may have changed the macros since the meter last read them.
    ShowMemoryUse();
}

void MacroPage::OnMacroEditImage() {
    m_view.ShowMacroMenu();
}

void MacroPage::OnMacroRenamed() {
    NameListControl& list = m_view.MacroList();
    // The selected row, and the text the list now shows for it, are read directly.
    const int selected = list.GetCurSel();
    if (selected < 0) {
        return;
    }
    const int macroId = list.GetItemData(selected);
    const std::wstring name = list.GetItemText(selected);
    // An emptied name is refused, and the row shows the stored name again.
    if (name.empty()) {
        MacroRecord macro;
        m_context.Store().GetMacro(macroId, macro);
        list.ModifyItemString(selected, macro.name);
        return;
    }
    // The button page is refreshed so its macro choices show the new name.
    RenameMacro(m_context, macroId, name);
    RefreshButtonPageMacroChoices();
}

void MacroPage::OnMacroMenu(int command) {
    NameListControl& list = m_view.MacroList();
    // The row index is taken before anything changes, because the delete branch needs it.
    const int selected = list.GetCurSel();
    const int macroId = SelectedMacro();
    if (macroId <= 0) {
        return;
    }
    if (command == kMacroMenuCopy) {
        std::wstring name;
        const int copyId = CopyMacro(m_context, macroId, &name);
        if (copyId > 0) {
            // The copy is appended without being selected.
            list.InsertString(-1, DisplayedMacroName(name, m_context), copyId);
        }
        RefreshButtonPageMacroChoices();
    } else if (command == kMacroMenuDelete) {
        if (ReportIfNotSaved(DeleteMacro(m_context, macroId), m_dialogs)) {
            list.DeleteItem(selected);
            // Deleting the first row gives -1, which means no selection; ShowSelectedMacro then
            // clears the event list.
            list.SetCurSel(selected - 1);
            // The macro now selected is shown, so that an edit of the event list can never
            // save an empty list over it.
            ShowSelectedMacro();
        }
        RefreshButtonPageMacroChoices();
        ShowCounter();
    }
    ShowMemoryUse();
}

void MacroPage::OnNewMacro() {
    NameListControl& list = m_view.MacroList();
    std::vector<std::wstring> shown;
    // The shown names are collected, so the new number skips every name in the list.
    for (int index = 0; index < list.GetItemCount(); ++index) {
        shown.push_back(list.GetItemText(index));
    }
    const std::wstring name = NewMacroName(m_context, shown);
    const int macroId = m_context.Store().AddMacro(name);
    // The new macro is selected and shown only when it was stored.
    if (ReportIfNotSaved(macroId > 0, m_dialogs)) {
        list.SetCurSel(list.InsertString(-1, name, macroId));
        ShowMacro(macroId);
    }
    RefreshButtonPageMacroChoices();
    ShowMemoryUse();
}

bool MacroPage::ImportMacro() {
    const std::optional<std::wstring> path = m_dialogs.ChooseFileToOpen(file_filter::MacroImport());
    if (!path) {
        return false;
    }
    const MacroImport import = ImportMacroFile(m_context.Store(), *path);
    if (import.result != FileResult::kDone) {
        // Only an unknown encoding adds detail to the failure message.
        ImportSummary summary;
        if (import.result == FileResult::kUnknownEncoding) {
            summary.unknownEncoding = import.name;
        }
        ShowImportResult(m_dialogs, import.result, summary);
        // A file that is not there was never chosen, as far as the caller is concerned.
        std::error_code error;
        // Returns whether the chosen file exists; true also means that a message was shown.
        return std::filesystem::exists(std::filesystem::path(*path), error);
    }
    NameListControl& list = m_view.MacroList();
    list.SetCurSel(
        list.InsertString(-1, DisplayedMacroName(import.name, m_context), import.macroId));
    ShowMacro(import.macroId);
    RefreshButtonPageMacroChoices();
    ShowMemoryUse();
    return true;
}

bool MacroPage::ExportMacro() {
    NameListControl& list = m_view.MacroList();
    const int selected = list.GetCurSel();
    if (selected < 0) {
        return false;
    }
    const std::optional<std::wstring> path = m_dialogs.ChooseFileToSave(file_filter::MacroExport());
    if (!path) {
        return false;
    }
    // The name the list shows is written into the file.
    if (ExportMacroFile(m_context.Store(), list.GetItemData(selected), list.GetItemText(selected),
                        *path) != FileResult::kDone) {
        m_dialogs.Message(kFileExportTitleText, kFileNotSavedText);
    }
    // True once a path was chosen, even when writing failed; a message covers the failure.
    return true;
}

void MacroPage::OnEventEdited() {
    SaveCurrentMacro();
}

void MacroPage::OnDeleteEvent() {
    RecordListControl& events = m_view.EventList();
    const int selected = events.GetCurSel();
    if (selected < 0) {
        return;
    }
    events.DeleteItem(selected);
    SaveCurrentMacro();
    ShowCounter();
}

void MacroPage::OnDeleteAllEvents() {
    m_view.EventList().DeleteAllItems();
    SaveCurrentMacro();
    ShowCounter();
}

void MacroPage::StopRecording() {
    // Capture ends before the save, so no input arrives while the list is written.
    m_view.StopCapture();
    m_recording = false;
    m_view.SetRecordButton(kRecordText, kRecordIcon);
    m_view.EnablePageControls(true);
    SaveCurrentMacro();
}

void MacroPage::OnRecord() {
    if (m_recording) {
        StopRecording();
        return;
    }
    // A recording needs a macro to save into.
    if (SelectedMacro() <= 0) {
        m_dialogs.Message(kRecordText, kSelectMacroFirstText);
        return;
    }
    // A full list is refused, and the button and controls are reset as after a recording.
    if (m_view.EventList().GetItemCount() >= kMacroEventLimit) {
        m_view.StopCapture();
        m_view.SetRecordButton(kRecordText, kRecordIcon);
        m_view.EnablePageControls(true);
        m_dialogs.Message(kMacroRecordingTitleText, kEventLimitText);
        return;
    }
    // The delay settings are captured here, so each event of this recording uses the same mode and
    // fixed delay.
    m_recordingDelayMode = CheckedDelayMode();
    m_recordingFixedDelay = FixedDelay();
    // Cleared, so the first event of a recording measures no gap.
    m_previousEventTime.reset();
    m_recording = true;
    m_view.StartCapture(capture_mode::kMacroRecording);
    m_view.SetRecordButton(kStopRecordText, kStopRecordIcon);
    m_view.EnablePageControls(false);
}

void MacroPage::OnCapturedInput(int captureMode, const CapturedInput& input) {
    // Input is taken only from the capture mode it was started for, and recording input only while
    // recording is on.
    if (captureMode == capture_mode::kMacroRecording && m_recording) {
        Record(input);
    } else if (captureMode == capture_mode::kMacroKeyField &&
               input.kind == CapturedInput::kKeyboard && !input.name.empty()) {
        m_capturedKey = input.code;
        m_capturedKeyName = input.name;
        m_view.Text(id::kKeyField).SetText(input.name);
    }
}

void MacroPage::Record(const CapturedInput& input) {
    if ((input.kind != CapturedInput::kMouse && input.kind != CapturedInput::kKeyboard) ||
        input.name.empty()) {
        return;
    }
    int delay = 0;
    // A delay is the wait after an event, so the gap measured now is written onto the previous
    // last row. For example, events at 1000 ms and 1250 ms give the earlier row 250, capped at
    // kMaxMeasuredDelay.
    if (m_recordingDelayMode == 1) {
        const uint64_t now = m_clock.NowMs();
        if (m_previousEventTime) {
            delay =
                static_cast<int>(std::min<uint64_t>(now - *m_previousEventTime, kMaxMeasuredDelay));
        }
        // The time is kept before the checks below, so a mouse event dropped after this point
        // still resets the gap.
        m_previousEventTime = now;
    } else if (m_recordingDelayMode == 2) {
        // In fixed mode each new event sets the previous row's delay to the fixed value; in mode 0
        // the delay stays 0, so rows keep the default delay they were added with.
        delay = m_recordingFixedDelay;
    }
    int type = 0;
    if (input.kind == CapturedInput::kMouse) {
        // The click that stops the recording is not part of it.
        if (m_view.CursorOnRecordButton()) {
            return;
        }
        switch (input.action) {
            case CapturedInput::kDown:
                type = macro_event::kButtonDown;
                break;
            case CapturedInput::kUp:
                type = macro_event::kButtonUp;
                break;
            case CapturedInput::kWheelUp:
                type = macro_event::kWheelUp;
                break;
            case CapturedInput::kWheelDown:
                type = macro_event::kWheelDown;
                break;
            default:
                return;
        }
    } else {
        // Every keyboard action other than a press is recorded as a release.
        type = input.action == CapturedInput::kDown ? macro_event::kKeyDown : macro_event::kKeyUp;
    }
    RecordListControl& events = m_view.EventList();
    const int count = events.GetItemCount();
    // An empty list has no last event whose delay could be set.
    if (delay != 0 && count > 0) {
        events.UpdateDelayTime(delay);
    }
    // Checked after the previous row's delay is set, so the final delay is kept before the
    // recording stops.
    if (count >= kMacroEventLimit) {
        StopRecording();
        ShowCounter();
        return;
    }
    std::wstring description;
    // A wheel row shows its name as captured; presses and releases get an arrow.
    if (type == macro_event::kWheelUp || type == macro_event::kWheelDown) {
        description = input.name;
    } else if (type == macro_event::kKeyDown || type == macro_event::kButtonDown) {
        description = DownEventDescription(input.name);
    } else {
        description = UpEventDescription(input.name);
    }
    // The new row starts with the default delay, which the next event replaces.
    const RecordRow row{description, type, input.code, kDefaultEventDelay};
    if (!FitsInMemory({row}, -1)) {
        // The capture ends before the message opens, so nothing typed into it is recorded.
        StopRecording();
        ShowCounter();
        m_dialogs.Message(kMacroRecordingTitleText, kMemoryFullText,
                          {DecimalText(static_cast<int>(kMaxMacroImageSize))});
        return;
    }
    events.AddString(row);
    // Reaching the limit stops the recording, and stopping saves the list.
    if (events.GetItemCount() >= kMacroEventLimit) {
        StopRecording();
    }
    ShowCounter();
}

void MacroPage::OnDelayMode(int radioId) {
    CheckDelayRadio(radioId);
    TextControl& field = m_view.Text(id::kFixedDelayField);
    if (radioId == id::kFixedDelay) {
        // Choosing fixed resets the field to "10"; the other modes only disable it.
        field.SetText(kDefaultDelayText);
        field.SetEnabled(true);
    } else {
        field.SetEnabled(false);
    }
}

void MacroPage::OnFixedDelayChanged() {
    TextControl& field = m_view.Text(id::kFixedDelayField);
    const std::wstring text = field.GetText();
    const int typed = ReadDecimal(text);
    const int clamped = ClampNumber(typed, kMinFixedDelay, kMaxFixedDelay);
    // The field is rewritten whenever its text differs from the clamped number's text. The message
    // appears only when clamping changed the value, so text that reads as an in-range number but
    // is written differently is corrected silently.
    if (DecimalText(clamped) != text) {
        field.SetText(DecimalText(clamped));
        m_view.SetFixedDelayTip(DecimalText(clamped));
        if (clamped != typed) {
            m_dialogs.Message(kFixedDelayTitleText, kFixedDelayRangeText);
        }
    }
}

void MacroPage::OnInsertKind(int radioId) {
    CheckInsertRadio(radioId);
    TextControl& keyField = m_view.Text(id::kKeyField);
    TextControl& delayField = m_view.Text(id::kDelayField);
    ComboControl& buttons = m_view.Combo(id::kMouseButtonList);
    ComboControl& wheel = m_view.Combo(id::kWheelList);
    // Each kind resets its own input; an unknown radio id returns before any visibility changes.
    switch (radioId) {
        case id::kInsertKey:
            keyField.SetText(std::wstring());
            m_capturedKey = 0;
            m_capturedKeyName.clear();
            break;
        case id::kInsertMouseButton:
            buttons.SetCurSel(0);
            break;
        case id::kInsertOther:
            wheel.SetCurSel(0);
            break;
        case id::kInsertDelay:
            delayField.SetText(kDefaultDelayText);
            break;
        default:
            return;
    }
    // Exactly one input of the insert section is shown for the chosen kind.
    keyField.SetVisible(radioId == id::kInsertKey);
    buttons.SetVisible(radioId == id::kInsertMouseButton);
    wheel.SetVisible(radioId == id::kInsertOther);
    delayField.SetVisible(radioId == id::kInsertDelay);
}

void MacroPage::OnKeyFieldOpened() {
    if (!m_view.Button(id::kInsertKey).GetCheck()) {
        return;
    }
    // Earlier captures are cleared, so closing the field without a key leaves nothing to insert.
    m_capturedKey = 0;
    m_capturedKeyName.clear();
    m_view.StartCapture(capture_mode::kMacroKeyField);
}

void MacroPage::OnKeyFieldClosed() {
    // Capture is stopped only in the same case in which OnKeyFieldOpened started it.
    if (m_view.Button(id::kInsertKey).GetCheck()) {
        m_view.StopCapture();
    }
}

void MacroPage::OnDelayFieldChanged() {
    if (m_view.Button(id::kInsertKey).GetCheck()) {
        return;
    }
    TextControl& field = m_view.Text(id::kDelayField);
    const std::wstring text = field.GetText();
    // Clamped silently into kMinInsertDelay … kMaxFixedDelay, with no message, unlike the fixed
    // delay field.
    const int clamped = ClampNumber(ReadDecimal(text), kMinInsertDelay, kMaxFixedDelay);
    if (DecimalText(clamped) != text) {
        field.SetText(DecimalText(clamped));
    }
}

void MacroPage::OnInsert() {
    RecordListControl& events = m_view.EventList();
    const int count = events.GetItemCount();
    const bool addsDelay = m_view.Button(id::kInsertDelay).GetCheck();
    const bool addsWheel = m_view.Button(id::kInsertOther).GetCheck();
    // A key or button is inserted as a pair, which must fit within the limit; a delay adds
    // no event.
    const int added = addsDelay ? 0 : addsWheel ? 1 : 2;
    // The limit is checked before the empty-list check, so a full list reports the limit first.
    if (count + added > kMacroEventLimit) {
        m_dialogs.Message(kMacroRecordingTitleText, kEventLimitText);
        return;
    }
    // An insert needs an existing event to place its rows against.
    if (count == 0) {
        m_dialogs.Message(kMacroRecordingTitleText, kNoEventsText);
        return;
    }
    const int selected = events.GetCurSel();
    // Position combo row 0 means before the selected event; any other row means after it.
    const bool before = m_view.Combo(id::kInsertPosition).GetCurSel() == 0;
    if (addsDelay) {
        AddInsertDelay(selected, before);
        return;
    }
    std::vector<RecordRow> rows;
    if (addsWheel) {
        // Any data other than the down code inserts a scroll up.
        const bool up = m_view.Combo(id::kWheelList).GetCurData() != kWheelDownCode;
        rows.push_back({up ? kWheelUpName : kWheelDownName,
                        up ? macro_event::kWheelUp : macro_event::kWheelDown,
                        up ? kWheelUpCode : kWheelDownCode, kDefaultEventDelay});
    } else if (m_view.Button(id::kInsertKey).GetCheck()) {
        // No key has been captured since the key field was opened or the kind chosen.
        if (m_capturedKey == 0) {
            m_dialogs.Message(kMacroRecordingTitleText, kNoKeyToInsertText);
            return;
        }
        rows.push_back({DownEventDescription(m_capturedKeyName), macro_event::kKeyDown,
                        m_capturedKey, kDefaultEventDelay});
        rows.push_back({UpEventDescription(m_capturedKeyName), macro_event::kKeyUp, m_capturedKey,
                        kDefaultEventDelay});
    } else if (m_view.Button(id::kInsertMouseButton).GetCheck()) {
        const int button = m_view.Combo(id::kMouseButtonList).GetCurData();
        const wchar_t* name = MouseButtonName(button);
        if (name == nullptr) {
            return;
        }
        rows.push_back(
            {DownEventDescription(name), macro_event::kButtonDown, button, kDefaultEventDelay});
        rows.push_back(
            {UpEventDescription(name), macro_event::kButtonUp, button, kDefaultEventDelay});
    } else {
        return;
    }
    // The rows go at the end without a selection, else before or after the selected event,
    // in their order (a press before its release).
    int at = selected < 0 ? count : before ? selected : selected + 1;
    if (!FitsInMemory(rows, at)) {
        m_dialogs.Message(kMacroRecordingTitleText, kMemoryFullText,
                          {DecimalText(static_cast<int>(kMaxMacroImageSize))});
        return;
    }
    for (const RecordRow& row : rows) {
        // Rows at or past the end are appended, because the position may equal the count.
        if (at >= events.GetItemCount()) {
            events.AddString(row);
        } else {
            events.InsertString(at, row);
        }
        ++at;
    }
    SaveCurrentMacro();
    ShowCounter();
}

void MacroPage::AddInsertDelay(int selected, bool before) {
    RecordListControl& events = m_view.EventList();
    const std::vector<RecordRow> rows = events.GetRecordItems();
    // The event just before the insertion point: the last one without a selection.
    const int target = selected < 0 ? static_cast<int>(rows.size()) - 1
                       : before     ? selected - 1
                                    : selected;
    if (target < 0 || target >= static_cast<int>(rows.size())) {
        m_dialogs.Message(kMacroRecordingTitleText, kNoEventBeforeText);
        return;
    }
    const std::wstring text = m_view.Text(id::kDelayField).GetText();
    // An empty field counts as "10", and the result is clamped into kMinInsertDelay …
    // kMaxFixedDelay.
    const int delay = ClampNumber(ReadDecimal(text.empty() ? kDefaultDelayText : text),
                                  kMinInsertDelay, kMaxFixedDelay);
    RecordRow row = rows[static_cast<size_t>(target)];
    // Added to the row's existing delay and capped at the mouse's 16 bits: 65000 plus 1000 gives
    // 65535.
    row.value = std::min(row.value + delay, kMaxEventDelay);
    events.SetRow(target, row);
    SaveCurrentMacro();
}

}  // namespace tavik
