// The device list and the battery gauge on a real dialog: card places, the state rule, the
// selection, the fitted picture, battery segments by level, the charging animation, and
// the setters the device worker calls from its own thread while the window paints and
// takes input.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <set>
#include <thread>

#include "orvo/battery.h"
#include "orvo/device_list.h"
#include "orvo/paint_manager.h"
#include "values_test_support.h"

namespace {

using Orvo::CRect;
using OrvoTest::TestDialog;
using ValuesTest::Rgb;
using ValuesTest::SkinPicture;

constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kGrey = 0x404040;
constexpr DWORD kRed = 0xFF0000;

// Controls that note the thread of every paint.
template <typename Base>
class ThreadNotingControl : public Base {
public:
    using Base::Base;
    // Adds the calling thread's id before drawing. The set collapses repeats, so a set holding
    // exactly the test thread's id proves that no paint ran on the worker.
    void DrawControl(HDC hdc, const RECT& rect) override {
        m_paintThreads.insert(::GetCurrentThreadId());
        ++m_paints;
        Base::DrawControl(hdc, rect);
    }
    std::set<DWORD> m_paintThreads;
    int m_paints = 0;
};

// Each test gets a fresh 1200 x 700 popup dialog. CreateAt's default style has no WS_VISIBLE, so
// it starts hidden. TearDown destroys it, so no controls or timers carry over between tests.
class DeviceControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override {
        ASSERT_NE(m_dialog.CreateAt(0, 0, 1200, 700), nullptr);
        // All three skin pictures must report Saved before any control is handed their names, or
        // every pixel check below would test nothing.
        ASSERT_TRUE(m_background.Saved() && m_level.Saved() && m_charge.Saved());
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // Builds the list by class name through the dialog, always with id 20, and gives it the shared
    // battery pictures. EXPECT rather than ASSERT is used because gtest's ASSERT cannot return a
    // pointer. Callers therefore ASSERT on the null result themselves.
    Orvo::CDeviceList* CreateList(const RECT& rect) {
        auto* list = dynamic_cast<Orvo::CDeviceList*>(
            m_dialog.CreateControl(L"CDeviceList", 20, rect, L"", 1, 1));
        EXPECT_NE(list, nullptr);
        if (list != nullptr) {
            list->SetBatteryBkg(m_background.Name());
            list->SetBatteryIcon(m_level.Name(), m_charge.Name());
        }
        return list;
    }
    // Counts only kNotifyClicked among everything TestDialog::OnMessage recorded, so hover or
    // other notifications do not affect click counts.
    int Clicks() const {
        int count = 0;
        for (const auto& message : m_dialog.m_messages) {
            count += message.code == Orvo::kNotifyClicked ? 1 : 0;
        }
        return count;
    }

    TestDialog m_dialog;
    // The level picture's colour is the one kGreen matches and the background's is the one kGrey
    // matches. The gauge's 46 pixel width is used below to find the charging mark.
    SkinPicture m_background{L"devices_battery_bkg", 46, 20, {0xFF404040}};
    SkinPicture m_level{L"devices_battery_level", 31, 20, {0xFF00FF00}};
    SkinPicture m_charge{L"devices_battery_charge", 12, 20, {0xFFFFC233}};
};

// AddDevice returns the new record's index. SetDeviceState takes the device type, then mode, then
// state. Cards are laid out only after a paint, hence PaintControls before each read.
TEST_F(DeviceControlsTest, CardsOfOneOrTwoConnectedDevices) {
    Orvo::CDeviceList* list = CreateList(CRect(0, 0, 1100, 600));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AddDevice(L"Tavik Mouse Lite", 101, L""), 0);
    EXPECT_EQ(list->AddDevice(L"Tavik Mouse", 102, L""), 1);
    list->SetDeviceState(102, 1, 1);
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    // One connected: one 770 x 530 card; the other has none.
    EXPECT_EQ(list->GetCardRect(1), CRect(135, 35, 905, 565));
    // A device not in a connected state gets no card at all, which shows as an empty rectangle.
    EXPECT_TRUE(list->GetCardRect(0).IsRectEmpty());
    // Both: two 500 x 400 cards 30 pixels apart.
    list->SetDeviceState(101, 0, 1);
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    // Both card heights are centred in the 600 pixel list: (600 - 530) / 2 = 35 for the single
    // card, (600 - 400) / 2 = 100 for the pair.
    EXPECT_EQ(list->GetCardRect(0), CRect(20, 100, 520, 500));
    EXPECT_EQ(list->GetCardRect(1), CRect(550, 100, 1050, 500));
    EXPECT_EQ(list->GetOnlineDevCount(), 2);
}

TEST_F(DeviceControlsTest, DeviceInStateOneOnlyAcceptsTheWiredMode) {
    struct Case {
        int startMode, startState;
        int mode, state;
        int endMode, endState;
    };
    // Each row gives the starting mode/state, the requested mode/state and what must be read back.
    // For example, the first row starts at 1/1 and asks for 1/2, and the device stays at 1/1.
    const Case cases[] = {
        {1, 1, 1, 2, 1, 1},  // state 1 refuses a wireless change
        {1, 1, 0, 2, 0, 2},  // ... but takes mode 0
        {0, 2, 1, 1, 1, 1},  // other states take anything
        {0, 0, 1, 1, 1, 1}, {0, 1, 0, 0, 0, 0},
    };
    Orvo::CDeviceList* list = CreateList(CRect(0, 0, 1100, 600));
    ASSERT_NE(list, nullptr);
    list->AddDevice(L"Tavik Mouse", 102, L"");
    // A second record with the same type 102 checks that setters address only the first match.
    list->AddDevice(L"Tavik Mouse again", 102, L"");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.startMode << "/" << c.startState << " <- " << c.mode << "/" << c.state);
        // Both records are reset to state 0 each round, so one case's end state never leaks into
        // the next case's start.
        list->SetAllDeviceState(0);
        list->SetDeviceState(102, c.startMode, c.startState);
        list->SetDeviceState(102, c.mode, c.state);
        const Orvo::CDeviceList::DeviceInfo info = list->GetDeviceInfo(0);
        EXPECT_EQ(info.mode, c.endMode);
        EXPECT_EQ(info.state, c.endState);
        // Only the first record of a type is addressed.
        EXPECT_EQ(list->GetDeviceInfo(1).state, 0);
    }
    // A type not in the list reads as not connected, and changes nothing.
    list->SetDeviceState(555, 0, 1);
    EXPECT_EQ(list->GetDeviceState(555), 0);
}

TEST_F(DeviceControlsTest, SelectionFallsBackToTheFirstConnectedDevice) {
    Orvo::CDeviceList* list = CreateList(CRect(0, 0, 1100, 600));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelectDevice(), 0) << "an empty list";
    list->AddDevice(L"A", 101, L"");
    list->AddDevice(L"B", 102, L"");
    list->SetDeviceState(102, 0, 1);
    // Selecting a device that is not connected falls back to the first connected one. Here that is
    // B at index 1.
    list->SetSelectDevice(101);  // not connected: the first connected one
    EXPECT_EQ(list->GetSelectIndex(), 1);
    EXPECT_EQ(list->GetSelectDevice(), 102);
    list->SetAllDeviceState(0);
    list->SetSelectDevice(102);  // none connected: -1, read back as the first record
    EXPECT_EQ(list->GetSelectIndex(), -1);
    // Reading the device with no valid selection yields the first record. The next assertion shows
    // that this read also moves the stored index from -1 to 0.
    EXPECT_EQ(list->GetSelectDevice(), 101);
    EXPECT_EQ(list->GetSelectIndex(), 0);
}

TEST_F(DeviceControlsTest, WidePictureIsFittedIntoItsBox) {
    Orvo::CDeviceList* list = CreateList(CRect(0, 0, 1100, 600));
    ASSERT_NE(list, nullptr);
    // The 1000 x 300 picture is scaled by the box width 670/1000, giving 670 x 201 in a 670 x 460
    // box.
    const CRect fitted = list->GetImageRect(1000, 300, CRect(50, 50, 720, 510));
    EXPECT_EQ(fitted.Width(), 670);
    EXPECT_EQ(fitted.Height(), 201);
    // Centred vertically: 259 pixels to spare, 129 above.
    EXPECT_EQ(fitted, CRect(50, 179, 720, 380));
    // A picture smaller than its box keeps its own width; it is not enlarged.
    EXPECT_EQ(list->GetImageRect(200, 100, CRect(50, 50, 720, 510)).Width(), 200);
    // A zero width yields an empty rectangle rather than a division result.
    EXPECT_TRUE(list->GetImageRect(0, 100, CRect(50, 50, 720, 510)).IsRectEmpty());
}

TEST_F(DeviceControlsTest, ClickOnAConnectedCardSelectsItAndSendsTwo) {
    Orvo::CDeviceList* list = CreateList(CRect(0, 0, 1100, 600));
    ASSERT_NE(list, nullptr);
    list->AddDevice(L"A", 101, L"");
    list->AddDevice(L"B", 102, L"");
    list->SetDeviceState(101, 0, 1);
    list->SetDeviceState(102, 1, 2);
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    const CRect second = list->GetCardRect(1);
    // Hover comes from the move alone. Down and up at the same point then select the card and
    // raise exactly one clicked notification.
    m_dialog.Mouse(WM_MOUSEMOVE, second.left + 40, second.top + 40);
    EXPECT_EQ(list->GetHoverIndex(), 1);
    m_dialog.Mouse(WM_LBUTTONDOWN, second.left + 40, second.top + 40, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, second.left + 40, second.top + 40);
    EXPECT_EQ(list->GetSelectIndex(), 1);
    EXPECT_EQ(Clicks(), 1);
    // Between the cards nothing is hovered and a click sends nothing.
    m_dialog.Mouse(WM_MOUSEMOVE, second.left - 15, second.top + 40);
    EXPECT_EQ(list->GetHoverIndex(), -1);
    m_dialog.Mouse(WM_LBUTTONDOWN, second.left - 15, second.top + 40, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, second.left - 15, second.top + 40);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(DeviceControlsTest, BatterySegmentsByLevel) {
    struct Case {
        int level;
        int segments;
        bool red;
    };
    // Levels map to segments: 95 and above give 5, 75 to 94 give 4, 50 to 74 give 3, and 25 to 49
    // give 2. Below 25 no segment is green but the first is red. A negative level shows all grey.
    const Case cases[] = {{100, 5, false}, {95, 5, false}, {94, 4, false},
                          {74, 3, false},  {49, 2, false}, {25, 2, false},
                          {24, 0, true},   {0, 0, true},   {-1, 0, false}};
    auto* battery = dynamic_cast<Orvo::BatteryCtrl*>(
        m_dialog.CreateControl(L"BatteryCtrl", 21, CRect(10, 10, 70, 30), L"", 1, 1));
    ASSERT_NE(battery, nullptr);
    ASSERT_EQ(battery->SetImage(m_background.Name(), 1), 1);
    ASSERT_EQ(battery->SetBatteryIcon(m_level.Name(), m_charge.Name()), 1);
    Orvo::CDeviceList* list = CreateList(CRect(0, 100, 1100, 700));
    ASSERT_NE(list, nullptr);
    list->AddDevice(L"A", 101, L"");
    list->SetDeviceState(101, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        battery->SetBatteryInfo(c.level, 0);
        list->SetDeviceBattery(101, 0, c.level);
        auto canvas = ValuesTest::PaintControls(m_dialog);
        ASSERT_NE(canvas, nullptr);
        const CRect card = list->GetCardRect(0);
        for (int i = 0; i < 5; ++i) {
            // Segment i: 5 pixels wide from 4 + 7 i, over the gauge's background.
            const DWORD gauge = Rgb(canvas->GetPixel(10 + 4 + 7 * i + 2, 20));
            const DWORD card_gauge =
                Rgb(canvas->GetPixel(card.right - 226 + 7 * i + 2, card.top + 10 + 20));
            const DWORD expected = i < c.segments ? kGreen : (i == 0 && c.red ? kRed : kGrey);
            EXPECT_EQ(gauge, expected) << "gauge segment " << i;
            EXPECT_EQ(card_gauge, expected) << "card segment " << i;
        }
        EXPECT_EQ(battery->GetShownSegments(), c.segments);
    }
}

TEST_F(DeviceControlsTest, ChargingAnimationAdvancesOnlyWhileCharging) {
    auto* battery = dynamic_cast<Orvo::BatteryCtrl*>(
        m_dialog.CreateControl(L"BatteryCtrl", 21, CRect(10, 10, 70, 30), L"", 1, 1));
    ASSERT_NE(battery, nullptr);
    ASSERT_EQ(battery->SetImage(m_background.Name(), 1), 1);
    ASSERT_EQ(battery->SetBatteryIcon(m_level.Name(), m_charge.Name()), 1);
    Orvo::PaintManager& manager = *m_dialog.GetPaintManager();
    // Looks up the window timer the manager holds for the battery under kChargeTimerKey and sends
    // WM_TIMER with that id directly. This steps one frame per call without waiting. With no timer
    // (id 0) nothing is sent.
    const auto tick = [&] {
        const UINT id = manager.GetTimerId(battery, Orvo::BatteryCtrl::kChargeTimerKey);
        if (id != 0) {
            m_dialog.Send(WM_TIMER, id);
        }
    };

    battery->SetBatteryInfo(50, 0);
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    EXPECT_FALSE(battery->IsAnimating());
    tick();
    // Not charging, level 50 shows a steady 3 segments even when a tick is attempted.
    EXPECT_EQ(battery->GetShownSegments(), 3);

    battery->SetBatteryInfo(50, 1);
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    EXPECT_TRUE(battery->IsAnimating());
    ASSERT_NE(manager.GetTimerId(battery, Orvo::BatteryCtrl::kChargeTimerKey), 0u);
    // While charging, each tick adds one segment up to 5, then wraps back to the level's 3.
    const int expected[] = {4, 5, 3, 4};
    for (int segments : expected) {
        tick();
        EXPECT_EQ(battery->GetShownSegments(), segments);
    }
    // The charging mark sits right of the gauge.
    auto canvas = ValuesTest::PaintControls(m_dialog);
    // The pixel is 6 pixels past the 46 pixel gauge plus one spacing pixel, where the charge
    // picture's colour appears.
    EXPECT_EQ(Rgb(canvas->GetPixel(10 + 46 + 1 + 6, 20)), 0xFFC233u);

    battery->SetBatteryInfo(50, 0);
    // The timer is not stopped by the setter itself. The charge phase must freeze from this tick
    // on, and the level's 3 segments return.
    tick();  // the first tick after charging ends stops the animation
    EXPECT_FALSE(battery->IsAnimating());
    const int phase = battery->GetChargePhase();
    tick();
    tick();
    EXPECT_EQ(battery->GetChargePhase(), phase);
    EXPECT_EQ(battery->GetShownSegments(), 3);
}

TEST_F(DeviceControlsTest, WorkerSettersRunBesideThePaintsAndInputOfTheWindow) {
    // The controls are built directly rather than through CreateControl, so the thread-noting
    // wrapper can be added to the manager.
    auto list = std::make_unique<ThreadNotingControl<Orvo::CDeviceList>>(
        &m_dialog, 30, CRect(0, 0, 1100, 600), 1, 1);
    auto battery = std::make_unique<ThreadNotingControl<Orvo::BatteryCtrl>>(
        &m_dialog, 31, CRect(1110, 10, 1170, 30), 1, 1);
    auto* listPtr = list.get();
    auto* batteryPtr = battery.get();
    m_dialog.GetPaintManager()->AddControl(std::move(list));
    m_dialog.GetPaintManager()->AddControl(std::move(battery));
    listPtr->SetBatteryBkg(m_background.Name());
    listPtr->SetBatteryIcon(m_level.Name(), m_charge.Name());
    ASSERT_EQ(batteryPtr->SetImage(m_background.Name(), 1), 1);
    ASSERT_EQ(batteryPtr->SetBatteryIcon(m_level.Name(), m_charge.Name()), 1);
    listPtr->AddDevice(L"Tavik Mouse Lite", 101, L"");
    listPtr->AddDevice(L"Tavik Mouse", 102, L"");
    // The fixture's window is hidden, so it is shown here so that the invalidations below produce
    // real paints.
    m_dialog.ShowWindow(SW_SHOWNOACTIVATE);

    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 400; ++round) {
            const int level = round % 101;
            // Device 101 flips between states 1 and 2 while 102 flips modes. This keeps the card
            // layout and the state rule changing on every round.
            listPtr->SetDeviceState(101, 0, 1 + round % 2);
            listPtr->SetDeviceState(102, round % 2, 1);
            listPtr->SetDeviceBattery(101, round % 2, level);
            listPtr->SetDeviceVersion(102, round);
            batteryPtr->SetBatteryInfo(level, round % 2);
            // A short sleep every 50 rounds gives the UI thread room to interleave its paints with
            // the setters.
            if (round % 50 == 0) {
                ::Sleep(1);
            }
        }
        // Fixed final values after the loop make the settled picture predictable: level 30, both
        // connected, battery 80.
        listPtr->SetDeviceBattery(101, 0, 30);
        listPtr->SetDeviceState(101, 0, 1);
        listPtr->SetDeviceState(102, 0, 1);
        batteryPtr->SetBatteryInfo(80, 0);
        done = true;
    });
    // Meanwhile the window paints and the pointer moves over the cards.
    int x = 0;
    // InvalidateRect plus UpdateWindow forces a synchronous paint on this thread each pass.
    // Pointer moves sweep x from 40 to 1039 across the cards.
    while (!done) {
        ::InvalidateRect(m_dialog.GetSafeHwnd(), nullptr, FALSE);
        ::UpdateWindow(m_dialog.GetSafeHwnd());
        m_dialog.Mouse(WM_MOUSEMOVE, 40 + (x += 37) % 1000, 300);
        OrvoTest::PumpMessages();
    }
    worker.join();
    OrvoTest::PumpMessages();
    auto canvas = ValuesTest::PaintControls(m_dialog);
    ASSERT_NE(canvas, nullptr);

    EXPECT_EQ(listPtr->m_paintThreads, std::set<DWORD>{::GetCurrentThreadId()});
    EXPECT_EQ(batteryPtr->m_paintThreads, std::set<DWORD>{::GetCurrentThreadId()});
    EXPECT_GT(listPtr->m_paints, 1);
    EXPECT_EQ(listPtr->GetDeviceInfo(0).level, 30);
    // The version is 399 because the last round's number is the last value written.
    EXPECT_EQ(listPtr->GetDeviceInfo(1).version, 399);
    EXPECT_EQ(batteryPtr->GetBatteryLevel(), 80);
    // What the window shows is the last state: two cards, the first with two segments.
    const CRect card = listPtr->GetCardRect(0);
    EXPECT_EQ(card, CRect(20, 100, 520, 500));
    // Level 30 gives 2 segments, so segment 1 (offset 7) is green and segment 2 (offset 14) is
    // grey.
    EXPECT_EQ(Rgb(canvas->GetPixel(card.right - 226 + 7 + 2, card.top + 30)), kGreen);
    EXPECT_EQ(Rgb(canvas->GetPixel(card.right - 226 + 14 + 2, card.top + 30)), kGrey);
    // Level 80 gives 4 segments on the standalone gauge at x 1110, so segment 3 (offset 21) is
    // green and segment 4 (offset 28) is grey.
    EXPECT_EQ(Rgb(canvas->GetPixel(1110 + 4 + 21 + 2, 20)), kGreen);
    EXPECT_EQ(Rgb(canvas->GetPixel(1110 + 4 + 28 + 2, 20)), kGrey);
}

}  // namespace

namespace {

TEST_F(DeviceControlsTest, ClearingEmptiesTheListAndTheWheelLeavesTheCards) {
    Orvo::CDeviceList* list = CreateList(CRect(0, 0, 1100, 600));
    ASSERT_NE(list, nullptr);
    list->AddDevice(L"A", 101, L"");
    list->AddDevice(L"B", 102, L"");
    list->SetDeviceState(101, 0, 1);
    list->SetDeviceState(102, 0, 1);
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    const CRect before = list->GetCardRect(1);
    m_dialog.Mouse(WM_MOUSEMOVE, before.left + 40, before.top + 40);
    // WM_MOUSEWHEEL carries screen coordinates, so the point under the cursor is converted before
    // sending. A delta of -240 is two notches down.
    POINT screen{before.left + 40, before.top + 40};
    ::ClientToScreen(m_dialog.GetSafeHwnd(), &screen);
    m_dialog.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)),
                  MAKELPARAM(screen.x, screen.y));
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    // Two cards fit in the list, so scrolling must not move them.
    EXPECT_EQ(list->GetCardRect(1), before);

    // Clearing resets the hover index to -1, the selection to index 0 with device 0, and hides the
    // vertical scroll bar.
    list->ClearList();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetHoverIndex(), -1);
    EXPECT_EQ(list->GetSelectIndex(), 0);
    EXPECT_EQ(list->GetSelectDevice(), 0);
    EXPECT_FALSE(list->GetScrollVertical()->IsVisible());
    EXPECT_EQ(list->GetOnlineDevCount(), 0);
    // Nothing is left to paint or click.
    ASSERT_NE(ValuesTest::PaintControls(m_dialog), nullptr);
    // A click on the old card's place must raise no notification once the list is empty.
    m_dialog.Mouse(WM_LBUTTONDOWN, before.left + 40, before.top + 40, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, before.left + 40, before.top + 40);
    EXPECT_EQ(Clicks(), 0);
}

}  // namespace
