// The message table shared by dialogs and popups: a typed handler an application overrides
// takes effect, and what it leaves reaches the controls, the paint manager and the default
// procedure. Real windows, messages sent through the window procedure.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "orvo/dialog.h"
#include "orvo/paint_manager.h"
#include "orvo/popup_wnd.h"

namespace {

using Orvo::CRect;
using OrvoTest::RecordingControl;

// A window of class Base whose typed handlers answer with the values a case sets and note
// that they ran.
template <typename Base>
class Overriding : public Base {
public:
    // Each override answers 1 only when `handled` holds its own name and 0 otherwise, so a case
    // picks which single message the window claims while every other handler stays passive.
    LRESULT OnLButtonDown(UINT, POINT) override { return Note("lbuttondown"); }
    LRESULT OnMouseMove(UINT, POINT) override { return Note("mousemove"); }
    LRESULT OnKeyDown(UINT, UINT, UINT) override { return Note("keydown"); }
    LRESULT OnMouseWheel(UINT, short, POINT) override { return Note("mousewheel"); }
    LRESULT OnClose() override { return Note("close"); }
    LRESULT OnNcHitTest(POINT) override { return Note("nchittest"); }
    // OnTimer returns nothing, so it can only be noted, never used to claim the message; the timer
    // test relies on that to check the manager's timers still run.
    void OnTimer(UINT_PTR) override { Note("timer"); }

    // Parentless popup at screen 30,30 sized 200 by 100, never shown; its client area is exactly
    // the rectangle the recorder below covers.
    HWND CreateHidden() {
        return Base::Create(nullptr, L"dispatch test", WS_POPUP, 0, CRect(30, 30, 230, 130));
    }
    // Id 5 spans 0,0 to 200,100, the whole client area, so every client point used by the tests
    // hits it; the manager takes ownership through the unique_ptr and the returned raw pointer is
    // only valid while the manager still holds the control.
    RecordingControl* AddRecorder() {
        auto control = std::make_unique<RecordingControl>(this, 5, CRect(0, 0, 200, 100));
        RecordingControl* raw = control.get();
        Base::GetPaintManager()->AddControl(std::move(control));
        return raw;
    }
    // SendMessageW runs the window procedure synchronously, so handlers and controls have all
    // reacted by the time it returns.
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) {
        return ::SendMessageW(Base::GetSafeHwnd(), msg, wParam, lParam);
    }

    // Matched by name in Note; a test sets it to "" when no handler should answer non-zero.
    std::string handled;  // the handler that answers non-zero
    // Handler names in call order; tests clear it just before the message they check so earlier
    // setup messages do not count.
    std::vector<std::string> ran;

private:
    // Records the call, then returns 1 exactly when this handler is the one `handled` names.
    LRESULT Note(const char* name) {
        ran.push_back(name);
        return handled == name ? 1 : 0;
    }
};

// Typed fixture: every TYPED_TEST below runs once for MDialog and once for MPopupWnd.
template <typename Base>
class DispatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
};

using Windows = ::testing::Types<Orvo::MDialog, Orvo::MPopupWnd>;
TYPED_TEST_SUITE(DispatchTest, Windows);

// For each message, the override first leaves it (returns 0) and then takes it (returns 1);
// leaving must let the control record exactly one event, taking must let it record none and return
// 1 to the sender.
TYPED_TEST(DispatchTest, AHandlerThatTakesAMessageKeepsItFromTheControls) {
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        const char* handler;
        const char* controlSees;  // what the control records when the handler leaves it
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20), "lbuttondown", "down"},
        {WM_KEYDOWN, 'A', 1, "keydown", "key"},
    };
    // A fresh window per case and choice, so hover state and recorded events from an earlier run
    // cannot leak into the next.
    for (const Case& c : cases) {
        for (const bool takes : {false, true}) {
            SCOPED_TRACE(std::string(c.handler) + (takes ? " takes it" : " leaves it"));
            Overriding<TypeParam> window;
            ASSERT_NE(window.CreateHidden(), nullptr);
            RecordingControl* control = window.AddRecorder();
            // Without this the control would ignore WM_KEYDOWN and the key case would have nothing
            // to observe when the handler leaves it.
            control->SetTakesKeys(true);
            // The control becomes the hover control (keys go to it first).
            window.Send(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
            // Drops the events of the hover move so only the message under test is counted.
            control->ClearEvents();
            window.handled = takes ? c.handler : "";
            window.ran.clear();

            const LRESULT result = window.Send(c.msg, c.wParam, c.lParam);
            // The override runs exactly once in both branches: claiming or not only decides what
            // happens to the message afterwards.
            ASSERT_EQ(window.ran.size(), 1u);
            EXPECT_EQ(window.ran[0], c.handler);
            const std::vector<std::string> seen = control->Clicks();
            if (takes) {
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(seen.empty());
            } else {
                // Leaving it, the click at 20,20 reaches the control as "down" and the 'A' key as
                // "key".
                ASSERT_EQ(seen.size(), 1u);
                EXPECT_EQ(seen[0], c.controlSees);
            }
            window.DestroyWindow();
        }
    }
}

// When OnClose returns 0 the close goes ahead and destroys the window; returning 1 must stop it,
// which IsWindow shows.
TYPED_TEST(DispatchTest, OnCloseReturningOneKeepsTheWindowOpen) {
    for (const bool refuses : {false, true}) {
        Overriding<TypeParam> window;
        const HWND hwnd = window.CreateHidden();
        ASSERT_NE(hwnd, nullptr);
        window.handled = refuses ? "close" : "";
        window.Send(WM_CLOSE, 0, 0);
        EXPECT_EQ(::IsWindow(hwnd) != FALSE, refuses);
        EXPECT_EQ(window.ran, std::vector<std::string>{"close"});
        window.DestroyWindow();
    }
}

TYPED_TEST(DispatchTest, HandlersOnceOnlyForSubclassesNowRunAndLeaveTheDefault) {
    Overriding<TypeParam> window;
    const HWND hwnd = window.CreateHidden();
    ASSERT_NE(hwnd, nullptr);
    // Not handled: the default procedure answers the hit test (client area).
    POINT inside = {100, 60};
    // WM_NCHITTEST takes screen coordinates; 100,60 lies inside the window's 30,30 to 230,130
    // rectangle and a WS_POPUP has no frame, so the answer is HTCLIENT.
    EXPECT_EQ(window.Send(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    window.handled = "nchittest";
    EXPECT_EQ(window.Send(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), 1);
    // One notch of 120 upward at the same screen point; only whether the override ran is checked.
    window.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(100, 60));
    // The first hit test appears too: the override ran and answered 0, which handed the message on
    // to the default procedure.
    EXPECT_EQ(window.ran, (std::vector<std::string>{"nchittest", "nchittest", "mousewheel"}));
    window.DestroyWindow();
}

// A control timer registered through the manager, fired by sending WM_TIMER with its id: both the
// window's OnTimer and the control must see it.
TYPED_TEST(DispatchTest, TheWindowsOwnTimerHandlerNeverStarvesTheManagersTimers) {
    Overriding<TypeParam> window;
    ASSERT_NE(window.CreateHidden(), nullptr);
    RecordingControl* control = window.AddRecorder();
    Orvo::PaintManager* manager = window.GetPaintManager();
    control->SetRunTimer(1);
    // The 1000 ms interval never matters, since the test sends WM_TIMER itself instead of waiting.
    ASSERT_TRUE(manager->SetTimer(control, 1, 1000));
    // The window timer id the manager assigned to the control's key 1; 0 would mean no timer was
    // registered.
    const UINT id = manager->GetTimerId(control, 1);
    ASSERT_NE(id, 0u);
    window.Send(WM_TIMER, id, 0);
    EXPECT_EQ(window.ran, std::vector<std::string>{"timer"});
    EXPECT_EQ(control->Ticks(), 1);
    window.DestroyWindow();
}

// Created with WS_POPUP alone, the popup still ends up a tool window without caption or thick
// frame; losing activation must destroy the window while the C++ object lives on with a null
// handle and an uninitialized manager.
TEST(PopupDispatch, LosingActivationClosesThePopupButKeepsTheObject) {
    OrvoTest::StartGdiplus();
    Orvo::MPopupWnd popup;
    const HWND hwnd = popup.Create(nullptr, L"popup", WS_POPUP, 0, CRect(10, 10, 110, 60));
    ASSERT_NE(hwnd, nullptr);
    EXPECT_NE(popup.GetExStyle() & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(popup.GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u);
    ::SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
    // Runs queued messages, so a close that is posted rather than done at once has happened before
    // the check.
    OrvoTest::PumpMessages();
    EXPECT_TRUE(::IsWindow(hwnd));
    ::SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
    // Same pumping after deactivation, so the destruction it causes is complete before IsWindow is
    // asked.
    OrvoTest::PumpMessages();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
    // The manager's state is reset along with the handle, though the object itself is still in
    // scope.
    EXPECT_FALSE(popup.GetPaintManager()->IsInitialized());
}

// The message goes to the parent's handler object, not to a window: the popup is never created
// here.
TEST(PopupDispatch, SendMessageToParentReachesTheParentsOnMessage) {
    OrvoTest::StartGdiplus();
    Orvo::MPopupWnd popup;
    // With no parent set yet the call answers 0.
    EXPECT_EQ(popup.SendMessageToParent(2, 3, 4), 0);
    OrvoTest::TestDialog parent;
    popup.SetParent(&parent);
    EXPECT_EQ(popup.GetParent(), &parent);
    popup.SendMessageToParent(2, 3, 4);
    ASSERT_EQ(parent.m_messages.size(), 1u);
    // Arriving from the popup rather than from a control, the message carries control id 0, with
    // code, wParam and lParam passed through as given.
    EXPECT_EQ(parent.m_messages[0].controlId, 0u);
    EXPECT_EQ(parent.m_messages[0].code, 2u);
    EXPECT_EQ(parent.m_messages[0].wParam, 3u);
    EXPECT_EQ(parent.m_messages[0].lParam, 4);
}

}  // namespace
