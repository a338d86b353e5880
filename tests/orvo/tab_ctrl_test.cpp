// Tab strips on a real dialog, driven through its window procedure.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "core_test_support.h"
#include "values_test_support.h"
#include "orvo/control_factory.h"
#include "orvo/render.h"
#include "orvo/tab_ctrl.h"

namespace {

using Orvo::CRect;
using OrvoTest::RecordingControl;
using OrvoTest::TestDialog;

// Control id of the strip, checked as the sender of notifications.
constexpr UINT kTabsId = 48;

// Four vertical tabs, 190 wide and 60 high, on a strip at (0,50)-(700,470). Each tab owns a
// recording page at (200,50)-(700,470), and the tab ids 1 to 4 differ from the indices 0 to 3.
class TabCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override {
        ASSERT_NE(m_dialog.CreateAt(20, 20, 900, 500), nullptr);
        m_tabs = static_cast<Orvo::MTabCtrl*>(
            m_dialog.CreateControl(L"MTabCtrl", kTabsId, CRect(0, 50, 700, 470), L"", 1, 1));
        ASSERT_NE(m_tabs, nullptr);
        m_tabs->SetTabCtrlWidth(190);
        m_tabs->SetItemHeight(60, 0, 1);
        for (UINT i = 0; i < 4; ++i) {
            m_pages[i] = m_dialog.Add(100 + i, CRect(200, 50, 700, 470));
            m_tabs->InsertItem(i + 1, L"Tab", nullptr, m_pages[i]);
        }
        // Clearing after setup leaves each test only the messages it causes itself.
        m_dialog.m_messages.clear();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    std::vector<int> VisiblePages() const {
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i) {
            if (m_pages[i]->IsVisible()) {
                shown.push_back(i);
            }
        }
        return shown;
    }

    TestDialog m_dialog;
    Orvo::MTabCtrl* m_tabs = nullptr;
    RecordingControl* m_pages[4] = {};
};

TEST_F(TabCtrlTest, VerticalTabsStackOnePixelApartAndTheFirstIsSelected) {
    for (int i = 0; i < 4; ++i) {
        // Each 60-pixel tab is followed by one pixel of gap: tops 50, 111, 172 and 233.
        const int top = 50 + i * 61;
        EXPECT_EQ(CRect(m_tabs->GetItemInfo(i)->rect), CRect(0, top, 190, top + 60)) << i;
    }
    EXPECT_EQ(0, m_tabs->GetSelectItem());
    EXPECT_EQ(std::vector<int>{0}, VisiblePages());
    EXPECT_EQ(nullptr, m_tabs->GetItemInfo(4));
    // An index of -1 yields id 0, while index 2 yields the id 3 given at insertion.
    EXPECT_EQ(0u, m_tabs->GetItemID(-1));
    EXPECT_EQ(3u, m_tabs->GetItemID(2));
}

TEST_F(TabCtrlTest, SelectingSendsOneNotificationAndShowsOnlyThatPage) {
    // Tab 0 is already selected after setup, so selecting it again must leave the message list
    // empty.
    EXPECT_EQ(0, m_tabs->SetSelectItem(0));
    EXPECT_TRUE(m_dialog.m_messages.empty()) << "the selected tab again sends nothing";

    EXPECT_EQ(0, m_tabs->SetSelectItem(2));
    ASSERT_EQ(1u, m_dialog.m_messages.size());
    EXPECT_EQ(kTabsId, m_dialog.m_messages[0].controlId);
    EXPECT_EQ(Orvo::kNotifyPressed, m_dialog.m_messages[0].code);
    // wParam carries the newly selected index.
    EXPECT_EQ(2u, m_dialog.m_messages[0].wParam);
    EXPECT_EQ(std::vector<int>{2}, VisiblePages());

    // A press on the second tab selects it.
    m_dialog.Mouse(WM_MOUSEMOVE, 60, 50 + 61 + 30);
    // y = 141 is the middle of the second tab (111..171), and x = 60 lies inside the 190-pixel
    // strip.
    m_dialog.Mouse(WM_LBUTTONDOWN, 60, 50 + 61 + 30, MK_LBUTTON);
    m_dialog.Mouse(WM_LBUTTONUP, 60, 50 + 61 + 30);
    EXPECT_EQ(1, m_tabs->GetSelectItem());
    EXPECT_EQ(std::vector<int>{1}, VisiblePages());
    // The click adds exactly one message to the one from SetSelectItem(2).
    EXPECT_EQ(2u, m_dialog.m_messages.size());
}

TEST_F(TabCtrlTest, HidingTheSelectedTabMovesTheSelectionToTheLastVisibleTab) {
    m_tabs->SetSelectItem(1);
    m_tabs->SetItemVisible(1, 0);
    // With tab 1 hidden, the selection goes to index 3, the last visible tab, rather than to a
    // neighbour.
    EXPECT_EQ(3, m_tabs->GetSelectItem());
    EXPECT_EQ(std::vector<int>{3}, VisiblePages());
    EXPECT_TRUE(CRect(m_tabs->GetItemInfo(1)->rect).IsRectNull());
    // The tabs after the hidden one move up into its place.
    EXPECT_EQ(50 + 61, m_tabs->GetItemInfo(2)->rect.top);
}

TEST_F(TabCtrlTest, ItemWidthFitsTheStripBetweenMinimumAndPreferred) {
    struct Case {
        int preferred;
        int minimum;
        int expected;
    };
    // Four tabs in 700 pixels fit at 175 each.
    const Case cases[] = {
        {190, 150, 175}, {190, 180, 180}, {150, 100, 150}, {190, 0, 190}, {120, -5, 120}};
    for (const Case& c : cases) {
        m_tabs->SetItemWidth(c.preferred, c.minimum, 1);
        EXPECT_EQ(c.expected, m_tabs->GetItemWidth()) << c.preferred << " " << c.minimum;
    }
}

TEST_F(TabCtrlTest, DeletingTabsDownToNoneDividesByNothing) {
    // Deleting from the last index down keeps the remaining indices valid at every step.
    for (int i = 3; i >= 0; --i) {
        m_tabs->DeleteItem(i);
    }
    EXPECT_EQ(0, m_tabs->GetItemCount());
    EXPECT_EQ(-1, m_tabs->GetSelectItem());
    // With no tabs left, the width falls back to the preferred 190.
    m_tabs->SetItemWidth(190, 150, 1);
    EXPECT_EQ(190, m_tabs->GetItemWidth());
    // CreatePanel gives null while the strip has no tabs.
    EXPECT_EQ(nullptr, m_tabs->CreatePanel(L"MPanel", 9, CRect(0, 0, 10, 10)));
}

TEST_F(TabCtrlTest, AnAnimatedChangeSlidesTheSelectedLookFromTheOldTabToTheNew) {
    // State frames: normal black, hovered green, selected red.
    const ValuesTest::SkinPicture strip(L"tab_states", 20, 20,
                                        {0xFF000000, 0xFF00FF00, 0xFFFF0000});
    ASSERT_TRUE(strip.Saved());
    ASSERT_EQ(m_tabs->SetImage(strip.Name(), 3), 1);
    m_tabs->EnableAnimateChangeTab(true);
    // One pixel larger than the strip's right and bottom coordinates, 700 and 470, so the whole
    // control fits.
    Orvo::MemoryCanvas canvas(701, 471);
    // The tabs whose middle shows the selected look.
    const auto selectedLook = [&] {
        m_tabs->DrawControl(canvas.GetDC(), m_tabs->GetRect());
        ::GdiFlush();
        std::vector<int> red;
        for (int i = 0; i < 4; ++i) {
            if ((canvas.GetPixel(10, 50 + 61 * i + 30) & 0xFFFFFF) == 0xFF0000) {
                red.push_back(i);
            }
        }
        return red;
    };
    EXPECT_EQ(selectedLook(), std::vector<int>{0});
    m_tabs->SetSelectItem(2);
    EXPECT_EQ(selectedLook(), std::vector<int>{0}) << "the slide starts at the old tab";
    // A tenth of the strip's 420 pixels a tick: half-way after five, over tab 1.
    for (int tick = 0; tick < 5; ++tick) {
        // The ticks are driven directly instead of waiting for a real timer.
        m_tabs->OnControlTimer();
    }
    EXPECT_EQ(m_tabs->GetAnimateOffset(), 210);
    EXPECT_EQ(selectedLook(), std::vector<int>{1});
    for (int tick = 0; tick < 5; ++tick) {
        m_tabs->OnControlTimer();
    }
    // After ten ticks the offset is back to 0 and the selected look sits on tab 2.
    EXPECT_EQ(m_tabs->GetAnimateOffset(), 0);
    EXPECT_EQ(selectedLook(), std::vector<int>{2});
    // The image cache lets go of the strip's file before it is deleted.
    m_dialog.DestroyWindow();
}

// The two pages share one rectangle, so only their visibility tells which row is selected.
TEST(TabCtrl1Test, ClickOnARowSelectsItShowsItsPageAndSends2) {
    OrvoTest::StartGdiplus();
    TestDialog dialog;
    ASSERT_NE(dialog.CreateAt(20, 20, 600, 400), nullptr);
    auto* tabs = static_cast<Orvo::CTabCtrl1*>(
        dialog.CreateControl(L"CTabCtrl1", 33, CRect(1, 100, 201, 400), L"", 1, 1));
    ASSERT_NE(tabs, nullptr);
    RecordingControl* first = dialog.Add(35, CRect(202, 50, 600, 400));
    RecordingControl* second = dialog.Add(38, CRect(202, 50, 600, 400));
    // AddItem returns the new row's index.
    EXPECT_EQ(0, tabs->AddItem(L"General", 651, first));
    EXPECT_EQ(1, tabs->AddItem(L"About", 655, second));
    tabs->SetSelectItem(0);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(dialog.m_messages.empty()) << "SetSelectItem never notifies";

    // 100 + 60 + 30 lands half-way down the second 60-pixel row, which runs from 160 to 220.
    const int y = 100 + 60 + 30;
    dialog.Mouse(WM_MOUSEMOVE, 100, y);
    dialog.Mouse(WM_LBUTTONDOWN, 100, y, MK_LBUTTON);
    dialog.Mouse(WM_LBUTTONUP, 100, y);
    EXPECT_EQ(1, tabs->GetSelectItem());
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    ASSERT_EQ(1u, dialog.m_messages.size());
    EXPECT_EQ(Orvo::kNotifyClicked, dialog.m_messages[0].code);
    // lParam carries the clicked row's index.
    EXPECT_EQ(1, dialog.m_messages[0].lParam);

    // Below the last row nothing is selected or sent.
    dialog.Mouse(WM_MOUSEMOVE, 100, 350);
    dialog.Mouse(WM_LBUTTONDOWN, 100, 350, MK_LBUTTON);
    dialog.Mouse(WM_LBUTTONUP, 100, 350);
    // y = 350 lies below both rows, so the selection stays at 1 and no message is added.
    EXPECT_EQ(1, tabs->GetSelectItem());
    EXPECT_EQ(1u, dialog.m_messages.size());
    dialog.DestroyWindow();
}

}  // namespace
