#include "app/store/settings_database.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/common/text_encoding.h"
#include "app/store/config_keys.h"

namespace tavik {
namespace {

// The schema, in the order it is created: each table, then the index on its key column.
// t_configdata has no index; t_key_textdata and t_key_light_data are kept for the file
// format although nothing reads or writes them.
constexpr const char* kSchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS t_configdata (config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, key TEXT, value TEXT)",

    "CREATE TABLE IF NOT EXISTS t_profile_data (profile INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",

    "CREATE TABLE IF NOT EXISTS t_text_data (text_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, status INTEGER, content TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS textindex ON t_text_data(text_id)",

    "CREATE TABLE IF NOT EXISTS t_key_macro_data (key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, "
    "layout_desc TEXT, macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, "
    "macro_value3 INTEGER, macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",

    "CREATE TABLE IF NOT EXISTS t_key_otherdata (macro_value INTEGER PRIMARY KEY "
    "AUTOINCREMENT, macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",

    "CREATE TABLE IF NOT EXISTS t_key_textdata (macro_value INTEGER PRIMARY KEY "
    "AUTOINCREMENT, type INTEGER, text_caption TEXT, text_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS t_key_textdataindex ON t_key_textdata(macro_value)",

    "CREATE TABLE IF NOT EXISTS t_macro_data (macro_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, "
    "delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",

    "CREATE TABLE IF NOT EXISTS t_macrorecord (record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, "
    "delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",

    "CREATE TABLE IF NOT EXISTS t_light_data (light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
    "direction INTEGER, colorful INTEGER, colorindex INTEGER, color_value1 INTEGER, "
    "color_value2 INTEGER, color_value3 INTEGER, color_value4 INTEGER, color_value5 INTEGER, "
    "color_value6 INTEGER, color_value7 INTEGER, color_value8 INTEGER, "
    "move_closelight INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",

    "CREATE TABLE IF NOT EXISTS t_key_light_data (keylight_id INTEGER PRIMARY KEY "
    "AUTOINCREMENT, profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
};

// Every table of the schema: a file without one of them is damaged.
constexpr const char* kTableNames[] = {
    "t_configdata",   "t_profile_data", "t_text_data",   "t_key_macro_data", "t_key_otherdata",
    "t_key_textdata", "t_macro_data",   "t_macrorecord", "t_light_data",     "t_key_light_data",
};

// How long a process that finds an existing file without tables waits for the process that
// is creating it, in steps of kCreationPollMs.
constexpr int kCreationPolls = 20;
constexpr int kCreationPollMs = 50;

// What a failed first read of a file says about it: SQLite's "not a database" (26) and
// "corrupt" (11) mean damaged; a file or folder that may not be read or written gives
// others (a write-ahead log needs its folder).
StoreState StateOfFailure(int result) {
    constexpr int kSQLiteCorrupt = 11;
    constexpr int kSQLiteNotADatabase = 26;
    if (result == kSQLiteCorrupt || result == kSQLiteNotADatabase) {
        return StoreState::kDamaged;
    }
    return result == kSQLiteBusy ? StoreState::kBusy : StoreState::kCannotOpen;
}

// A model name comes from the device catalogue, a file beside the program: one that holds a
// separator, a drive colon or a NUL could place the database outside the data directory.
bool IsSafeModelName(std::wstring_view modelName) {
    if (modelName.empty()) {
        return false;
    }
    for (wchar_t c : modelName) {
        if (c == L'/' || c == L'\\' || c == L':' || c == L'\0') {
            return false;
        }
    }
    return true;
}

bool FileExists(const std::string& utf8Path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(utf8Path), error);
}

// False when the existing file stays empty for the whole wait: another process that has just
// made it writes its header at once.
bool AwaitContent(const std::string& utf8Path) {
    for (int poll = 0;; ++poll) {
        std::error_code error;
        const auto size = std::filesystem::file_size(std::filesystem::u8path(utf8Path), error);
        if (error || size > 0) {
            return true;
        }
        if (poll >= kCreationPolls) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kCreationPollMs));
    }
}

}  // namespace

std::wstring JoinPath(std::wstring_view directory, std::wstring_view name) {
    std::wstring joined(directory);
    if (!joined.empty() && joined.back() != L'/' && joined.back() != kPathSeparator) {
        joined.push_back(kPathSeparator);
    }
    joined.append(name);
    return joined;
}

std::wstring SettingsDatabaseFilePath(std::wstring_view dataDirectory,
                                      std::wstring_view modelName) {
    if (!IsSafeModelName(modelName)) {
        return std::wstring();
    }
    std::wstring fileName(modelName);
    fileName.append(L"_datav8.db");
    return JoinPath(JoinPath(dataDirectory, L"db"), fileName);
}

SettingsDatabase& SettingsDatabase::Instance() {
    static SettingsDatabase instance;
    return instance;
}

SettingsDatabase::~SettingsDatabase() {
    Close();
}

bool SettingsDatabase::OpenForModel(const std::wstring& dataDirectory,
                                    const std::wstring& modelName) {
    return OpenFile(SettingsDatabaseFilePath(dataDirectory, modelName));
}

bool SettingsDatabase::OpenFile(const std::wstring& filePath) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (filePath.empty()) {
        m_opened = false;
        m_state = StoreState::kCannotOpen;
        return false;
    }
    const std::string utf8Path = WideToUtf8(filePath);
    if (m_connection.IsOpen() && utf8Path == m_path) {
        return m_opened;
    }
    // An open connection to another model's file would have every later write land in the
    // wrong model's settings.
    m_connection.Close();
    m_path = utf8Path;

    const bool existed = FileExists(m_path);
    if (existed && !AwaitContent(m_path)) {
        // Opening would write a fresh header into it: an empty file stays as it is.
        m_state = StoreState::kDamaged;
    } else if (!m_connection.Open(
                   m_path, kSQLiteOpenReadWrite | kSQLiteOpenCreate | kSQLiteOpenFullMutex)) {
        m_state = StoreState::kCannotOpen;
    } else {
        m_state = PrepareFile(!existed);
    }
    m_opened = m_state == StoreState::kUsable;
    if (!m_opened) {
        // A damaged or unreadable file is never used: every operation fails from here on.
        m_connection.Close();
    }
    return m_opened;
}

StoreState SettingsDatabase::PrepareFile(bool mayCreate) {
    for (int poll = 0;; ++poll) {
        // A file this process made is filled under the write lock: two processes creating it
        // take turns, and the second finds the first one's complete schema. An existing file
        // is only read, so another program's long write does not keep it from being checked.
        int result = m_connection.Execute(mayCreate ? "BEGIN IMMEDIATE" : "BEGIN");
        SQLiteStatement count;
        if (result == kSQLiteOk) {
            result = m_connection.Prepare(count, "SELECT count(*) FROM sqlite_master");
        }
        if (result == kSQLiteOk) {
            result = count.Step();
        }
        const int objects = result == kSQLiteRow ? count.ColumnInt(0) : -1;
        count.Finalize();
        if (objects < 0) {
            m_connection.Execute("ROLLBACK");
            return StateOfFailure(result);
        }
        if (objects == 0 && mayCreate) {
            bool created = true;
            for (const char* statement : kSchemaStatements) {
                created = created && m_connection.Execute(statement) == kSQLiteOk;
            }
            if (created && m_connection.Execute("COMMIT") == kSQLiteOk) {
                return StoreState::kUsable;
            }
            m_connection.Execute("ROLLBACK");
            return StoreState::kCannotOpen;
        }
        if (objects == 0 && poll < kCreationPolls) {
            // Another process may have made the file a moment ago and not yet filled it.
            m_connection.Execute("ROLLBACK");
            std::this_thread::sleep_for(std::chrono::milliseconds(kCreationPollMs));
            continue;
        }
        const StoreState state = CheckContent();
        m_connection.Execute("ROLLBACK");
        return state;
    }
}

StoreState SettingsDatabase::CheckContent() {
    SQLiteStatement statement;
    m_connection.Prepare(statement, "PRAGMA quick_check");
    if (statement.Step() != kSQLiteRow || statement.ColumnText(0) != L"ok") {
        return StoreState::kDamaged;
    }
    for (const char* table : kTableNames) {
        m_connection.Prepare(
            statement, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        statement.BindText(1, table, -1);
        if (statement.Step() != kSQLiteRow || statement.ColumnInt(0) != 1) {
            return StoreState::kDamaged;
        }
    }
    // Every profile has a row of every configuration key.
    std::string keys;
    for (const ConfigKeyDefault& entry : kConfigKeys) {
        keys += (keys.empty() ? "'" : ",'") + WideToUtf8(entry.key) + "'";
    }
    const std::string incomplete =
        "SELECT count(*) FROM t_profile_data AS p WHERE (SELECT count(DISTINCT key) FROM "
        "t_configdata AS c WHERE c.profile = p.profile AND c.key IN (" +
        keys + ")) < " + std::to_string(std::size(kConfigKeys));
    m_connection.Prepare(statement, incomplete.c_str());
    if (statement.Step() != kSQLiteRow || statement.ColumnInt(0) != 0) {
        return StoreState::kDamaged;
    }
    return StoreState::kUsable;
}

bool SettingsDatabase::Checkpoint() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SQLiteStatement statement;
    m_connection.Prepare(statement, "PRAGMA wal_checkpoint(TRUNCATE)");
    // The first column is 1 when another connection kept the checkpoint from finishing.
    return statement.Step() == kSQLiteRow && statement.ColumnInt(0) == 0;
}

int SettingsDatabase::InsertedId(int stepResult) {
    if (!StepSucceeded(stepResult)) {
        return 0;
    }
    const int64_t rowId = m_connection.LastInsertRowId();
    if (rowId < 0) {
        return 0;
    }
    return static_cast<int>(static_cast<uint32_t>(rowId & 0xFFFFFFFF));
}

bool SettingsDatabase::ExecuteWithId(const char* sql, int id) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SQLiteStatement statement;
    m_connection.Prepare(statement, sql);
    statement.BindInt(1, id);
    return StepSucceeded(statement.Step());
}

bool SettingsDatabase::UpdateTextById(const char* sql, std::wstring_view text, int id) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SQLiteStatement statement;
    m_connection.Prepare(statement, sql);
    statement.BindText(1, text);
    statement.BindInt(2, id);
    return StepSucceeded(statement.Step());
}

bool SettingsDatabase::SelectTextById(const char* sql, int id, std::wstring& text) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    text.clear();
    SQLiteStatement statement;
    m_connection.Prepare(statement, sql);
    statement.BindInt(1, id);
    if (statement.Step() != kSQLiteRow) {
        return false;
    }
    text = statement.ColumnText(0);
    return true;
}

void SettingsDatabase::Close() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_connection.Close();
    m_opened = false;
    m_state = StoreState::kClosed;
}

StoreState SettingsDatabase::State() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_state;
}

bool SettingsDatabase::IsOpened() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_opened;
}

std::string SettingsDatabase::GetPath() const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_path;
}

bool SettingsDatabase::RunInTransaction(const std::function<bool()>& work) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const bool outermost = !m_connection.InTransaction();
    if (outermost) {
        if (m_connection.Execute("BEGIN IMMEDIATE") != kSQLiteOk) {
            return false;
        }
        if (work() && m_connection.Execute("COMMIT") == kSQLiteOk) {
            return true;
        }
        m_connection.Execute("ROLLBACK");
        return false;
    }
    // A savepoint inside the enclosing transaction, so a failing inner piece of work rolls
    // back only what it wrote.
    if (m_connection.Execute("SAVEPOINT tavik_work") != kSQLiteOk) {
        return false;
    }
    if (work() && m_connection.Execute("RELEASE tavik_work") == kSQLiteOk) {
        return true;
    }
    m_connection.Execute("ROLLBACK TO tavik_work");
    m_connection.Execute("RELEASE tavik_work");
    return false;
}

}  // namespace tavik
