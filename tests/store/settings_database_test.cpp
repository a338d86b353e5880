/*
 * Tests SettingsDatabase, which opens or creates one SQLite settings file per mouse model below a
 * data directory, or a file named outright. Each test either ends the object's scope or calls
 * Close before it inspects the file. It then looks at the file through a second SQLiteDB
 * connection or the sqlite3 shell and compares the schema text SQLite reports with
 * kExpectedObjects and kExpectedColumns. The fixture gives every test a fresh temporary data
 * directory, so no file carries over between tests. An existing file with a table missing is left
 * as it is and reported as StoreState::kDamaged.
 */
#include "app/store/settings_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store_test_support.h"

namespace tavik {
namespace {

const std::wstring kModel = L"M700";

// The schema as SQLite itself reports it: each table's columns in order with their declared
// types ("*" marks the key column), and each index with the column it covers.
constexpr char kExpectedColumns[] =
    "t_configdata|config_id|INTEGER|*\n"
    "t_configdata|profile|INTEGER|\n"
    "t_configdata|key|TEXT|\n"
    "t_configdata|value|TEXT|\n"
    "t_profile_data|profile|INTEGER|*\n"
    "t_profile_data|name|TEXT|\n"
    "t_profile_data|status|INTEGER|\n"
    "t_profile_data|app|TEXT|\n"
    "t_profile_data|type|INTEGER|\n"
    "t_text_data|text_id|INTEGER|*\n"
    "t_text_data|name|TEXT|\n"
    "t_text_data|status|INTEGER|\n"
    "t_text_data|content|TEXT|\n"
    "t_text_data|type|INTEGER|\n"
    "t_key_macro_data|key_id|INTEGER|*\n"
    "t_key_macro_data|profile|INTEGER|\n"
    "t_key_macro_data|fn_layer|INTEGER|\n"
    "t_key_macro_data|key_code|INTEGER|\n"
    "t_key_macro_data|layout_value|INTEGER|\n"
    "t_key_macro_data|layout_desc|TEXT|\n"
    "t_key_macro_data|macro_type|INTEGER|\n"
    "t_key_macro_data|macro_value|INTEGER|\n"
    "t_key_macro_data|macro_value2|INTEGER|\n"
    "t_key_macro_data|macro_value3|INTEGER|\n"
    "t_key_macro_data|macro_desc|TEXT|\n"
    "t_key_otherdata|macro_value|INTEGER|*\n"
    "t_key_otherdata|macro_desc|TEXT|\n"
    "t_key_otherdata|param|TEXT|\n"
    "t_key_otherdata|type|INTEGER|\n"
    "t_key_textdata|macro_value|INTEGER|*\n"
    "t_key_textdata|type|INTEGER|\n"
    "t_key_textdata|text_caption|TEXT|\n"
    "t_key_textdata|text_desc|TEXT|\n"
    "t_macro_data|macro_id|INTEGER|*\n"
    "t_macro_data|name|TEXT|\n"
    "t_macro_data|play_type|INTEGER|\n"
    "t_macro_data|play_times|INTEGER|\n"
    "t_macro_data|delay_type|INTEGER|\n"
    "t_macro_data|delay_time|INTEGER|\n"
    "t_macrorecord|record_id|INTEGER|*\n"
    "t_macrorecord|macro_id|INTEGER|\n"
    "t_macrorecord|type|INTEGER|\n"
    "t_macrorecord|record_index|INTEGER|\n"
    "t_macrorecord|desc|TEXT|\n"
    "t_macrorecord|value|INTEGER|\n"
    "t_macrorecord|delay_time|INTEGER|\n"
    "t_light_data|light_id|INTEGER|*\n"
    "t_light_data|profile|INTEGER|\n"
    "t_light_data|name|TEXT|\n"
    "t_light_data|mode|INTEGER|\n"
    "t_light_data|brightness|INTEGER|\n"
    "t_light_data|speed|INTEGER|\n"
    "t_light_data|direction|INTEGER|\n"
    "t_light_data|colorful|INTEGER|\n"
    "t_light_data|colorindex|INTEGER|\n"
    "t_light_data|color_value1|INTEGER|\n"
    "t_light_data|color_value2|INTEGER|\n"
    "t_light_data|color_value3|INTEGER|\n"
    "t_light_data|color_value4|INTEGER|\n"
    "t_light_data|color_value5|INTEGER|\n"
    "t_light_data|color_value6|INTEGER|\n"
    "t_light_data|color_value7|INTEGER|\n"
    "t_light_data|color_value8|INTEGER|\n"
    "t_light_data|move_closelight|INTEGER|\n"
    "t_light_data|config_func|INTEGER|\n"
    "t_light_data|reserved|INTEGER|\n"
    "t_light_data|status|INTEGER|\n"
    "t_key_light_data|keylight_id|INTEGER|*\n"
    "t_key_light_data|profile|INTEGER|\n"
    "t_key_light_data|light_id|INTEGER|\n"
    "t_key_light_data|key_code|INTEGER|\n"
    "t_key_light_data|key_rgb|INTEGER|\n";

// Creation order of the nineteen schema objects, with each index's table and column.
constexpr char kExpectedObjects[] =
    "table|t_configdata|t_configdata|\n"
    "table|t_profile_data|t_profile_data|\n"
    "index|profileindex|t_profile_data|profile\n"
    "table|t_text_data|t_text_data|\n"
    "index|textindex|t_text_data|text_id\n"
    "table|t_key_macro_data|t_key_macro_data|\n"
    "index|keyindex|t_key_macro_data|key_id\n"
    "table|t_key_otherdata|t_key_otherdata|\n"
    "index|otheridindex|t_key_otherdata|macro_value\n"
    "table|t_key_textdata|t_key_textdata|\n"
    "index|t_key_textdataindex|t_key_textdata|macro_value\n"
    "table|t_macro_data|t_macro_data|\n"
    "index|macroidindex|t_macro_data|macro_id\n"
    "table|t_macrorecord|t_macrorecord|\n"
    "index|macrorecordindex|t_macrorecord|record_id\n"
    "table|t_light_data|t_light_data|\n"
    "index|lightindex|t_light_data|light_id\n"
    "table|t_key_light_data|t_key_light_data|\n"
    "index|keylightindex|t_key_light_data|keylight_id\n";

class SettingsDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path would turn m_file into the relative path db/M700_datav8.db under the
        // working directory, so the test stops before anything is written.
        ASSERT_FALSE(m_temp.Path().empty());
        // The data directory is prepared before any open; NonAsciiDataDirectoryAndModel does the
        // same by hand for its own folder, making its db subfolder first.
        test::MakeDataDirectory(m_temp);
        // The file OpenForModel is expected to choose for kModel: the data directory, then db,
        // then the model name followed by _datav8.db.
        m_file = m_temp.Path() / "db" / "M700_datav8.db";
    }

    // A second connection to the file, to look at it apart from the object under test.
    bool OpenSide(SQLiteDB& side) {
        // The path goes in as UTF-8 from u8string, the same form that GetPath is compared against
        // in the tests.
        return side.Open(m_file.u8string(), kSQLiteOpenReadWrite | kSQLiteOpenFullMutex);
    }

    // Every row of a query as the shell prints it: columns joined with '|', one row a line.
    static std::string Rows(SQLiteDB& db, const char* sql) {
        SQLiteStatement statement;
        db.Prepare(statement, sql);
        std::string rows;
        while (statement.Step() == kSQLiteRow) {
            // Columns are joined with '|' and each row ends in '\n', so a table row such as
            // "table|t_configdata|t_configdata|" keeps its empty fourth field and still matches
            // the expected text.
            for (int column = 0; column < statement.ColumnCount(); ++column) {
                // ColumnText gives wide text; it is converted to UTF-8 so that it can be compared
                // with the narrow expected strings.
                rows += (column > 0 ? "|" : "") + WideToUtf8(statement.ColumnText(column));
            }
            rows += "\n";
        }
        return rows;
    }

    static int Count(SQLiteDB& db, const char* sql) {
        SQLiteStatement statement;
        db.Prepare(statement, sql);
        // Returns the first column of the first row, or -1 when the query yields no row, so an
        // absent result is told apart from a count of 0.
        return statement.Step() == kSQLiteRow ? statement.ColumnInt(0) : -1;
    }

    test::TempDirectory m_temp;
    std::filesystem::path m_file;
};

TEST_F(SettingsDatabaseTest, FilePathJoinsWithThePlatformSeparator) {
    // Expected paths are built from kPathSeparator, so the same assertions hold for either
    // separator style.
    const std::wstring sep(1, kPathSeparator);
    EXPECT_EQ(SettingsDatabaseFilePath(L"data", L"M700"),
              L"data" + sep + L"db" + sep + L"M700_datav8.db");
    // A trailing separator on the data directory is not doubled: both calls give data, db and
    // M700_datav8.db joined by one separator each.
    EXPECT_EQ(SettingsDatabaseFilePath(L"data" + sep, L"M700"),
              L"data" + sep + L"db" + sep + L"M700_datav8.db");
    // An empty base yields the name alone, with no leading separator.
    EXPECT_EQ(JoinPath(L"", L"x"), L"x");
    // Names that could leave the data directory are refused.
    for (const wchar_t* unsafe : {L"", L"../x", L"a\\b", L"c:x", L"a/b"}) {
        // An empty result means refusal; the list covers an empty name, a parent step, both
        // separator characters and a drive prefix.
        EXPECT_EQ(SettingsDatabaseFilePath(L"data", unsafe), L"") << unsafe;
    }
}

// One row per schema object in creation (rowid) order. The LEFT JOIN adds an index's column and
// leaves '' for a table. Names beginning with sqlite are excluded, which drops internal tables
// such as sqlite_sequence that AUTOINCREMENT creates.
constexpr char kObjectsQuery[] =
    "SELECT m.type, m.name, m.tbl_name, ifnull(i.name, '') FROM sqlite_master m "
    "LEFT JOIN pragma_index_info(m.name) i WHERE m.name NOT LIKE 'sqlite%' ORDER BY m.rowid";
constexpr char kColumnsQuery[] =
    "SELECT m.name, p.name, p.type, CASE p.pk WHEN 1 THEN '*' ELSE '' END "
    "FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' "
    "AND m.name NOT LIKE 'sqlite%' ORDER BY m.rowid, p.cid";
// Every key column counts up without reusing ids.
constexpr char kAutoincrementQuery[] =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
    "AND sql LIKE '%INTEGER PRIMARY KEY AUTOINCREMENT%'";

TEST_F(SettingsDatabaseTest, NewFileGetsTheWholeSchema) {
    {
        // The inner scope ends this object's life before the file is checked, so the side
        // connection sees only what it left on disk.
        SettingsDatabase database;
        ASSERT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
        EXPECT_TRUE(database.IsOpened());
        EXPECT_EQ(database.GetPath(), m_file.u8string());
    }
    ASSERT_TRUE(std::filesystem::exists(m_file));
    SQLiteDB side;
    ASSERT_TRUE(OpenSide(side));
    EXPECT_EQ(Rows(side, kObjectsQuery), kExpectedObjects);
    EXPECT_EQ(Rows(side, kColumnsQuery), kExpectedColumns);
    // "10\n" means that all ten tables were declared INTEGER PRIMARY KEY AUTOINCREMENT; Rows
    // prints the single count as one line.
    EXPECT_EQ(Rows(side, kAutoincrementQuery), "10\n");
}

TEST_F(SettingsDatabaseTest, SqliteShellReadsTheSchema) {
    // Skipped rather than failed where the shell is absent; the same checks are then made only
    // through SQLite itself in NewFileGetsTheWholeSchema.
    if (!test::SqliteShellAvailable()) {
        GTEST_SKIP() << "the sqlite3 shell is not available here";
    }
    {
        SettingsDatabase database;
        ASSERT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
    }
    EXPECT_EQ(test::RunSqliteShell(m_file, kObjectsQuery), kExpectedObjects);
    EXPECT_EQ(test::RunSqliteShell(m_file, kColumnsQuery), kExpectedColumns);
    EXPECT_EQ(test::RunSqliteShell(m_file, kAutoincrementQuery), "10\n");
    // An independent reader sees the file in WAL journal mode.
    EXPECT_EQ(test::RunSqliteShell(m_file, "PRAGMA journal_mode"), "wal\n");
    EXPECT_EQ(test::RunSqliteShell(m_file, "PRAGMA integrity_check"), "ok\n");
}

TEST_F(SettingsDatabaseTest, ExistingFileIsNeverRepaired) {
    {
        SettingsDatabase database;
        ASSERT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
    }
    {
        SQLiteDB side;
        ASSERT_TRUE(OpenSide(side));
        // Dropping the table removes textindex along with it, leaving nine tables and eight
        // indexes.
        ASSERT_EQ(side.Execute("DROP TABLE t_text_data"), kSQLiteOk);
    }
    SettingsDatabase database;
    // The second open finds the schema incomplete and fails with kDamaged; the assertions below
    // show that nothing was recreated.
    EXPECT_FALSE(database.OpenForModel(m_temp.Wide(), kModel));
    EXPECT_EQ(database.State(), StoreState::kDamaged);
    // Closed before the side connection reads the file.
    database.Close();

    SQLiteDB side;
    ASSERT_TRUE(OpenSide(side));
    EXPECT_EQ(Count(side, "SELECT count(*) FROM sqlite_master WHERE name = 't_text_data'"), 0);
    EXPECT_EQ(Count(side, "SELECT count(*) FROM sqlite_master WHERE name = 'textindex'"), 0);
    // In LIKE, '_' matches any one character, so 't_%' catches every t_ table: the ten created
    // minus the dropped one gives 9.
    EXPECT_EQ(Count(side,
                    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name "
                    "LIKE 't_%'"),
              9);
}

TEST_F(SettingsDatabaseTest, SecondOpenOfTheSameModelSucceedsWithoutReopening) {
    SettingsDatabase database;
    ASSERT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
    // Opening the model that is already open returns true and leaves the database open.
    EXPECT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
    EXPECT_TRUE(database.IsOpened());
    database.Close();
    EXPECT_FALSE(database.IsOpened());
    EXPECT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
}

TEST_F(SettingsDatabaseTest, OpeningAnotherModelSwitchesFiles) {
    SettingsDatabase database;
    ASSERT_TRUE(database.OpenForModel(m_temp.Wide(), kModel));
    ASSERT_TRUE(database.OpenForModel(m_temp.Wide(), L"M800"));
    const std::filesystem::path other = m_temp.Path() / "db" / "M800_datav8.db";
    EXPECT_EQ(database.GetPath(), other.u8string());
    database.Close();

    SQLiteDB side;
    ASSERT_TRUE(side.Open(other.u8string(), kSQLiteOpenReadWrite));
    // 19 objects, ten tables and nine indexes: the whole schema was created fresh for M800.
    EXPECT_EQ(Count(side, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite%'"), 19);
}

TEST_F(SettingsDatabaseTest, NonAsciiDataDirectoryAndModel) {
    // "配置" as a folder and a model name: the path goes to SQLite as UTF-8.
    const std::wstring word = Utf8ToWide("\xE9\x85\x8D\xE7\xBD\xAE");
    // The folder takes only a prefix of the word's bytes, so the folder name and the model name
    // differ.
    const std::filesystem::path folder = m_temp.Path() / std::filesystem::u8path("\xE9\x85\x8D");
    std::filesystem::create_directories(folder / "db");
    SettingsDatabase database;
    // The folder path goes through UTF-8 back to wide text, the form OpenForModel takes.
    ASSERT_TRUE(database.OpenForModel(Utf8ToWide(folder.u8string()), word));
    database.Close();
    // The file name is the full model word followed by _datav8.db, which shows that the non-ASCII
    // name reached the file system intact.
    EXPECT_TRUE(std::filesystem::exists(
        folder / "db" / std::filesystem::u8path("\xE9\x85\x8D\xE7\xBD\xAE_datav8.db")));
}

TEST_F(SettingsDatabaseTest, MissingFolderOrUnsafeNameFailsQuietly) {
    SettingsDatabase database;
    // A data directory that does not exist makes the open fail, and no database stays open
    // afterwards.
    EXPECT_FALSE(database.OpenForModel(Utf8ToWide((m_temp.Path() / "absent").u8string()), kModel));
    EXPECT_FALSE(database.IsOpened());
    // From m_temp/db, the name "../escape" would resolve to m_temp/escape_datav8.db, which is the
    // file checked for absence below.
    EXPECT_FALSE(database.OpenForModel(m_temp.Wide(), L"../escape"));
    EXPECT_FALSE(database.IsOpened());
    EXPECT_FALSE(std::filesystem::exists(m_temp.Path() / "escape_datav8.db"));
}

TEST_F(SettingsDatabaseTest, OpenFileUsesExactlyTheNamedFile) {
    // A name with a blank that does not follow the _datav8.db pattern shows that OpenFile takes
    // the path exactly as given.
    const std::filesystem::path file = m_temp.Path() / "mine settings.sqlite";
    {
        SettingsDatabase database;
        ASSERT_TRUE(database.OpenFile(Utf8ToWide(file.u8string())));
        EXPECT_EQ(database.GetPath(), file.u8string());
        // The first profile added to a fresh file gets id 1.
        EXPECT_EQ(database.AddProfile({0, L"Only", L"", 0, 0}), 1);
    }
    // Only the named file is created; the model path from the fixture stays unused.
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "no model file appears beside it";
    SQLiteDB side;
    ASSERT_TRUE(side.Open(file.u8string(), kSQLiteOpenReadWrite));
    EXPECT_EQ(Rows(side, kObjectsQuery), kExpectedObjects);
    EXPECT_EQ(Rows(side, "SELECT name FROM t_profile_data"), "Only\n");
    side.Close();
    // Opened again: the same rows, nothing recreated.
    SettingsDatabase again;
    ASSERT_TRUE(again.OpenFile(Utf8ToWide(file.u8string())));
    std::vector<NamedRecord> profiles;
    EXPECT_EQ(again.ListProfiles(profiles), 1);

    SettingsDatabase missing;
    // A path whose folder is absent fails, and so does an empty path; neither failed call leaves
    // the object open.
    EXPECT_FALSE(missing.OpenFile(Utf8ToWide((m_temp.Path() / "absent" / "x.db").u8string())));
    EXPECT_FALSE(missing.OpenFile(L""));
    EXPECT_FALSE(missing.IsOpened());
}

TEST_F(SettingsDatabaseTest, InstanceIsOneObject) {
    // Instance hands back the same object on every call.
    EXPECT_EQ(&SettingsDatabase::Instance(), &SettingsDatabase::Instance());
}

}  // namespace
}  // namespace tavik
