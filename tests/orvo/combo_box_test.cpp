// Combo boxes on a real dialog and their drop-down popup, driven through the window
// procedures of both windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "values_test_support.h"
#include "orvo/combo_box.h"
#include "orvo/combo_popup.h"
#include "orvo/paint_manager.h"
#include "orvo/panel.h"
#include "orvo/render.h"

namespace {

using Orvo::CRect;
using OrvoTest::TestDialog;

// The combo's place on the dialog in client coordinates, 160 pixels wide and 30 high; the popup's
// expected position and width are measured against it.
const CRect kComboRect(20, 20, 180, 50);

// Gives each test one real, shown and active dialog; controls are made on it, and the dialog
// records each notification it receives in m_messages, which Codes filters by control id.
class ComboBoxTest : public ::testing::Test {
protected:
    // GDI+ is started once for the whole suite, before any dialog, canvas or skin picture needs
    // it.
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override {
        ASSERT_NE(m_dialog.CreateAt(60, 60, 420, 420), nullptr);
        // Active from the start, as a dialog the user clicks into is.
        m_dialog.ShowWindow(SW_SHOWNA);
        ::SetActiveWindow(m_dialog.GetSafeHwnd());
    }
    // Destroys the dialog only if SetUp made one, since a failed ASSERT in SetUp leaves no window;
    // the pump then runs any posted closes of popups before the next test starts.
    void TearDown() override {
        if (m_dialog.GetSafeHwnd() != nullptr) {
            m_dialog.DestroyWindow();
        }
        OrvoTest::PumpMessages();
    }
    // Makes the control through the dialog's class-name factory and casts the result to T, so
    // className must name a class of type T.
    template <typename T>
    T* Create(const wchar_t* className, UINT id, const RECT& rect, const wchar_t* text = L"") {
        return static_cast<T*>(m_dialog.CreateControl(className, id, rect, text, 1, 1));
    }
    // Makes the combo with id 8 at kComboRect and adds count items "item 0", "item 1" and so on,
    // each with data 100 plus its index, so item 2 carries 102.
    Orvo::MComboBox* ComboWith(int count) {
        auto* combo = Create<Orvo::MComboBox>(L"MComboBox", 8, kComboRect);
        for (int i = 0; i < count; ++i) {
            combo->AddItem((L"item " + std::to_wstring(i)).c_str(), 100 + i);
        }
        return combo;
    }
    // Moves, presses and releases at the same point, in the order a real click arrives; x and y
    // are dialog client coordinates.
    void Click(int x, int y) {
        m_dialog.Mouse(WM_MOUSEMOVE, x, y);
        m_dialog.Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        m_dialog.Mouse(WM_LBUTTONUP, x, y);
    }
    void ClickCombo() { Click(kComboRect.left + 40, kComboRect.top + 15); }
    // Returns the notification codes recorded for one control id, in the order they arrived.
    std::vector<UINT> Codes(UINT id) const {
        std::vector<UINT> codes;
        for (const auto& message : m_dialog.m_messages) {
            if (message.controlId == id) {
                codes.push_back(message.code);
            }
        }
        return codes;
    }

    TestDialog m_dialog;
};

// The expected heights fit rows of 30 plus 12: 1 item gives 42 and 3 give 3 x 30 + 12 = 102, while
// 8 and 12 items both give 8 x 30 + 12 = 252. Each pass removes its combo, so the next pass starts
// with no combo holding id 8.
TEST_F(ComboBoxTest, PopupIsEightRowsHighAtMost) {
    struct Case {
        int items;
        int height;
    };
    for (const Case& c : {Case{12, 252}, Case{3, 102}, Case{8, 252}, Case{1, 42}}) {
        Orvo::MComboBox* combo = ComboWith(c.items);
        ClickCombo();
        Orvo::CComboBoxWnd* popup = combo->GetDropDown();
        ASSERT_NE(popup, nullptr) << c.items;
        RECT place;
        ::GetWindowRect(popup->GetSafeHwnd(), &place);
        // The popup should open 2 pixels below the combo's bottom edge and level with its left
        // edge; it is converted to screen coordinates to compare with GetWindowRect.
        POINT below{kComboRect.left, kComboRect.bottom + 2};
        ::ClientToScreen(m_dialog.GetSafeHwnd(), &below);
        EXPECT_EQ(place.bottom - place.top, c.height) << c.items;
        EXPECT_EQ(place.right - place.left, kComboRect.Width());
        EXPECT_EQ(place.left, below.x);
        EXPECT_EQ(place.top, below.y);
        EXPECT_EQ(popup->GetList()->GetItemCount(), c.items);
        // The list's own height is not capped: 12 items give 360, although the window shows only
        // 252.
        EXPECT_EQ(popup->GetList()->GetListHeight(), c.items * 30);
        wchar_t className[32] = {};
        ::GetClassNameW(popup->GetSafeHwnd(), className, 32);
        EXPECT_STREQ(className, L"ComboWnd");
        // Removing the combo while its list is open takes the popup with it, so the next pass
        // opens a fresh one.
        m_dialog.GetPaintManager()->RemoveControl(combo);
        OrvoTest::PumpMessages();
    }
}

TEST_F(ComboBoxTest, PickingAnItemSelectsItNotifiesAndCloses) {
    Orvo::MComboBox* combo = ComboWith(5);
    ClickCombo();
    Orvo::CComboBoxWnd* popup = combo->GetDropDown();
    ASSERT_NE(popup, nullptr);
    HWND window = popup->GetSafeHwnd();
    // Row 2 of the list, which starts 6 pixels down the popup.
    const LPARAM row = MAKELPARAM(40, 6 + 2 * 30 + 15);
    // The real pointer rests on the picked row, as a user's does; left over the combo by an
    // earlier test, it would rightly guard the combo against reopening.
    POINT onRow{40, 6 + 2 * 30 + 15};
    ::ClientToScreen(window, &onRow);
    ::SetCursorPos(onRow.x, onRow.y);
    // Earlier notifications are cleared so that Codes sees only what this pick sends.
    m_dialog.m_messages.clear();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, row);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, row);
    ::SendMessageW(window, WM_LBUTTONUP, 0, row);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetTitle(), L"item 2");
    // The pick sends code 2 and nothing else, and its wParam carries the picked index.
    ASSERT_EQ(Codes(8), (std::vector<UINT>{2}));
    EXPECT_EQ(m_dialog.m_messages.back().wParam, 2u);
    // The popup's window survives until the pump runs, which is when it closes.
    OrvoTest::PumpMessages();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    // After a pick no guard is left on the combo, so the next click on it opens the list again.
    EXPECT_FALSE(combo->IsReopenGuarded());
}

// Presses on row 0 at y 21 and releases on row 3 at y 111. The test expects no selection, no
// notification and the popup still open.
TEST_F(ComboBoxTest, AReleaseOffThePressedRowPicksNothing) {
    Orvo::MComboBox* combo = ComboWith(5);
    ClickCombo();
    HWND window = combo->GetDropDown()->GetSafeHwnd();
    m_dialog.m_messages.clear();
    ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 6 + 15));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 6 + 15));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 6 + 3 * 30 + 15));
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(Codes(8).empty());
    EXPECT_NE(combo->GetDropDown(), nullptr);
}

// With the list open, a second click on the combo must close it and leave it closed instead of
// reopening it. The guard that stops the reopen must be gone once that click is handled.
TEST_F(ComboBoxTest, ClickingTheComboWhileItsListIsOpenClosesItForGood) {
    Orvo::MComboBox* combo = ComboWith(4);
    ClickCombo();
    ASSERT_NE(combo->GetDropDown(), nullptr);
    // The pointer rests on the combo, as it does when the user clicks it.
    POINT onCombo{kComboRect.left + 40, kComboRect.top + 15};
    ::ClientToScreen(m_dialog.GetSafeHwnd(), &onCombo);
    ::SetCursorPos(onCombo.x, onCombo.y);
    // This click lands on the combo while its popup is still open.
    ClickCombo();
    OrvoTest::PumpMessages();
    EXPECT_EQ(combo->GetDropDown(), nullptr);
    EXPECT_FALSE(combo->IsReopenGuarded());
    // The next click opens it again.
    ClickCombo();
    EXPECT_NE(combo->GetDropDown(), nullptr);
}

// RemoveControl returns true for a control the manager held, and the popup window is gone at once,
// before any pump.
TEST_F(ComboBoxTest, RemovingTheComboWithItsListOpenClosesTheList) {
    Orvo::MComboBox* combo = ComboWith(4);
    ClickCombo();
    HWND window = combo->GetDropDown()->GetSafeHwnd();
    EXPECT_TRUE(m_dialog.GetPaintManager()->RemoveControl(combo));
    EXPECT_FALSE(::IsWindow(window));
    OrvoTest::PumpMessages();
}

// A user's click on one grouped combo unchecks the other member of its group. Once second moves to
// group "other", checking first no longer affects second.
TEST_F(ComboBoxTest, GroupedCombosCheckOneAtATime) {
    // Only a panel's factory makes these; the dialog takes them as they are.
    auto* first = static_cast<Orvo::MComboBox2*>(m_dialog.GetPaintManager()->AddControl(
        std::make_unique<Orvo::MComboBox2>(&m_dialog, 11, CRect(20, 100, 180, 130), 1, 1)));
    auto* second = static_cast<Orvo::MComboBox2*>(m_dialog.GetPaintManager()->AddControl(
        std::make_unique<Orvo::MComboBox2>(&m_dialog, 12, CRect(200, 100, 360, 130), 1, 1)));
    // SetControlCheck sets first's state without touching the group.
    first->SetControlCheck(1);
    EXPECT_EQ(first->GetCheck(), 1);
    // The point (220, 115) lies inside second's rect (200, 100, 360, 130).
    Click(220, 115);
    EXPECT_EQ(second->GetCheck(), 1);
    EXPECT_EQ(first->GetCheck(), 0);
    second->SetGroupName(L"other");
    first->SetControlCheck(1);
    EXPECT_EQ(second->GetCheck(), 1);
}

// SetCheck that changes the check resets the other members of the group. Only the members with the
// same owner are reset, so the combo in the panel keeps its check.
TEST_F(ComboBoxTest, GroupedCombosFollowTheRadioButtonsRulesWithinTheirOwner) {
    auto* first = static_cast<Orvo::MComboBox2*>(m_dialog.GetPaintManager()->AddControl(
        std::make_unique<Orvo::MComboBox2>(&m_dialog, 11, CRect(20, 100, 180, 130), 1, 1)));
    auto* second = static_cast<Orvo::MComboBox2*>(m_dialog.GetPaintManager()->AddControl(
        std::make_unique<Orvo::MComboBox2>(&m_dialog, 12, CRect(200, 100, 360, 130), 1, 1)));
    // A member of the same group in a panel belongs to another owner.
    auto* panel = static_cast<Orvo::MPanel*>(m_dialog.GetPaintManager()->AddControl(
        std::make_unique<Orvo::MPanel>(&m_dialog, 30, CRect(20, 200, 360, 300), 1)));
    auto* inPanel = static_cast<Orvo::MComboBox2*>(
        panel->CreateControl(L"MComboBox2", 13, CRect(20, 220, 180, 250), L"", 1, 1));
    ASSERT_NE(inPanel, nullptr);
    // Checked before the group changes, so the assert at the end can show that the reset passed it
    // by.
    inPanel->SetControlCheck(1);

    // SetControlCheck leaves the group alone.
    first->SetControlCheck(1);
    second->SetControlCheck(1);
    EXPECT_EQ(first->GetCheck(), 1);
    EXPECT_EQ(second->GetCheck(), 1);
    // SetCheck that changes the check resets the group, unchecking too.
    EXPECT_EQ(second->SetCheck(0), 0);
    EXPECT_EQ(first->GetCheck(), 0);
    EXPECT_EQ(first->SetCheck(1), 1);
    EXPECT_EQ(second->GetCheck(), 0);
    EXPECT_EQ(inPanel->GetCheck(), 1) << "the reset stays within the owner's controls";

    // A disabled member keeps its check through SetCheck, not through SetControlCheck.
    second->SetEnabled(0);
    // The disabled member refuses the check, so first keeps its own.
    EXPECT_EQ(second->SetCheck(1), 0);
    EXPECT_EQ(first->GetCheck(), 1);
    // SetControlCheck still checks the disabled member and leaves first checked, so two members of
    // the group end up checked.
    second->SetControlCheck(1);
    EXPECT_EQ(second->GetCheck(), 1);
    EXPECT_EQ(first->GetCheck(), 1);
}

// The frame colours, in the order given, are normal, hovered, pressed and disabled; the skin
// picture is made from them and saved under the given name.
TEST_F(ComboBoxTest, EveryStateIsPrePaintedSoAStateChangeOnlyCopies) {
    // Frames: normal blue, hovered green, pressed red, disabled grey.
    const std::vector<Gdiplus::ARGB> frames = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF808080};
    const ValuesTest::SkinPicture strip(L"combo_states", 40, 30, frames);
    ASSERT_TRUE(strip.Saved());
    Orvo::MComboBox* combo = ComboWith(0);
    // SetImage returns 1 once the picture is loaded as 4 states.
    ASSERT_EQ(combo->SetImage(strip.Name(), 4), 1);
    Orvo::MemoryCanvas canvas(kComboRect.right + 1, kComboRect.bottom + 1);
    // Draws the combo onto a canvas big enough to hold kComboRect at its place, flushes GDI so the
    // drawing has reached the bitmap, and reads one pixel inside the frame. The mask drops the top
    // byte, so the result compares against plain RGB values.
    const auto shown = [&] {
        combo->DrawControl(canvas.GetDC(), kComboRect);
        ::GdiFlush();
        return canvas.GetPixel(kComboRect.left + 20, kComboRect.top + 15) & 0xFFFFFF;
    };
    EXPECT_EQ(shown(), 0x0000FFu);
    // The cache holds the four states side by side.
    BITMAP cache = {};
    ::GetObjectW(::GetCurrentObject(combo->GetMemDC(), OBJ_BITMAP), sizeof(cache), &cache);
    // Four states side by side, each as wide as the combo: 4 x 160 = 640 pixels.
    EXPECT_EQ(cache.bmWidth, 4 * kComboRect.Width());
    struct Case {
        const char* step;
        std::function<void()> change;
        DWORD pixel;
    };
    const POINT inside = {kComboRect.left + 40, kComboRect.top + 15};
    // Each step changes the state through the combo's own mouse handlers. Afterwards the update
    // flag must be set, and the drawn pixel must show the matching state taken from the cache.
    const Case cases[] = {
        {"hovered", [&] { combo->OnControlMouseMove(0, inside); }, 0x00FF00},
        {"pressed", [&] { combo->OnControlLButtonDown(MK_LBUTTON, inside); }, 0xFF0000},
        {"left",
         [&] {
             // The release at (1, 1) falls outside kComboRect, so the combo is neither pressed nor
             // hovered and shows the normal blue.
             combo->OnControlLButtonUp(0, POINT{1, 1});
         },
         0x0000FF},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(combo->GetUpdate()) << c.step << ": the cache was thrown away";
        EXPECT_EQ(shown(), c.pixel) << c.step;
    }
    combo->SetEnabled(0);
    EXPECT_EQ(shown(), 0x808080u);
    // The image cache lets go of the strip's file before it is deleted.
    m_dialog.DestroyWindow();
}

// Index -1 appends. A non-negative index inserts before the item at that index, and the return
// value is the new count minus one. An index past the end, any index below -1, or index 0 on an
// empty list is refused with -1 and adds nothing. For example, "before first" at 0 makes three
// items and returns 2, and "middle" at 2 makes four and returns 3.
TEST_F(ComboBoxTest, ComboInsertReturnsCountMinusOneAndRefusesBadIndexes) {
    auto* combo = Create<Orvo::MComboBox>(L"MComboBox", 8, CRect(10, 10, 160, 40));
    ASSERT_NE(combo, nullptr);
    struct Case {
        int index;
        const wchar_t* text;
        int result;
    };
    const Case cases[] = {
        {0, L"on an empty list", -1},
        {-1, L"first", 0},
        {-1, L"second", 1},
        {0, L"before first", 2},
        {3, L"past end", -1},
        {-2, L"negative", -1},
        {2, L"middle", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combo->InsertItem(c.index, c.text, 0), c.result) << c.index;
    }
    EXPECT_EQ(combo->GetItemText(0), L"before first");
    EXPECT_EQ(combo->GetItemText(1), L"first");
    EXPECT_EQ(combo->GetItemText(2), L"middle");
    EXPECT_EQ(combo->GetItemText(3), L"second");
    // Index 4 lies past the four items, so the text comes back empty.
    EXPECT_EQ(combo->GetItemText(4), L"");
}

// SetCurSel returns 1 on success and 0 for an index out of range, leaving the selection unchanged;
// -1 clears the selection, the title and the current data. SelectData selects the item that
// carries the given data and returns 0 when no item carries it.
TEST_F(ComboBoxTest, ComboSelectionAndTitle) {
    auto* combo = Create<Orvo::MComboBox>(L"MComboBox", 8, CRect(10, 10, 160, 40));
    for (int i = 0; i < 3; ++i) {
        combo->AddItem((L"item " + std::to_wstring(i)).c_str(), 100 + i);
    }
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_EQ(combo->GetTitle(), L"item 1");
    EXPECT_EQ(combo->GetCurData(), 101);
    EXPECT_EQ(combo->SetCurSel(3), 0);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->SelectData(102), 1);
    EXPECT_EQ(combo->GetTitle(), L"item 2");
    EXPECT_EQ(combo->SelectData(7), 0);
    EXPECT_EQ(combo->GetCurSel(), 2);
    // Renaming the selected item changes the title at once.
    EXPECT_TRUE(combo->SetItemText(2, L"renamed"));
    EXPECT_EQ(combo->GetTitle(), L"renamed");
    EXPECT_FALSE(combo->SetItemText(5, L"nothing"));
    EXPECT_EQ(combo->SetCurSel(-1), 1);
    EXPECT_EQ(combo->GetTitle(), L"");
    EXPECT_EQ(combo->GetCurData(), 0);
}

// Each case starts from the items a, b and c, selects one, and deletes one. The selection must
// stay within the items that remain and keep pointing at the item it points at now.
TEST_F(ComboBoxTest, ComboDeleteKeepsTheSelectionInsideTheItems) {
    struct Case {
        int selected;
        int deleted;
        int selectionAfter;
        const wchar_t* titleAfter;
    };
    const Case cases[] = {
        {2, 2, 1, L"b"},   // the last item, selected, goes: the new last one
        {0, 2, 0, L"a"},   // an item after the selection goes
        {1, 0, 1, L"c"},   // an item before it goes: the index stays
        {-1, 1, -1, L""},  // no selection stays none
    };
    for (const Case& c : cases) {
        // Made with the dialog as parent, but never handed to its paint manager.
        Orvo::MComboBox combo(&m_dialog, 1, CRect(0, 0, 100, 30), 1, 1);
        for (const wchar_t* text : {L"a", L"b", L"c"}) {
            combo.AddItem(text);
        }
        combo.SetCurSel(c.selected);
        EXPECT_TRUE(combo.DeleteItem(c.deleted));
        EXPECT_EQ(combo.GetCurSel(), c.selectionAfter) << c.selected << " " << c.deleted;
        EXPECT_EQ(combo.GetTitle(), c.titleAfter) << c.selected << " " << c.deleted;
    }
    Orvo::MComboBox single(&m_dialog, 1, CRect(0, 0, 100, 30), 1, 1);
    single.AddItem(L"only");
    single.SetCurSel(0);
    // Index 1 lies past the only item, so DeleteItem refuses it and keeps the selection.
    EXPECT_FALSE(single.DeleteItem(1));
    EXPECT_TRUE(single.DeleteItem(0));
    EXPECT_EQ(single.GetCurSel(), -1);
    EXPECT_EQ(single.GetTitle(), L"");
}

// A colour combo starts with the area colour checked here. A click inside its rect sends code 2
// once to the dialog, and SetAreaColor then replaces the colour.
TEST_F(ComboBoxTest, ColourComboNotifiesOnARelease) {
    auto combo = std::make_unique<Orvo::CColorCombo>(&m_dialog, 9, CRect(10, 10, 110, 40), 1, 1);
    Orvo::CColorCombo* raw = combo.get();
    // After the move the unique_ptr is empty, so raw is the only pointer the test keeps to the
    // control the manager now holds.
    m_dialog.GetPaintManager()->AddControl(std::move(combo));
    EXPECT_EQ(raw->GetAreaColor(), Orvo::Argb(0xFEFFFF00));
    Click(50, 25);
    EXPECT_EQ(Codes(9), (std::vector<UINT>{2}));
    raw->SetAreaColor(Orvo::Argb(0xFF00FF00));
    EXPECT_EQ(raw->GetAreaColor(), Orvo::Argb(0xFF00FF00));
}

}  // namespace
