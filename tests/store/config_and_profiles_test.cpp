/*
 * Tests the settings store's profile configuration, profile, text-snippet and name rules against a
 * real database file. Each result is read back through a second connection (m_side, SideRows,
 * SideInt) from the StoreTest fixture, so the expectations check what reached the file, not only
 * what the store reports. The configuration tests compare against the kKeyCases table kept here,
 * and the localisation test calls LocaliseProfileName directly with its own case table. Expected
 * rows are written as lines of the form profile|key|value, which is how SideRows and the sqlite3
 * shell print them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/text_encoding.h"
#include "app/store/profile_name_localisation.h"
#include "app/store/settings_database.h"
#include "store_fixture.h"

namespace tavik {
namespace {

// The configuration keys of a profile, written out here apart from the code: key, value at
// creation, value after a reset (null: not reset). Rows are in insertion order.
struct KeyCase {
    const char* key;
    const char* created;
    // Null marks a key a reset leaves alone; version is the only such row.
    const char* reset;
};

// Thirty-eight rows, one per key. dpi_group5_rgb is the single key whose reset value (8388736)
// differs from its value at creation (8388992), so a reset that just rewrote the creation values
// would fail on it.
constexpr KeyCase kKeyCases[] = {
    {"version", "1.0.1", nullptr},
    {"lightmode", "3", "3"},
    {"sleep_light", "1", "1"},
    {"deep_sleep", "60", "60"},
    {"light_sleep", "60", "60"},
    {"move_wakeup", "1", "1"},
    {"move_closelight", "1", "1"},
    {"report_rate", "2", "2"},
    {"report_count", "4", "4"},
    {"report_flag", "15", "15"},
    {"button_respondtime", "1", "1"},
    {"sensor_flag", "53", "53"},
    {"liftoff_height", "1", "1"},
    {"scroll_flag", "1", "1"},
    {"e-sports_flag", "0", "0"},
    {"highspeed_mode", "0", "0"},
    {"leftbtn_lock", "1", "1"},
    {"dpi_flag", "5", "5"},
    {"dpi_index", "1", "1"},
    {"dpi_count", "6", "6"},
    {"dpi_group0_value", "800", "800"},
    {"dpi_group1_value", "1600", "1600"},
    {"dpi_group2_value", "2400", "2400"},
    {"dpi_group3_value", "3200", "3200"},
    {"dpi_group4_value", "5000", "5000"},
    {"dpi_group5_value", "12000", "12000"},
    {"dpi_group0_rgb", "255", "255"},
    {"dpi_group1_rgb", "16711680", "16711680"},
    {"dpi_group2_rgb", "65535", "65535"},
    {"dpi_group3_rgb", "42495", "42495"},
    {"dpi_group4_rgb", "16776960", "16776960"},
    {"dpi_group5_rgb", "8388992", "8388736"},
    {"notify_dpi", "1", "1"},
    {"notify_light", "1", "1"},
    {"notify_devsleep", "1", "1"},
    {"notify_reporterate", "1", "1"},
    {"notify_lowbattery", "1", "1"},
    {"notify_fardistance", "1", "1"},
};

// The order a reset writes the keys in: move_closelight comes before move_wakeup.
constexpr const char* kResetOrderCases[] = {
    "lightmode",          "sleep_light",        "deep_sleep",         "light_sleep",
    "move_closelight",    "move_wakeup",        "report_rate",        "report_count",
    "report_flag",        "button_respondtime", "sensor_flag",        "liftoff_height",
    "scroll_flag",        "e-sports_flag",      "highspeed_mode",     "leftbtn_lock",
    "dpi_flag",           "dpi_index",          "dpi_count",          "dpi_group0_value",
    "dpi_group1_value",   "dpi_group2_value",   "dpi_group3_value",   "dpi_group4_value",
    "dpi_group5_value",   "dpi_group0_rgb",     "dpi_group1_rgb",     "dpi_group2_rgb",
    "dpi_group3_rgb",     "dpi_group4_rgb",     "dpi_group5_rgb",     "notify_dpi",
    "notify_light",       "notify_devsleep",    "notify_reporterate", "notify_lowbattery",
    "notify_fardistance",
};

// Widens a UTF-8 literal so it can be compared with the wide strings the store and SideRows
// return.
std::wstring Wide(const char* text) {
    return Utf8ToWide(text);
}

// Builds the rows a new profile should have, in kKeyCases order, which must also be config_id
// order; profile 2 gives "2|version|1.0.1\n2|lightmode|3\n" and so on for all 38 keys.
std::string ExpectedCreatedRows(int profile) {
    std::string rows;
    for (const KeyCase& c : kKeyCases) {
        rows += std::to_string(profile) + "|" + c.key + "|" + c.created + "\n";
    }
    return rows;
}

using ConfigTest = test::StoreTest;

TEST_F(ConfigTest, NewProfileGetsTheThirtyEightKeysInOrder) {
    NamedRecord record;
    record.name = L"Profile 1";
    const int profile = m_database.AddProfile(record);
    // The first profile in an empty file gets id 1.
    ASSERT_EQ(profile, 1);
    EXPECT_EQ(SideRows("SELECT profile, key, value FROM t_configdata ORDER BY config_id"),
              Wide(ExpectedCreatedRows(profile).c_str()));
    for (const KeyCase& c : kKeyCases) {
        // Seeded with a non-empty value so a lookup that returned true without writing the output
        // would fail.
        std::wstring value = L"stale";
        EXPECT_TRUE(m_database.GetConfigValue(profile, Wide(c.key), value)) << c.key;
        EXPECT_EQ(value, Wide(c.created)) << c.key;
    }
}

// Reads the file with the external sqlite3 shell to prove other tools see the same rows. Both
// connections are closed first so the shell reads the file after the store is done with it. The
// count of 76 text values is both profiles' 38 keys, all stored as text rather than numbers.
TEST_F(ConfigTest, SqliteShellReadsTheDefaultConfiguration) {
    if (!test::SqliteShellAvailable()) {
        GTEST_SKIP() << "the sqlite3 shell is not available here";
    }
    NamedRecord record;
    record.name = L"Profile 1";
    ASSERT_EQ(m_database.AddProfile(record), 1);
    ASSERT_EQ(m_database.AddProfile(record), 2);
    m_database.Close();
    m_side.Close();
    EXPECT_EQ(test::RunSqliteShell(
                  m_file, "SELECT profile, key, value FROM t_configdata ORDER BY config_id"),
              ExpectedCreatedRows(1) + ExpectedCreatedRows(2));
    EXPECT_EQ(test::RunSqliteShell(m_file,
                                   "SELECT typeof(value), count(*) FROM t_configdata "
                                   "GROUP BY typeof(value)"),
              "text|76\n");
}

TEST_F(ConfigTest, ResetWritesEveryKeyButVersionInItsOrder) {
    NamedRecord record;
    const int profile = m_database.AddProfile(record);
    const int other = m_database.AddProfile(record);
    ASSERT_GT(other, profile);
    // Every row of both profiles is overwritten, so any key the reset skips still reads "changed"
    // afterwards.
    ASSERT_EQ(m_side.Execute("UPDATE t_configdata SET value = 'changed'"), kSQLiteOk);
    // A trigger in the file logs each write the reset makes, in the order it makes them.
    ASSERT_EQ(m_side.Execute("CREATE TABLE write_log (key TEXT); "
                             "CREATE TRIGGER log_writes AFTER UPDATE ON t_configdata "
                             "BEGIN INSERT INTO write_log VALUES (NEW.key); END"),
              kSQLiteOk);

    EXPECT_TRUE(m_database.ResetConfigToDefaults(profile));

    std::string expectedOrder;
    for (const char* key : kResetOrderCases) {
        expectedOrder += std::string(key) + "\n";
    }
    // write_log rowid order is the order of the UPDATEs; a skipped key, a key written twice or a
    // write to version would change this list.
    EXPECT_EQ(SideRows("SELECT key FROM write_log ORDER BY rowid"), Wide(expectedOrder.c_str()));
    for (const KeyCase& c : kKeyCases) {
        std::wstring value;
        ASSERT_TRUE(m_database.GetConfigValue(profile, Wide(c.key), value));
        // Version, the only key with a null reset value, keeps the marker.
        EXPECT_EQ(value, c.reset != nullptr ? Wide(c.reset) : L"changed") << c.key;
    }
    std::wstring value;
    ASSERT_TRUE(m_database.GetConfigValue(profile, L"dpi_group5_rgb", value));
    EXPECT_EQ(value, L"8388736");
    // The other profile had the same update but was not reset.
    ASSERT_TRUE(m_database.GetConfigValue(other, L"dpi_index", value));
    EXPECT_EQ(value, L"changed") << "another profile is left alone";
}

TEST_F(ConfigTest, WritesChangeOnlyExistingRows) {
    NamedRecord record;
    const int profile = m_database.AddProfile(record);
    EXPECT_TRUE(m_database.SetConfigValue(profile, L"report_rate", L"3"));
    std::wstring value;
    EXPECT_TRUE(m_database.GetConfigValue(profile, L"report_rate", value));
    EXPECT_EQ(value, L"3");

    // An unknown key and an unknown profile both report success but insert nothing, so the count
    // stays at the one profile's 38 rows.
    EXPECT_TRUE(m_database.SetConfigValue(profile, L"no_such_key", L"1"));
    EXPECT_TRUE(m_database.SetConfigValue(99, L"report_rate", L"1"));
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_configdata"), 38);

    value = L"stale";
    // A miss returns false and clears the output instead of leaving the caller's old text.
    EXPECT_FALSE(m_database.GetConfigValue(profile, L"no_such_key", value));
    EXPECT_EQ(value, L"");
}

using ProfileTest = test::StoreTest;

TEST_F(ProfileTest, AddListRenameAndActivate) {
    NamedRecord record;
    record.name = L"Profile 1";
    record.text = L"app";
    record.status = 1;  // not taken from the record: a new profile is never active
    record.type = 7;
    ASSERT_EQ(m_database.AddProfile(record), 1);
    record.name = L"Profile 2";
    ASSERT_EQ(m_database.AddProfile(record), 2);
    // Status and type come out 0 whatever the record held, and the record's text is stored in the
    // app column.
    EXPECT_EQ(SideRows("SELECT profile, name, status, app, type FROM t_profile_data"),
              L"1|Profile 1|0|app|0\n2|Profile 2|0|app|0\n");

    EXPECT_TRUE(m_database.RenameProfile(2, L"Work"));
    EXPECT_TRUE(m_database.SetActiveProfile(2));
    EXPECT_EQ(m_database.GetActiveProfile(), 2);
    // Pre-sized larger than needed; only the returned count of entries is relied on.
    std::vector<NamedRecord> list(3);
    ASSERT_EQ(m_database.ListProfiles(list), 2);
    EXPECT_EQ(list[0].id, 1);
    EXPECT_EQ(list[0].status, 0);
    EXPECT_EQ(list[1].name, L"Work");
    EXPECT_EQ(list[1].status, 1);

    // An id without a row leaves no profile active and still reports success.
    EXPECT_TRUE(m_database.SetActiveProfile(42));
    // Switching cleared the old active row even though 42 matches no row, so no status is left
    // non-zero.
    EXPECT_EQ(SideInt("SELECT count(*) FROM t_profile_data WHERE status != 0"), 0);
    EXPECT_EQ(m_database.GetActiveProfile(), 0);

    std::wstring name = L"stale";
    // Same rule as config lookups: false and a cleared output.
    EXPECT_FALSE(m_database.GetProfileName(42, name));
    EXPECT_EQ(name, L"");
}

// One LocaliseProfileName call: the interface language, the name as stored and the name expected
// back.
struct LocalisationCase {
    int language;
    const char* stored;
    const char* shown;
};

// 配置 / 配寘 / ボタン / Профиль in UTF-8.
#define ZH_CN "\xE9\x85\x8D\xE7\xBD\xAE"
#define ZH_TW "\xE9\x85\x8D\xE5\xAF\x98"
#define JA "\xE3\x83\x9C\xE3\x82\xBF\xE3\x83\xB3"
#define RU "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C"

// A stored name that starts with another language's profile word becomes the target word, a space,
// then the rest unchanged. "Profile 1" under 2052 gives ZH_CN plus "  1" (the added space and the
// stored one), and JA "1" under 1033 gives "Profile" + " " + "1". A name already using the target
// word, a word not at the start ("My Profile"), a near miss ("Profil 1"), the empty name, and
// languages 1031 and 0 come back unchanged.
constexpr LocalisationCase kLocalisationCases[] = {
    {2052, "Profile 1", ZH_CN "  1"},
    {2052, ZH_TW " 2", ZH_CN "  2"},
    {2052, JA " 3", ZH_CN "  3"},
    {2052, ZH_CN " 4", ZH_CN " 4"},
    {1028, ZH_CN " 1", ZH_TW "  1"},
    {1033, "Profile 1", "Profile 1"},
    {1033, ZH_CN " 1", "Profile  1"},
    {1033, JA "1", "Profile 1"},
    {1041, "Profile 2", JA "  2"},
    {1049, JA " 3", RU "  3"},
    {1049, "Profile 4", RU "  4"},
    {1049, RU " 4", RU " 4"},
    {1031, "Profile 1", "Profile 1"},
    {0, ZH_CN " 1", ZH_CN " 1"},
    {2052, "My Profile", "My Profile"},
    {2052, "Profil 1", "Profil 1"},
    {2052, "", ""},
};

TEST(ProfileNameLocalisation, RewritesAnotherLanguagesProfileWord) {
    for (const LocalisationCase& c : kLocalisationCases) {
        // The trace prints the language and stored name so a failing row can be found.
        EXPECT_EQ(LocaliseProfileName(Utf8ToWide(c.stored), c.language), Utf8ToWide(c.shown))
            << c.language << " " << c.stored;
    }
}

// Localisation happens only on the way out. GetProfileName and ListProfiles show language 2052's
// word while the row stays "Profile 1", and switching to 1033 shows the name as stored again.
TEST_F(ProfileTest, NamesAreShownInTheInterfaceLanguageAndStoredAsGiven) {
    NamedRecord record;
    record.name = L"Profile 1";
    const int profile = m_database.AddProfile(record);

    m_database.SetInterfaceLanguage(2052);
    std::wstring name;
    ASSERT_TRUE(m_database.GetProfileName(profile, name));
    EXPECT_EQ(name, Utf8ToWide(ZH_CN "  1"));
    std::vector<NamedRecord> list;
    ASSERT_EQ(m_database.ListProfiles(list), 1);
    EXPECT_EQ(list[0].name, Utf8ToWide(ZH_CN "  1"));
    EXPECT_EQ(SideRows("SELECT name FROM t_profile_data"), L"Profile 1\n");

    m_database.SetInterfaceLanguage(1033);
    ASSERT_TRUE(m_database.GetProfileName(profile, name));
    EXPECT_EQ(name, L"Profile 1");
}

using TextTest = test::StoreTest;

TEST_F(TextTest, SnippetRoundTrip) {
    NamedRecord record;
    record.name = Utf8ToWide("1 \xE5\xAE\x9E\xE4\xBE\x8B");  // "1 实例"
    // Non-ASCII name and content check the UTF-8 and wide conversion in both directions.
    record.text = Utf8ToWide("Hello \xF0\x9F\x96\xB1");
    record.status = 5;
    const int id = m_database.AddText(record);
    ASSERT_EQ(id, 1);
    // Status 5 from the record is ignored: a new snippet stores status 0 and type 0.
    EXPECT_EQ(SideRows("SELECT status, type FROM t_text_data"), L"0|0\n");

    std::wstring text;
    ASSERT_TRUE(m_database.GetTextName(id, text));
    EXPECT_EQ(text, record.name);
    ASSERT_TRUE(m_database.GetTextContent(id, text));
    EXPECT_EQ(text, record.text);

    EXPECT_TRUE(m_database.RenameText(id, L"Greeting"));
    // Empty content is a valid value and reads back as empty, not as missing.
    EXPECT_TRUE(m_database.SetTextContent(id, L""));
    std::vector<NamedRecord> list;
    ASSERT_EQ(m_database.ListTexts(list), 1);
    EXPECT_EQ(list[0].id, id);
    EXPECT_EQ(list[0].name, L"Greeting");
    EXPECT_EQ(list[0].text, L"");

    EXPECT_TRUE(m_database.DeleteText(id));
    // After the delete, the lookup fails and clears the output.
    EXPECT_FALSE(m_database.GetTextContent(id, text));
    EXPECT_EQ(text, L"");
    // ListTexts empties the vector when no rows are left.
    EXPECT_EQ(m_database.ListTexts(list), 0);
    EXPECT_TRUE(list.empty());
    // Ids are not reused after a delete: a button still naming the old id types nothing.
    EXPECT_EQ(m_database.AddText(record), 2);
}

// A name with a line break would forge lines wherever names are listed one a line: every
// control character becomes a blank, whichever way the name came in, and a row an older
// version stored is shown the same way.
TEST_F(ProfileTest, NamesAreStoredAndShownWithoutControlCharacters) {
    // Six characters are treated as control here, including DEL, \x85 and U+2028. Each becomes one
    // blank, which is why five blanks stand between "steps" and "end".
    const std::wstring forged = L"Work\nmacro 9: 2 steps\r\t\x7f\x85\u2028end";
    const std::wstring printable = L"Work macro 9: 2 steps     end";
    NamedRecord record;
    record.name = forged;
    const int profile = m_database.AddProfile(record);
    const int text = m_database.AddText(record);
    const int macro = m_database.AddMacro(forged);
    ASSERT_GT(profile, 0);
    ASSERT_GT(text, 0);
    ASSERT_GT(macro, 0);
    // Profile, snippet and macro names all go through the same rule on insert.
    EXPECT_EQ(SideRows("SELECT name FROM t_profile_data UNION ALL SELECT name FROM t_text_data "
                       "UNION ALL SELECT name FROM t_macro_data"),
              printable + L"\n" + printable + L"\n" + printable + L"\n");

    EXPECT_TRUE(m_database.RenameProfile(profile, L"Games\n2"));
    EXPECT_TRUE(m_database.RenameText(text, L"Hello\r\n"));
    EXPECT_TRUE(m_database.RenameMacro(macro, L"\tburst"));
    std::wstring name;
    EXPECT_TRUE(m_database.GetProfileName(profile, name));
    EXPECT_EQ(name, L"Games 2");
    EXPECT_TRUE(m_database.GetTextName(text, name));
    // Two control characters give two blanks; trailing and leading blanks are kept, not trimmed.
    EXPECT_EQ(name, L"Hello  ");
    MacroRecord stored;
    EXPECT_TRUE(m_database.GetMacro(macro, stored));
    EXPECT_EQ(stored.name, L" burst");

    // Written by an older version straight into the file.
    m_side.Execute("UPDATE t_profile_data SET name = 'old' || char(10) || 'line'");
    m_side.Execute("UPDATE t_text_data SET name = 'old' || char(13) || 'text'");
    std::vector<NamedRecord> list;
    ASSERT_EQ(m_database.ListProfiles(list), 1);
    EXPECT_EQ(list[0].name, L"old line");
    ASSERT_EQ(m_database.ListTexts(list), 1);
    EXPECT_EQ(list[0].name, L"old text");
}

}  // namespace
}  // namespace tavik
