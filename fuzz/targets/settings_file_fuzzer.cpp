// Settings files as a disk or another program may leave them: any bytes opened by the store.
// Either the file is usable and every read works, or the open says what is wrong with it.

#include <vector>

#include "app/common/text_encoding.h"
#include "app/store/profile_loader.h"
#include "app/store/settings_database.h"
#include "fuzz/targets/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    using namespace tavik::fuzz;
    const std::filesystem::path file = ScratchFolder() / "settings.db";
    std::error_code error;
    std::filesystem::remove(file.string() + "-wal", error);
    std::filesystem::remove(file.string() + "-shm", error);
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    SettingsDatabase database;
    if (database.OpenFile(Utf8ToWide(file.string()))) {
        const int profile = LoadProfiles(database).currentProfile;
        std::wstring value;
        database.GetConfigValue(profile, L"dpi_index", value);
        std::vector<KeyAssignment> keys;
        database.ListKeyAssignments(profile, 0, keys);
        std::vector<LightRecord> lights;
        database.ListLights(profile, lights);
        std::vector<MacroRecord> macros;
        database.ListMacros(macros);
        for (const MacroRecord& macro : macros) {
            std::vector<MacroEvent> events;
            database.ListMacroEvents(macro.macroId, events);
        }
        database.SetConfigValue(profile, L"dpi_index", L"1");
    } else {
        const StoreState state = database.State();
        Require(state == StoreState::kDamaged || state == StoreState::kCannotOpen ||
                    state == StoreState::kBusy,
                "a failed open says why");
    }
    database.Close();
    return 0;
}
