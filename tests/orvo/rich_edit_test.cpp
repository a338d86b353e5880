// The windowless rich edit on a real dialog: the system's text services behind it, keys and
// clicks sent through the dialog's window procedure, rich text streamed out and back in.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "orvo/paint_manager.h"
#include "orvo/rich_edit.h"

namespace {

using Orvo::CRect;
using OrvoTest::TestDialog;

// Each test gets a shown dialog at (40,40) holding rich edit 6 with the text start; a test is
// skipped when IsReady reports no text services.
class RichEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override {
        ASSERT_NE(m_dialog.CreateAt(40, 40, 420, 300), nullptr);
        // SW_SHOWNA shows the dialog without activating it, so activation is set explicitly
        // afterwards.
        m_dialog.ShowWindow(SW_SHOWNA);
        ::SetActiveWindow(m_dialog.GetSafeHwnd());
        m_edit = static_cast<Orvo::MRichEdit*>(
            m_dialog.CreateControl(L"MRichEdit", 6, CRect(10, 10, 300, 40), L"start", 1, 1));
        ASSERT_NE(m_edit, nullptr);
        if (!m_edit->IsReady()) {
            GTEST_SKIP() << "the system's rich edit text services are missing";
        }
    }
    void TearDown() override {
        if (m_dialog.GetSafeHwnd() != nullptr) {
            m_dialog.DestroyWindow();
        }
    }
    // The move comes before the press so the dialog sees the pointer over the point before the
    // button goes down.
    void Click(int x, int y) {
        m_dialog.Mouse(WM_MOUSEMOVE, x, y);
        m_dialog.Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        m_dialog.Mouse(WM_LBUTTONUP, x, y);
    }
    // Sends one WM_CHAR per character, each with a repeat count of 1.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) {
            m_dialog.Send(WM_CHAR, c, 1);
        }
    }

    TestDialog m_dialog;
    Orvo::MRichEdit* m_edit = nullptr;
};

TEST_F(RichEditTest, TextSelectionReplacementAndUndo) {
    EXPECT_EQ(m_edit->GetText(), L"start");
    m_edit->SetSel(0, 2);
    long start = -1;
    long end = -1;
    m_edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    // Selection 0..2 covers st, so replacing it with re turns start into reart.
    m_edit->ReplaceSel(L"re");
    EXPECT_EQ(m_edit->GetText(), L"reart");
    EXPECT_TRUE(m_edit->CanUndo());
    EXPECT_TRUE(m_edit->Undo());
    EXPECT_EQ(m_edit->GetText(), L"start");
    m_edit->SetText(L"");
    EXPECT_EQ(m_edit->GetTextLength(), 0);
}

TEST_F(RichEditTest, ClickFocusesAndTypingReachesTheText) {
    m_edit->SetText(L"");
    Click(100, 25);
    EXPECT_TRUE(m_edit->IsFocused());
    // Cleared after the click so only the messages caused by typing are searched.
    m_dialog.m_messages.clear();
    Type(L"abc");
    EXPECT_EQ(m_edit->GetText(), L"abc");
    // A message with code 26 from control 6 must appear at least once.
    const bool changed =
        std::any_of(m_dialog.m_messages.begin(), m_dialog.m_messages.end(),
                    [](const auto& m) { return m.controlId == 6 && m.code == 26; });
    EXPECT_TRUE(changed);
    EXPECT_EQ(m_edit->GetControlTitle(), L"abc");
}

TEST_F(RichEditTest, ReadOnlyAndLimitedTextRefuseTyping) {
    m_edit->SetText(L"");
    Click(100, 25);
    // The limit is set after the text was emptied, so of six typed characters only the first three
    // stay.
    m_edit->SetLimitText(3);
    Type(L"abcdef");
    EXPECT_EQ(m_edit->GetText(), L"abc");
    m_edit->SetReadOnly(true);
    Type(L"x");
    EXPECT_EQ(m_edit->GetText(), L"abc");
}

TEST_F(RichEditTest, OnlyAMultiLineEditTakesEnterAndKeepsEveryLine) {
    struct Case {
        bool multiLine;
        std::wstring text;
        LRESULT lines;
    };
    // Rich text ends a paragraph with a carriage return.
    const Case cases[] = {{false, L"onetwo", 1}, {true, L"one\rtwo", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiLine);
        m_edit->SetMultiLine(c.multiLine);
        EXPECT_EQ(m_edit->IsMultiLine(), c.multiLine);
        m_edit->SetText(L"one");
        Click(100, 25);
        // The expected texts need the insertion point after one; Enter then arrives as key down,
        // character and key up, the way a keyboard sends it.
        m_edit->SetSel(-1, -1);
        m_dialog.Send(WM_KEYDOWN, VK_RETURN, 1);
        m_dialog.Send(WM_CHAR, L'\r', 1);
        m_dialog.Send(WM_KEYUP, VK_RETURN, 1);
        Type(L"two");
        EXPECT_EQ(m_edit->GetText(), c.text);
        // The line count is asked of the text services directly, bypassing the control's own
        // accessors.
        EXPECT_EQ(m_edit->TxSendMessage(EM_GETLINECOUNT, 0, 0), c.lines);
    }
}

TEST_F(RichEditTest, RichTextGoesOutAndComesBackIn) {
    m_edit->SetText(L"Macro \x00e9t\x00e9 1");
    const std::string rtf = m_edit->SaveRtf();
    ASSERT_GE(rtf.size(), 5u);
    EXPECT_EQ(rtf.compare(0, 5, "{\\rtf"), 0) << rtf.substr(0, 40);
    auto* other = static_cast<Orvo::MRichEdit*>(
        m_dialog.CreateControl(L"MRichEdit", 7, CRect(10, 60, 300, 90), L"", 1, 1));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->LoadRtf(rtf));
    EXPECT_EQ(other->GetText(), L"Macro \x00e9t\x00e9 1");
}

TEST_F(RichEditTest, RemovingAFocusedEditLeavesTheDialogWorking) {
    Click(100, 25);
    // No expectation follows: the test passes when the character sent after the focused edit is
    // removed, and the pumped messages, are handled without it.
    EXPECT_TRUE(m_dialog.GetPaintManager()->RemoveControl(m_edit));
    m_dialog.Send(WM_CHAR, L'x', 1);
    OrvoTest::PumpMessages();
}

}  // namespace
