// Macro and profile files imported into an in-memory settings store. Each input runs inside a
// transaction that is rolled back, so every input meets the same store. The first byte picks
// the kind of file (even: profile, odd: macro). Checks: the other profiles and the stored
// macros stay as they were, and the exported result parses again.

#include <string>

#include "app/config/macro_file.h"
#include "app/config/profile_file.h"
#include "app/services/xml_doc.h"
#include "app/store/config_keys.h"
#include "app/store/profile_loader.h"
#include "app/store/settings_database.h"
#include "fuzz/targets/fuzz_support.h"

namespace tavik::fuzz {
namespace {

SettingsDatabase& Store() {
    static SettingsDatabase database;
    static const bool ready = [] {
        Require(database.OpenFile(L":memory:"), "open the in-memory store");
        Require(LoadProfiles(database).currentProfile == 1, "first profiles");
        database.EnsureDefaultLights(1);
        const int macro = database.AddMacro(L"Macro 1");
        MacroEvent event;
        event.macroId = macro;
        event.type = 1;
        event.value = 4;
        event.delayTime = 10;
        database.AddMacroEvent(event);
        return true;
    }();
    (void)ready;
    return database;
}

// Everything an import into profile 1 must leave alone.
std::wstring Outside(SettingsDatabase& database) {
    std::wstring dump;
    for (int profile = 2; profile <= 4; ++profile) {
        for (const ConfigKeyDefault& key : kConfigKeys) {
            std::wstring value;
            database.GetConfigValue(profile, key.key, value);
            dump += value + L";";
        }
        std::vector<KeyAssignment> keys;
        database.ListKeyAssignments(profile, 0, keys);
        for (const KeyAssignment& key : keys) {
            dump += std::to_wstring(key.keyCode) + L"," + std::to_wstring(key.value1) + L";";
        }
        std::vector<LightRecord> lights;
        dump += std::to_wstring(database.ListLights(profile, lights)) + L"|";
    }
    std::vector<MacroRecord> macros;
    database.ListMacros(macros);
    for (const MacroRecord& macro : macros) {
        dump += std::to_wstring(macro.macroId) + macro.name + L";";
    }
    return dump;
}

}  // namespace
}  // namespace tavik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    using namespace tavik::fuzz;
    if (size == 0) {
        return 0;
    }
    SettingsDatabase& database = Store();
    const bool macroFile = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    database.RunInTransaction([&] {
        const std::wstring before = Outside(database);
        CXmlDoc doc;
        doc.LoadBytes(bytes);
        if (macroFile) {
            const MacroImport imported = ImportMacroDocument(database, doc);
            if (imported.result == FileResult::kDone) {
                CXmlDoc exported;
                Require(BuildMacroDocument(database, imported.macroId, imported.name, exported),
                        "the imported macro exports");
                CXmlDoc again;
                Require(again.SetDocText(exported.GetDocText()), "the macro export parses");
            }
            return false;
        }
        ImportProfileDocument(database, 1, ProfileFileDevice{102, true}, doc, nullptr);
        Require(Outside(database) == before, "nothing outside profile 1 changes");
        CXmlDoc exported;
        BuildProfileDocument(database, 1, ProfileFileDevice{102, true}, exported);
        CXmlDoc again;
        Require(again.SetDocText(exported.GetDocText()), "the profile export parses");
        return false;
    });
    return 0;
}
