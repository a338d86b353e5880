/*
 * Runs the program as a separate process with simulated devices through ProgramUnderTest, then
 * checks from outside what it leaves behind: the registry values on a first start, the main
 * window's size, style and title, hidden autorun starts, the single-copy rule, how closing and
 * exit commands end it, and its exit codes. Registry values are read through the reg.exe query
 * text or the Read helpers, the window through Win32 calls on the handle that WaitForMainWindow
 * returns, and the settings database through the size of its write-ahead log.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/frame/registry_settings.h"
#include "app/frame/startup.h"
#include "app/frame/tray_icon.h"
#include "tests/frame/program_under_test.h"

namespace tavik {
namespace {

using testing_support::DeleteApplicationKey;
using testing_support::ProgramUnderTest;
using testing_support::QueryWithRegExe;
using testing_support::SetApplicationValue;
using testing_support::WaitUntil;

// Bytes left in the settings file's write-ahead log: 0 once every change is in the file itself,
// which another program copying or reading the file alone then sees.
std::uintmax_t UncheckpointedBytes() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(
        std::filesystem::path(GetDataDirectory()) / L"db" / L"tavik_mouse_datav8.db-wal", error);
    // A log file that cannot be sized, for example because it does not exist, also counts as 0, so
    // a program that removes the log on exit passes as well.
    return error ? 0 : size;
}

// Each case starts from a user who never ran the program.
class LifecycleTest : public ::testing::Test {
protected:
    // Deleting the key both before and after means no case sees values written by another case or
    // by an earlier run that failed.
    void SetUp() override { DeleteApplicationKey(); }
    void TearDown() override { DeleteApplicationKey(); }
};

TEST_F(LifecycleTest, FirstStartCreatesTheKeyAndStoresTheNormalisedLanguage) {
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(L"--simulate"));
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    // Only 2052 is kept as the user's language; any other user language is expected to be stored
    // as 1033.
    const int expected = GetUserDefaultUILanguage() == 2052 ? 2052 : 1033;
    const std::string query = QueryWithRegExe(L"LCID");
    // The reg.exe text names the value's type, so this checks that the language is stored as a
    // string and not as a number.
    EXPECT_NE(query.find("REG_SZ"), std::string::npos) << query;
    EXPECT_NE(query.find(std::to_string(expected)), std::string::npos) << query;
    EXPECT_EQ(ReadDeviceType(), 0) << "a new key holds no device type";
}

TEST_F(LifecycleTest, UnofferedLanguageBecomesEnglishAndIsWrittenBack) {
    SetApplicationValue(L"LCID", L"1041");
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(L"--simulate"));
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    const std::string query = QueryWithRegExe(L"LCID");
    EXPECT_NE(query.find("1033"), std::string::npos) << query;
    // The old value must be gone, so the normalised language is written back over it and not just
    // used in memory.
    EXPECT_EQ(query.find("1041"), std::string::npos) << query;
}

TEST_F(LifecycleTest, SimplifiedChineseIsKept) {
    SetApplicationValue(L"LCID", L"2052");
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(L"--simulate"));
    ASSERT_NE(program.WaitForMainWindow(), nullptr);
    EXPECT_EQ(ReadLanguageId(), 2052);
}

TEST_F(LifecycleTest, WindowIsBorderless1280By780AndCentred) {
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(L"--simulate"));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // The window may exist before it is shown, so its position is only read once it is visible.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    RECT bounds = {};
    GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 1280);
    EXPECT_EQ(bounds.bottom - bounds.top, 780);
    // Centring uses integer division: on a 1920 by 1080 screen the window is expected at left 320
    // and top 150.
    EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - 1280) / 2);
    EXPECT_EQ(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - 780) / 2);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Tavik Mouse");
}

TEST_F(LifecycleTest, AutorunStartsHiddenAndTheTrayShowsIt) {
    ProgramUnderTest program;
    // The flag is found even inside the longer argument "x-autorunx".
    ASSERT_TRUE(program.Start(L"--simulate x-autorunx"));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // Staying hidden cannot be waited for, so the test only gives a wrong show 300 ms to happen.
    Sleep(300);
    EXPECT_FALSE(IsWindowVisible(window));
    // A posted tray callback with the icon's id and a left press stands for the user clicking the
    // tray icon.
    PostMessageW(window, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
}

TEST_F(LifecycleTest, SecondStartExitsAndShowsTheFirstCopy) {
    ProgramUnderTest first;
    // Starting the first copy hidden means that seeing it visible later can only come from the
    // second start.
    ASSERT_TRUE(first.Start(L"--simulate -autorun"));
    HWND window = first.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(IsWindowVisible(window));

    ProgramUnderTest second;
    ASSERT_TRUE(second.Start(L"--simulate"));
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    // STILL_ACTIVE back from a zero wait means the first copy is still running.
    EXPECT_EQ(first.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
}

TEST_F(LifecycleTest, CloseButtonFollowsExitMode) {
    const struct {
        const wchar_t* exitMode;  // null: value absent
        bool ends;
    } cases[] = {{L"1", true}, {L"0", false}, {nullptr, false}, {L"2", false}};
    for (const auto& c : cases) {
        // The fixture clears the key once per test, so each case here clears it again itself.
        DeleteApplicationKey();
        if (c.exitMode != nullptr) {
            SetApplicationValue(L"exit_mode", c.exitMode);
        }
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start(L"--simulate"));
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (c.ends) {
            EXPECT_EQ(program.WaitForExit(), 0u);
        } else {
            EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) == FALSE; }));
            EXPECT_EQ(program.WaitForExit(300), static_cast<DWORD>(STILL_ACTIVE))
                << "exit_mode " << (c.exitMode ? "set" : "absent") << " hides to the tray";
        }
    }
}

TEST_F(LifecycleTest, ExitCommandAndInstallerMessageEndWithCodeZero) {
    {
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start(L"--simulate"));
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        PostMessageW(window, WM_COMMAND, kExitCommand, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
        // A log of 0 bytes shows that the exit path moved every change into the database file
        // itself.
        EXPECT_EQ(UncheckpointedBytes(), 0u);
    }
    {
        ProgramUnderTest program;
        ASSERT_TRUE(program.Start(L"--simulate"));
        HWND window = program.WaitForMainWindow();
        ASSERT_NE(window, nullptr);
        // An lParam one below the expected value must not end the program.
        PostMessageW(window, kEndApplicationMessage, 0, 609);
        EXPECT_EQ(program.WaitForExit(300), static_cast<DWORD>(STILL_ACTIVE))
            << "only lParam 610 ends the program";
        PostMessageW(window, kEndApplicationMessage, 0, kEndApplicationParam);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_EQ(UncheckpointedBytes(), 0u);
    }
}

TEST_F(LifecycleTest, DestroyingTheWindowTearsDownWithCodeOne) {
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(L"--simulate"));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // Another process cannot destroy the window; a posted WM_DESTROY runs the same handling.
    PostMessageW(window, WM_DESTROY, 0, 0);
    // Exit code 1 here sets this ending apart from the orderly exits above, which return 0.
    EXPECT_EQ(program.WaitForExit(), 1u);
}

}  // namespace
}  // namespace tavik
