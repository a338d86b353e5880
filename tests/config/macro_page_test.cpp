/*
 * Drives MacroPage through a recording view, scripted dialogs and a virtual clock, then checks the
 * view's fields, the dialog requests, the queued jobs and the rows the page leaves in the macro
 * tables. FakeMacroView keeps each call it receives in a public field, so a test can set inputs
 * such as checked buttons or the selected row and read back what the page showed. The fixture
 * builds the page last from its own members and counts the two refresh callbacks it hands over.
 * Captured input reaches the page only through OnCapturedInput, and recording starts and stops
 * with paired OnRecord calls, so the tests keep that order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/config/macro_events.h"
#include "app/config/macro_page.h"
#include "app/device/clock.h"
#include "config_fixture.h"
#include "fake_lists.h"
#include "tests/config/recording_views.h"
#include "tests/config/scripted_dialogs.h"

namespace tavik {
namespace {

namespace id = macro_control;

// Implements MacroView by returning the controls held here and storing each setter's argument in a
// plain field, so expectations read these fields directly.
class FakeMacroView : public MacroView {
public:
    NameListControl& MacroList() override { return macros; }
    RecordListControl& EventList() override { return events; }
    // Buttons, texts and combos come from id-indexed ControlSets, so a state written in SetUp
    // under an id is the state the page later reads under that id.
    ButtonControl& Button(int controlId) override { return buttons[controlId]; }
    TextControl& Text(int controlId) override { return texts[controlId]; }
    ComboControl& Combo(int controlId) override { return combos[controlId]; }
    void SetEventCounter(const std::wstring& text) override { counter = text; }
    // textNumber is kept as given, so tests compare it with kRecordText or kStopRecordText to tell
    // which label the record button shows.
    void SetRecordButton(int textNumber, const std::wstring& iconFile) override {
        recordText = textNumber;
        recordIcon = iconFile;
    }
    void SetFixedDelayTip(const std::wstring& text) override { tip = text; }
    void EnablePageControls(bool enabled) override { pageEnabled = enabled; }
    // Tests set cursorOnRecord to make a captured click count as one on the record button.
    bool CursorOnRecordButton() override { return cursorOnRecord; }
    void SetMemoryUse(const std::wstring& text) override { memory = text; }
    // Replaces rather than appends, so leftOut holds only the ids from the latest memory check.
    void MarkMacrosLeftOut(const std::vector<int>& macroIds) override { leftOut = macroIds; }
    void ShowMacroMenu() override { ++menus; }
    void StartCapture(int mode) override { captureMode = mode; }
    // Zero means no capture is running; tests compare captureMode with 0 after a recording ends.
    void StopCapture() override { captureMode = 0; }

    // One log shared by the three control sets, so calls on buttons, texts and combos land in a
    // single record.
    test::ControlLog log;
    test::ControlSet<test::FakeButton> buttons{log};
    test::ControlSet<test::FakeText> texts{log};
    test::ControlSet<test::FakeCombo> combos{log};
    test::FakeNameList macros;
    test::FakeRecordList events;
    std::wstring counter;
    int recordText = 0;
    std::wstring recordIcon;
    std::wstring tip;
    std::wstring memory;
    std::vector<int> leftOut;
    // Starts true so a test sees false only after the page disabled its controls.
    bool pageEnabled = true;
    bool cursorOnRecord = false;
    int menus = 0;
    int captureMode = 0;
};

CapturedInput Key(int code, bool down, const wchar_t* name) {
    CapturedInput input;
    input.kind = CapturedInput::kKeyboard;
    input.action = down ? CapturedInput::kDown : CapturedInput::kUp;
    input.code = code;
    input.name = name;
    return input;
}

// The action is passed through unchanged, so one helper makes presses, releases and wheel turns
// such as CapturedInput::kWheelUp.
CapturedInput Mouse(int action, int code, const wchar_t* name) {
    CapturedInput input;
    input.kind = CapturedInput::kMouse;
    input.action = action;
    input.code = code;
    input.name = name;
    return input;
}

class MacroPageTest : public test::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The page as laid out: measured delays, insert a key before the selection.
        m_view.buttons[id::kMeasuredDelay].checkedState = true;
        m_view.buttons[id::kInsertKey].checkedState = true;
        m_view.texts[id::kFixedDelayField].textState = L"10";
        // The item data 1, 2, 4, 16, 8 is what the page stores as an inserted button's value; the
        // fourth item, Fwd, carries 16, which InsertTest relies on.
        for (auto [text, data] :
             {std::pair{L"LB", 1}, {L"RB", 2}, {L"MB", 4}, {L"Fwd", 16}, {L"Back", 8}}) {
            m_view.combos[id::kMouseButtonList].AddItem(text, data);
        }
        m_view.combos[id::kInsertPosition].AddItem(L"before", 0);
        m_view.combos[id::kInsertPosition].AddItem(L"after", 1);
        // Selecting "before" makes it the insert position every test starts with.
        m_view.combos[id::kInsertPosition].SetCurSel(0);
        m_view.combos[id::kWheelList].AddItem(L"up", kWheelUpCode);
        m_view.combos[id::kWheelList].AddItem(L"down", kWheelDownCode);
    }

    // A stored macro of `count` key events.
    int StoredMacro(const std::wstring& name, int count) {
        // Writes straight to the database, not through the page, so a test must call
        // RefreshMacroPage before the view lists these macros. Even indices get type 2 and odd
        // ones type 3, each with value 65 and delay 10, so a count of 200 makes 100 down/up pairs.
        const int macroId = m_database.AddMacro(name);
        std::vector<MacroEvent> events;
        for (int index = 0; index < count; ++index) {
            MacroEvent event;
            event.macroId = macroId;
            event.recordIndex = index;
            event.type = index % 2 == 0 ? 2 : 3;
            event.value = 65;
            event.delayTime = 10;
            event.description = index % 2 == 0 ? L"\u2193  A" : L"\u2191  A";
            events.push_back(event);
        }
        m_database.AddMacroEvents(events);
        return macroId;
    }

    // Keeps only the message text ids, in request order, so one comparison covers which refusals
    // were shown and in what sequence.
    std::vector<int> MessageTexts() const {
        std::vector<int> messages;
        for (const auto& request : m_dialogs.requests) {
            messages.push_back(request.messageText);
        }
        return messages;
    }

    // A new, selected macro.
    int NewMacro() {
        // Reads the id from the current list selection, so it relies on OnNewMacro selecting the
        // macro it adds.
        m_page.OnNewMacro();
        return m_view.macros.GetItemData(m_view.macros.GetCurSel());
    }

    void Capture(const CapturedInput& input) {
        // Always reports the recording mode; tests that need key-field capture call
        // OnCapturedInput with kMacroKeyField themselves.
        m_page.OnCapturedInput(capture_mode::kMacroRecording, input);
    }

    std::wstring StoredEvents(int macroId) {
        // SideRows gives one line per row with fields joined by '|', e.g. "0|2|65|10|..." for
        // record index 0, type 2, value 65, delay 10; ordering by record_index makes the string
        // follow the list order.
        return SideRows(
            "SELECT record_index, type, value, delay_time, desc FROM t_macrorecord "
            "WHERE macro_id = " +
            std::to_string(macroId) + " ORDER BY record_index");
    }

    FakeMacroView m_view;
    test::ScriptedDialogs m_dialogs;
    VirtualClock m_clock;
    int m_choiceRefreshes = 0;
    int m_textRefreshes = 0;
    // Declared after every member it is given, since members are built in declaration order;
    // moving it higher would hand it a view, dialogs or clock not yet constructed. The two lambdas
    // count choice refreshes and text-page refreshes.
    MacroPage m_page{m_context,
                     m_view,
                     m_dialogs,
                     m_clock,
                     [this] { ++m_choiceRefreshes; },
                     [this] { ++m_textRefreshes; }};
};

TEST_F(MacroPageTest, RefreshListsMacrosWithTheShownNamesAndTheTextPage) {
    const int first = m_database.AddMacro(L"\u5b8f 1");
    const int second = m_database.AddMacro(L"Jump");
    MacroEvent event;
    event.macroId = first;
    event.type = 2;
    event.value = 65;
    event.delayTime = 10;
    event.description = L"\u2193  A";
    m_database.AddMacroEvent(event);
    m_page.RefreshMacroPage();
    // The first stored name is listed as "Macro 1" rather than as stored, while "Jump" is shown
    // unchanged.
    EXPECT_EQ(m_view.macros.Texts(), (std::vector<std::wstring>{L"Macro 1", L"Jump"}));
    EXPECT_EQ(m_view.macros.selected, 0);
    // The first macro is selected, so its one stored event fills the event list and the counter
    // reads 1 of 200.
    EXPECT_EQ(m_view.events.rows, (std::vector<RecordRow>{{L"\u2193  A", 2, 65, 10}}));
    EXPECT_EQ(m_view.counter, L"1/200");
    EXPECT_EQ(m_textRefreshes, 1);
    // Without any macro the text page is refreshed all the same.
    m_database.DeleteMacro(first);
    m_database.DeleteMacro(second);
    m_page.RefreshMacroPage();
    EXPECT_EQ(m_view.macros.GetItemCount(), 0);
    EXPECT_EQ(m_view.counter, L"0/200");
    EXPECT_EQ(m_textRefreshes, 2);
}

// After the first row is renamed only in the list, no shown name uses "Macro 1", so the third new
// macro takes that name again while the store still holds "Macro 1" for the first; new macros are
// added at the end of the list.
TEST_F(MacroPageTest, NewMacrosAreNumberedPastTheShownNames) {
    NewMacro();
    NewMacro();
    m_view.macros.ModifyItemString(0, L"Renamed");
    NewMacro();
    EXPECT_EQ(m_view.macros.Texts(),
              (std::vector<std::wstring>{L"Renamed", L"Macro 2", L"Macro 1"}));
    // Each new macro is stored with play_type 0, play_times 1, delay_type 1 and delay_time 0.
    EXPECT_EQ(SideRows("SELECT name, play_type, play_times, delay_type, delay_time FROM "
                       "t_macro_data ORDER BY macro_id"),
              L"Macro 1|0|1|1|0\nMacro 2|0|1|1|0\nMacro 1|0|1|1|0\n");
    // One choice refresh per new macro, and creating a macro queues no job.
    EXPECT_EQ(m_choiceRefreshes, 3);
    EXPECT_TRUE(m_jobs.Empty());
}

// Mode 1 measures the time between events, at most 31 seconds; the last keeps 10.
TEST_F(MacroPageTest, RecordingMeasuresDelaysUpToTheCap) {
    const int macro = NewMacro();
    m_page.OnRecord();
    EXPECT_TRUE(m_page.IsRecording());
    EXPECT_EQ(m_view.captureMode, capture_mode::kMacroRecording);
    EXPECT_EQ(m_view.recordText, kStopRecordText);
    EXPECT_FALSE(m_view.pageEnabled);
    Capture(Key(65, true, L"A"));
    // A delay belongs to the event before the gap: the 40000 ms after the press is cut to 31000 on
    // the down row, the 250 ms lands on the release, and the wheel turn, last, keeps 10.
    m_clock.AdvanceMs(40000);
    Capture(Key(65, false, L"A"));
    m_clock.AdvanceMs(250);
    Capture(Mouse(CapturedInput::kWheelUp, 1, L"Scroll Up"));
    // The second OnRecord ends capture, restores the label and the page controls, stores the
    // events and queues kSendMacros.
    m_page.OnRecord();
    EXPECT_FALSE(m_page.IsRecording());
    EXPECT_EQ(m_view.captureMode, 0);
    EXPECT_EQ(m_view.recordText, kRecordText);
    EXPECT_TRUE(m_view.pageEnabled);
    EXPECT_EQ(StoredEvents(macro),
              L"0|2|65|31000|\u2193  A\n1|3|65|250|\u2191  A\n2|6|1|10|Scroll Up\n");
    EXPECT_EQ(m_jobs.Snapshot(), std::vector<int>{job::kSendMacros});
}

TEST_F(MacroPageTest, RecordingWithoutAndWithFixedDelay) {
    const int macro = NewMacro();
    // With no delay every event keeps 10 ms even though 500 ms pass, and the macro is stored with
    // delay_type 0.
    m_page.OnDelayMode(id::kNoDelay);
    m_page.OnRecord();
    Capture(Mouse(CapturedInput::kDown, 2, L"RB"));
    m_clock.AdvanceMs(500);
    Capture(Mouse(CapturedInput::kUp, 2, L"RB"));
    m_page.OnRecord();
    EXPECT_EQ(StoredEvents(macro), L"0|4|2|10|\u2193  RB\n1|5|2|10|\u2191  RB\n");
    EXPECT_EQ(SideRows("SELECT delay_type, delay_time FROM t_macro_data"), L"0|10\n");

    // Mode 2 on a list that is empty: the first event has no predecessor to change.
    m_page.OnDeleteAllEvents();
    m_page.OnDelayMode(id::kFixedDelay);
    // The field is read when recording runs, so both key events take 300 and the macro stores
    // delay_type 2 and delay_time 300; the wheel turn, last, keeps 10.
    m_view.texts[id::kFixedDelayField].textState = L"300";
    m_page.OnRecord();
    Capture(Key(66, true, L"B"));
    Capture(Key(66, false, L"B"));
    Capture(Mouse(CapturedInput::kWheelDown, 255, L"Scroll Down"));
    m_page.OnRecord();
    EXPECT_EQ(StoredEvents(macro),
              L"0|2|66|300|\u2193  B\n1|3|66|300|\u2191  B\n2|7|255|10|Scroll Down\n");
    EXPECT_EQ(SideRows("SELECT delay_type, delay_time FROM t_macro_data"), L"2|300\n");
}

TEST_F(MacroPageTest, RecordingIgnoresTheStopClickRepeatsAndNamelessRecords) {
    const int macro = NewMacro();
    m_page.OnRecord();
    Capture(Key(65, true, L"A"));
    CapturedInput repeat = Key(65, true, L"A");
    // The repeat marked kIgnore, the nameless press, the kOtherDevice input and the click on the
    // record button are all dropped, leaving only the first A press.
    repeat.kind = CapturedInput::kIgnore;
    Capture(repeat);
    Capture(Mouse(CapturedInput::kDown, 0, L""));
    CapturedInput other;
    other.kind = CapturedInput::kOtherDevice;
    Capture(other);
    m_view.cursorOnRecord = true;
    Capture(Mouse(CapturedInput::kDown, 1, L"LB"));
    m_page.OnRecord();
    EXPECT_EQ(StoredEvents(macro), L"0|2|65|10|\u2193  A\n");
}

// The 200th event ends the recording; another start shows the limit.
TEST_F(MacroPageTest, TwoHundredEventsEndTheRecording) {
    const int macro = NewMacro();
    m_page.OnDelayMode(id::kNoDelay);
    m_page.OnRecord();
    // 205 alternating presses over 20 key codes; capture ends itself at the 200th, so the last
    // five are dropped and exactly 200 rows are stored.
    for (int event = 0; event < 205; ++event) {
        Capture(Key(65 + event % 20, event % 2 == 0, L"K"));
    }
    EXPECT_FALSE(m_page.IsRecording());
    EXPECT_EQ(m_view.counter, L"200/200");
    EXPECT_EQ(
        SideInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = " + std::to_string(macro)),
        200);
    // A new start on a full macro shows kEventLimitText under kMacroRecordingTitleText and does
    // not begin.
    m_page.OnRecord();
    EXPECT_FALSE(m_page.IsRecording());
    ASSERT_EQ(m_dialogs.requests.size(), 1u);
    EXPECT_EQ(m_dialogs.requests[0].titleText, kMacroRecordingTitleText);
    EXPECT_EQ(m_dialogs.requests[0].messageText, kEventLimitText);
}

TEST_F(MacroPageTest, MeasuredRecordingStopsAtTheLimitWithoutAdding) {
    NewMacro();
    // Rows added only to the list count toward the limit: with 199 there, the one captured press
    // becomes the 200th, is kept, and ends the recording.
    for (int event = 0; event < 199; ++event) {
        m_view.events.AddString({L"x", 2, 65, 10});
    }
    m_page.OnRecord();
    Capture(Key(66, true, L"B"));  // the 200th
    EXPECT_FALSE(m_page.IsRecording());
    EXPECT_EQ(m_view.events.GetItemCount(), 200);
}

TEST_F(MacroPageTest, RecordingNeedsASelectedMacro) {
    // A fresh fixture has no macro, so OnRecord only shows kSelectMacroFirstText under
    // kRecordText.
    m_page.OnRecord();
    EXPECT_FALSE(m_page.IsRecording());
    ASSERT_EQ(m_dialogs.requests.size(), 1u);
    EXPECT_EQ(m_dialogs.requests[0].titleText, kRecordText);
    EXPECT_EQ(m_dialogs.requests[0].messageText, kSelectMacroFirstText);
}

// One InsertTest row: radio picks key or mouse button, position is the insert-position combo
// index, selected the event row, and rows the list expected afterwards.
struct InsertCase {
    const char* label;
    int radio;
    int position;  // 0 before, 1 after
    int selected;  // -1 none
    std::vector<RecordRow> rows;
};

// Names the case in test listings.
void PrintTo(const InsertCase& param, std::ostream* os) {
    *os << param.label;
}

class InsertTest : public MacroPageTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, PairGoesWhereThePositionSays) {
    const InsertCase& param = GetParam();
    NewMacro();
    m_view.events.AddString({L"first", 2, 70, 10});
    m_view.events.AddString({L"second", 3, 70, 10});
    m_page.OnInsertKind(param.radio);
    if (param.radio == id::kInsertKey) {
        // Opening the key field starts key-field capture; the Ctrl press captured there fills the
        // field with its name, and the inserted pair takes value 162 from it.
        m_page.OnKeyFieldOpened();
        EXPECT_EQ(m_view.captureMode, capture_mode::kMacroKeyField);
        m_page.OnCapturedInput(capture_mode::kMacroKeyField, Key(162, true, L"Ctrl"));
        m_page.OnKeyFieldClosed();
        EXPECT_EQ(m_view.texts[id::kKeyField].textState, L"Ctrl");
    } else {
        m_view.combos[id::kMouseButtonList].SetCurSel(3);  // Forward, data 16
    }
    m_view.combos[id::kInsertPosition].SetCurSel(param.position);
    m_view.events.selected = param.selected;
    m_page.OnInsert();
    EXPECT_EQ(m_view.events.rows, param.rows);
    // The two seed rows were only added to the list, yet four rows are stored, so an insert saves
    // the whole list.
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_macrorecord"), 4);
}

// Rows are description, type, value, delay; inserted pairs take delay 10 and a description of an
// arrow plus the key or button name.
const RecordRow kFirst{L"first", 2, 70, 10};
const RecordRow kSecond{L"second", 3, 70, 10};
const RecordRow kCtrlDown{L"\u2193  Ctrl", 2, 162, 10};
const RecordRow kCtrlUp{L"\u2191  Ctrl", 3, 162, 10};
const RecordRow kForwardDown{L"\u2193  Forward", 4, 16, 10};
const RecordRow kForwardUp{L"\u2191  Forward", 5, 16, 10};

// Before row 1 and after row 0 give the same order; with no selection, or after the last row, the
// pair is appended.
INSTANTIATE_TEST_SUITE_P(
    Positions, InsertTest,
    ::testing::Values(
        InsertCase{"KeyAtTheEnd", id::kInsertKey, 0, -1, {kFirst, kSecond, kCtrlDown, kCtrlUp}},
        InsertCase{"KeyBefore", id::kInsertKey, 0, 1, {kFirst, kCtrlDown, kCtrlUp, kSecond}},
        InsertCase{"KeyAfter", id::kInsertKey, 1, 0, {kFirst, kCtrlDown, kCtrlUp, kSecond}},
        InsertCase{"KeyAfterTheLast", id::kInsertKey, 1, 1, {kFirst, kSecond, kCtrlDown, kCtrlUp}},
        InsertCase{"ButtonBeforeTheFirst",
                   id::kInsertMouseButton,
                   0,
                   0,
                   {kForwardDown, kForwardUp, kFirst, kSecond}}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return info.param.label; });

TEST_F(MacroPageTest, InsertRefusals) {
    NewMacro();
    // Three refusals in turn: an empty list gives kNoEventsText, no captured key gives
    // kNoKeyToInsertText, and a pair that would pass 200 gives kEventLimitText.
    m_page.OnInsert();  // no events yet
    for (int event = 0; event < 198; ++event) {
        m_view.events.AddString({L"x", 2, 65, 10});
    }
    m_page.OnInsert();  // no captured key
    m_view.events.AddString({L"x", 2, 65, 10});
    m_page.OnCapturedInput(capture_mode::kMacroKeyField, Key(65, true, L"A"));
    m_page.OnInsert();  // 199 + 2 is past the limit
    EXPECT_EQ(MessageTexts(),
              (std::vector<int>{kNoEventsText, kNoKeyToInsertText, kEventLimitText}));
    // None of the refused inserts changed the list: 198 seeded plus the one added by hand is 199.
    EXPECT_EQ(m_view.events.GetItemCount(), 199);
    // One wheel event still fits; a delay adds no event, so it is taken at the limit.
    m_page.OnInsertKind(id::kInsertOther);
    // The wheel-up event fits as row 200; the delay inserted next lands on it, raising its delay
    // from 10 to 20.
    m_page.OnInsert();
    m_page.OnInsertKind(id::kInsertDelay);
    m_page.OnInsert();
    EXPECT_EQ(m_view.events.GetItemCount(), 200);
    EXPECT_EQ(m_view.events.rows.back(), (RecordRow{L"Scroll Up", 6, 1, 20}));
    EXPECT_EQ(MessageTexts().size(), 3u);
}

TEST_F(MacroPageTest, WheelAndDelayOptionsInsert) {
    const int macroId = NewMacro();
    m_view.events.AddString({L"first", 2, 70, 10});
    m_view.events.AddString({L"second", 3, 70, 10});
    m_page.OnInsertKind(id::kInsertOther);
    // The wheel option shows the wheel list and hides the key field; the delay option below shows
    // the delay field and hides the wheel list.
    EXPECT_TRUE(m_view.combos[id::kWheelList].visibleState);
    EXPECT_FALSE(m_view.texts[id::kKeyField].visibleState);
    m_view.combos[id::kWheelList].SetCurSel(1);
    m_page.OnInsert();
    // Scroll down is stored as type 7 with value 255; scroll up, as recorded earlier, is type 6
    // with value 1.
    const RecordRow scrollDown{L"Scroll Down", 7, 255, 10};
    EXPECT_EQ(m_view.events.rows,
              (std::vector<RecordRow>{{L"first", 2, 70, 10}, {L"second", 3, 70, 10}, scrollDown}));

    m_page.OnInsertKind(id::kInsertDelay);
    EXPECT_TRUE(m_view.texts[id::kDelayField].visibleState);
    EXPECT_FALSE(m_view.combos[id::kWheelList].visibleState);
    m_view.texts[id::kDelayField].textState = L"250";
    // Before the second event: the first takes the delay; after the third: the third.
    m_view.events.selected = 1;
    m_view.combos[id::kInsertPosition].SetCurSel(0);
    m_page.OnInsert();
    m_view.events.selected = 2;
    m_view.combos[id::kInsertPosition].SetCurSel(1);
    m_page.OnInsert();
    // 10 + 250 = 260 on each row before a gap; the middle row keeps 10.
    EXPECT_EQ(m_view.events.rows[0].value, 260);
    EXPECT_EQ(m_view.events.rows[1].value, 10);
    EXPECT_EQ(m_view.events.rows[2].value, 260);
    EXPECT_EQ(StoredEvents(macroId),
              L"0|2|70|260|first\n1|3|70|10|second\n2|7|255|260|Scroll Down\n");
    // Nothing lies before the first event; a delay never passes what the mouse keeps.
    m_view.events.selected = 0;
    m_view.combos[id::kInsertPosition].SetCurSel(0);
    m_page.OnInsert();
    EXPECT_EQ(MessageTexts(), std::vector<int>{kNoEventBeforeText});
    m_view.texts[id::kDelayField].textState = L"10000";
    m_view.events.selected = -1;
    // Seven inserts of 10000 would take the row to 70260; it stops at kMaxEventDelay instead.
    for (int time = 0; time < 7; ++time) {
        m_page.OnInsert();
    }
    EXPECT_EQ(m_view.events.rows[2].value, kMaxEventDelay);
}

TEST_F(MacroPageTest, ARefreshEndsTheRecordingAndKeepsWhatItRecorded) {
    const int macroId = NewMacro();
    m_view.buttons[id::kMeasuredDelay].checkedState = false;
    m_view.buttons[id::kNoDelay].checkedState = true;
    m_page.OnRecord();
    ASSERT_EQ(m_view.captureMode, capture_mode::kMacroRecording);
    EXPECT_FALSE(m_view.pageEnabled);
    Capture(Key(65, true, L"A"));
    Capture(Key(65, false, L"A"));
    // A refresh during recording ends it as a second OnRecord would and stores the two events
    // captured so far.
    m_page.RefreshMacroPage();
    EXPECT_FALSE(m_page.IsRecording());
    EXPECT_EQ(m_view.captureMode, 0);
    EXPECT_TRUE(m_view.pageEnabled);
    EXPECT_EQ(m_view.recordText, kRecordText);
    EXPECT_EQ(StoredEvents(macroId), L"0|2|65|10|\u2193  A\n1|3|65|10|\u2191  A\n");
}

TEST_F(MacroPageTest, MemoryMeterAndTheEventThatDoesNotFit) {
    // Four full macros and one of 173 events take 64 + 4 x 808 + 700 = 3996 bytes; a sixth
    // of one event (12 bytes) does not fit after them.
    for (int macro = 1; macro <= 4; ++macro) {
        // 808 = 8 + 200 × 4 and 700 = 8 + 173 × 4, so the figures fit 8 bytes per macro and 4 per
        // event after the 64.
        StoredMacro(L"Full " + std::to_wstring(macro), 200);
    }
    const int nearlyFull = StoredMacro(L"Nearly full", 173);
    const int small = StoredMacro(L"Small", 1);
    m_page.RefreshMacroPage();
    EXPECT_EQ(m_view.memory, L"Mouse memory: 3996 of 4000 bytes, 5 of 32 macros\n" +
                                 m_texts.LanguageText(kMemoryLeftOutText));
    // Only the last macro, the one that does not fit, is marked as left out.
    EXPECT_EQ(m_view.leftOut, std::vector<int>{small});

    // Row 4 is the nearly full macro; one more event makes 3996 + 4 = 4000, which fits, and the
    // next would make 4004.
    m_view.macros.SetCurSel(4);
    m_page.OnMacroSelected();
    m_page.OnRecord();
    Capture(Key(66, true, L"B"));  // 4000 bytes: still every macro that was on the mouse
    EXPECT_TRUE(m_page.IsRecording());
    Capture(Key(66, false, L"B"));  // would push this macro out of the image
    EXPECT_FALSE(m_page.IsRecording());
    EXPECT_EQ(m_view.captureMode, 0);
    EXPECT_TRUE(m_view.pageEnabled);
    EXPECT_EQ(MessageTexts(), std::vector<int>{kMemoryFullText});
    // 173 + 1 = 174: the event that did not fit was not stored.
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_macrorecord WHERE macro_id = " +
                      std::to_string(nearlyFull)),
              174);
    EXPECT_EQ(m_view.memory.rfind(L"Mouse memory: 4000 of 4000 bytes, 5 of 32 macros", 0), 0u);

    // Inserting is refused the same way and changes nothing.
    m_page.OnInsertKind(id::kInsertOther);
    m_page.OnInsert();
    EXPECT_EQ(MessageTexts(), (std::vector<int>{kMemoryFullText, kMemoryFullText}));
    EXPECT_EQ(m_view.events.GetItemCount(), 174);
    // A delay does not grow the image.
    m_page.OnInsertKind(id::kInsertDelay);
    m_page.OnInsert();
    EXPECT_EQ(MessageTexts().size(), 2u);
}

TEST_F(MacroPageTest, FixedDelayFieldIsClamped) {
    NewMacro();
    m_page.OnDelayMode(id::kFixedDelay);
    EXPECT_TRUE(m_view.texts[id::kFixedDelayField].enabledState);
    // Each case types a value and expects the shown value and whether a message appeared: below 10
    // or empty becomes 10, above 10000 becomes 10000, and 500 is kept silently.
    for (auto [typed, shown, told] : {std::tuple{L"9", L"10", true},
                                      {L"10001", L"10000", true},
                                      {L"500", L"500", false},
                                      {L"", L"10", true}}) {
        m_dialogs.requests.clear();
        m_view.texts[id::kFixedDelayField].textState = typed;
        m_page.OnFixedDelayChanged();
        EXPECT_EQ(m_view.texts[id::kFixedDelayField].textState, shown) << typed;
        EXPECT_EQ(m_dialogs.requests.size(), told ? 1u : 0u) << typed;
    }
    m_page.OnDelayMode(id::kNoDelay);
    // Leaving fixed-delay mode disables the field again.
    EXPECT_FALSE(m_view.texts[id::kFixedDelayField].enabledState);
}

TEST_F(MacroPageTest, MenuCopiesAndDeletes) {
    const int first = NewMacro();
    m_view.events.AddString({L"\u2193  A", 2, 65, 10});
    m_page.SaveCurrentMacro();
    // The image edit opens the macro menu; the copy is named with " Copy" appended and gets the
    // same stored events.
    m_page.OnMacroEditImage();
    EXPECT_EQ(m_view.menus, 1);
    m_page.OnMacroMenu(kMacroMenuCopy);
    EXPECT_EQ(m_view.macros.Texts(), (std::vector<std::wstring>{L"Macro 1", L"Macro 1 Copy"}));
    const int copy = m_view.macros.GetItemData(1);
    EXPECT_EQ(StoredEvents(copy), StoredEvents(first));

    // Deleting the copy selects the macro before it and shows its events.
    m_view.macros.SetCurSel(1);
    // Jobs are cleared first, so the single kSendMacros below comes from the delete alone.
    m_jobs.Clear();
    m_page.OnMacroMenu(kMacroMenuDelete);
    EXPECT_EQ(m_view.macros.Texts(), std::vector<std::wstring>{L"Macro 1"});
    EXPECT_EQ(m_view.macros.selected, 0);
    EXPECT_EQ(m_view.events.rows.size(), 1u);
    EXPECT_EQ(m_jobs.Snapshot(), std::vector<int>{job::kSendMacros});
    // An edit now saves the shown macro's own events, never an empty list.
    m_page.OnEventEdited();
    EXPECT_EQ(StoredEvents(first), L"0|2|65|10|\u2193  A\n");
}

TEST_F(MacroPageTest, RenameToEmptyRestoresTheStoredName) {
    NewMacro();
    // An empty name is refused by putting the stored name back into the list; a non-empty one is
    // written to the store.
    m_view.macros.ModifyItemString(0, L"");
    m_page.OnMacroRenamed();
    EXPECT_EQ(m_view.macros.GetItemText(0), L"Macro 1");
    m_view.macros.ModifyItemString(0, L"Fire");
    m_page.OnMacroRenamed();
    EXPECT_EQ(SideRows("SELECT name FROM t_macro_data"), L"Fire\n");
}

TEST_F(MacroPageTest, FilesThroughTheDialogs) {
    const int macro = NewMacro();
    m_view.events.AddString({L"\u2193  A", 2, 65, 10});
    m_page.SaveCurrentMacro();
    const std::wstring path = WideFile("macro.xml");
    m_dialogs.files.push_back(path);
    // Export writes the selected macro to the file; import reads it back as a new macro with a
    // suffix on its name and events equal to the original's.
    EXPECT_TRUE(m_page.ExportMacro());
    m_dialogs.files.push_back(path);
    EXPECT_TRUE(m_page.ImportMacro());
    EXPECT_EQ(m_view.macros.Texts(),
              (std::vector<std::wstring>{L"Macro 1", L"Macro 1 \u5bfc\u5165"}));
    EXPECT_EQ(StoredEvents(m_view.macros.GetItemData(1)), StoredEvents(macro));
    // Each call asked for a file: export with the "Profile (*.xml)" filter, import with "Macros
    // (*.xml)".
    ASSERT_EQ(m_dialogs.requests.size(), 2u);
    EXPECT_EQ(m_dialogs.requests[0].filter.label, L"Profile (*.xml)");
    EXPECT_EQ(m_dialogs.requests[1].filter.label, L"Macros (*.xml)");

    // Cancelled dialogs do nothing; failures are told.
    m_dialogs.requests.clear();
    EXPECT_FALSE(m_page.ImportMacro());
    EXPECT_FALSE(m_page.ExportMacro());
    // A missing file fails the import with kFileNotImportedText; a path in a folder that does not
    // exist leads to kFileNotSavedText.
    m_dialogs.files.push_back(WideFile("missing.xml"));
    EXPECT_FALSE(m_page.ImportMacro());
    m_dialogs.files.push_back(WideFile("no-folder/out.xml"));
    EXPECT_TRUE(m_page.ExportMacro());
    std::vector<int> messages;
    // Only message requests are kept, since the file requests share the same list.
    for (const auto& request : m_dialogs.requests) {
        if (request.kind == test::ScriptedDialogs::Kind::kMessage) {
            messages.push_back(request.messageText);
        }
    }
    EXPECT_EQ(messages, (std::vector<int>{kFileNotImportedText, kFileNotSavedText}));
    // With no macro selected, export returns false before asking for any file.
    m_view.macros.SetCurSel(-1);
    m_dialogs.requests.clear();
    EXPECT_FALSE(m_page.ExportMacro());
    EXPECT_TRUE(m_dialogs.requests.empty()) << "no dialog without a selected macro";
}

}  // namespace
}  // namespace tavik
