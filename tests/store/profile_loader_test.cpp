/*
 * Tests LoadProfiles, which sets up or picks the current profile after the store is opened, along
 * with how the store behaves when its file is damaged, missing, or reopened while another thread
 * uses it. LoadProfiles takes the profile word from an optional LanguageTextLookup, creates four
 * profiles with full configuration when the profile table is empty, and returns which profile is
 * current and its shown name. The failure tests open the store with OpenForModel, damage the file
 * through the side connection or by raw writes, and check that every read and write then fails and
 * the file's size is unchanged.
 */
#include "app/store/profile_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/common/text_encoding.h"
#include "app/store/settings_database.h"
#include "store_fixture.h"

namespace tavik {
namespace {

using ProfileLoaderTest = test::StoreTest;

// Same bytes as the language word used for 2052 in the localisation cases.
const std::wstring kChineseWord = Utf8ToWide("\xE9\x85\x8D\xE7\xBD\xAE");  // 配置

TEST_F(ProfileLoaderTest, NewDatabaseGetsFourNamedProfilesWithTheFirstActive) {
    std::vector<int> asked;
    // Records each text number asked for, so the test can check the lookup is called once, only
    // for kProfileWordText.
    const LanguageTextLookup texts = [&asked](int number) {
        asked.push_back(number);
        return number == kProfileWordText ? kChineseWord : std::wstring(L"?");
    };
    m_database.SetInterfaceLanguage(2052);
    const LoadedProfiles loaded = LoadProfiles(m_database, texts);
    EXPECT_TRUE(loaded.created);
    EXPECT_EQ(loaded.currentProfile, 1);
    // The stored word already matches language 2052's, so the shown name keeps one space and is
    // not rewritten.
    EXPECT_EQ(loaded.currentName, kChineseWord + L" 1");
    EXPECT_EQ(asked, std::vector<int>{kProfileWordText});

    // Four profiles named word plus number, only profile 1 active, each with all 38 configuration
    // keys.
    EXPECT_EQ(SideRows("SELECT profile, name, status FROM t_profile_data"),
              L"1|" + kChineseWord + L" 1|1\n2|" + kChineseWord + L" 2|0\n3|" + kChineseWord +
                  L" 3|0\n4|" + kChineseWord + L" 4|0\n");
    EXPECT_EQ(SideRows("SELECT profile, count(*) FROM t_configdata GROUP BY profile"),
              L"1|38\n2|38\n3|38\n4|38\n");

    // The next load finds them and creates nothing.
    const LoadedProfiles again = LoadProfiles(m_database, texts);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.currentProfile, 1);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_profile_data"), 4);
}

TEST_F(ProfileLoaderTest, WithoutLanguageTextTheProfileWordIsEnglish) {
    m_database.SetInterfaceLanguage(2052);
    // Without a lookup the names are stored with the English word; the current name is localised
    // on the way out, hence two spaces.
    const LoadedProfiles loaded = LoadProfiles(m_database);
    EXPECT_EQ(SideRows("SELECT name FROM t_profile_data WHERE profile = 4"), L"Profile 4\n");
    // Stored in English, shown in the interface language.
    EXPECT_EQ(loaded.currentName, kChineseWord + L"  1");
}

TEST_F(ProfileLoaderTest, TheActiveProfileBecomesCurrent) {
    LoadProfiles(m_database);
    ASSERT_TRUE(m_database.SetActiveProfile(3));
    const LoadedProfiles loaded = LoadProfiles(m_database);
    EXPECT_EQ(loaded.currentProfile, 3);
    // No interface language was set in this test, so the name is shown as stored.
    EXPECT_EQ(loaded.currentName, L"Profile 3");

    // A failed switch leaves none active: the next load makes profile 1 active.
    ASSERT_TRUE(m_database.SetActiveProfile(77));
    // SetActiveProfile(77) reported success but cleared the active row; LoadProfiles then falls
    // back to profile 1 and stores that choice.
    EXPECT_EQ(LoadProfiles(m_database).currentProfile, 1);
    EXPECT_EQ(m_database.GetActiveProfile(), 1);

    // Without a profile 1 the first profile there is takes its place.
    ASSERT_EQ(m_side.Execute("DELETE FROM t_profile_data WHERE profile = 1; "
                             "UPDATE t_profile_data SET status = 0"),
              kSQLiteOk);
    // With profile 1 gone and none active, the fallback is profile 2, the first that remains.
    EXPECT_EQ(LoadProfiles(m_database).currentProfile, 2);
}

TEST_F(ProfileLoaderTest, ProfilesOfAnEarlierTableKeepCountingUp) {
    LoadProfiles(m_database);
    ASSERT_EQ(m_side.Execute("DELETE FROM t_profile_data"), kSQLiteOk);
    const LoadedProfiles loaded = LoadProfiles(m_database);
    EXPECT_TRUE(loaded.created);
    // Ids keep counting after the deleted 1 to 4, so the recreated first profile is 5, and exactly
    // one row is made active.
    EXPECT_EQ(loaded.currentProfile, 5);
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_profile_data WHERE status = 1"), 1);
}

TEST_F(ProfileLoaderTest, UnusableDatabaseGivesNoProfile) {
    m_database.Close();
    const LoadedProfiles loaded = LoadProfiles(m_database);
    // A closed store yields profile 0 and an empty name.
    EXPECT_EQ(loaded.currentProfile, 0);
    EXPECT_EQ(loaded.currentName, L"");
}

using StoreFailureTest = test::StoreTest;

// A file that lacks a table or configuration rows, or is no database at all, is reported as
// damaged and never used: its open fails, nothing is read from it or written to it, and the
// file keeps its bytes.
TEST_F(StoreFailureTest, DamagedFileIsReportedAndNeverUsedOrRepaired) {
    struct Case {
        const char* name;
        const char* sql;       // run on the complete file, or null
        const char* contents;  // replaces the file, or null
    };
    const Case cases[] = {
        {"a table dropped", "DROP TABLE t_text_data", nullptr},
        {"configuration table dropped", "DROP TABLE t_configdata", nullptr},
        {"one configuration row deleted",
         "DELETE FROM t_configdata WHERE profile = 2 AND key = 'report_rate'", nullptr},
        {"every configuration row deleted", "DELETE FROM t_configdata", nullptr},
        {"zero-length file", nullptr, ""},
        {"random bytes", nullptr, "\x13\x99not a database at all\x01\x02\x03\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_side.Close();
        m_database.Close();
        std::filesystem::remove(m_file);
        // Each case starts from a fresh, complete file with four profiles.
        ASSERT_TRUE(m_database.OpenForModel(m_temp.Wide(), L"M700"));
        ASSERT_EQ(LoadProfiles(m_database).currentProfile, 1);
        // Checkpointed before closing, so the main file holds the data that the side connection
        // edits and that the size check measures.
        ASSERT_TRUE(m_database.Checkpoint());
        m_database.Close();
        if (c.sql != nullptr) {
            ASSERT_TRUE(m_side.Open(m_file.u8string(), kSQLiteOpenReadWrite));
            ASSERT_EQ(m_side.Execute(c.sql), kSQLiteOk);
            m_side.Close();
        } else {
            std::FILE* file = std::fopen(m_file.u8string().c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs(c.contents, file);
            std::fclose(file);
            // Leftover -wal and -shm files are removed so the open cannot pick up the old database
            // from them.
            std::filesystem::remove(m_file.u8string() + "-wal");
            std::filesystem::remove(m_file.u8string() + "-shm");
        }
        // Size taken before the failed open; it must match after every failing call below.
        const auto before = std::filesystem::file_size(m_file);

        EXPECT_FALSE(m_database.OpenForModel(m_temp.Wide(), L"M700"));
        EXPECT_EQ(m_database.State(), StoreState::kDamaged);
        std::wstring value = L"stale";
        std::vector<NamedRecord> list(2);
        // Reads fail and clear the output, writes fail, listing gives nothing, and LoadProfiles
        // creates nothing in the damaged file.
        EXPECT_FALSE(m_database.GetConfigValue(1, L"dpi_index", value));
        EXPECT_EQ(value, L"");
        EXPECT_FALSE(m_database.SetConfigValue(1, L"dpi_index", L"4"));
        EXPECT_EQ(m_database.ListProfiles(list), 0);
        EXPECT_EQ(LoadProfiles(m_database).currentProfile, 0);
        m_database.Close();
        EXPECT_EQ(std::filesystem::file_size(m_file), before);
    }
}

TEST(StoreWithoutFile, EveryOperationFailsQuietly) {
    test::TempDirectory temp;
    SettingsDatabase database;
    // The path names a directory that does not exist, so the open fails and the store stays
    // unusable.
    EXPECT_FALSE(database.OpenForModel(Utf8ToWide((temp.Path() / "missing").u8string()), L"M"));
    std::wstring text = L"stale";
    std::vector<NamedRecord> named(1);
    std::vector<MacroRecord> macros(1);
    KeyAssignment key;
    key.functionType = 1;
    key.value1 = 1;
    // Each call below must return 0 or false, and calls that fill an output must clear it.
    EXPECT_EQ(database.AddProfile(NamedRecord{}), 0);
    EXPECT_FALSE(database.SetConfigValue(1, L"dpi_index", L"1"));
    EXPECT_FALSE(database.GetConfigValue(1, L"dpi_index", text));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(database.ListProfiles(named), 0);
    EXPECT_TRUE(named.empty());
    EXPECT_EQ(database.GetActiveProfile(), 0);
    EXPECT_EQ(database.SaveKeyAssignment(key), 0);
    EXPECT_EQ(database.AddKeyExtraData(L"a", L"b", 9), 0);
    EXPECT_FALSE(database.EnsureDefaultLights(1));
    EXPECT_EQ(database.CountProfileLights(1), 0);
    EXPECT_EQ(database.AddMacro(L"m"), 0);
    EXPECT_EQ(database.AddMacroEvents({MacroEvent{}}), 0);
    EXPECT_EQ(database.ListMacros(macros), 0);
}

TEST_F(StoreFailureTest, ModelChangeNeverClosesUnderAnotherThreadsStatement) {
    const int profile = LoadProfiles(m_database).currentProfile;
    ASSERT_EQ(profile, 1);
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    // The device worker stores values while the user-interface thread switches models.
    std::thread worker([&] {
        std::wstring value;
        // Up to 400 rounds. The results are not checked, because a call may land while the store
        // is closed between models.
        for (int n = 0; n < 400 && !stop; ++n) {
            m_database.SetConfigValue(profile, L"dpi_index", std::to_wstring(n % 6));
            m_database.GetConfigValue(profile, L"dpi_index", value);
            std::vector<NamedRecord> list;
            m_database.ListProfiles(list);
            ++writes;
        }
    });
    // Forty close-and-reopen pairs alternating models, racing the worker's statements. The test
    // passes when nothing crashes and the worker completes at least one round.
    for (int n = 0; n < 40; ++n) {
        m_database.Close();
        EXPECT_TRUE(m_database.OpenForModel(m_temp.Wide(), n % 2 == 0 ? L"M800" : L"M700"));
    }
    stop = true;
    worker.join();
    EXPECT_GT(writes.load(), 0);
    // The loop's last open was M700, so this names the same model again; it must succeed and
    // profile 1's key must still read back.
    ASSERT_TRUE(m_database.OpenForModel(m_temp.Wide(), L"M700"));
    std::wstring value;
    EXPECT_TRUE(m_database.GetConfigValue(profile, L"dpi_index", value));
}

}  // namespace
}  // namespace tavik
