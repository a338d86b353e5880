// Menus and the tip bubble on real windows: layout height, the command a click posts to the
// owner, closing on deactivation, pending item changes, and the bubble's timer and placement.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "values_test_support.h"
#include "orvo/air_bladder.h"
#include "orvo/loading_wnd.h"
#include "orvo/manager.h"
#include "orvo/menu_wnd.h"
#include "orvo/paint_manager.h"

namespace {

using Orvo::CRect;

// The message id that menus post their commands with; TakeCommands removes only this id from the
// owner's queue.
constexpr UINT kMenuMessage = 1709;

// A menu that tells when it is deleted and adds its items in InitUI, as application menus do.
class TestMenu : public Orvo::MenuWnd {
public:
    // The bool behind deleted must outlive the menu. separators sets how many separators sit
    // between Paste and Delete, with ids 90, 91 and onward.
    TestMenu(Orvo::MObject* parent, bool* deleted, int separators = 1)
        : MenuWnd(parent), m_deleted(deleted), m_separators(separators) {}
    // Marks the caller's flag, so a test can see that the menu deleted itself after closing.
    ~TestMenu() override { *m_deleted = true; }
    // Adds the items before calling the base InitUI, which lays them out. The order gives Copy,
    // Paste, the separators, then Delete, so Paste is always the second row.
    void InitUI(const CRect& clientRect) override {
        AddMenu(L"Copy", 11, L"");
        AddMenu(L"Paste", 12, L"");
        for (int i = 0; i < m_separators; ++i) {
            AddSeparator(90 + i, nullptr);
        }
        AddMenu(L"Delete", 13, L"");
        MenuWnd::InitUI(clientRect);
    }

private:
    bool* m_deleted;  // not owned
    int m_separators;
};

// Gives each test one owner dialog. The owner receives the menus' posted commands and hosts the
// tip bubble.
class PopupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override { ASSERT_NE(m_owner.CreateAt(40, 40, 400, 300), nullptr); }
    void TearDown() override { m_owner.DestroyWindow(); }

    // The menu's posted commands waiting in the owner's queue.
    std::vector<MSG> TakeCommands() {
        std::vector<MSG> commands;
        MSG msg;
        // PM_REMOVE takes each matching message off the queue, so a later pump never dispatches it
        // and a second call finds nothing.
        while (::PeekMessageW(&msg, m_owner.GetSafeHwnd(), kMenuMessage, kMenuMessage, PM_REMOVE)) {
            commands.push_back(msg);
        }
        return commands;
    }
    // Measures the client area, which holds the laid-out entries and margins without the window
    // frame.
    static int ClientHeight(HWND hwnd) {
        RECT client = {};
        ::GetClientRect(hwnd, &client);
        return client.bottom - client.top;
    }
    // SendMessageW returns only after the window procedure has handled the message, so its effects
    // can be checked at once. x and y are client coordinates, packed as a mouse message packs
    // them.
    static void Send(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0) {
        ::SendMessageW(hwnd, msg, keys, MAKELPARAM(x, y));
    }

    OrvoTest::TestDialog m_owner;
};

// The height is a 6-pixel top margin, 25 per item, 4 per separator and a 6-pixel bottom margin: 87
// with no separator, 91 with one and 95 with two. Paste's rect is 2 pixels in from each side of
// the 200-wide menu and starts at 6 + 25 = 31.
TEST_F(PopupsTest, MenuHeightIsMarginsItemsAndSeparators) {
    struct Case {
        int separators;
        int height;
    };
    // Three items and one separator with the default margins: 6 + 3 x 25 + 4 + 6.
    const Case cases[] = {{1, 91}, {0, 87}, {2, 95}};
    for (const Case& c : cases) {
        bool deleted = false;
        // Made with new and never deleted by the test: closing makes the menu delete itself, which
        // sets the flag.
        auto* menu = new TestMenu(&m_owner, &deleted, c.separators);
        ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
        const HWND hwnd = menu->GetSafeHwnd();
        EXPECT_EQ(ClientHeight(hwnd), c.height) << c.separators;
        EXPECT_EQ(menu->GetPaintManager()->GetControl(12)->GetRect(), CRect(2, 31, 198, 56));
        // The window is gone only after the pump runs.
        menu->CloseWindow();
        OrvoTest::PumpMessages();
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_TRUE(deleted);
    }
}

// A press posts nothing; the release posts one command with wParam 0 and lParam set to the item's
// id, 12 for Paste.
TEST_F(PopupsTest, ClickingAnEntryPostsTheCommandOnceThenTheMenuCloses) {
    bool deleted = false;
    auto* menu = new TestMenu(&m_owner, &deleted);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    const HWND hwnd = menu->GetSafeHwnd();
    // "Paste" is the second item: y 31..56.
    Send(hwnd, WM_MOUSEMOVE, 50, 40);
    Send(hwnd, WM_LBUTTONDOWN, 50, 40, MK_LBUTTON);
    EXPECT_TRUE(TakeCommands().empty()) << "a press posts nothing";
    Send(hwnd, WM_LBUTTONUP, 50, 40);
    // Taken before the pump, which would hand the owner its own message.
    const std::vector<MSG> commands = TakeCommands();
    OrvoTest::PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 0u);
    EXPECT_EQ(commands[0].lParam, 12);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(deleted);
}

TEST_F(PopupsTest, ClickingOutsideTheMenuClosesItWithoutACommand) {
    bool deleted = false;
    auto* menu = new TestMenu(&m_owner, &deleted);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    const HWND hwnd = menu->GetSafeHwnd();
    // Another window taking the activation deactivates the menu.
    ::SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
    EXPECT_TRUE(TakeCommands().empty());
    OrvoTest::PumpMessages();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(deleted);
}

// Changes made before Create are recorded and applied to the items when InitUI lays them out.
TEST_F(PopupsTest, RecordedItemChangesApplyWhenTheMenuIsLaidOut) {
    bool deleted = false;
    auto* menu = new TestMenu(&m_owner, &deleted);
    menu->SetItemVisible(11, 0);
    menu->SetItemTitle(12, L"Paste here");
    menu->SetItemEnable(13, 0);
    menu->SetItemCheck(12, 1);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    Orvo::PaintManager& manager = *menu->GetPaintManager();
    auto* hidden = static_cast<Orvo::MenuItem*>(manager.GetControl(11));
    auto* paste = static_cast<Orvo::MenuItem*>(manager.GetControl(12));
    auto* removed = static_cast<Orvo::MenuItem*>(manager.GetControl(13));
    // The hidden item gets an empty rect.
    EXPECT_TRUE(hidden->GetRect().IsRectEmpty());
    EXPECT_EQ(paste->GetTitle(), L"Paste here");
    EXPECT_EQ(paste->GetCheck(), 1);
    EXPECT_EQ(removed->IsEnabled(), 0);
    // The hidden item takes no room: 6 + 2 x 25 + 4 + 6.
    EXPECT_EQ(ClientHeight(menu->GetSafeHwnd()), 66);
    // A disabled entry posts nothing.
    const HWND hwnd = menu->GetSafeHwnd();
    // Delete's rect after the hidden Copy row is taken out of the layout.
    const CRect last = removed->GetRect();
    Send(hwnd, WM_MOUSEMOVE, 50, last.top + 5);
    Send(hwnd, WM_LBUTTONDOWN, 50, last.top + 5, MK_LBUTTON);
    Send(hwnd, WM_LBUTTONUP, 50, last.top + 5);
    EXPECT_TRUE(TakeCommands().empty());
    menu->CloseWindow();
    OrvoTest::PumpMessages();
    EXPECT_TRUE(deleted);
}

// AddMenu on a menu already laid out returns -1. The new item still gets a place below the others:
// its top is 91 - 6 = 85, where the bottom margin used to start.
TEST_F(PopupsTest, AddMenuReturnsMinusOne) {
    bool deleted = false;
    auto* menu = new TestMenu(&m_owner, &deleted);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    EXPECT_EQ(menu->AddMenu(L"More", 14, static_cast<UINT>(-1)), -1);
    EXPECT_EQ(menu->GetPaintManager()->GetControl(14)->GetRect().top, 91 - 6);
    menu->CloseWindow();
    OrvoTest::PumpMessages();
}

// As this test shows, state 0 is plain, 1 is hovered and 2 is checked. The checked Paste rests at
// 2, shows 1 while hovered, and goes back to 2 when the pointer moves to y 15, which is Copy's row
// from 6 to 31.
TEST_F(PopupsTest, ACheckedEntryRestsInItsCheckedState) {
    bool deleted = false;
    auto* menu = new TestMenu(&m_owner, &deleted);
    menu->SetItemCheck(12, 1);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    const HWND hwnd = menu->GetSafeHwnd();
    auto* paste = static_cast<Orvo::MenuItem*>(menu->GetPaintManager()->GetControl(12));
    auto* copy = static_cast<Orvo::MenuItem*>(menu->GetPaintManager()->GetControl(11));
    EXPECT_EQ(paste->GetState(), 2);
    EXPECT_EQ(copy->GetState(), 0);
    // Hovered it shows the hover; with the pointer gone it is checked again.
    Send(hwnd, WM_MOUSEMOVE, 50, 40);
    EXPECT_EQ(paste->GetState(), 1);
    Send(hwnd, WM_MOUSEMOVE, 50, 15);
    EXPECT_EQ(paste->GetState(), 2);
    EXPECT_EQ(copy->GetState(), 1);
    paste->SetCheck(0);
    EXPECT_EQ(paste->GetState(), 0);
    copy->SetCheck(1);
    EXPECT_EQ(copy->GetState(), 2);
    menu->CloseWindow();
    OrvoTest::PumpMessages();
    EXPECT_TRUE(deleted);
}

// Resizing the shown menu to 320 wide lays the entries out 2 pixels in from each side, from 2 to
// 318. A later AddMenu keeps that width and adds one 25-pixel row, so the client area becomes 320
// x 116 with More at 85 to 110.
TEST_F(PopupsTest, AMenuResizedAfterShowingLaysItsEntriesOutAtTheNewWidth) {
    bool deleted = false;
    auto* menu = new TestMenu(&m_owner, &deleted);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    const HWND hwnd = menu->GetSafeHwnd();
    ::SetWindowPos(hwnd, nullptr, 0, 0, 320, 91, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Orvo::PaintManager& manager = *menu->GetPaintManager();
    EXPECT_EQ(manager.GetControl(12)->GetRect(), CRect(2, 31, 318, 56));
    // A later layout keeps the new width.
    menu->AddMenu(L"More", 14, static_cast<UINT>(-1));
    RECT client = {};
    ::GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 91 + 25);
    EXPECT_EQ(manager.GetControl(14)->GetRect(), CRect(2, 85, 318, 110));
    menu->CloseWindow();
    OrvoTest::PumpMessages();
    EXPECT_TRUE(deleted);
}

// A menu whose "Paste" entry (12) opens a submenu of two entries and a separator.
class MenuWithSubmenu : public TestMenu {
public:
    using TestMenu::TestMenu;
    // The submenu's entries are added to the Paste item after the base class has laid out the
    // menu.
    void InitUI(const CRect& clientRect) override {
        TestMenu::InitUI(clientRect);
        auto* paste = static_cast<Orvo::MenuItem*>(GetPaintManager()->GetControl(12));
        paste->AddSubMenu(L"As text", 21);
        paste->AddSubSeparator(29);
        paste->AddSubMenu(L"As picture", 22);
    }
};

// The submenu's left edge meets the menu's right edge. Its top sits 31 - 6 = 25 below the menu's
// top, so its first row, after its own 6-pixel margin, lines up with Paste.
TEST_F(PopupsTest, ASubmenuOpensBesideItsEntryAndItsChoicePostsOnceThenAllClose) {
    bool deleted = false;
    auto* menu = new MenuWithSubmenu(&m_owner, &deleted);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    const HWND hwnd = menu->GetSafeHwnd();
    Orvo::PaintManager& manager = *menu->GetPaintManager();
    auto* copy = static_cast<Orvo::MenuItem*>(manager.GetControl(11));
    auto* paste = static_cast<Orvo::MenuItem*>(manager.GetControl(12));
    EXPECT_EQ(copy->ShowPopupMenu(), 0) << "an entry without a submenu opens nothing";
    EXPECT_EQ(menu->GetOpenSubMenu(), nullptr);

    // Hovering "Paste" (y 31..56) opens its submenu at the menu's right edge, level with it.
    Send(hwnd, WM_MOUSEMOVE, 50, 40);
    Orvo::MenuWnd* submenu = menu->GetOpenSubMenu();
    ASSERT_NE(submenu, nullptr);
    const HWND subHwnd = submenu->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(subHwnd));
    EXPECT_EQ(::GetWindow(subHwnd, GW_OWNER), hwnd);
    EXPECT_EQ(submenu->GetParentMenu(), menu);
    RECT outer = {};
    RECT inner = {};
    ::GetWindowRect(hwnd, &outer);
    ::GetWindowRect(subHwnd, &inner);
    EXPECT_EQ(inner.left, outer.right);
    EXPECT_EQ(inner.top, outer.top + 31 - 6);
    // 6 + 2 x 25 + 4 + 6, as any menu of two entries and a separator.
    EXPECT_EQ(ClientHeight(subHwnd), 66);
    EXPECT_NE(::GetActiveWindow(), subHwnd) << "the submenu never takes the activation";
    // The submenu answers a click with MA_NOACTIVATE, so the activation stays with the top menu,
    // and the top menu's loss of it is what closes both.
    EXPECT_EQ(::SendMessageW(subHwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd),
                             MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);

    // Clicking the entry that owns the submenu posts nothing and keeps it open.
    Send(hwnd, WM_LBUTTONDOWN, 50, 40, MK_LBUTTON);
    Send(hwnd, WM_LBUTTONUP, 50, 40);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(menu->GetOpenSubMenu(), submenu);

    // Hovering another entry closes it; hovering "Paste" again opens a new one.
    Send(hwnd, WM_MOUSEMOVE, 50, 15);
    EXPECT_EQ(menu->GetOpenSubMenu(), nullptr);
    EXPECT_FALSE(::IsWindow(subHwnd));
    // ShowPopupMenu returns 1 when it opens a submenu and 0 for an entry without one.
    EXPECT_EQ(paste->ShowPopupMenu(), 1);
    submenu = menu->GetOpenSubMenu();
    ASSERT_NE(submenu, nullptr);
    const HWND again = submenu->GetSafeHwnd();

    // "As picture" is the submenu's second entry, below the separator: y 35..60.
    Send(again, WM_MOUSEMOVE, 50, 45);
    Send(again, WM_LBUTTONDOWN, 50, 45, MK_LBUTTON);
    Send(again, WM_LBUTTONUP, 50, 45);
    // The command is posted to the top menu's owner with the submenu entry's id, and the pump
    // closes the submenu and the menu.
    const std::vector<MSG> commands = TakeCommands();
    OrvoTest::PumpMessages();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, m_owner.GetSafeHwnd());
    EXPECT_EQ(commands[0].lParam, 22);
    EXPECT_FALSE(::IsWindow(again));
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(deleted);
}

// When the top menu loses the activation, its open submenu closes with it, and no command is
// posted.
TEST_F(PopupsTest, ClosingAMenuClosesItsOpenSubmenu) {
    bool deleted = false;
    auto* menu = new MenuWithSubmenu(&m_owner, &deleted);
    ASSERT_TRUE(menu->Create(m_owner.GetSafeHwnd(), POINT{60, 60}, kMenuMessage, 200));
    const HWND hwnd = menu->GetSafeHwnd();
    Send(hwnd, WM_MOUSEMOVE, 50, 40);
    ASSERT_NE(menu->GetOpenSubMenu(), nullptr);
    const HWND subHwnd = menu->GetOpenSubMenu()->GetSafeHwnd();
    // The user clicks elsewhere: the menu loses the activation.
    ::SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
    OrvoTest::PumpMessages();
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_FALSE(::IsWindow(subHwnd));
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(deleted);
}

// SetAirBladderMsg refuses, with 0, any point whose x or y is 0; (200, 200) is accepted and shows
// the bubble. Placement 3 puts the bubble's left edge 25 pixels left of the anchor, with its top
// at the anchor.
TEST_F(PopupsTest, DialogBubbleRefusesAZeroCoordinate) {
    struct Case {
        POINT point;
        int result;
    };
    const Case cases[] = {{{0, 200}, 0}, {{200, 0}, 0}, {{0, 0}, 0}, {{200, 200}, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_owner.SetAirBladderMsg(L"Tip", c.point, 1), c.result)
            << c.point.x << "," << c.point.y;
    }
    Orvo::MAirBladder* bubble = m_owner.GetPaintManager()->GetAirBladder();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsWindowVisible());
    std::wstring title;
    bubble->GetWindowTextW(title);
    EXPECT_EQ(title, L"AirBladder Window");
    // Placement 3: below the anchor.
    EXPECT_EQ(bubble->GetPlacement(), 3);
    EXPECT_EQ(bubble->GetBubbleRect().left, 200 - 25);
    EXPECT_EQ(bubble->GetBubbleRect().top, 200);
}

// Showing the same text at the same point again does not restart the hide timer, while new text
// does. Once the timer has hidden the bubble, showing it again starts a new timer. Kind 4 starts
// no timer. The last argument, 3, is the placement.
TEST_F(PopupsTest, TheSameBubbleTwiceKeepsItsTimerAndItHidesWhenTheTimerFires) {
    Orvo::PaintManager& manager = *m_owner.GetPaintManager();
    ASSERT_EQ(manager.SetAirBladderMsg(L"Tip", POINT{300, 300}, 1, 3), 1);
    Orvo::MAirBladder* bubble = manager.GetAirBladder();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetHideTimerStarts(), 1);
    manager.SetAirBladderMsg(L"Tip", POINT{300, 300}, 1, 3);
    EXPECT_EQ(bubble->GetHideTimerStarts(), 1);
    manager.SetAirBladderMsg(L"Other tip", POINT{300, 300}, 1, 3);
    EXPECT_EQ(bubble->GetHideTimerStarts(), 2);

    ::SendMessageW(bubble->GetSafeHwnd(), WM_TIMER, Orvo::MAirBladder::kHideTimerId, 0);
    EXPECT_FALSE(bubble->IsWindowVisible());
    // Shown again after its timer hid it, it gets a new timer instead of staying up.
    manager.SetAirBladderMsg(L"Other tip", POINT{300, 300}, 1, 3);
    EXPECT_EQ(bubble->GetHideTimerStarts(), 3);

    // Kind 4 stays until hidden explicitly.
    manager.SetAirBladderMsg(L"Sticky", POINT{300, 300}, 4, 3);
    EXPECT_EQ(bubble->GetHideTimerStarts(), 3);
}

// For each placement the bubble's edge meets the anchor: 1 has left and top at the anchor; 2 has
// its right edge at the anchor and its top 27 above; 3 has its left edge 25 to the left; 4 sits
// above, centred within a pixel; 5 has its left at the anchor and its top 10 above. The window
// must cover exactly the bubble's rect.
TEST_F(PopupsTest, BubblePlacementsLieAroundTheAnchor) {
    Orvo::PaintManager& manager = *m_owner.GetPaintManager();
    const POINT anchor = {500, 400};
    for (int placement = 1; placement <= 5; ++placement) {
        SCOPED_TRACE(placement);
        // Kind 4 starts no timer, so no timer hides the bubble between passes; the "\n" splits the
        // text into two lines.
        manager.SetAirBladderMsg(L"Two\nlines", anchor, 4, placement);
        Orvo::MAirBladder* bubble = manager.GetAirBladder();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->GetLineCount(), 2);
        const CRect r = bubble->GetBubbleRect();
        EXPECT_GT(r.Width(), 40);
        switch (placement) {
            case 1:
                EXPECT_EQ(r.left, anchor.x);
                EXPECT_EQ(r.top, anchor.y);
                break;
            case 2:
                EXPECT_EQ(r.right, anchor.x);
                EXPECT_EQ(r.top, anchor.y - 27);
                break;
            case 3:
                EXPECT_EQ(r.left, anchor.x - 25);
                EXPECT_EQ(r.top, anchor.y);
                break;
            case 4:
                EXPECT_EQ(r.bottom, anchor.y);
                EXPECT_LE(std::abs((r.left + r.right) / 2 - anchor.x), 1);
                break;
            default:
                EXPECT_EQ(r.left, anchor.x);
                EXPECT_EQ(r.top, anchor.y - 10);
                break;
        }
        RECT window = {};
        ::GetWindowRect(bubble->GetSafeHwnd(), &window);
        EXPECT_EQ(CRect(window), r);
    }
}

// Each case draws the bubble on a clear canvas and finds the box that holds all the pure red
// pixels. That box must be about the size of the arrow image and lie on the side that faces the
// anchor.
TEST_F(PopupsTest, TheBubblesArrowStandsOnTheSideFacingItsAnchor) {
    // Arrows in pure red, so that they stand out from the dark body.
    constexpr Gdiplus::ARGB kArrow = 0xFFFF0000;
    const ValuesTest::SkinPicture left(L"popups_arrow_left", 8, 14, {kArrow});
    const ValuesTest::SkinPicture right(L"popups_arrow_right", 8, 14, {kArrow});
    const ValuesTest::SkinPicture top(L"popups_arrow_top", 14, 8, {kArrow});
    ASSERT_TRUE(left.Saved() && right.Saved() && top.Saved());
    // A bubble object with no window; its layout and drawing are checked here without one.
    Orvo::MAirBladder bubble;
    ASSERT_TRUE(bubble.LoadArrowLImage(left.Name()));
    ASSERT_TRUE(bubble.LoadArrowRImage(right.Name()));
    ASSERT_TRUE(bubble.LoadArrowTImage(top.Name()));
    using Side = Orvo::MAirBladder::ArrowSide;
    struct Case {
        int placement;
        Side side;
    };
    const Case cases[] = {
        {1, Side::kLeft}, {2, Side::kRight}, {3, Side::kTop}, {4, Side::kBottom}, {5, Side::kLeft}};
    const POINT anchor = {500, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Kind 4: no window and no timer are needed to lay it out.
        bubble.SetAirBladderMsg(L"A tip of some length", anchor, 4, c.placement);
        EXPECT_EQ(bubble.GetArrowSide(), c.side);
        const CRect place = bubble.GetBubbleRect();
        Gdiplus::Bitmap canvas(place.Width(), place.Height(), PixelFormat32bppARGB);
        {
            Gdiplus::Graphics graphics(&canvas);
            graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
            bubble.DrawBubble(graphics);
        }
        // Where the red lies, and that the body keeps clear of the arrow's band.
        CRect red(place.Width(), place.Height(), -1, -1);
        for (int y = 0; y < place.Height(); ++y) {
            for (int x = 0; x < place.Width(); ++x) {
                Gdiplus::Color pixel;
                canvas.GetPixel(x, y, &pixel);
                if (pixel.GetValue() == kArrow) {
                    red = CRect(std::min<int>(red.left, x), std::min<int>(red.top, y),
                                std::max<int>(red.right, x + 1), std::max<int>(red.bottom, y + 1));
                }
            }
        }
        ASSERT_FALSE(red.IsRectEmpty());
        const bool upright = c.side == Side::kLeft || c.side == Side::kRight;
        // Side arrows are 8 x 14 and top and bottom arrows 14 x 8, each allowed one pixel either
        // way.
        EXPECT_LE(std::abs(red.Width() - (upright ? 8 : 14)), 1);
        EXPECT_LE(std::abs(red.Height() - (upright ? 14 : 8)), 1);
        switch (c.side) {
            case Side::kLeft:
                EXPECT_EQ(red.left, 0);
                break;
            case Side::kRight:
                // The arrow ends one pixel in from the canvas's right edge.
                EXPECT_EQ(red.right, place.Width() - 1);
                break;
            case Side::kTop:
                EXPECT_EQ(red.top, 0);
                // Its point as near the anchor as it can: 25 pixels in from the left.
                EXPECT_EQ(red.left + 7, anchor.x - place.left);
                break;
            default:
                EXPECT_EQ(red.bottom, place.Height() - 1);
                EXPECT_LE(std::abs(red.left + 7 - (anchor.x - place.left)), 1);
                break;
        }
    }
}

// The 64 x 16 strip is loaded as 4 frames, and the frame moves on every third tick. Started from
// frame 0, 12 ticks give 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0: the first frame lasts two ticks, then
// each lasts three, and 3 wraps to 0.
TEST_F(PopupsTest, LoadingWindowAdvancesItsFrameEveryFewTicksAndWraps) {
    // A strip of four frames in the skin folder beside the test, one file per process.
    const std::wstring skins = Orvo::Manager::GetProgramDirectory() + L"skins";
    ::CreateDirectoryW(skins.c_str(), nullptr);
    ::CreateDirectoryW(Orvo::Manager::GetSkinDirectory().c_str(), nullptr);
    const std::wstring name =
        L"popups_test_frames_" + std::to_wstring(::GetCurrentProcessId()) + L".png";
    Gdiplus::Bitmap strip(64, 16, PixelFormat32bppARGB);
    ASSERT_TRUE(ValuesTest::SavePng(strip, Orvo::Manager::GetSkinDirectory() + name));

    auto loading = std::make_unique<Orvo::LoadingWnd>();
    ASSERT_TRUE(loading->LoadAnimateImage(name.c_str(), 4, 3));
    ASSERT_TRUE(loading->CreateDlg(m_owner.GetSafeHwnd(), CRect(100, 100, 300, 260)));
    std::wstring title;
    loading->GetWindowTextW(title);
    EXPECT_EQ(title, L"Loading Window");
    EXPECT_EQ(loading->GetFrameCount(), 4);
    // While stopped, timer ticks must leave the frame at 0.
    loading->SetRun(false);
    const auto tick = [&] {
        ::SendMessageW(loading->GetSafeHwnd(), WM_TIMER, Orvo::LoadingWnd::kAnimationTimerId, 0);
    };
    // Stopped: ticks change nothing.
    for (int i = 0; i < 6; ++i) {
        tick();
    }
    EXPECT_EQ(loading->GetFrame(), 0);
    loading->SetRun(true);
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        tick();
        frames.push_back(loading->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));
    // The window's images keep the file open until the window object goes.
    loading.reset();
    ::DeleteFileW((Orvo::Manager::GetSkinDirectory() + name).c_str());
}

// The tip's top-left corner sits at the given point. The two lines shown here come from the key
// and the description when the third argument is null. A longer third line makes the tip both
// taller and wider.
TEST_F(PopupsTest, KeyboardTipsFitTheirLines) {
    Orvo::CKeyboardTips tips;
    ASSERT_TRUE(tips.CreateTips(m_owner.GetSafeHwnd()));
    ASSERT_EQ(tips.SetAirBladderMsg(L"Ctrl + F5", L"Next profile", nullptr, POINT{200, 200}), 1);
    EXPECT_EQ(tips.GetLineCount(), 2);
    const CRect two = tips.GetTipsRect();
    EXPECT_EQ(two.left, 200);
    EXPECT_EQ(two.top, 200);
    EXPECT_TRUE(tips.IsWindowVisible());
    tips.SetAirBladderMsg(L"Ctrl + F5", L"Next profile", L"A much longer third line of text",
                          POINT{200, 200});
    const CRect three = tips.GetTipsRect();
    EXPECT_GT(three.Height(), two.Height());
    EXPECT_GT(three.Width(), two.Width());
}

}  // namespace
