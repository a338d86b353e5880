// Input routing of the paint manager and the control base, driven by window messages sent to
// a real dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include "core_test_support.h"
#include "orvo/paint_manager.h"

namespace {

using Orvo::CRect;
using OrvoTest::RecordingControl;
using OrvoTest::TestDialog;

// Every test gets a fresh 400 by 300 dialog at 40,40, destroyed in TearDown.
class CoreInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override { ASSERT_NE(m_dialog.CreateAt(40, 40, 400, 300), nullptr); }
    // HoldShift changes the thread's keyboard state, so the neutral state is restored before the
    // next test runs.
    void TearDown() override {
        ::SetKeyboardState(m_neutralKeys);
        m_dialog.DestroyWindow();
    }
    Orvo::PaintManager& Manager() { return *m_dialog.GetPaintManager(); }
    // SetKeyboardState replaces the whole table; a set high bit (0x80) marks a key as down, so
    // Shift reads as held until the state is reset.
    void HoldShift(bool down) {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // The Tab goes through PreTranslateMessage, as a message loop would pass it, not through the
    // window procedure; 1 means eaten, 0 left to the window.
    LRESULT Tab() {
        MSG msg = {m_dialog.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        return m_dialog.PreTranslateMessage(&msg);
    }

    TestDialog m_dialog;
    BYTE m_neutralKeys[256] = {};
};

// The two rectangles overlap in 60,60 to 110,110; at 80,80 the control added later is hit, at
// 20,20 only the earlier one contains the point.
TEST_F(CoreInputTest, OverlappingControlsTheLaterOneIsHit) {
    RecordingControl* below = m_dialog.Add(1, CRect(10, 10, 110, 110));
    RecordingControl* above = m_dialog.Add(2, CRect(60, 60, 160, 160));

    m_dialog.Mouse(WM_MOUSEMOVE, 80, 80);
    EXPECT_EQ(Manager().GetHoverControl(), above);
    m_dialog.Mouse(WM_LBUTTONDOWN, 80, 80, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, 80, 80);
    EXPECT_EQ(above->Clicks(), (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(below->Clicks().empty());

    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(Manager().GetHoverControl(), below);
}

// Repainting a control also marks any later control overlapping it, because that one is drawn on
// top; a control elsewhere is left alone.
TEST_F(CoreInputTest, RepaintingTheEarlierControlRepaintsTheLaterOne) {
    RecordingControl* below = m_dialog.Add(1, CRect(10, 10, 110, 110));
    RecordingControl* above = m_dialog.Add(2, CRect(60, 60, 160, 160));
    RecordingControl* apart = m_dialog.Add(3, CRect(200, 10, 250, 60));
    // A hidden window keeps no update region.
    m_dialog.ShowWindow(SW_SHOWNA);
    // Resets every control's update value to 1 and empties the window's update region, so each
    // step starts from the same state.
    const auto validateAll = [&] {
        for (RecordingControl* control : {below, above, apart}) {
            control->SetUpdate(1, Orvo::ColorRef());
        }
        ::ValidateRect(m_dialog.GetSafeHwnd(), nullptr);
    };

    validateAll();
    // Only below and above change to 0; apart stays at 1.
    below->UpdateControl(TRUE);
    EXPECT_EQ(below->GetUpdate(), 0);
    EXPECT_EQ(above->GetUpdate(), 0);
    EXPECT_EQ(apart->GetUpdate(), 1);
    RECT dirty;
    ASSERT_TRUE(::GetUpdateRect(m_dialog.GetSafeHwnd(), &dirty, FALSE));
    // The dirty area is the union of 10,10 to 110,110 and 60,60 to 160,160.
    EXPECT_EQ(CRect(dirty), CRect(10, 10, 160, 160));

    // The later control is on top: repainting it leaves the earlier one alone.
    validateAll();
    // Now only above changes to 0.
    above->UpdateControl(TRUE);
    EXPECT_EQ(below->GetUpdate(), 1);
    EXPECT_EQ(above->GetUpdate(), 0);
}

// The press captures the mouse, so the release at 200,200, far outside the control's 10 to 60
// square, still reaches it; afterwards hover and capture are both gone.
TEST_F(CoreInputTest, PressThenReleaseOutsideGoesToThePressedControl) {
    RecordingControl* control = m_dialog.Add(1, CRect(10, 10, 60, 60));
    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    m_dialog.Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_TRUE(Manager().IsCaptured());
    m_dialog.Mouse(WM_MOUSEMOVE, 200, 200, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, 200, 200);

    ASSERT_EQ(control->Clicks(), (std::vector<std::string>{"down", "up"}));
    // The point is passed on unclipped: x is 200 although the control ends at 60.
    EXPECT_EQ(control->Events().back().point.x, 200);
    EXPECT_EQ(Manager().GetHoverControl(), nullptr);
    EXPECT_FALSE(Manager().IsCaptured());
}

TEST_F(CoreInputTest, APointerRestingOverNothingStopsBeingWatchedAndItsNextMoveHovers) {
    RecordingControl* control = m_dialog.Add(1, CRect(10, 10, 60, 60));
    // Resting over empty space makes the manager stop watching the pointer, leaving no hover
    // control.
    m_dialog.Mouse(WM_MOUSEMOVE, 200, 200);
    m_dialog.Mouse(WM_MOUSEHOVER, 200, 200);
    EXPECT_EQ(Manager().GetHoverControl(), nullptr);

    // The next move still finds the control under the pointer and makes it hot.
    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(Manager().GetHoverControl(), control);
    // Resting on a hot control keeps it hot.
    m_dialog.Mouse(WM_MOUSEHOVER, 20, 20);
    m_dialog.Mouse(WM_MOUSEMOVE, 21, 20);
    EXPECT_EQ(Manager().GetHoverControl(), control);
    m_dialog.Mouse(WM_MOUSEMOVE, 200, 200);
    EXPECT_EQ(Manager().GetHoverControl(), nullptr);
}

// Without double-click handling the control hears WM_LBUTTONDBLCLK as a second "down"; with it, as
// "dblclk".
TEST_F(CoreInputTest, DoubleClickIsASecondPressUnlessTheControlHandlesIt) {
    struct Case {
        bool handlesDoubleClick;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"down", "up", "down", "up"}},
        {true, {"down", "up", "dblclk", "up"}},
    };
    UINT id = 1;
    for (const Case& test : cases) {
        // Each case adds a new control with a fresh id on the same square and removes it
        // afterwards, so only one control is ever at 20,20.
        RecordingControl* control = m_dialog.Add(id++, CRect(10, 10, 60, 60));
        control->SetHandlesDoubleClick(test.handlesDoubleClick);
        m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
        m_dialog.Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        m_dialog.Mouse(WM_LBUTTONUP, 20, 20);
        m_dialog.Mouse(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
        m_dialog.Mouse(WM_LBUTTONUP, 20, 20);
        EXPECT_EQ(control->Clicks(), test.expected) << test.handlesDoubleClick;
        Manager().RemoveControl(control);
    }
}

// A child nested in a container gets press, release outside the dialog, and double-click (as a
// second press); the container itself records nothing.
TEST_F(CoreInputTest, NestedChildTakesPressAndReleaseOutsideAndSecondPress) {
    RecordingControl* container = m_dialog.Add(1, CRect(10, 10, 200, 200));
    auto* child = static_cast<RecordingControl*>(container->AddControl(
        std::make_unique<RecordingControl>(container, 11, CRect(20, 20, 60, 60))));
    // The child was given only its container, yet it reaches the dialog's manager.
    EXPECT_EQ(child->GetManager(), &Manager());

    m_dialog.Mouse(WM_MOUSEMOVE, 30, 30);
    m_dialog.Mouse(WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
    // Released at 300,250, outside both the child and the container, yet it still goes to the
    // pressed child.
    m_dialog.Mouse(WM_LBUTTONUP, 300, 250);
    m_dialog.Mouse(WM_MOUSEMOVE, 30, 30);
    m_dialog.Mouse(WM_LBUTTONDBLCLK, 30, 30, MK_LBUTTON);
    EXPECT_EQ(child->Clicks(), (std::vector<std::string>{"down", "up", "down"}));
    EXPECT_TRUE(container->Clicks().empty());
    EXPECT_EQ(container->GetControl(11), child);
    // Lookup by id descends into containers, so the dialog finds the nested child as well.
    EXPECT_EQ(m_dialog.GetControl(11), child);
}

// A hidden control receives nothing from routed messages, refuses direct handler calls, and is
// skipped when drawing.
TEST_F(CoreInputTest, InvisibleControlIsNeitherHitNorDrawn) {
    RecordingControl* hidden = m_dialog.Add(1, CRect(10, 10, 60, 60));
    hidden->SetVisible(0);
    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    m_dialog.Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, 20, 20);
    EXPECT_TRUE(hidden->Events().empty());
    EXPECT_FALSE(hidden->OnLButtonDown(0, POINT{20, 20}));
    EXPECT_FALSE(hidden->OnScroll(1, 1, POINT{20, 20}));

    // Draws into a 400 by 300 off-screen bitmap compatible with the screen; the GDI objects are
    // released in the reverse order of creation.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 300);
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    Manager().DrawControl(memory, CRect(0, 0, 400, 300));
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // Draws counts draw calls; zero means the hidden control was skipped.
    EXPECT_EQ(hidden->Draws(), 0);
}

// Tab cycles only through visible tab stops in the order the controls were added (plain has no tab
// stop, hidden is not visible), Shift reverses direction, and Tab is eaten only when focus moves.
TEST_F(CoreInputTest, TabCyclesThroughTabStopsAndIsEatenOnlyWhenFocusMoves) {
    RecordingControl* first = m_dialog.Add(1, CRect(10, 10, 50, 50));
    RecordingControl* plain = m_dialog.Add(2, CRect(60, 10, 100, 50));
    RecordingControl* hidden = m_dialog.Add(3, CRect(110, 10, 150, 50));
    RecordingControl* last = m_dialog.Add(4, CRect(160, 10, 200, 50));
    (void)plain;

    // No tab stop at all: the Tab is left to the window.
    EXPECT_EQ(Tab(), 0);
    // With no tab stop, nothing takes the focus.
    EXPECT_EQ(Manager().GetFocusControl(), nullptr);

    first->SetTabStop(1);
    hidden->SetTabStop(1);
    hidden->SetVisible(0);
    last->SetTabStop(1);
    // From no focus, the first Tab goes to the earliest tab stop.
    EXPECT_EQ(Tab(), 1);
    EXPECT_EQ(Manager().GetFocusControl(), first);
    EXPECT_EQ(first->IsFocused(), 1);
    // The hidden tab stop is skipped, so focus jumps from first to last.
    EXPECT_EQ(Tab(), 1);
    EXPECT_EQ(Manager().GetFocusControl(), last);
    EXPECT_EQ(first->IsFocused(), 0);
    // From the last stop, Tab wraps around to the first.
    EXPECT_EQ(Tab(), 1);
    EXPECT_EQ(Manager().GetFocusControl(), first);

    HoldShift(true);
    // Backward from first wraps around to last.
    EXPECT_EQ(Tab(), 1);
    EXPECT_EQ(Manager().GetFocusControl(), last);
    HoldShift(false);

    // The only tab stop left keeps the focus: nothing changes, the Tab is not eaten.
    first->SetTabStop(0);
    // With last the only tab stop left, focus cannot move, so Tab returns 0.
    EXPECT_EQ(Tab(), 0);
    EXPECT_EQ(Manager().GetFocusControl(), last);
}

// A wheel step needs a full 120: 60 and -119 give nothing, -240 gives two down steps, 120 gives
// one up step.
TEST_F(CoreInputTest, WheelScrollsWholeNotchesOnly) {
    RecordingControl* control = m_dialog.Add(1, CRect(10, 10, 110, 110));
    m_dialog.Mouse(WM_MOUSEMOVE, 50, 50);
    // WM_MOUSEWHEEL carries screen coordinates, so the client point 50,50 is converted first.
    POINT screen = {50, 50};
    ::ClientToScreen(m_dialog.GetSafeHwnd(), &screen);
    // Clears the events before each wheel message and returns only what that message produced.
    const auto wheel = [&](short delta) {
        control->ClearEvents();
        // The signed delta is cast to WORD to sit in the high word of wParam.
        m_dialog.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                      MAKELPARAM(screen.x, screen.y));
        return control->Clicks();
    };
    EXPECT_TRUE(wheel(60).empty());
    EXPECT_TRUE(wheel(-119).empty());
    EXPECT_EQ(wheel(-240), (std::vector<std::string>{"scroll-down", "scroll-down"}));
    EXPECT_EQ(wheel(120), (std::vector<std::string>{"scroll-up"}));
    // The control receives the point converted back to client coordinates, x 50.
    EXPECT_EQ(control->Events().front().point.x, 50);

    // Not under the mouse: the control list is offered the step, but only a control under
    // the point takes it.
    control->ClearEvents();
    // 300,250 is outside the control's 10 to 110 square.
    screen = POINT{300, 250};
    ::ClientToScreen(m_dialog.GetSafeHwnd(), &screen);
    m_dialog.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                  MAKELPARAM(screen.x, screen.y));
    EXPECT_TRUE(control->Clicks().empty());
}

// Losing activation while the button is held sends the pressed control a release at -1,-1 and
// clears both hover and capture.
TEST_F(CoreInputTest, DeactivationReleasesTheHeldControlAtMinusOne) {
    RecordingControl* held = m_dialog.Add(1, CRect(10, 10, 60, 60));
    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    m_dialog.Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    held->ClearEvents();
    m_dialog.Send(WM_NCACTIVATE, FALSE, 0);
    ASSERT_EQ(held->Kinds(), (std::vector<std::string>{"up"}));
    EXPECT_EQ(held->Events()[0].point.x, -1);
    EXPECT_EQ(held->Events()[0].point.y, -1);
    EXPECT_EQ(Manager().GetHoverControl(), nullptr);
    EXPECT_FALSE(Manager().IsCaptured());

    // Without a held button the hover control only hears that the mouse went away.
    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    // The mouse move above brought the control back as hover, without a press.
    held->ClearEvents();
    m_dialog.Send(WM_NCACTIVATE, FALSE, 0);
    ASSERT_EQ(held->Kinds(), (std::vector<std::string>{"move"}));
    EXPECT_EQ(held->Events()[0].point.x, -1);
}

// Mouse at 20,20 makes first the hover control; second, which takes keys, lies elsewhere.
TEST_F(CoreInputTest, KeysGoToTheHoverControlThenTheList) {
    RecordingControl* first = m_dialog.Add(1, CRect(10, 10, 60, 60));
    RecordingControl* second = m_dialog.Add(2, CRect(100, 10, 160, 60));
    second->SetTakesKeys(true);
    m_dialog.Mouse(WM_MOUSEMOVE, 20, 20);
    m_dialog.Send(WM_KEYDOWN, 'A', 0);
    // first hears 'A' twice, once as hover control and once more when the list is walked; second
    // hears it only in the list walk.
    EXPECT_EQ(first->Clicks(), (std::vector<std::string>{"key", "key"}));
    EXPECT_EQ(second->Clicks(), (std::vector<std::string>{"key"}));

    // A hot key is taken by the base control itself.
    auto* hot = m_dialog.Add(3, CRect(200, 10, 260, 60));
    // Hot key F5 with second argument 0.
    hot->SetHotKey(VK_F5, 0);
    // Calls the base class handler directly, bypassing the recorder's override; the same F5 with a
    // third argument of 0x11 is not taken.
    EXPECT_TRUE(hot->Orvo::MControl::OnControlKeyDown(VK_F5, 1, 0));
    EXPECT_FALSE(hot->Orvo::MControl::OnControlKeyDown(VK_F5, 1, 0x11));
}

// A notification sent by a control reaches the dialog stamped with the control's id 7,
// kNotifyClicked arriving as code 2, and its wParam and lParam unchanged.
TEST_F(CoreInputTest, ControlNotificationsReachTheDialog) {
    RecordingControl* control = m_dialog.Add(7, CRect(10, 10, 60, 60));
    control->SendMessageW(Orvo::kNotifyClicked, 3, 4);
    ASSERT_EQ(m_dialog.m_messages.size(), 1u);
    EXPECT_EQ(m_dialog.m_messages[0].controlId, 7u);
    EXPECT_EQ(m_dialog.m_messages[0].code, 2u);
    EXPECT_EQ(m_dialog.m_messages[0].wParam, 3u);
    EXPECT_EQ(m_dialog.m_messages[0].lParam, 4);
    EXPECT_EQ(control->IsParentVisible(), 1);
}

// Timer ids start at 17 and count up, skipping 66, 88 and 99; 221 keys are needed to pass 239 and
// see the wrap to 0.
TEST_F(CoreInputTest, PerControlTimerIdsStartAt17SkipReservedIdsAndWrap) {
    RecordingControl* control = m_dialog.Add(1, CRect(10, 10, 60, 60));
    // One million ms is about 17 minutes, so no real WM_TIMER arrives during the test.
    constexpr UINT kNeverFires = 1000000;
    std::vector<UINT> ids;
    for (UINT key = 0; key < 221; ++key) {
        ASSERT_TRUE(Manager().SetTimer(control, key, kNeverFires)) << key;
        ids.push_back(Manager().GetTimerId(control, key));
    }
    EXPECT_EQ(ids.front(), 17u);
    EXPECT_EQ(ids[1], 18u);
    // 17 ... 239 without 66, 88 and 99 are 220 ids; the next wraps to 0.
    EXPECT_EQ(ids[219], 239u);
    // Key 220 is the 221st timer and gets 0 after the wrap.
    EXPECT_EQ(ids[220], 0u);
    for (UINT id : ids) {
        EXPECT_TRUE(id != 66 && id != 88 && id != 99) << id;
    }

    // Running: refused. Stopped: restarted under the same id.
    EXPECT_FALSE(Manager().SetTimer(control, 5, kNeverFires));
    // Only the first kill of a running timer succeeds.
    EXPECT_TRUE(Manager().KillTimer(control, 5));
    EXPECT_FALSE(Manager().KillTimer(control, 5));
    EXPECT_TRUE(Manager().SetTimer(control, 5, kNeverFires));
    // A restarted key reuses its stored id: ids[5] is 22, since no id below 22 is skipped.
    EXPECT_EQ(Manager().GetTimerId(control, 5), ids[5]);

    // WM_TIMER with a control's id reaches the control; the reserved ids do not.
    m_dialog.Send(WM_TIMER, ids[3], 0);
    // ids[3] is 20, and sending it ticks the control once.
    EXPECT_EQ(control->Ticks(), 1);
    // 66 and 88 are never given to a control, so these messages reach no control and the count
    // stays 1.
    m_dialog.Send(WM_TIMER, 66, 0);
    m_dialog.Send(WM_TIMER, 88, 0);
    EXPECT_EQ(control->Ticks(), 1);

    // Without a key, every timer of the control is stopped and its ids forgotten.
    Manager().KillTimer(control);
    EXPECT_EQ(Manager().GetTimerId(control, 3), 0u);
}

// A container's own focus scan: it skips what cannot take the focus and wraps around.
TEST_F(CoreInputTest, ContainerFocusScanSkipsUnfocusableChildrenAndWraps) {
    // Children 10 to 14 all start as tab stops; 11 is then hidden, 12 disabled and 13 loses its
    // tab stop, leaving only 10 and 14 focusable.
    RecordingControl* container = m_dialog.Add(1, CRect(0, 0, 300, 100));
    std::vector<RecordingControl*> children;
    for (UINT id = 10; id < 15; ++id) {
        children.push_back(static_cast<RecordingControl*>(container->AddControl(
            std::make_unique<RecordingControl>(container, id, CRect(0, 0, 10, 10)))));
        children.back()->SetTabStop(true);
    }
    children[1]->SetVisible(0);
    children[2]->SetEnabled(0);
    children[3]->SetTabStop(false);
    EXPECT_EQ(container->GetFocusControl(), nullptr);
    // With no focus, next starts at the first focusable child and previous at the last.
    EXPECT_EQ(container->GetNextFocusableControl(), children[0]);
    EXPECT_EQ(container->GetPrevFocusableControl(), children[4]);
    children[0]->SetControlFocus(1);
    EXPECT_EQ(container->GetFocusControl(), children[0]);
    // From 10 the scan skips 11, 12 and 13 and lands on 14.
    EXPECT_EQ(container->GetNextFocusableControl(), children[4]);
    children[0]->SetControlFocus(0);
    children[4]->SetControlFocus(1);
    // From 14, next wraps to 10, and previous also reaches 10 because it is the only other
    // focusable child.
    EXPECT_EQ(container->GetNextFocusableControl(), children[0]);  // wrapped
    EXPECT_EQ(container->GetPrevFocusableControl(), children[0]);

    // The tooltip owner id lives in the manager, seen from every control.
    children[0]->SetTooltipCtrlID(12);
    EXPECT_EQ(children[4]->GetTooltipCtrlID(), 12u);
    EXPECT_EQ(Manager().GetTooltipCtrlID(), 12u);

    // Animating means what the argument says.
    children[0]->UpdateAControl(1);
    EXPECT_TRUE(children[0]->IsAnimating());
    children[0]->UpdateAControl(0);
    EXPECT_FALSE(children[0]->IsAnimating());
}

// Makes a new picture for every press, as lists do.
class DraggableControl : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    // Each call makes a new 4 by 4 32-bit bitmap; the test keeps every handle to check later that
    // it was deleted.
    HBITMAP GetControlDropBitmap() override {
        m_pictures.push_back(::CreateBitmap(4, 4, 1, 32, nullptr));
        return m_pictures.back();
    }
    std::vector<HBITMAP> m_pictures;  // not owned: the manager frees them
};

// Every press arms the newest picture and every release frees it; a picture still armed when the
// window is destroyed is freed as well.
TEST_F(CoreInputTest, TheManagerFreesEveryDragPictureItWasGiven) {
    auto* control = m_dialog.Add<DraggableControl>(1, CRect(10, 10, 110, 110));
    control->SetDragDrop(true);
    for (int press = 0; press < 2; ++press) {
        m_dialog.Mouse(WM_MOUSEMOVE, 50, 50);
        m_dialog.Mouse(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
        ASSERT_EQ(control->m_pictures.size(), static_cast<size_t>(press + 1));
        EXPECT_EQ(Manager().GetArmedDragBitmap(), control->m_pictures.back());
        EXPECT_EQ(::GetObjectType(control->m_pictures.back()), static_cast<DWORD>(OBJ_BITMAP));
        m_dialog.Mouse(WM_LBUTTONUP, 50, 50);
        EXPECT_EQ(Manager().GetArmedDragBitmap(), nullptr);
        // GetObjectType returns 0 once the bitmap handle has been deleted.
        EXPECT_EQ(::GetObjectType(control->m_pictures.back()), 0u) << "press " << press;
    }
    // Armed when the window goes: freed with the manager's data.
    m_dialog.Mouse(WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
    // Pressed without a release, so this picture is still armed.
    const HBITMAP armed = control->m_pictures.back();
    // Destroying the window must free the armed picture along with the manager's data.
    m_dialog.DestroyWindow();
    EXPECT_EQ(::GetObjectType(armed), 0u);
}

}  // namespace
