/*
 * Tests for the lighting page, which keeps per-mode lighting rows in the side database's
 * t_light_data table and queues send jobs for the mouse. RecordingLightView stands in for the
 * window: it hands the page fake controls and records the settings area and colour-editor
 * visibility it is given, logging to the fixture's shared ControlLog. Each test drives the page as
 * a user would, setting a fake control's state and then calling OnControlNotify with that
 * control's id. It then checks the stored rows, the visible controls and the queued jobs.
 */
#include "app/config/light_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/config/performance_page.h"
#include "tests/config/page_fixture.h"

namespace tavik::test {
namespace {

namespace id = light_control;

// Keeps the last colour set so GetColor reads it back, and logs each SetColor call so tests can
// check the order of calls.
class FakeColour : public FakeControl<ColourControl> {
public:
    using FakeControl::FakeControl;
    void SetColor(std::uint32_t colour) override {
        colourState = colour;
        Log("SetColor(" + std::to_string(colour) + ")");
    }
    std::uint32_t GetColor() override { return colourState; }
    std::uint32_t colourState = 0;
};

// Layout calls are logged under id 0 because they belong to no single control. The area and editor
// state stay public so assertions can read them directly.
class RecordingLightView : public LightView {
public:
    explicit RecordingLightView(ControlLog& log)
        : modes(id::kModes, log),
          buttons(log),
          sliders(log),
          colours(log),
          texts(log),
          m_log(log) {}
    ComboControl& Modes() override { return modes; }
    ButtonControl& Button(int controlId) override { return buttons[controlId]; }
    SliderControl& Slider(int controlId) override { return sliders[controlId]; }
    ColourControl& Colour(int controlId) override { return colours[controlId]; }
    TextControl& Text(int controlId) override { return texts[controlId]; }
    void SetSettingsArea(int left, int top, int width, int height) override {
        area = {left, top, width, height};
        m_log.Add(0, "SetSettingsArea");
    }
    void ShowColourEditor(bool visible) override {
        editor = visible;
        m_log.Add(0, "ShowColourEditor(" + std::to_string(visible) + ")");
    }

    FakeCombo modes;
    ControlSet<FakeButton> buttons;
    ControlSet<FakeSlider> sliders;
    ControlSet<FakeColour> colours;
    ControlSet<FakeText> texts;
    std::array<int, 4> area{};
    bool editor = false;

private:
    ControlLog& m_log;
};

class LightPageTest : public PageTest {
protected:
    // The first refresh creates the default rows. Clearing the log and the job queue afterwards
    // means each test sees only the effects of its own actions.
    void SetUp() override {
        PageTest::SetUp();
        m_page.RefreshLightPage();
        m_log.Clear();
        ClearJobs();
    }
    // Sets the combo's selection first, because the page reads the selected data when it handles
    // the click notification.
    void ChooseMode(int mode) {
        m_view.modes.SelectData(mode);
        m_page.OnControlNotify(id::kModes, notify_code::kClicked);
    }
    // Reads only profile 1 rows; columns come back joined by '|' with one line per row.
    std::wstring LightRow(int mode, const std::string& columns) {
        return SideRows("SELECT " + columns +
                        " FROM t_light_data WHERE profile = 1 AND mode = " + std::to_string(mode));
    }

    RecordingLightView m_view{m_log};
    LightPage m_page{m_context, m_view, m_dialogs};
};

// Mode 1 is the only row with status 1, which marks it as the active mode. The four rows differ
// only in colorful, config_func and reserved.
TEST_F(LightPageTest, FirstRefreshCreatesTheFourDefaultModesWithMode1Active) {
    EXPECT_EQ(SideRows("SELECT mode, brightness, speed, direction, colorful, colorindex, "
                       "color_value1, color_value8, move_closelight, config_func, reserved, status "
                       "FROM t_light_data WHERE profile = 1 ORDER BY mode"),
              L"0|127|128|0|1|0|255|16711935|1|0|280|0\n"
              L"1|127|128|0|1|0|255|16711935|1|2067|281|1\n"
              L"2|127|128|0|1|0|255|16711935|1|3|282|0\n"
              L"3|127|128|0|0|0|255|16711935|1|2065|283|0\n");
    ASSERT_EQ(m_view.modes.items.size(), 4u);
    // The combo item for mode 3 is built from that row's reserved value, 283.
    EXPECT_EQ(m_view.modes.GetItemText(3), L"T283");
    EXPECT_EQ(m_view.modes.GetCurData(), 1);
    // A second refresh must find the existing rows rather than insert another set.
    m_page.RefreshLightPage();
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_light_data WHERE profile = 1"), 4);
}

// One expected layout per mode: which controls are visible, whether the colour editor is shown,
// and the settings-area height before scaling.
struct ModeCase {
    int mode;
    bool brightness;
    bool speed;
    bool slots;
    bool multicolour;
    bool closeLight;
    bool editor;
    int height;
};

TEST_F(LightPageTest, EachModeShowsWhatItsCapabilityBitsAllow) {
    // Mode 0 shows none of the optional controls and gets the smallest area, 210 high. Mode 3 is
    // the only mode that shows the editor without multicolour.
    const ModeCase cases[] = {
        {0, false, false, false, false, false, false, 210},
        {1, true, true, true, true, true, false, 650},
        {2, true, true, false, false, true, false, 420},
        {3, true, false, true, false, true, true, 650},
    };
    for (const ModeCase& test : cases) {
        SCOPED_TRACE(test.mode);
        ChooseMode(test.mode);
        EXPECT_EQ(m_view.sliders[id::kBrightness].visibleState, test.brightness);
        EXPECT_EQ(m_view.sliders[id::kSpeed].visibleState, test.speed);
        EXPECT_EQ(m_view.buttons[id::kFirstSlot].visibleState, test.slots);
        EXPECT_EQ(m_view.buttons[id::kLastSlot].visibleState, test.slots);
        EXPECT_EQ(m_view.buttons[id::kMulticolour].visibleState, test.multicolour);
        EXPECT_EQ(m_view.buttons[id::kCloseLight].visibleState, test.closeLight);
        EXPECT_EQ(m_view.editor, test.editor);
        EXPECT_EQ(m_view.area, (std::array<int, 4>{230, 75, 510, test.height}));
        // Choosing a mode moves status 1 to its row, so exactly one row is active at a time.
        EXPECT_EQ(SideInt("SELECT mode FROM t_light_data WHERE profile = 1 AND status = 1"),
                  test.mode);
        EXPECT_EQ(Jobs().back(), job::kSendLight);
    }
    // With scale 1.5, only width and height are scaled: 510 becomes 765 and 650 becomes 975, while
    // left 230 and top 75 stay as they are.
    m_context.SetScaleFactor(1.5);
    ChooseMode(1);
    EXPECT_EQ(m_view.area, (std::array<int, 4>{230, 75, 765, 975}));
}

TEST_F(LightPageTest, ColourPickedWithSlot8ChosenIsStoredAsColourValue8) {
    ChooseMode(3);
    // The last slot has colorindex 7, which maps to column color_value8 (index plus one). Choosing
    // a slot also clears colorful.
    m_page.OnControlNotify(id::kLastSlot, notify_code::kClicked);
    EXPECT_EQ(LightRow(3, "colorful, colorindex"), L"0|7\n");
    EXPECT_TRUE(m_view.editor);
    m_view.buttons[id::kFirstPreset + 2].colourState = 16714752;
    ClearJobs();
    m_page.OnControlNotify(id::kFirstPreset + 2, notify_code::kClicked);
    // Only the chosen slot's column changes. color_value1 keeps 255 and color_value7 keeps its
    // default.
    EXPECT_EQ(LightRow(3, "color_value1, color_value7, color_value8"), L"255|16711680|16714752\n");
    EXPECT_EQ(m_view.colours[id::kPreview].colourState, 16714752u);
    // The red byte is the lowest. 16714752 is 0xFF0C00, so red is 0, green 0x0C (12) and blue 0xFF
    // (255).
    EXPECT_EQ(m_view.texts[id::kRed].textState, L"0");
    EXPECT_EQ(m_view.texts[id::kGreen].textState, L"12");
    EXPECT_EQ(m_view.texts[id::kBlue].textState, L"255");
    EXPECT_EQ(Jobs(), std::vector<int>{job::kSendLight});
}

TEST_F(LightPageTest, MulticolourHidesTheEditorExceptInMode3) {
    ChooseMode(1);
    m_page.OnControlNotify(id::kFirstSlot + 1, notify_code::kClicked);
    EXPECT_TRUE(m_view.editor);
    m_page.OnControlNotify(id::kMulticolour, notify_code::kClicked);
    // Turning multicolour on hides the editor but keeps colorindex 1 in the row.
    EXPECT_FALSE(m_view.editor);
    EXPECT_EQ(LightRow(1, "colorful, colorindex"), L"1|1\n");
    // Choosing the mode again reloads the row, so multicolour stays checked and the editor stays
    // hidden.
    ChooseMode(1);
    EXPECT_FALSE(m_view.editor);
    EXPECT_TRUE(m_view.buttons[id::kMulticolour].checkedState);
}

// Raw text typed into the three fields, the red text the page shows after clamping, and the packed
// value stored in color_value1.
struct FieldCase {
    const wchar_t* red;
    const wchar_t* green;
    const wchar_t* blue;
    const wchar_t* shownRed;
    const wchar_t* stored;
};

TEST_F(LightPageTest, ColourFieldsAreKeptWithin0To255) {
    // Out-of-range values are clamped and non-numbers read as 0. For example, -4 becomes red 0, so
    // with green 128 and blue 1 the stored value is 0x018000 = 98304.
    const FieldCase cases[] = {
        {L"300", L"0", L"0", L"255", L"255"},
        {L"-4", L"128", L"1", L"0", L"98304"},
        {L"abc", L"255", L"255", L"0", L"16776960"},
        {L"18", L"52", L"86", L"18", L"5649426"},
    };
    ChooseMode(2);
    for (const FieldCase& test : cases) {
        SCOPED_TRACE(Narrow(test.stored));
        m_view.texts[id::kRed].textState = test.red;
        m_view.texts[id::kGreen].textState = test.green;
        m_view.texts[id::kBlue].textState = test.blue;
        ClearJobs();
        // Only the red field is notified, yet the page rereads all three fields to pack the
        // colour.
        m_page.OnControlNotify(id::kRed, notify_code::kEditTextChanged);
        EXPECT_EQ(m_view.texts[id::kRed].textState, test.shownRed);
        EXPECT_EQ(LightRow(2, "color_value1"), std::wstring(test.stored) + L"\n");
        EXPECT_EQ(Jobs(), std::vector<int>{job::kSendLight});
    }
}

TEST_F(LightPageTest, PaletteUnchecksThePresets) {
    ChooseMode(2);
    m_view.buttons[id::kFirstPreset].checkedState = true;
    // 0x123456 is stored as 1193046; its low byte 0x56 gives the red field 86.
    m_view.colours[id::kPalette].colourState = 0x123456;
    m_page.OnControlNotify(id::kPalette, notify_code::kPaletteColourPicked);
    EXPECT_FALSE(m_view.buttons[id::kFirstPreset].checkedState);
    EXPECT_EQ(LightRow(2, "color_value1"), L"1193046\n");
    EXPECT_EQ(m_view.texts[id::kRed].textState, L"86");
}

TEST_F(LightPageTest, SlidersStoreBrightnessAndSpeed) {
    ChooseMode(1);
    m_view.sliders[id::kBrightness].progress = 77;
    m_page.OnControlNotify(id::kBrightness, notify_code::kClicked);
    // A speed of 400 is stored as 255, so the slider value is capped.
    m_view.sliders[id::kSpeed].progress = 400;
    m_page.OnControlNotify(id::kSpeed, notify_code::kClicked);
    EXPECT_EQ(LightRow(1, "brightness, speed"), L"77|255\n");
}

TEST_F(LightPageTest, DragSendsEachNewValueAndTheReleaseAlways) {
    ChooseMode(1);
    ClearJobs();
    m_view.sliders[id::kBrightness].progress = 90;
    // While dragging, the page stores and sends a value only if it differs from the last one. The
    // release (kClicked) always sends.
    m_page.OnControlNotify(id::kBrightness, notify_code::kSliderMoved);
    EXPECT_EQ(LightRow(1, "brightness"), L"90\n");
    EXPECT_EQ(Jobs(), std::vector<int>{job::kSendLight});
    ClearJobs();
    m_page.OnControlNotify(id::kBrightness, notify_code::kSliderMoved);
    EXPECT_TRUE(Jobs().empty()) << "an unchanged value while dragging sends nothing";
    m_page.OnControlNotify(id::kBrightness, notify_code::kClicked);
    EXPECT_EQ(Jobs(), std::vector<int>{job::kSendLight});
}

TEST_F(LightPageTest, SecondClickOnTheChosenSlotEditsItInTheColourDialog) {
    ChooseMode(3);
    // The first click only chooses slot 2 (column color_value3). A second click on the same slot
    // opens the colour dialog.
    m_page.OnControlNotify(id::kFirstSlot + 2, notify_code::kClicked);
    ASSERT_EQ(LightRow(3, "colorful, colorindex"), L"0|2\n");
    ASSERT_TRUE(m_dialogs.requests.empty()) << "the first click only chooses the slot";

    ClearJobs();
    m_page.OnControlNotify(id::kFirstSlot + 2, notify_code::kClicked);
    ASSERT_EQ(m_dialogs.requests.size(), 1u);
    // The dialog opens with the slot's current colour, 65535. No scripted colour is queued, so it
    // returns nothing and nothing is stored or sent.
    EXPECT_EQ(m_dialogs.requests[0].initialColour, 65535u);
    EXPECT_EQ(LightRow(3, "color_value1, color_value3"), L"255|65535\n")
        << "a dialog closed without a colour applies nothing";
    EXPECT_TRUE(Jobs().empty());

    // 0x563412 packs red 0x12 (18), green 0x34 (52) and blue 0x56 (86), stored as 5649426.
    m_dialogs.colours.push_back(0x00563412);
    m_page.OnControlNotify(id::kFirstSlot + 2, notify_code::kClicked);
    EXPECT_EQ(LightRow(3, "color_value1, color_value3"), L"255|5649426\n");
    EXPECT_EQ(m_view.texts[id::kRed].textState, L"18");
    EXPECT_EQ(Jobs(), std::vector<int>{job::kSendLight});
}

TEST_F(LightPageTest, RestoringLightingBringsBackTheDefaults) {
    ChooseMode(3);
    m_view.sliders[id::kBrightness].progress = 9;
    m_page.OnControlNotify(id::kBrightness, notify_code::kClicked);
    Store(L"move_closelight", L"0");
    m_view.buttons[id::kCloseLight].checkedState = true;
    ClearJobs();

    // A declined confirmation leaves the rows and the job queue untouched.
    m_dialogs.answers = {kAnswerDeclined};
    m_page.OnControlNotify(id::kRestore, notify_code::kClicked);
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(LightRow(3, "brightness"), L"9\n");

    m_dialogs.answers = {kAnswerAccepted};
    m_page.OnControlNotify(id::kRestore, notify_code::kClicked);
    EXPECT_EQ(m_dialogs.requests.back().titleText, 276);
    EXPECT_EQ(m_dialogs.requests.back().messageText, 275);
    // Restoring rewrites the default rows, so mode 3 is inactive again and mode 1 regains status
    // 1.
    EXPECT_EQ(LightRow(3, "brightness, status"), L"127|0\n");
    EXPECT_EQ(SideInt("SELECT mode FROM t_light_data WHERE profile = 1 AND status = 1"), 1);
    EXPECT_EQ(Stored(L"move_closelight"), L"1");
    EXPECT_FALSE(m_view.buttons[id::kCloseLight].checkedState);
    // The light job is queued before the close-light job.
    EXPECT_EQ(Jobs(), (std::vector<int>{job::kSendLight, job::kSendMoveCloseLight}));
}

TEST_F(LightPageTest, CloseLightOptionIsStoredInverted) {
    // A checked box stores "0" and an unchecked box stores "1", and each click queues only the
    // close-light job.
    const std::pair<bool, const wchar_t*> cases[] = {{true, L"0"}, {false, L"1"}};
    for (const auto& [checked, stored] : cases) {
        m_view.buttons[id::kCloseLight].checkedState = checked;
        ClearJobs();
        m_page.OnControlNotify(id::kCloseLight, notify_code::kClicked);
        EXPECT_EQ(Stored(L"move_closelight"), stored);
        EXPECT_EQ(Jobs(), std::vector<int>{job::kSendMoveCloseLight});
    }
}

TEST_F(LightPageTest, ChosenModeReachesTheMouse) {
    ChooseMode(2);
    // Running the queue carries out the send job against the simulated mouse, which then reports
    // mode 2 as active.
    RunQueue();
    EXPECT_EQ(m_simulator->Mouse().activeLightMode, 2);
}

TEST_F(LightPageTest, ChangesTheFileDoesNotTakeSayNotSavedAndSendNothing) {
    // Each case is a change that would normally write to t_light_data and queue a send.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a mode chosen", [this] { ChooseMode(2); }},
        {"the brightness released",
         [this] {
             m_view.sliders[id::kBrightness].progress = 40;
             m_page.OnControlNotify(id::kBrightness, notify_code::kClicked);
         }},
        {"the lighting restored",
         [this] {
             m_dialogs.answers = {kAnswerAccepted};
             m_page.OnControlNotify(id::kRestore, notify_code::kClicked);
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The whole table is snapshotted, across every profile, so any partial write would show up
        // as a difference.
        const std::wstring before = SideRows("SELECT * FROM t_light_data ORDER BY profile, mode");
        ClearJobs();
        m_dialogs.requests.clear();
        // Another program holds the file's write lock for longer than a write waits.
        ASSERT_EQ(m_side.Execute("BEGIN IMMEDIATE"), kSQLiteOk);
        // The write fails while the lock is held. The page must then leave the rows as they were,
        // queue no job and show the not-saved message.
        test.change();
        // The lock is released before comparing, so the next case starts unlocked.
        ASSERT_EQ(m_side.Execute("ROLLBACK"), kSQLiteOk);
        EXPECT_EQ(SideRows("SELECT * FROM t_light_data ORDER BY profile, mode"), before);
        EXPECT_TRUE(Jobs().empty());
        ASSERT_FALSE(m_dialogs.requests.empty());
        EXPECT_EQ(m_dialogs.requests.back().kind, ScriptedDialogs::Kind::kMessage);
        EXPECT_EQ(m_dialogs.requests.back().messageText, kNotSavedText);
    }
}

}  // namespace
}  // namespace tavik::test
