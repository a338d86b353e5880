// Configuration values, profiles and text snippets of the settings database.

#include "app/store/settings_database.h"

#include "app/store/config_keys.h"
#include "app/store/profile_name_localisation.h"

namespace tavik {

using Guard = std::lock_guard<std::recursive_mutex>;

// Only updates an existing row. A key with no row for this profile is not created here, so the
// rows must already exist, as InsertDefaultConfig creates them.
bool SettingsDatabase::SetConfigValue(int profile, std::wstring_view key, std::wstring_view value) {
    Guard guard(m_lock);
    SQLiteStatement statement;
    m_connection.Prepare(statement,
                         "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?");
    statement.BindText(1, value);
    statement.BindInt(2, profile);
    statement.BindText(3, key);
    return StepSucceeded(statement.Step());
}

bool SettingsDatabase::GetConfigValue(int profile, std::wstring_view key, std::wstring& value) {
    Guard guard(m_lock);
    // Cleared first, so a missing key leaves value empty and returns false.
    value.clear();
    SQLiteStatement statement;
    m_connection.Prepare(statement, "SELECT value FROM t_configdata WHERE profile = ? and key = ?");
    statement.BindInt(1, profile);
    statement.BindText(2, key);
    if (statement.Step() != kSQLiteRow) {
        return false;
    }
    value = statement.ColumnText(0);
    return true;
}

// Inserts one row per kConfigKeys entry, using its createdWith value. A failed insert does not
// stop the loop; it only turns the result false, so the other keys are still stored. Prepare
// finalizes the previous statement on each pass.
bool SettingsDatabase::InsertDefaultConfig(int profile) {
    Guard guard(m_lock);
    bool allStored = true;
    for (const ConfigKeyDefault& entry : kConfigKeys) {
        SQLiteStatement statement;
        m_connection.Prepare(statement,
                             "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);");
        statement.BindInt(1, profile);
        statement.BindText(2, entry.key);
        statement.BindText(3, entry.createdWith);
        if (!StepSucceeded(statement.Step())) {
            allStored = false;
        }
    }
    return allStored;
}

// Writes each key's resetTo value, which is a separate field from the createdWith value a new
// profile gets, in kResetOrder order. A key in kResetOrder with no entry in kConfigKeys counts as
// a failure but does not stop the rest.
bool SettingsDatabase::ResetConfigToDefaults(int profile) {
    // Each key is its own locked write, so the device worker may store between two of them.
    bool allStored = true;
    for (std::wstring_view key : kResetOrder) {
        const ConfigKeyDefault* entry = FindConfigKey(key);
        if (entry == nullptr || !SetConfigValue(profile, key, entry->resetTo)) {
            allStored = false;
        }
    }
    return allStored;
}

// Returns the new profile id, or 0 when the insert or any default row fails. A new profile starts
// with status 0, so it is not active, and record.text goes into the app column.
int SettingsDatabase::AddProfile(const NamedRecord& record) {
    int profile = 0;
    // The profile and its configuration rows are stored together: a profile without them
    // would make the file damaged.
    const bool stored = RunInTransaction([&] {
        SQLiteStatement statement;
        m_connection.Prepare(
            statement, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);");
        statement.BindText(1, record.name);
        statement.BindInt(2, 0);
        statement.BindText(3, record.text);
        statement.BindInt(4, 0);
        profile = InsertedId(statement.Step());
        return profile != 0 && InsertDefaultConfig(profile);
    });
    return stored ? profile : 0;
}

// Profile names are stored as given, without the PrintableName pass that macro names get.
bool SettingsDatabase::RenameProfile(int profile, std::wstring_view name) {
    return UpdateTextById("UPDATE t_profile_data SET name = ? WHERE profile = ?", name, profile);
}

bool SettingsDatabase::GetProfileName(int profile, std::wstring& name) {
    if (!SelectTextById("SELECT name FROM t_profile_data WHERE profile = ?", profile, name)) {
        return false;
    }
    // The stored name is what gets localised, so the result depends on m_languageId at the time of
    // the call.
    name = LocaliseProfileName(name, m_languageId);
    return true;
}

int SettingsDatabase::ListProfiles(std::vector<NamedRecord>& list) {
    Guard guard(m_lock);
    list.clear();
    SQLiteStatement statement;
    m_connection.Prepare(statement, "SELECT * FROM t_profile_data");
    // Read once, so every row of one listing is localised for the same language.
    const int languageId = m_languageId;
    while (statement.Step() == kSQLiteRow) {
        NamedRecord record;
        record.id = statement.ColumnInt(0);
        record.name = LocaliseProfileName(statement.ColumnText(1), languageId);
        record.status = statement.ColumnInt(2);
        record.text = statement.ColumnText(3);
        record.type = statement.ColumnInt(4);
        list.push_back(std::move(record));
    }
    return static_cast<int>(list.size());
}

bool SettingsDatabase::SetActiveProfile(int profile) {
    // Both updates or neither: a half-done switch would leave no profile active.
    return RunInTransaction([&] {
        SQLiteStatement statement;
        // After this update no row has status 1; the next update sets it only on rows whose
        // profile matches.
        m_connection.Prepare(statement, "UPDATE t_profile_data SET status = ?");
        statement.BindInt(1, 0);
        if (!StepSucceeded(statement.Step())) {
            return false;
        }
        // Prepare finalizes the first statement before the same object is reused.
        m_connection.Prepare(statement, "UPDATE t_profile_data SET status = ? WHERE profile = ?");
        statement.BindInt(1, 1);
        statement.BindInt(2, profile);
        return StepSucceeded(statement.Step());
    });
}

// Returns 0 when no profile has status 1; if several do, the first row the query yields wins.
int SettingsDatabase::GetActiveProfile() {
    Guard guard(m_lock);
    SQLiteStatement statement;
    m_connection.Prepare(statement, "SELECT profile FROM t_profile_data WHERE status = ?");
    statement.BindInt(1, 1);
    if (statement.Step() != kSQLiteRow) {
        return 0;
    }
    return statement.ColumnInt(0);
}

// record.status and record.type are ignored: every new text starts with status 0 and type 0.
int SettingsDatabase::AddText(const NamedRecord& record) {
    Guard guard(m_lock);
    SQLiteStatement statement;
    m_connection.Prepare(
        statement, "INSERT INTO t_text_data(name, status, content, type) VALUES (?, ?, ?, ?);");
    statement.BindText(1, record.name);
    statement.BindInt(2, 0);
    statement.BindText(3, record.text);
    statement.BindInt(4, 0);
    return InsertedId(statement.Step());
}

bool SettingsDatabase::DeleteText(int textId) {
    return ExecuteWithId("DELETE FROM t_text_data WHERE text_id = ?", textId);
}

bool SettingsDatabase::RenameText(int textId, std::wstring_view name) {
    return UpdateTextById("UPDATE t_text_data SET name = ? WHERE text_id = ?", name, textId);
}

// Text names come back as stored, with no localisation, unlike profile names.
bool SettingsDatabase::GetTextName(int textId, std::wstring& name) {
    return SelectTextById("SELECT name FROM t_text_data WHERE text_id = ?", textId, name);
}

bool SettingsDatabase::SetTextContent(int textId, std::wstring_view content) {
    return UpdateTextById("UPDATE t_text_data SET content = ? WHERE text_id = ?", content, textId);
}

bool SettingsDatabase::GetTextContent(int textId, std::wstring& content) {
    return SelectTextById("SELECT content FROM t_text_data WHERE text_id = ?", textId, content);
}

// Empties the list first and stops at the first step that is not a row, like the other listings;
// names are not localised.
int SettingsDatabase::ListTexts(std::vector<NamedRecord>& list) {
    Guard guard(m_lock);
    list.clear();
    SQLiteStatement statement;
    m_connection.Prepare(statement, "SELECT * FROM t_text_data");
    while (statement.Step() == kSQLiteRow) {
        NamedRecord record;
        record.id = statement.ColumnInt(0);
        record.name = statement.ColumnText(1);
        record.status = statement.ColumnInt(2);
        record.text = statement.ColumnText(3);
        record.type = statement.ColumnInt(4);
        list.push_back(std::move(record));
    }
    return static_cast<int>(list.size());
}

}  // namespace tavik
