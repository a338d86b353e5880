/*
 * Writes one profile's settings to an XML document and applies such a document back to a profile.
 * BuildProfileDocument takes the store's lock and writes profile, then profileinfo with the name,
 * keyitems, Lightitems when the device has lighting, Mouse_DPI with five DPIn stages, and Mouse.
 * Import loads the file and checks the profile and profileinfo structure. ProfileImporter then
 * runs inside RunInTransaction and, in order, replaces key assignments, updates light modes,
 * stores DPI values and stores mouse values. Each value is range-checked: one out of range is
 * counted as skipped and the stored value stays. The import ends early only when the store refuses
 * a write. A successful import may queue a job that sends all settings.
 */
#include "app/config/profile_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/config/page_context.h"
#include "app/device/job_queue.h"
#include "app/device/key_macro_image.h"
#include "app/services/xml_doc.h"
#include "app/store/config_keys.h"
#include "app/store/settings_database.h"

namespace tavik {
namespace {

constexpr int kMaxColour = 0xFFFFFF;
// A DPI must be a multiple of 50 between 50 and the device's maximum: 1600 is taken, 1625 is
// skipped.
constexpr int kDpiStep = 50;
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 12000;
// The sensor of device type 101 goes further.
constexpr int kWideDpiDeviceType = 101;
constexpr int kMaxDpiWide = 26000;
// The stage count may go up to six, but only five stages are written and read.
constexpr int kMaxDpiStages = 6;
constexpr int kFileDpiStages = 5;  // the file carries DPI1 ... DPI5
constexpr int kLastLightMode = 3;
constexpr int kMaxByte = 255;
// Export writes colours 1 to 6, so importing the program's own file leaves colour 7 as stored; 7
// changes only if a file carries it.
constexpr int kLightColours = 7;  // color_value1 ... color_value7 are read; 8 stays
constexpr int kExportedLightColours = 6;
constexpr int kLastColourIndex = 7;
constexpr int kLastPlayMode = 3;

// The allowed range of one configuration value and the key it is stored under.
struct ValueRule {
    // The element's name, and on Mouse_DPI the attribute name, written on export and sought on
    // import.
    const wchar_t* element;  // also the attribute of Mouse_DPI
    const wchar_t* key;
    int low;
    int high;
};

// The `Mouse` children in file order.
constexpr std::array<ValueRule, 7> kMouseValues = {{
    {L"button_respondtime", L"button_respondtime", 1, 50},
    {L"report_rate", L"report_rate", 0, 3},
    // A whole byte: the mouse keeps and reports all eight bits (a new profile holds 53), and
    // the check boxes change only the low three, so the program's own export always imports.
    {L"sensor_flag", L"sensor_flag", 0, 255},
    {L"liftoff_height", L"liftoff_height", 0, 1},
    {L"scroll_flag", L"scroll_flag", 0, 1},
    {L"e-sports_flag", L"highspeed_mode", 0, 1},
    {L"leftbtn_lock", L"leftbtn_lock", 0, 1},
}};

// Function types a button can be given.
bool IsAssignableType(int type) {
    // An item with any other type is skipped, and its key keeps the assignment it had.
    switch (type) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}

// An absent value is never in range.
bool InRange(const std::optional<int>& value, int low, int high) {
    return value && *value >= low && *value <= high;
}

// Whether the lookup succeeded is not checked; the result is whatever text GetConfigValue left in
// `value`.
std::wstring StoredValue(SettingsDatabase& database, int profile, std::wstring_view key) {
    std::wstring value;
    database.GetConfigValue(profile, key, value);
    return value;
}

void SetNumber(CXmlDoc& doc, const wchar_t* name, int value) {
    doc.SetAttribute(name, DecimalText(value));
}

// Applies one file to one profile; every write goes into the caller's transaction, and the
// first write the store refuses ends the import.
class ProfileImporter {
public:
    ProfileImporter(SettingsDatabase& database, int profile, const ProfileFileDevice& device,
                    CXmlDoc& doc)
        : m_database(database), m_profile(profile), m_device(device), m_doc(doc) {}

    // Keys come first. A file without keyitems clears every assignment of the profile. Lights are
    // read only for a device with lighting. Any false ends the run, and the caller's transaction
    // reports failure.
    bool Run() {
        if (m_doc.FindElement(L"keyitems")) {
            if (!ImportKeys()) {
                return false;
            }
        } else if (!m_database.DeleteProfileKeys(m_profile)) {
            return false;
        }
        if (m_device.hasLighting && m_doc.FindElement(L"Lightitems") && !ImportLights()) {
            return false;
        }
        if (m_doc.FindElement(L"Mouse_DPI") && !ImportDpi()) {
            return false;
        }
        if (m_doc.FindElement(L"Mouse") && !ImportMouse()) {
            return false;
        }
        return true;
    }

private:
    bool ImportKeys() {
        // The buttons whose items are skipped keep what they have: their rows are read before
        // the profile's assignments are cleared, and stored again.
        std::vector<KeyAssignment> stored;
        // Read before DeleteProfileKeys, so the rows of the kept keys can be stored again.
        m_database.ListKeyAssignments(m_profile, 0, stored);
        std::vector<KeyAssignment> read;
        std::vector<int> kept;
        int items = 0;
        m_doc.EnterElement();
        while (m_doc.FindElement(L"item")) {
            ++items;
            KeyAssignment assignment;
            // Read here as well because ReadAssignment fills nothing when it fails. A skipped item
            // with a usable key_code still protects that key's old assignment.
            const std::optional<int> keyCode = ReadNumberAttribute(m_doc, L"key_code");
            if (!ReadAssignment(assignment)) {
                ++m_counts.skippedItems;
                if (InRange(keyCode, 0, kMaxByte)) {
                    kept.push_back(*keyCode);
                }
                continue;
            }
            MacroRecord macro;
            // A macro item whose macro the store does not have keeps the key's old assignment
            // instead.
            if (assignment.functionType == kKeyFunctionMacro &&
                !m_database.GetMacro(assignment.value1, macro)) {
                ++m_counts.droppedMacroLinks;
                kept.push_back(assignment.keyCode);
                continue;
            }
            read.push_back(std::move(assignment));
        }
        m_doc.LeaveElement();
        // An empty list is a profile without assignments; a list of nothing but skipped
        // items says nothing.
        if (items == 0 || !read.empty()) {
            ++m_applied;
        }
        if (!m_database.DeleteProfileKeys(m_profile)) {
            return false;
        }
        // Only the old rows of kept keys are stored again; a refusal here ends the import.
        for (const KeyAssignment& assignment : stored) {
            if (std::find(kept.begin(), kept.end(), assignment.keyCode) != kept.end() &&
                m_database.SaveKeyAssignment(assignment) == 0) {
                return false;
            }
        }
        // A key kept once keeps its old row, even when the file also holds a valid item for it.
        for (const KeyAssignment& assignment : read) {
            if (std::find(kept.begin(), kept.end(), assignment.keyCode) != kept.end()) {
                continue;
            }
            // Nothing is stored for an item whose values are both 0, as the store decides;
            // a refused id of a computer-side function leaves the key at its default.
            m_database.SaveKeyAssignment(assignment);
        }
        return true;
    }

    bool ReadAssignment(KeyAssignment& assignment) {
        const std::optional<int> keyCode = ReadNumberAttribute(m_doc, L"key_code");
        const std::optional<int> type = ReadNumberAttribute(m_doc, L"macro_type");
        const std::optional<int> value1 = ReadNumberAttribute(m_doc, L"macro_value");
        const std::optional<int> value2 = ReadNumberAttribute(m_doc, L"macro_value2");
        const std::optional<int> value3 = ReadNumberAttribute(m_doc, L"macro_value3");
        // Every attribute is required: key_code 0-255, an assignable type, macro_value of at least
        // 0, macro_value2 0-255 and macro_value3 0-3.
        if (!InRange(keyCode, 0, kMaxByte) || !type || !IsAssignableType(*type) || !value1 ||
            *value1 < 0 || !InRange(value2, 0, kMaxByte) || !InRange(value3, 0, kLastPlayMode)) {
            return false;
        }
        assignment.profile = m_profile;
        // Layer 0, the same layer BuildProfileDocument exports.
        assignment.layer = 0;
        assignment.keyCode = *keyCode;
        assignment.functionType = *type;
        assignment.value1 = *value1;
        assignment.value2 = *value2;
        assignment.value3 = *value3;
        assignment.description = m_doc.GetAttribute(L"macro_desc");
        return true;
    }

    bool ImportLights() {
        // The active mode changes only to a mode in range that the profile has a light row for;
        // otherwise it is left as it was.
        const std::optional<int> activeMode = ReadNumberAttribute(m_doc, L"lightmode");
        LightRecord probe;
        if (InRange(activeMode, 0, kLastLightMode) &&
            m_database.GetLight(m_profile, *activeMode, probe) &&
            !m_database.SetActiveLightMode(m_profile, *activeMode)) {
            return false;
        }
        m_doc.EnterElement();
        bool stored = true;
        // Stops at the first refused update; skipped items do not stop the loop.
        while (stored && m_doc.FindElement(L"item")) {
            stored = ImportLight();
        }
        m_doc.LeaveElement();
        return stored;
    }

    bool ImportLight() {
        const std::optional<int> mode = ReadNumberAttribute(m_doc, L"light_mode");
        LightRecord record;
        // A mode out of range or missing from the profile is counted as skipped, not treated as a
        // failure.
        if (!InRange(mode, 0, kLastLightMode) || !m_database.GetLight(m_profile, *mode, record)) {
            ++m_counts.skippedItems;
            return true;
        }
        // Counted as applied even if each attribute is out of range; the record is then written
        // back with its stored fields.
        ++m_applied;
        Take(L"brightness", 1, kMaxByte, record.brightness);
        Take(L"speed", 1, kMaxByte, record.speed);
        Take(L"direction", 0, kMaxByte, record.direction);
        Take(L"colorful", 0, 1, record.colorful);
        Take(L"colorindex", 0, kLastColourIndex, record.colorIndex);
        for (int colour = 0; colour < kLightColours; ++colour) {
            const std::wstring name = L"color_value" + std::to_wstring(colour + 1);
            Take(name.c_str(), 0, kMaxColour, record.colorValues[colour]);
        }
        return m_database.UpdateLight(*mode, record);
    }

    // Replaces field with the attribute's number when it is there and within range.
    void Take(const wchar_t* attribute, int low, int high, int& field) {
        // An absent attribute is silent; one that is present but out of range is counted as
        // skipped.
        const std::optional<int> value = ReadNumberAttribute(m_doc, attribute);
        if (InRange(value, low, high)) {
            field = *value;
        } else if (value) {
            ++m_counts.skippedItems;
        }
    }

    bool ImportDpi() {
        // The count sets the upper bound for dpi_index: the file's count when it is valid, else
        // the stored one. With dpi_count 4 in the file, a dpi_index of 5 is skipped.
        std::optional<int> count = ReadNumberAttribute(m_doc, L"dpi_count");
        if (!InRange(count, 1, kMaxDpiStages)) {
            count = ReadFileNumber(StoredValue(m_database, m_profile, L"dpi_count"));
        }
        // dpi_count is stored before dpi_index is checked against it below.
        if (!Store(L"dpi_flag", L"dpi_flag", 0, kMaxByte) ||
            !Store(L"dpi_count", L"dpi_count", 1, kMaxDpiStages) ||
            !Store(L"dpi_index", L"dpi_index", 0,
                   InRange(count, 1, kMaxDpiStages) ? *count - 1 : 0)) {
            return false;
        }
        // Fewer stages than before: an active stage past the last one becomes the last one,
        // as when the stage count is lowered on the DPI page.
        const std::optional<int> storedCount =
            ReadFileNumber(StoredValue(m_database, m_profile, L"dpi_count"));
        const std::optional<int> storedIndex =
            ReadFileNumber(StoredValue(m_database, m_profile, L"dpi_index"));
        // Example: the stored count was 6 and the index 5, and the file brings dpi_count 3 with no
        // index, so the index is lowered to 2.
        if (InRange(storedCount, 1, kMaxDpiStages) && storedIndex.has_value() &&
            *storedIndex > *storedCount - 1 &&
            !m_database.SetConfigValue(m_profile, L"dpi_index", DecimalText(*storedCount - 1))) {
            return false;
        }
        // The upper DPI limit depends on the device type.
        const int maxDpi = m_device.deviceType == kWideDpiDeviceType ? kMaxDpiWide : kMaxDpi;
        m_doc.EnterElement();
        bool stored = true;
        // A missing DPIn element leaves that stage as stored; a refused write ends the loop.
        for (int stage = 0; stored && stage < kFileDpiStages; ++stage) {
            const std::wstring element = L"DPI" + std::to_wstring(stage + 1);
            if (!m_doc.FindElement(element)) {
                continue;
            }
            stored = Store(DpiValueKey(stage), L"value", kMinDpi, maxDpi, kDpiStep) &&
                     Store(DpiColourKey(stage), L"color", 0, kMaxColour);
        }
        m_doc.LeaveElement();
        return stored;
    }

    bool ImportMouse() {
        m_doc.EnterElement();
        bool stored = true;
        for (const ValueRule& rule : kMouseValues) {
            if (stored && m_doc.FindElement(rule.element)) {
                stored = Store(rule.key, L"value", rule.low, rule.high);
            }
        }
        m_doc.LeaveElement();
        return stored;
    }

    // Stores the attribute's number as "%d" when it is within range (and a multiple of
    // step); one out of range, or absent, keeps the stored value. False only when the store
    // refused the write.
    bool Store(std::wstring_view key, const wchar_t* attribute, int low, int high, int step = 1) {
        const std::optional<int> value = ReadNumberAttribute(m_doc, attribute);
        if (!value.has_value()) {
            return true;
        }
        const int number = *value;
        // Example: 1650 % 50 is 0, so it is stored; 1625 leaves 25 and is skipped. A value that is
        // too low or too high is skipped the same way.
        if (number < low || number > high || number % step != 0) {
            ++m_counts.skippedItems;
            return true;
        }
        // Counted before the write; a refused write ends the import anyway.
        ++m_applied;
        return m_database.SetConfigValue(m_profile, key, DecimalText(number));
    }

public:
    // Elements and values that applied; none means the file held nothing to import.
    int Applied() const { return m_applied; }
    const ImportSummary& Counts() const { return m_counts; }

private:
    SettingsDatabase& m_database;
    int m_profile;
    const ProfileFileDevice& m_device;
    CXmlDoc& m_doc;
    int m_applied = 0;
    ImportSummary m_counts;
};

}  // namespace

void BuildProfileDocument(SettingsDatabase& database, int profile, const ProfileFileDevice& device,
                          CXmlDoc& doc) {
    // One lock over every read, so the file shows the profile at one moment.
    std::lock_guard<std::recursive_mutex> guard(database.GetLock());
    std::wstring name;
    // The success of the lookup is not checked; the name attribute is whatever text it leaves.
    database.GetProfileName(profile, name);
    doc.SetDocText(kXmlDeclarationLine);
    doc.AddElement(L"profile");
    doc.EnterElement();
    doc.AddElement(L"profileinfo");
    doc.SetAttribute(L"name", name);
    doc.EnterElement();

    doc.AddElement(L"keyitems");
    doc.EnterElement();
    std::vector<KeyAssignment> assignments;
    // Only layer 0 is exported, the layer that ReadAssignment imports into.
    database.ListKeyAssignments(profile, 0, assignments);
    for (const KeyAssignment& assignment : assignments) {
        doc.AddElement(L"item");
        SetNumber(doc, L"key_code", assignment.keyCode);
        SetNumber(doc, L"macro_type", assignment.functionType);
        SetNumber(doc, L"macro_value", assignment.value1);
        SetNumber(doc, L"macro_value2", assignment.value2);
        SetNumber(doc, L"macro_value3", assignment.value3);
        doc.SetAttribute(L"macro_desc", assignment.description);
    }
    doc.LeaveElement();

    if (device.hasLighting) {
        doc.AddElement(L"Lightitems");
        SetNumber(doc, L"lightmode", database.GetActiveLightMode(profile));
        doc.EnterElement();
        std::vector<LightRecord> lights;
        database.ListLights(profile, lights);
        for (const LightRecord& light : lights) {
            doc.AddElement(L"item");
            SetNumber(doc, L"light_mode", light.mode);
            SetNumber(doc, L"brightness", light.brightness);
            SetNumber(doc, L"speed", light.speed);
            SetNumber(doc, L"direction", light.direction);
            SetNumber(doc, L"colorful", light.colorful);
            SetNumber(doc, L"colorindex", light.colorIndex);
            // Six colours per light item (see kExportedLightColours).
            for (int colour = 0; colour < kExportedLightColours; ++colour) {
                SetNumber(doc, (L"color_value" + std::to_wstring(colour + 1)).c_str(),
                          light.colorValues[colour]);
            }
        }
        doc.LeaveElement();
    }

    doc.AddElement(L"Mouse_DPI");
    // The texts are copied as stored, without range checks.
    for (const wchar_t* key : {L"dpi_flag", L"dpi_index", L"dpi_count"}) {
        doc.SetAttribute(key, StoredValue(database, profile, key));
    }
    doc.EnterElement();
    // All five stages are written, even those past dpi_count.
    for (int stage = 0; stage < kFileDpiStages; ++stage) {
        doc.AddElement(L"DPI" + std::to_wstring(stage + 1));
        doc.SetAttribute(L"value", StoredValue(database, profile, DpiValueKey(stage)));
        doc.SetAttribute(L"color", StoredValue(database, profile, DpiColourKey(stage)));
    }
    doc.LeaveElement();

    doc.AddElement(L"Mouse");
    doc.EnterElement();
    for (const ValueRule& rule : kMouseValues) {
        doc.AddElement(rule.element);
        doc.SetAttribute(L"value", StoredValue(database, profile, rule.key));
    }
    doc.LeaveElement();
    // These close profileinfo and then profile.
    doc.LeaveElement();
    doc.LeaveElement();
}

FileResult ExportProfileFile(SettingsDatabase& database, int profile,
                             const ProfileFileDevice& device, const std::wstring& path) {
    CXmlDoc doc;
    BuildProfileDocument(database, profile, device, doc);
    // Only the save can fail here; building the document reports nothing.
    return doc.SaveFile(path) ? FileResult::kDone : FileResult::kWriteFailed;
}

FileResult ImportProfileFile(SettingsDatabase& database, int profile,
                             const ProfileFileDevice& device, const std::wstring& path,
                             JobQueue* jobs, ImportSummary* counts) {
    CXmlDoc doc;
    if (!doc.LoadFile(path)) {
        // An empty UnknownEncoding means a plain read failure. Otherwise the encoding's name goes
        // to the caller through counts.
        if (doc.UnknownEncoding().empty()) {
            return FileResult::kUnreadable;
        }
        if (counts != nullptr) {
            counts->unknownEncoding = doc.UnknownEncoding();
        }
        return FileResult::kUnknownEncoding;
    }
    return ImportProfileDocument(database, profile, device, doc, jobs, counts);
}

FileResult ImportProfileDocument(SettingsDatabase& database, int profile,
                                 const ProfileFileDevice& device, CXmlDoc& doc, JobQueue* jobs,
                                 ImportSummary* counts) {
    // Rewinds, so a document the caller has already walked is read from its start.
    doc.ResetPosition();
    if (!doc.IsWellFormed() || !doc.FindElement(L"profile")) {
        return FileResult::kUnreadable;
    }
    doc.EnterElement();
    // Without `profileinfo`, or without anything in it that applies, the file holds no
    // settings: it changes nothing.
    if (!doc.FindElement(L"profileinfo") || !doc.EnterElement()) {
        return FileResult::kNoContent;
    }
    ProfileImporter importer(database, profile, device, doc);
    bool empty = false;
    // The lambda returns false on a refused write or when nothing applied. `empty` is set only
    // after Run succeeds, so a refused write is reported as kStoreFailed.
    if (!database.RunInTransaction([&] {
            if (!importer.Run()) {
                return false;
            }
            empty = importer.Applied() == 0;
            return !empty;
        })) {
        return empty ? FileResult::kNoContent : FileResult::kStoreFailed;
    }
    // Counts are handed back only for a completed import.
    if (counts != nullptr) {
        *counts = importer.Counts();
    }
    // The send-all job is queued only when a queue is given and the device type is at most
    // kLastDeviceTypeSentAfterImport.
    if (jobs != nullptr && device.deviceType <= kLastDeviceTypeSentAfterImport) {
        jobs->Push(job::kSendAllSettings);
    }
    return FileResult::kDone;
}

}  // namespace tavik
