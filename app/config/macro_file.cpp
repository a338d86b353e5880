/*
 * Converts stored macros to and from an XML macro file. BuildMacroDocument reads a macro's header
 * and events under the store's lock and writes them as a `macro` element that holds a `macroinfo`
 * element and a `macroitems` element, and ExportMacroFile saves that document to a path.
 * ImportMacroFile loads a file and hands it to ImportMacroDocument. That function walks the same
 * elements forward, puts a new macro's values in place of out-of-range header fields, drops any
 * event with an out-of-range number, and stores the header and events in one transaction.
 */
#include "app/config/macro_file.h"

#include <optional>
#include <vector>

#include "app/config/macro_events.h"
#include "app/config/page_context.h"
#include "app/services/xml_doc.h"
#include "app/store/settings_database.h"

namespace tavik {
namespace {

// Play type, play times and delay settings as a new macro has them.
constexpr int kLastPlayType = 3;
constexpr int kMaxPlayTimes = 255;
constexpr int kLastDelayType = 2;
// An event's value is one byte of the macro image.
constexpr int kMaxEventValue = 255;

// False for an empty optional as well as for a number outside low … high, both ends included; for
// example, a value of 3 with the range 0 … 3 passes.
bool InRange(const std::optional<int>& value, int low, int high) {
    return value && *value >= low && *value <= high;
}

void SetNumber(CXmlDoc& doc, const wchar_t* name, int value) {
    doc.SetAttribute(name, DecimalText(value));
}

// The header as the file gives it, each field out of range replaced by a new macro's value.
MacroRecord ReadHeader(const CXmlDoc& doc) {
    // Starts from a new macro's values: play type 0, played once, delay type 1, no delay time.
    // Each read below replaces only its own field and only when in range, so play_times 0 or 300
    // leaves 1.
    MacroRecord header;
    header.playType = 0;
    header.playTimes = 1;
    header.delayType = 1;
    header.delayTime = 0;
    // The name is taken as the file gives it, with no check.
    header.name = doc.GetAttribute(L"macro_name");
    const std::optional<int> playType = ReadNumberAttribute(doc, L"macro_type");
    const std::optional<int> playTimes = ReadNumberAttribute(doc, L"play_times");
    const std::optional<int> delayType = ReadNumberAttribute(doc, L"delay_type");
    const std::optional<int> delayTime = ReadNumberAttribute(doc, L"delay_time");
    if (InRange(playType, 0, kLastPlayType)) {
        header.playType = *playType;
    }
    if (InRange(playTimes, 1, kMaxPlayTimes)) {
        // Play times count from 1, so 0 keeps the default of one play.
        header.playTimes = *playTimes;
    }
    if (InRange(delayType, 0, kLastDelayType)) {
        header.delayType = *delayType;
    }
    if (InRange(delayTime, 0, kMaxEventDelay)) {
        header.delayTime = *delayTime;
    }
    return header;
}

// The event of the current `item`, or nothing when one of its numbers is out of range.
std::optional<MacroEvent> ReadEvent(const CXmlDoc& doc) {
    const std::optional<int> type = ReadNumberAttribute(doc, L"type");
    const std::optional<int> index = ReadNumberAttribute(doc, L"index");
    const std::optional<int> value = ReadNumberAttribute(doc, L"value");
    const std::optional<int> delay = ReadNumberAttribute(doc, L"timestamp");
    // The index is not checked; the value must fit one byte and the delay must fit the mouse's 16
    // bits.
    if (!InRange(type, macro_event::kFirstType, macro_event::kLastType) ||
        !InRange(value, 0, kMaxEventValue) || !InRange(delay, 0, kMaxEventDelay)) {
        return std::nullopt;
    }
    MacroEvent event;
    event.type = *type;
    // A missing index becomes 0.
    event.recordIndex = index.value_or(0);
    event.value = *value;
    event.delayTime = *delay;
    event.description = doc.GetAttribute(L"desc");
    return event;
}

}  // namespace

const wchar_t kImportedMacroSuffix[] = L" \u5bfc\u5165";

bool BuildMacroDocument(SettingsDatabase& database, int macroId, std::wstring_view listedName,
                        CXmlDoc& doc) {
    MacroRecord header;
    std::vector<MacroEvent> events;
    {
        // One lock over both reads: the file never mixes a header with another save's events.
        std::lock_guard<std::recursive_mutex> guard(database.GetLock());
        if (!database.GetMacro(macroId, header)) {
            return false;
        }
        database.ListMacroEvents(macroId, events);
    }
    // The declaration goes first. Then comes `macro`, with `macroinfo` and `macroitems` as
    // siblings inside it, and each `item` inside `macroitems`.
    doc.SetDocText(kXmlDeclarationLine);
    doc.AddElement(L"macro");
    doc.EnterElement();
    doc.AddElement(L"macroinfo");
    // The listed name goes into the file in place of the stored one, so the file carries the name
    // the list shows.
    doc.SetAttribute(L"macro_name", listedName);
    SetNumber(doc, L"macro_type", header.playType);
    SetNumber(doc, L"play_times", header.playTimes);
    SetNumber(doc, L"delay_type", header.delayType);
    SetNumber(doc, L"delay_time", header.delayTime);
    doc.AddElement(L"macroitems");
    doc.EnterElement();
    // Events come in the order ListMacroEvents returns them.
    for (const MacroEvent& event : events) {
        doc.AddElement(L"item");
        doc.SetAttribute(L"desc", event.description);
        SetNumber(doc, L"index", event.recordIndex);
        SetNumber(doc, L"type", event.type);
        SetNumber(doc, L"value", event.value);
        SetNumber(doc, L"timestamp", event.delayTime);
    }
    // Leaves `macroitems`, then `macro`, back to the top level.
    doc.LeaveElement();
    doc.LeaveElement();
    return true;
}

FileResult ExportMacroFile(SettingsDatabase& database, int macroId, std::wstring_view listedName,
                           const std::wstring& path) {
    CXmlDoc doc;
    if (!BuildMacroDocument(database, macroId, listedName, doc)) {
        // A macro that does not exist writes no file.
        return FileResult::kNothingToSave;
    }
    return doc.SaveFile(path) ? FileResult::kDone : FileResult::kWriteFailed;
}

MacroImport ImportMacroFile(SettingsDatabase& database, const std::wstring& path) {
    CXmlDoc doc;
    // On a load failure the result stays kUnreadable, MacroImport's default, unless the loader
    // names an encoding it does not know; that name is then passed back in `name`.
    if (!doc.LoadFile(path)) {
        MacroImport refused;
        if (!doc.UnknownEncoding().empty()) {
            refused.result = FileResult::kUnknownEncoding;
            refused.name = doc.UnknownEncoding();
        }
        return refused;
    }
    return ImportMacroDocument(database, doc);
}

MacroImport ImportMacroDocument(SettingsDatabase& database, CXmlDoc& doc) {
    MacroImport import;
    // Rewinds, so a document that was searched before is read from its start.
    doc.ResetPosition();
    if (!doc.IsWellFormed() || !doc.FindElement(L"macro")) {
        return import;
    }
    doc.EnterElement();
    // Searches only look forward: `macroitems` counts only after `macroinfo`, as written.
    MacroRecord header = doc.FindElement(L"macroinfo") ? ReadHeader(doc) : ReadHeader(CXmlDoc());
    // The suffix is added to every imported name, even an empty one.
    header.name += kImportedMacroSuffix;
    std::vector<MacroEvent> events;
    if (doc.FindElement(L"macroitems") && doc.EnterElement()) {
        // Only kept events count toward the limit. With 250 items of which 10 out-of-range ones
        // fall among the first 210, the 200 kept ones are stored and reading stops there.
        while (events.size() < static_cast<size_t>(kMacroEventLimit) && doc.FindElement(L"item")) {
            if (std::optional<MacroEvent> event = ReadEvent(doc)) {
                events.push_back(std::move(*event));
            }
        }
        doc.LeaveElement();
    }
    int macroId = 0;
    // macroId is set inside the transaction, and the lambda's false return abandons everything it
    // stored.
    const bool stored = database.RunInTransaction([&] {
        macroId = database.AddMacroWithSettings(header);
        // The header failed to store, so no events are added.
        if (macroId < 1) {
            return false;
        }
        for (MacroEvent& event : events) {
            // Events are bound to the new macro only once its id is known.
            event.macroId = macroId;
        }
        // A short count returns false, so a partly added event set is not kept.
        return database.AddMacroEvents(events) == static_cast<int>(events.size());
    });
    if (!stored) {
        import.result = FileResult::kStoreFailed;
        return import;
    }
    import.result = FileResult::kDone;
    import.macroId = macroId;
    import.name = header.name;
    import.eventCount = static_cast<int>(events.size());
    return import;
}

}  // namespace tavik
