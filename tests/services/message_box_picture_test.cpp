// The factory-reset question as the user sees it, in English and in Chinese, compared with
// the committed pictures in tests/data/services (TAVIK_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "../orvo/render_test_support.h"
#include "app/services/language_text.h"
#include "app/services/ui_message_box.h"
#include "orvo/manager.h"

namespace {

// The timer callback sets this; the test reads it after the modal call returns. It is reset before
// each language so that a picture from the previous language cannot pass the check.
std::unique_ptr<Orvo::MemoryCanvas> g_picture;

// Fires every 20 ms on the test thread while ShowMessageBox's modal loop dispatches messages; it
// returns early until the box exists and is visible, then kills its own timer.
void CALLBACK CaptureOpenBox(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = ::FindWindowW(tavik::kMessageBoxWindowClass, tavik::kMessageBoxWindowTitle);
    if (box == nullptr || !::IsWindowVisible(box)) {
        return;
    }
    ::KillTimer(nullptr, timer);
    // Lets pending paint messages run so that the capture shows a fully drawn box.
    RenderTest::LetWindowsPaint();
    RECT bounds;
    ::GetWindowRect(box, &bounds);
    // Sized to the whole window rectangle, frame included.
    g_picture = std::make_unique<Orvo::MemoryCanvas>(bounds.right - bounds.left,
                                                     bounds.bottom - bounds.top);
    // A failed capture leaves the pointer null, which the test's ASSERT_NE then reports.
    if (!RenderTest::CaptureWindow(box, *g_picture)) {
        g_picture.reset();
    }
    // Closing the box ends ShowMessageBox, which the test expects to return kMessageBoxDeclined.
    tavik::CloseMessageBoxes();
}

TEST(MessageBoxPicture, TheFactoryResetQuestionInBothLanguages) {
    Orvo::Manager::InitGdiplus();
    Orvo::Manager::SetInstance(::GetModuleHandleW(nullptr));
    for (int language : {1033, 2052}) {
        SCOPED_TRACE(language);
        tavik::SetCurrentLanguage(language);
        Orvo::Manager::SetLanguage(language);
        g_picture.reset();
        ::SetTimer(nullptr, 0, 20, &CaptureOpenBox);
        EXPECT_EQ(
            tavik::ShowMessageBox(tavik::GetLanguageText(571), nullptr, tavik::GetLanguageText(570),
                                  tavik::kMessageBoxStyleQuestion),
            tavik::kMessageBoxDeclined);
        ASSERT_NE(g_picture, nullptr);
        // There is one committed picture per language, named by the language number.
        const std::wstring golden = RenderTest::WindowsPath(TAVIK_SOURCE_DIR) +
                                    L"\\tests\\data\\services\\message_box_" +
                                    std::to_wstring(language) + L".png";
        const std::string problem = RenderTest::CompareWithPicture(*g_picture, golden, 24);
        EXPECT_TRUE(problem.empty()) << problem;
    }
}

}  // namespace
