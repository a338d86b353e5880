/*
 * Name rules and store operations for the macro list: how a stored name is shown, how a new macro
 * is numbered, and copying, renaming and deleting a macro. Each change runs as one store
 * transaction, and its lambda returns false to abandon the whole change.
 */
#include "app/config/macro_list.h"

#include <algorithm>

#include "app/config/page_context.h"
#include "app/device/job_queue.h"
#include "app/store/settings_database.h"

namespace tavik {
namespace {

// Function type of a button assignment that plays a macro; value1 then holds the macro's id.
constexpr int kPlayMacro = 5;
constexpr std::wstring_view kChineseMacroWord = L"\u5b8f";
constexpr std::wstring_view kEnglishMacroWord = L"Macro";

}  // namespace

std::wstring DisplayedMacroName(std::wstring_view stored, const PageContext& context) {
    for (std::wstring_view word : {kChineseMacroWord, kEnglishMacroWord}) {
        // substr stops at the name's end, so a name shorter than the word never matches. For
        // example, "Macro 7" becomes the current macro word followed by " 7".
        if (stored.substr(0, word.size()) == word) {
            return context.Text(kMacroWordText) + std::wstring(stored.substr(word.size()));
        }
    }
    return std::wstring(stored);
}

std::wstring NewMacroName(const PageContext& context, const std::vector<std::wstring>& shownNames) {
    const std::wstring word = context.Text(kMacroWordText);
    std::wstring name;
    // When every number from 1 to 1000 is taken, the loop ends with the name for 1000 even though
    // it is taken.
    for (int number = 1; number <= kLastNewMacroNumber; ++number) {
        name = word + L" " + std::to_wstring(number);
        // Compared against shown names, which are already in the current language.
        if (std::find(shownNames.begin(), shownNames.end(), name) == shownNames.end()) {
            break;
        }
    }
    return name;
}

int CopyMacro(PageContext& context, int macroId, std::wstring* newName) {
    SettingsDatabase& database = context.Store();
    int copyId = 0;
    MacroRecord copy;
    const bool stored = database.RunInTransaction([&] {
        if (!database.GetMacro(macroId, copy)) {
            return false;
        }
        // The copy word comes from the current language and goes after the stored name, not the
        // shown one.
        copy.name += L" " + context.Text(kCopyWordText);
        copyId = database.AddMacroWithSettings(copy);
        // A failed header insert abandons the copy before any events are read.
        if (copyId < 1) {
            return false;
        }
        std::vector<MacroEvent> events;
        database.ListMacroEvents(macroId, events);
        for (MacroEvent& event : events) {
            event.macroId = copyId;
        }
        // Every event must be added; a short count abandons the copy, header included.
        return database.AddMacroEvents(events) == static_cast<int>(events.size());
    });
    if (!stored) {
        return 0;
    }
    // The name is passed out only after the transaction succeeded.
    if (newName != nullptr) {
        *newName = copy.name;
    }
    return copyId;
}

bool RenameMacro(PageContext& context, int macroId, std::wstring_view name) {
    SettingsDatabase& database = context.Store();
    const int profile = context.CurrentProfile();
    return database.RunInTransaction([&] {
        std::vector<KeyAssignment> assignments;
        // Only the current profile's assignments are read, so buttons of other profiles keep their
        // old descriptions.
        database.ListKeyAssignments(profile, 0, assignments);
        for (const KeyAssignment& assignment : assignments) {
            if (assignment.functionType == kPlayMacro && assignment.value1 == macroId &&
                !database.SetKeyDescription(profile, 0, assignment.keyCode, name)) {
                return false;
            }
        }
        return database.RenameMacro(macroId, name);
    });
}

bool DeleteMacro(PageContext& context, int macroId) {
    const bool deleted =
        context.Store().RunInTransaction([&] { return context.Store().DeleteMacro(macroId); });
    // The mouse gets the macro set again only when the delete was stored.
    if (deleted) {
        context.QueueJob(job::kSendMacros);
    }
    return deleted;
}

}  // namespace tavik
