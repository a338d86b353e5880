/*
 * Tests the firmware update dialog by running it modally against a helper executable next to the
 * test binary, picked by a script name passed through the TAVIK_BURN_SCRIPT environment variable.
 * Flash sets that variable and starts a watcher thread that posts the dialog's close message with
 * kClosedByUser unless DoModal has already returned. It then runs DoModal and collects the result,
 * last status and last progress. Success, and a tool that ends without its end line, must close
 * the dialog on its own; a missing device or a missing tool must leave it open until the user
 * closes it. SetUpTestSuite gives the Orvo manager the module instance and sets the language
 * before any GetLanguageText comparison.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/services/language_text.h"
#include "app/update/upgrade_dlg.h"
#include "orvo/dialog.h"
#include "orvo/manager.h"

namespace tavik {
namespace {

// DoModal's result when the dialog closes on its own; the watcher posts kClosedByUser as wParam,
// so the two results show who closed it.
constexpr int kClosedByItself = 1;
constexpr int kClosedByUser = 2;

// If no backslash is found, npos + 1 wraps to 0 and the result is empty; for "C:\t\a.exe" it is
// "C:\t\".
std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Runs the flashing window on the stand-in tool with a script; after `userWaitsMs` a user
// closes it if it is still open. Its result, status and progress.
struct FlashRun {
    int result;
    std::wstring status;
    int progress;
};

FlashRun Flash(const char* script, const std::wstring& tool, int userWaitsMs = 4000) {
    SetEnvironmentVariableA("TAVIK_BURN_SCRIPT", script);
    UpgradeDlg dialog;
    std::atomic<bool> done{false};
    std::thread user([&] {
        // Polling in 50 ms steps lets the thread stop soon after done is set; 4000 ms means at
        // most 80 sleeps.
        for (int waited = 0; waited < userWaitsMs && !done; waited += 50) {
            Sleep(50);
        }
        // If the dialog has already returned, no window with this title is found and nothing is
        // posted.
        if (HWND window = FindWindowW(nullptr, L"UpgradeDlg")) {
            PostMessageW(window, Orvo::kCloseDialogMessage, kClosedByUser, 0);
        }
    });
    // The tool path is quoted so that spaces in the program directory survive; the other arguments
    // are fixed.
    const std::wstring commandLine = L"\"" + tool +
                                     L"\" -dfu -pid:0x6d2C -vid:0x7768 "
                                     L"-usagepage:0xffb1 -usage:0x01 \"-bin:C:\\x.fwpkg\"";
    const int result = dialog.DoModal(nullptr, commandLine);
    // done is set only after DoModal returns, and join comes before return because the lambda
    // holds references to locals.
    done = true;
    user.join();
    return {result, dialog.LastStatus(), dialog.LastProgress()};
}

class UpgradeDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Orvo::Manager::SetInstance(GetModuleHandleW(nullptr));
        SetCurrentLanguage(1033);
    }
    const std::wstring m_tool = ProgramDirectory() + L"burn-tool-stand-in.exe";
};

TEST_F(UpgradeDlgTest, ProgressThenTheEndLineClosesTheWindow) {
    const FlashRun run = Flash("progress", m_tool);
    EXPECT_EQ(run.result, kClosedByItself);
    EXPECT_EQ(run.progress, 100);
    EXPECT_EQ(run.status, GetLanguageText(612));
}

TEST_F(UpgradeDlgTest, AToolWithoutAnEndLineClosesWhenItEnds) {
    const FlashRun run = Flash("no-end", m_tool);
    EXPECT_EQ(run.result, kClosedByItself);
    EXPECT_EQ(run.progress, 40);
    EXPECT_EQ(run.status, L"Erasing flash");
}

TEST_F(UpgradeDlgTest, FailuresStayUntilTheUserClosesThem) {
    const FlashRun noDevice = Flash("no-device", m_tool, 2000);
    EXPECT_EQ(noDevice.result, kClosedByUser);
    EXPECT_EQ(noDevice.status, GetLanguageText(614));
    // Guards against the failure case passing only because both texts are equal.
    EXPECT_NE(GetLanguageText(614), GetLanguageText(612));

    const FlashRun missing = Flash("progress", ProgramDirectory() + L"no-such-tool.exe", 2000);
    EXPECT_EQ(missing.result, kClosedByUser);
    // For a tool that cannot start, the status is text 613 followed by a space and a number, here
    // 2.
    EXPECT_EQ(missing.status, GetLanguageText(613) + L" 2");
}

}  // namespace
}  // namespace tavik
