/*
 * Tests ProfilePage on the page fixture: loading, switching, renaming and resetting profiles, the
 * device check before the profile dialog, and routing of dialog requests. Results are read back
 * through the fixture's side database queries, its list of queued jobs and the labels the page
 * pushes to a recording view. ProfileDialogLogic is driven separately with callbacks that record
 * its posts and closes, and one test wires those posts straight into the page. The last test
 * checks ProfileAppliedText, which names the profile and any jobs that did not reach the mouse.
 */
#include "app/config/profile_page.h"

#include <gtest/gtest.h>

#include "app/device/job_queue.h"
#include "tests/config/page_fixture.h"
#include "tests/config/table_language_texts.h"

namespace tavik::test {
namespace {

class RecordingProfileView : public ProfileView {
public:
    // Keeps every label in order, so back() is the latest one shown and an empty list means none
    // was shown.
    void SetProfileLabel(const std::wstring& name) override { labels.push_back(name); }
    std::vector<std::wstring> labels;
};

class ProfilePageTest : public PageTest {
protected:
    RecordingProfileView m_view;
    // Declared after m_view, so the view exists when the page is built with it.
    ProfilePage m_page{m_context, m_view, m_dialogs};
};

TEST_F(ProfilePageTest, NewDatabaseGetsFourNamedProfilesWithTheFirstActive) {
    // The worker's start-up already created them; a second load keeps them as they are.
    ASSERT_TRUE(m_page.LoadProfiles());
    // Rows come back as columns joined by "|", each line ending in "\n".
    EXPECT_EQ(SideRows("SELECT profile, name, status FROM t_profile_data"),
              L"1|Profile 1|1\n2|Profile 2|0\n3|Profile 3|0\n4|Profile 4|0\n");
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_configdata GROUP BY profile HAVING profile = 4"), 38);
    EXPECT_EQ(m_context.CurrentProfile(), 1);
    EXPECT_EQ(m_view.labels.back(), L"Profile 1");
}

TEST_F(ProfilePageTest, ProfilesAreNamedWithTheLanguagesProfileWord) {
    // Emptying both tables makes the load create the profiles again, named with the looked-up
    // profile word and a number.
    m_side.Execute("DELETE FROM t_profile_data");
    m_side.Execute("DELETE FROM t_configdata");
    ASSERT_TRUE(m_page.LoadProfiles());
    EXPECT_EQ(SideRows("SELECT name, status FROM t_profile_data"),
              L"T61 1|1\nT61 2|0\nT61 3|0\nT61 4|0\n");
}

TEST_F(ProfilePageTest, WithoutAnActiveProfileTheFirstBecomesActive) {
    m_side.Execute("UPDATE t_profile_data SET status = 0");
    ASSERT_TRUE(m_page.LoadProfiles());
    EXPECT_EQ(SideInt("SELECT profile FROM t_profile_data WHERE status = 1"), 1);
    EXPECT_EQ(m_context.CurrentProfile(), 1);
}

TEST_F(ProfilePageTest, SwitchingSendsTheNewProfilesSettings) {
    // Report rate 0 is stored only on profile 3, so the simulator shows whether that profile's
    // settings reached the mouse.
    ASSERT_TRUE(m_database.SetConfigValue(3, L"report_rate", L"0"));
    // Clears earlier jobs so only those queued by the switch are compared.
    ClearJobs();
    ASSERT_TRUE(m_page.SwitchProfile(3));
    EXPECT_EQ(SideRows("SELECT profile FROM t_profile_data WHERE status = 1"), L"3\n");
    EXPECT_EQ(m_context.CurrentProfile(), 3);
    EXPECT_EQ(m_view.labels.back(), L"Profile 3");
    EXPECT_EQ(Jobs(), std::vector<int>{job::kSendAllSettings});
    RunQueue();
    EXPECT_EQ(m_simulator->Mouse().reportRate, 0);

    // 0, -1 and 9 all lie outside profiles 1 to 4. Each is refused, queues nothing and leaves
    // profile 3 active.
    for (int unknown : {0, -1, 9}) {
        ClearJobs();
        EXPECT_FALSE(m_page.SwitchProfile(unknown));
        EXPECT_TRUE(Jobs().empty());
        EXPECT_EQ(SideInt("SELECT profile FROM t_profile_data WHERE status = 1"), 3);
    }
}

TEST_F(ProfilePageTest, RenamingShowsTheNewNameOfTheCurrentProfile) {
    EXPECT_FALSE(m_page.RenameProfile(1, L""));
    EXPECT_TRUE(m_page.RenameProfile(2, L"Games"));
    // Profile 1 is current, so renaming profile 2 must not touch the label.
    EXPECT_TRUE(m_view.labels.empty()) << "another profile's name is not shown";
    // Quotes and the ampersand are stored and shown unchanged.
    EXPECT_TRUE(m_page.RenameProfile(1, L"Work & \"play\""));
    EXPECT_EQ(m_view.labels.back(), L"Work & \"play\"");
    EXPECT_EQ(SideRows("SELECT name FROM t_profile_data WHERE profile <= 2"),
              L"Work & \"play\"\nGames\n");
}

TEST_F(ProfilePageTest, ResetClearsButtonsAndLightsAndResetsTheSettings) {
    for (int profile : {1, 2}) {
        m_database.SaveKeyAssignment({0, profile, 0, 3, 0, L"", 8, 1, 0, 0, L"off"});
        m_database.EnsureDefaultLights(profile);
        // Both profiles get the same rows, so the later checks show the reset touches only the
        // current profile 1.
        m_database.SetConfigValue(profile, L"dpi_group5_rgb", L"1");
    }
    ClearJobs();
    ASSERT_TRUE(m_page.ResetCurrentProfile());
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_key_macro_data WHERE profile = 1"), 0);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_light_data WHERE profile = 1"), 0);
    EXPECT_EQ(Stored(L"dpi_group5_rgb"), L"8388736");
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_key_macro_data WHERE profile = 2"), 1);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_light_data WHERE profile = 2"), 4);
    EXPECT_EQ(Jobs(), std::vector<int>{job::kSendFactoryReset});
}

TEST_F(ProfilePageTest, ResetThatCannotWriteLeavesTheProfileWhole) {
    m_database.SaveKeyAssignment({0, 1, 0, 3, 0, L"", 8, 1, 0, 0, L"off"});
    m_database.EnsureDefaultLights(1);
    Store(L"dpi_count", L"2");
    // Another program holds the file's write lock for the whole reset.
    ASSERT_EQ(m_side.Execute("BEGIN IMMEDIATE"), kSQLiteOk);
    EXPECT_FALSE(m_page.ResetCurrentProfile());
    // The lock is released before the rows are read back.
    ASSERT_EQ(m_side.Execute("ROLLBACK"), kSQLiteOk);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_key_macro_data WHERE profile = 1"), 1);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_light_data WHERE profile = 1"), 4);
    EXPECT_EQ(Stored(L"dpi_count"), L"2");
}

TEST_F(ProfilePageTest, WithoutADeviceTheDialogDoesNotOpen) {
    m_context.SetDeviceConnected(false);
    EXPECT_FALSE(m_page.CanOpenProfileDialog());
    // A disconnected device produces exactly one message request, with title text 576 and message
    // text 57; the connected call adds none.
    ASSERT_EQ(m_dialogs.requests.size(), 1u);
    EXPECT_EQ(m_dialogs.requests[0].titleText, 576);
    EXPECT_EQ(m_dialogs.requests[0].messageText, 57);
    m_context.SetDeviceConnected(true);
    EXPECT_TRUE(m_page.CanOpenProfileDialog());
    EXPECT_EQ(m_dialogs.requests.size(), 1u);
}

TEST_F(ProfilePageTest, RequestsOfTheDialogReachTheirHandlers) {
    std::vector<int> files;
    // The import handler gets no profile and records -1; the export handler records its profile.
    m_page.SetFileHandlers([&files] { files.push_back(-1); },
                           [&files](int profile) { files.push_back(profile); });
    m_page.OnProfileRequest(kProfileRequestSwitch, 2);
    m_page.OnProfileRequest(kProfileRequestImport, 4);
    m_page.OnProfileRequest(kProfileRequestExport, 3);
    // Request 7 is none of the known kinds and has no effect.
    m_page.OnProfileRequest(7, 3);
    EXPECT_EQ(m_context.CurrentProfile(), 2);
    EXPECT_EQ(files, (std::vector<int>{-1, 3}));
}

struct DialogCase {
    const char* name;
    std::function<void(ProfileDialogLogic&)> actions;
    std::vector<std::pair<int, int>> posts;
    int closes;
};

TEST_F(ProfilePageTest, ProfileDialogPostsAndCloses) {
    // As the cases show, post code 0 switches, 1 imports and 2 exports. A pending rename posts a
    // switch to the edited profile on losing activation, or to the profile of a following import
    // or export. An empty name posts nothing, and every case closes once.
    const DialogCase cases[] = {
        {"click", [](ProfileDialogLogic& d) { d.OnProfileClicked(3); }, {{0, 3}}, 1},
        {"click outside", [](ProfileDialogLogic& d) { d.OnLostActivation(); }, {}, 1},
        {"rename, click outside",
         [](ProfileDialogLogic& d) {
             d.OnNameEdited(2, L"Games");
             d.OnLostActivation();
         },
         {{0, 2}},
         1},
        {"empty name",
         [](ProfileDialogLogic& d) {
             d.OnNameEdited(2, L"");
             d.OnLostActivation();
         },
         {},
         1},
        {"import", [](ProfileDialogLogic& d) { d.OnImportClicked(4); }, {{1, 4}}, 1},
        {"export", [](ProfileDialogLogic& d) { d.OnExportClicked(4); }, {{2, 4}}, 1},
        {"rename, import",
         [](ProfileDialogLogic& d) {
             d.OnNameEdited(2, L"Games");
             d.OnImportClicked(3);
         },
         {{0, 3}, {1, 3}},
         1},
        {"rename, export",
         [](ProfileDialogLogic& d) {
             d.OnNameEdited(2, L"Games");
             d.OnExportClicked(2);
         },
         {{0, 2}, {2, 2}},
         1},
    };
    for (const DialogCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::pair<int, int>> posts;
        int closes = 0;
        // Each dialog starts with profile 1 as the current one.
        ProfileDialogLogic dialog(
            m_database, 1, [&posts](int wParam, int lParam) { posts.emplace_back(wParam, lParam); },
            [&closes] { ++closes; });
        test.actions(dialog);
        EXPECT_EQ(posts, test.posts);
        EXPECT_EQ(closes, test.closes);
    }
    // After all cases profile 2 is named Games, so the dialog's renames are written to the
    // database.
    EXPECT_EQ(SideRows("SELECT name FROM t_profile_data WHERE profile = 2"), L"Games\n");
}

TEST_F(ProfilePageTest, RenamedProfileIsSwitchedToThroughTheMainWindow) {
    // The dialog's posts are fed straight into OnProfileRequest, as the main window would handle
    // them.
    ProfileDialogLogic dialog(
        m_database, 1, [this](int wParam, int lParam) { m_page.OnProfileRequest(wParam, lParam); },
        [] {});
    dialog.OnNameEdited(4, L"Travel");
    dialog.OnLostActivation();
    EXPECT_EQ(m_context.CurrentProfile(), 4);
    EXPECT_EQ(m_view.labels.back(), L"Travel");
}

struct AppliedCase {
    int language;
    std::vector<int> failedJobs;
    std::wstring text;
};

// With no failed jobs the text says the profile is on the mouse. Otherwise it lists the failed
// settings in the language's wording and separators, as the Chinese case shows with its full-width
// colon and list marks.
TEST(ProfileAppliedTextTest, NamesTheProfileOrWhatDidNotReachTheMouse) {
    const AppliedCase cases[] = {
        {TableLanguageTexts::kEnglish, {}, L"Games is on the mouse"},
        {TableLanguageTexts::kEnglish,
         {job::kSendReportRate, job::kSendLight},
         L"Games: not applied to the mouse: Report rate, Lighting"},
        {TableLanguageTexts::kChinese,
         {job::kSendDpiStages, job::kSendKeyTable},
         L"Games：以下设置未应用到鼠标：DPI档位、按键功能"},
    };
    for (const AppliedCase& test : cases) {
        TableLanguageTexts texts(test.language);
        EXPECT_EQ(ProfileAppliedText(L"Games", test.failedJobs, texts.Lookup()), test.text);
    }
    // A name that looks like a pattern is shown as it is.
    TableLanguageTexts english;
    // A name containing "%" is shown as it is, not taken as a format.
    EXPECT_EQ(ProfileAppliedText(L"%s 100%", {job::kSendSensorFlag}, english.Lookup()),
              L"%s 100%: not applied to the mouse: Sensor options");
}

}  // namespace
}  // namespace tavik::test
