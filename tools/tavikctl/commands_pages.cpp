/*
 * Implements the tavikctl commands that change mouse settings: dpi, rate, button, light and
 * profile. Instead of writing the store directly, each command shows the matching page on the
 * session, sets values on that page's headless controls and calls the page's OnControlNotify as a
 * click or edit would. The page's own rules then decide what is stored and which device jobs are
 * queued, and SendQueued runs and reports those jobs. File and colour choices that the window
 * would get from a dialog are placed in the session's command answers. Small word tables turn
 * command-line names into mouse-function, multimedia and key values.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/common/text_encoding.h"
#include "app/config/button_tables.h"
#include "app/config/performance_rules.h"
#include "app/device/key_macro_image.h"
#include "app/device/job_queue.h"
#include "app/device/key_tables.h"
#include "tools/tavikctl/commands.h"
#include "tools/tavikctl/session.h"
#include "tools/tavikctl/settable_keys.h"
#include "tools/tavikctl/usage.h"

namespace tavik::tavikctl {

namespace {

namespace perf = performance_control;
namespace btn = button_control;
namespace light = light_control;

// The words of the command line for mouse functions and multimedia keys.
struct NamedValue {
    const char* name;
    int value;
};
// Words accepted by "button KEY mouse"; each maps to the value that ValueOfWord returns for it.
const NamedValue kMouseWords[] = {
    {"left", 1},    {"middle", 2}, {"right", 3},      {"double-click", 4},
    {"forward", 5}, {"back", 6},   {"wheel-down", 9}, {"wheel-up", 10},
};
// Words accepted by "button KEY media", used the same way against the multimedia list.
const NamedValue kMediaWords[] = {
    {"player", 1}, {"play-pause", 2}, {"stop", 3}, {"previous", 4},    {"next", 5},
    {"vol-up", 6}, {"vol-down", 7},   {"mute", 8}, {"calculator", 12}, {"mail", 13},
};

std::string Lower(std::string text) {
    // Lowercases ASCII only; the cast to unsigned char keeps tolower away from negative char
    // values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A key name compared without case and blanks.
std::string KeyWord(const std::wstring& name) {
    // Drops spaces and every character at or above 0x80, then lowercases the rest, so "Page Up"
    // becomes "pageup" and "Num 7" becomes "num7".
    std::string word;
    for (wchar_t c : name) {
        if (c != L' ' && c < 0x80) {
            word.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
        }
    }
    return word;
}

// The keyboard usage named by a word ("a", "f5", "pageup", "num 7"), 0 for none.
int UsageOfKeyWord(const std::string& typed) {
    // The typed word goes through the same KeyWord normalisation as the table names, so "Page Up",
    // "pageup" and "PAGEUP" all compare equal.
    const std::string word = KeyWord(Utf8ToWide(typed));
    if (word.empty()) {
        return 0;
    }
    // Usage names are tried first and the first match wins, so a word matching a UsageKeyName
    // takes precedence over the key table and the aliases.
    for (int usage = 4; usage <= 231; ++usage) {
        if (KeyWord(UsageKeyName(usage)) == word) {
            return usage;
        }
    }
    for (const KeyTableEntry& entry : KeyboardKeyTable()) {
        if (KeyWord(entry.name) == word) {
            return entry.usage;
        }
    }
    // Aliases are tried last and only match exactly after normalisation, for example "pgdn" gives
    // 78.
    static const NamedValue kAliases[] = {{"escape", 41}, {"return", 40}, {"del", 76},
                                          {"ins", 73},    {"pgup", 75},   {"pgdn", 78}};
    for (const NamedValue& alias : kAliases) {
        if (word == alias.name) {
            return alias.value;
        }
    }
    // 0 means no key; callers treat 0 as "not a key word".
    return 0;
}

// A value of a list given by its word or its number; -1 when neither fits.
int ValueOfWord(const std::string& typed, const NamedValue* words, size_t count,
                const std::vector<ValueText>& listed) {
    // Words are compared in lowercase, so "LEFT" gives 1. A number is accepted only when some
    // entry of listed has that exact value.
    const std::string word = Lower(typed);
    for (size_t at = 0; at < count; ++at) {
        if (word == words[at].name) {
            return words[at].value;
        }
    }
    int number = 0;
    // The number is parsed from the original text and returned unchanged once it is found in the
    // list.
    if (ParseInteger(typed, number)) {
        for (const ValueText& entry : listed) {
            if (entry.value == number) {
                return number;
            }
        }
    }
    return -1;
}

// Builds the comma-separated word list for refusal messages, such as "left, middle, right, ...".
std::string Names(const NamedValue* words, size_t count) {
    std::string names;
    for (size_t at = 0; at < count; ++at) {
        names += (at > 0 ? ", " : "") + std::string(words[at].name);
    }
    return names;
}

// Parses a number in a range; false with the usual message otherwise.
bool NumberIn(Session& session, const std::string& text, int minimum, int maximum,
              const std::string& what, int& value, int& status) {
    // On failure the refusal's exit status is written to status for the caller to return. The
    // message reads "what must be minimum to maximum".
    if (!ParseInteger(text, value) || value < minimum || value > maximum) {
        status = Refuse(session, what + " must be " + std::to_string(minimum) + " to " +
                                     std::to_string(maximum));
        return false;
    }
    return true;
}

int ListDpi(Session& session) {
    // Reads the stored configuration rather than the page. Count and index are clamped, so
    // out-of-range stored values cannot drive the loop or the "current" mark past the real stages.
    const int count = ClampDpiCount(session.Context().ConfigNumber(L"dpi_count", 0));
    const int active = ClampDpiIndex(session.Context().ConfigNumber(L"dpi_index", 0), count);
    std::ostream& out = session.Out();
    if (session.Opts().json) {
        // Stages and the active stage are printed 1-based, so a stored dpi_index of 0 prints as
        // active=1.
        out << "{\"count\":" << count << ",\"active\":" << active + 1 << ",\"stages\":[";
    } else {
        out << "count=" << count << " active=" << active + 1 << '\n';
    }
    for (int stage = 0; stage < count; ++stage) {
        const int dpi = session.Context().ConfigNumber(DpiValueKey(stage), 0);
        const unsigned colour =
            static_cast<unsigned>(session.Context().ConfigNumber(DpiColourKey(stage), 0));
        if (session.Opts().json) {
            out << (stage > 0 ? "," : "") << "{\"stage\":" << stage + 1 << ",\"dpi\":" << dpi
                << ",\"color\":\"" << ColourText(colour) << "\"}";
        } else {
            out << "stage " << stage + 1 << ": " << dpi << " dpi, color " << ColourText(colour)
                << (stage == active ? " (current)" : "") << '\n';
        }
    }
    if (session.Opts().json) {
        out << "]}\n";
    }
    return kExitSuccess;
}

}  // namespace

// Forms: no operands lists the stages; otherwise "--defaults", "--count N", "--active STAGE", or
// "STAGE VALUE [--color RRGGBB]".
int CommandDpi(Session& session, const Operands& operands) {
    if (operands.empty()) {
        return ListDpi(session);
    }
    session.ShowPerformancePage();
    PerformancePage& page = session.Performance();
    HeadlessPerformanceView& controls = session.PerformanceControls();
    // The stage count comes from the stage control after the page is shown, and it bounds both
    // --active and STAGE.
    const int count = controls.stages.GetItemCount();
    // Stays kExitUsage unless NumberIn overwrites it with the status of its refusal.
    int status = kExitUsage;
    const std::string& first = operands[0];
    if (first == "--defaults") {
        if (operands.size() != 1) {
            return Refuse(session, "usage: tavikctl dpi --defaults");
        }
        page.RestoreDpiDefaults();
        return SendQueued(session, "dpi defaults");
    }
    if (first == "--count" || first == "--active") {
        if (operands.size() != 2) {
            return Refuse(session, "usage: tavikctl dpi " + first + " N");
        }
        int value = 0;
        if (first == "--count") {
            if (!NumberIn(session, operands[1], 1, kDpiStageCountMax, "--count", value, status)) {
                return status;
            }
            // The count is selected by data value in the combo, then a click notification lets the
            // page apply it and queue the send.
            controls.Combo(perf::kDpiCount).SelectData(value);
            page.OnControlNotify(perf::kDpiCount, notify_code::kClicked);
            return SendQueued(session, "dpi count=" + std::to_string(value));
        }
        if (!NumberIn(session, operands[1], 1, count, "STAGE", value, status)) {
            return status;
        }
        // STAGE is 1-based on the command line and 0-based in the control: stage 2 selects item 1.
        controls.stages.SetSelectItem(value - 1);
        page.OnControlNotify(perf::kDpiStages, notify_code::kClicked);
        return SendQueued(session, "dpi stage " + std::to_string(value) + " current");
    }
    // dpi STAGE VALUE [--color RRGGBB]
    if (operands.size() != 2 && !(operands.size() == 4 && operands[2] == "--color")) {
        return Refuse(session, "usage: tavikctl dpi STAGE VALUE [--color RRGGBB]");
    }
    int stage = 0;
    if (!NumberIn(session, first, 1, count, "STAGE", stage, status)) {
        return status;
    }
    int typed = 0;
    // VALUE only has to be a number here; the range in the message is enforced by the page's rule
    // when the edit closes.
    if (!ParseInteger(operands[1], typed)) {
        return Refuse(session, "VALUE must be a number from " + std::to_string(kDpiMinimum) +
                                   " to " +
                                   std::to_string(DpiMaximum(session.Context().DeviceType())));
    }
    unsigned colour = 0;
    const bool withColour = operands.size() == 4;
    // All-zero is refused along with text that ParseColour rejects.
    if (withColour && (!ParseColour(operands[3], colour) || colour == 0)) {
        return Refuse(session, "--color must be six hex digits RRGGBB other than 000000");
    }
    // As on the DPI page: opening the stage's value edit makes it current, closing it stores
    // the value brought to the page's rule.
    std::string what = "dpi stage " + std::to_string(stage) + "=" + std::to_string(typed);
    controls.stages.SetSelectItem(stage - 1);
    page.OnControlNotify(perf::kDpiStages, notify_code::kEditOpened);
    if (session.ChangeNotSaved()) {
        // The stage could not even be made current: nothing else is tried.
        session.ForgetQueuedJobs();
        return ReportNotSaved(session, what);
    }
    controls.stages.SetEditText(std::to_wstring(typed));
    page.OnControlNotify(perf::kDpiStages, notify_code::kEditClosed);
    // Rebuilt from the value the stage control now holds, so the report shows the value as the
    // page stored it rather than as typed.
    what = "dpi stage " + std::to_string(stage) + "=" +
           std::to_string(controls.stages.GetDPIValue(stage - 1));
    if (withColour) {
        // The colour is put where a colour dialog's answer would be, then the stage's colour-block
        // click makes the page take it.
        session.CommandAnswers().colour = colour;
        page.OnControlNotify(perf::kDpiStages, notify_code::kColourBlockClicked);
        what += " color " + ColourText(colour);
    }
    return SendQueued(session, what);
}

int CommandRate(Session& session, const Operands& operands) {
    int hertz = 0;
    // A non-number gives -1, as does any hertz that ReportRateValueOfHertz does not map to a list
    // value, so both get the same message.
    const int value = ParseInteger(operands[0], hertz) ? ReportRateValueOfHertz(hertz) : -1;
    if (value < 0) {
        return Refuse(session, "rate must be 125, 250, 500 or 1000");
    }
    session.ShowPerformancePage();
    // The mapped value is used directly as the item index of the rate list.
    session.PerformanceControls().rates.SetSelectItem(value);
    session.Performance().OnControlNotify(perf::kReportRate, notify_code::kClicked);
    return SendQueued(session, "rate " + operands[0] + " Hz");
}

// operands[1] is read without a check, so the caller must pass at least KEY and FUNCTION;
// everything after them is FUNCTION's arguments.
int CommandButton(Session& session, const Operands& operands) {
    int keyCode = 0;
    if (!ParseInteger(operands[0], keyCode)) {
        return Refuse(session, "KEY must be a button's key code");
    }
    session.ShowButtonPage();
    HeadlessButtonView& controls = session.ButtonControls();
    // Any index below 1 is refused. Index 0 is the first button, which gets an extra note because
    // it cannot be reassigned.
    const int item = controls.mouse.IndexOf(keyCode);
    // The assignable buttons: every one but the first of the picture, in key code order.
    std::vector<int> assignable;
    // Key codes after the first are copied and sorted only to build the list of valid KEY values
    // for the message.
    if (controls.mouse.KeyCodes().size() > 1) {
        assignable.assign(controls.mouse.KeyCodes().begin() + 1, controls.mouse.KeyCodes().end());
    }
    std::sort(assignable.begin(), assignable.end());
    std::string known;
    for (size_t at = 0; at < assignable.size(); ++at) {
        known += (at > 0 ? ", " : "") + std::to_string(assignable[at]);
    }
    if (item < 1) {
        return Refuse(session, "KEY must be one of " + known +
                                   (item == 0 ? " (the first button keeps its function)" : ""));
    }
    ButtonPage& page = session.Buttons();
    // The button is selected and clicked first, so the page works on that button when the function
    // type and values are set below.
    controls.mouse.SetSelectItem(item);
    page.OnControlNotify(btn::kMouseButtons, notify_code::kClicked, item);

    const std::string function = Lower(operands[1]);
    const Operands rest(operands.begin() + 2, operands.end());
    // Sets the function type and fires its click so the page switches to that type; each branch
    // calls it before filling the type's values.
    const auto choose = [&](int type) {
        controls.types.SetCurData(type);
        page.OnControlNotify(btn::kFunctionTypes, notify_code::kClicked);
    };
    // Refuses when the argument count differs from count. Refuse's status is discarded, and the
    // callers return kExitUsage themselves.
    const auto needs = [&](size_t count, const char* shape) {
        if (rest.size() == count) {
            return true;
        }
        Refuse(session, std::string("usage: tavikctl button KEY ") + shape);
        return false;
    };
    std::string what = "button " + std::to_string(keyCode) + " " + function;
    if (function == "default" || function == "disabled") {
        if (!needs(0, function.c_str())) {
            return kExitUsage;
        }
        choose(function == "default" ? kFunctionTypeDefault : kKeyFunctionDisabled);
    } else if (function == "mouse" || function == "media") {
        const bool mouse = function == "mouse";
        if (!needs(1, mouse ? "mouse NAME|VALUE" : "media NAME|VALUE")) {
            return kExitUsage;
        }
        const int value =
            mouse ? ValueOfWord(rest[0], kMouseWords, std::size(kMouseWords), kMouseFunctions)
                  : ValueOfWord(rest[0], kMediaWords, std::size(kMediaWords), kMultimediaFunctions);
        if (value < 0) {
            return Refuse(session, std::string(mouse ? "mouse" : "media") + " takes " +
                                       (mouse ? Names(kMouseWords, std::size(kMouseWords))
                                              : Names(kMediaWords, std::size(kMediaWords))) +
                                       " or a value of the list");
        }
        choose(mouse ? kKeyFunctionMouse : kKeyFunctionMultimedia);
        // Set after choose, so the value applies to the list shown for the chosen type.
        controls.values.SetCurData(value);
        what += " " + rest[0];
    } else if (function == "key") {
        if (!needs(1, "key COMBO")) {
            return kExitUsage;
        }
        int modifiers = 0;
        int usage = 0;
        std::string token;
        // A trailing '+' is added so the last token is processed too, and empty tokens from "++"
        // or a leading '+' are skipped. "ctrl+shift+a" gives Ctrl|Shift and the usage of "a". A
        // second key word is refused, and a repeated modifier only sets its bit again.
        std::string combo = rest[0] + "+";
        for (size_t at = 0; at < combo.size(); ++at) {
            if (combo[at] != '+' || token.empty()) {
                if (combo[at] != '+') {
                    token.push_back(combo[at]);
                }
                continue;
            }
            const std::string word = Lower(token);
            token.clear();
            if (word == "ctrl" || word == "control") {
                modifiers |= kModifierCtrl;
            } else if (word == "shift") {
                modifiers |= kModifierShift;
            } else if (word == "alt") {
                modifiers |= kModifierAlt;
            } else if (word == "win" || word == "windows") {
                modifiers |= kModifierWin;
            } else if (usage == 0 && UsageOfKeyWord(word) != 0) {
                usage = UsageOfKeyWord(word);
            } else {
                return Refuse(session,
                              "COMBO is modifiers (ctrl, shift, alt, win) and one key "
                              "joined by +, such as ctrl+shift+a");
            }
        }
        const int virtualKey = UsageToVirtualKey(usage);
        // A combination of modifiers alone is accepted; a combination with neither a modifier nor
        // a key that maps to a virtual key is refused.
        if (modifiers == 0 && virtualKey == 0) {
            return Refuse(session,
                          "COMBO names no key: use modifiers and one key such as "
                          "ctrl+shift+a");
        }
        choose(kKeyFunctionKeyboard);
        // Follows the key field's own sequence: open the edit, capture the key if there is one,
        // close it. The modifier boxes are set after the close.
        page.OnControlNotify(btn::kKeyField, notify_code::kEditOpened);
        if (virtualKey != 0) {
            page.OnCapturedKey(virtualKey, UsageKeyName(usage));
        }
        page.OnControlNotify(btn::kKeyField, notify_code::kEditClosed);
        controls.Button(btn::kCtrl).SetCheck((modifiers & kModifierCtrl) != 0);
        controls.Button(btn::kShift).SetCheck((modifiers & kModifierShift) != 0);
        controls.Button(btn::kAlt).SetCheck((modifiers & kModifierAlt) != 0);
        controls.Button(btn::kWin).SetCheck((modifiers & kModifierWin) != 0);
        what = "button " + std::to_string(keyCode) + " key " +
               WideToUtf8(KeyboardDescription(
                   modifiers, virtualKey != 0 ? UsageKeyName(usage) : std::wstring()));
    } else if (function == "macro") {
        // Accepts exactly "ID" or "ID --mode N" / "ID --repeat N"; any other count is refused.
        if (rest.empty() || !(rest.size() == 1 || rest.size() == 3)) {
            return Refuse(session,
                          "usage: tavikctl button KEY macro ID [--mode 1|2|3 | --repeat N]");
        }
        int macro = 0;
        choose(kKeyFunctionMacro);
        ComboControl& list = controls.Combo(btn::kFirstList);
        // Clearing the selection first means a failed SelectData leaves nothing selected. The data
        // check then confirms that the id really is one of the listed macros.
        list.SetCurSel(-1);
        if (ParseInteger(rest[0], macro)) {
            list.SelectData(macro);
        }
        if (list.GetCurSel() < 0 || list.GetCurData() != macro) {
            return Refuse(session, "ID must be the id of a stored macro (tavikctl macro list)");
        }
        // All play radios are cleared and the repeat count reset to 1, so only the option given
        // ends up checked; with no option, none is.
        for (int radio : {btn::kPlayMode1, btn::kPlayMode2, btn::kPlayMode3, btn::kPlayRepeat}) {
            controls.Button(radio).SetCheck(false);
        }
        controls.Text(btn::kRepeatCount).SetText(L"1");
        if (rest.size() == 3) {
            int number = 0;
            int status = kExitUsage;
            if (rest[1] == "--mode") {
                if (!NumberIn(session, rest[2], 1, 3, "--mode", number, status)) {
                    return status;
                }
                // Assumes the three play-mode ids are consecutive: --mode 2 checks kPlayMode1 + 1.
                controls.Button(btn::kPlayMode1 + number - 1).SetCheck(true);
            } else if (rest[1] == "--repeat") {
                if (!NumberIn(session, rest[2], 1, 255, "--repeat", number, status)) {
                    return status;
                }
                controls.Button(btn::kPlayRepeat).SetCheck(true);
                controls.Text(btn::kRepeatCount).SetText(std::to_wstring(number));
            } else {
                return Refuse(session, "macro takes --mode 1|2|3 or --repeat N");
            }
        }
        what += " " + rest[0];
    } else if (function == "shortcut") {
        if (!needs(1, "shortcut VALUE")) {
            return kExitUsage;
        }
        int value = 0;
        // A non-number, or a value that ShortcutCategoryOf does not place in a category, gives 0
        // and is refused.
        const int category = ParseInteger(rest[0], value) ? ShortcutCategoryOf(value) : 0;
        if (category == 0) {
            return Refuse(session, "shortcut VALUE must be 1 to 37 except 14");
        }
        choose(kKeyFunctionShortcut);
        // The category is chosen and clicked first so the page fills the second list, and only
        // then is the value selected in it.
        controls.Combo(btn::kFirstList).SelectData(category);
        page.OnControlNotify(btn::kFirstList, notify_code::kClicked);
        controls.Combo(btn::kSecondList).SelectData(value);
        what += " " + rest[0];
    } else if (function == "program") {
        if (!needs(1, "program PATH")) {
            return kExitUsage;
        }
        std::error_code error;
        // The path is made absolute so that the stored program does not depend on the working
        // directory of this command.
        const std::filesystem::path path =
            std::filesystem::absolute(std::filesystem::u8path(rest[0]), error);
        if (error || !std::filesystem::is_regular_file(path, error)) {
            return Refuse(session, "PATH must name an existing program file");
        }
        choose(kKeyFunctionLaunchProgram);
        // The program file is put where the file dialog's answer would be, then the choose-program
        // click makes the page take it.
        session.CommandAnswers().file = Utf8ToWide(path.u8string());
        page.OnControlNotify(btn::kChooseProgram, notify_code::kClicked);
        what += " " + Printable(rest[0]);
    } else if (function == "web") {
        if (!needs(1, "web ADDRESS")) {
            return kExitUsage;
        }
        if (rest[0].empty()) {
            return Refuse(session, "ADDRESS must not be empty");
        }
        choose(kKeyFunctionWebAddress);
        controls.Text(btn::kPathEdit).SetText(Utf8ToWide(rest[0]));
        what += " " + Printable(rest[0]);
    } else if (function == "text") {
        if (!needs(1, "text ID")) {
            return kExitUsage;
        }
        int text = 0;
        choose(kKeyFunctionTextSnippet);
        ComboControl& list = controls.Combo(btn::kFirstList);
        // Same selection check as for macros, against the text list.
        list.SetCurSel(-1);
        if (ParseInteger(rest[0], text)) {
            list.SelectData(text);
        }
        if (list.GetCurSel() < 0 || list.GetCurData() != text) {
            return Refuse(session, "ID must be the id of a stored text (tavikctl text list)");
        }
        what += " " + rest[0];
    } else {
        return Refuse(session,
                      "FUNCTION must be default, disabled, mouse, key, media, macro, "
                      "shortcut, program, web or text");
    }
    // Commits the assignment. When it queued no job and did not flag a save failure, the store is
    // taken to have refused it.
    page.ApplyAssignment();
    if (session.QueuedJobs().empty() && !session.ChangeNotSaved()) {
        return Refuse(session, "the settings database refused the assignment");
    }
    return SendQueued(session, what);
}

int CommandLight(Session& session, const Operands& operands) {
    // Checked before any page is shown, for listing and changing alike.
    if (!session.HasLighting()) {
        return Refuse(session, "this mouse has no lighting");
    }
    session.ShowLightPage();
    LightPage& page = session.Lights();
    HeadlessLightView& controls = session.LightControls();
    SettingsDatabase& store = session.Store();
    const int profile = session.Profile();
    // With no operands, every light mode of the current profile is listed and the active one
    // marked.
    if (operands.empty()) {
        std::vector<LightRecord> lights;
        store.ListLights(profile, lights);
        const int active = store.GetActiveLightMode(profile);
        for (const LightRecord& record : lights) {
            session.Out() << "mode " << record.mode << (record.mode == active ? " (current)" : "")
                          << ": brightness " << record.brightness << ", speed " << record.speed
                          << ", direction " << record.direction << ", colors";
            for (int colour : record.colorValues) {
                session.Out() << ' ' << ColourText(static_cast<unsigned>(colour));
            }
            session.Out() << (record.colorful == 1 ? ", multicolour" : "") << '\n';
        }
        return kExitSuccess;
    }
    // Everything is checked before anything is stored.
    int mode = -1;
    int brightness = 0;
    int speed = 0;
    int direction = -1;
    std::vector<std::pair<int, unsigned>> colours;
    int status = kExitUsage;
    size_t at = 0;
    // A first operand that does not start with "--" is MODE (0 to 3); the options that follow are
    // read in pairs.
    if (operands[0].compare(0, 2, "--") != 0) {
        if (!NumberIn(session, operands[0], 0, 3, "MODE", mode, status)) {
            return status;
        }
        at = 1;
    }
    for (; at < operands.size(); at += 2) {
        const std::string& option = operands[at];
        // An option with nothing after it is refused instead of being read past the end.
        if (at + 1 >= operands.size()) {
            return Refuse(session, option + " needs a value");
        }
        const std::string& value = operands[at + 1];
        if (option == "--brightness") {
            if (!NumberIn(session, value, 1, 255, "--brightness", brightness, status)) {
                return status;
            }
        } else if (option == "--speed") {
            if (!NumberIn(session, value, 1, 255, "--speed", speed, status)) {
                return status;
            }
        } else if (option == "--direction") {
            if (!NumberIn(session, value, 0, 255, "--direction", direction, status)) {
                return status;
            }
        } else if (option == "--color") {
            const size_t equals = value.find('=');
            int slot = 0;
            unsigned colour = 0;
            // "--color 3=ff0000" gives slot 3 and that colour. The option may repeat, and the
            // colours are applied in the order given.
            if (equals == std::string::npos || !ParseInteger(value.substr(0, equals), slot) ||
                slot < 1 || slot > 8 || !ParseColour(value.substr(equals + 1), colour)) {
                return Refuse(session, "--color takes N=RRGGBB with N 1 to 8");
            }
            colours.emplace_back(slot, colour);
        } else {
            return Refuse(session,
                          "light takes MODE, --brightness, --speed, --direction and --color");
        }
    }
    // Without MODE, the profile's active light mode is changed.
    if (mode < 0) {
        mode = store.GetActiveLightMode(profile);
    }
    LightRecord record;
    if (!store.GetLight(profile, mode, record)) {
        return Refuse(session, "the current profile has no light mode " + std::to_string(mode));
    }
    // The mode's configFunc flags say which settings it shows; a value given for a setting the
    // mode does not show is refused.
    if (brightness != 0 && (record.configFunc & kLightShowsBrightness) == 0) {
        return Refuse(session, "mode " + std::to_string(mode) + " has no brightness");
    }
    if (speed != 0 && (record.configFunc & kLightShowsSpeed) == 0) {
        return Refuse(session, "mode " + std::to_string(mode) + " has no speed");
    }
    const bool slots = (record.configFunc & kLightShowsColourSlots) != 0;
    for (const auto& [slot, colour] : colours) {
        // With colour slots, any slot from 1 to 8 passes. Otherwise only slot 1 is allowed, and
        // only if the mode has a colour editor.
        if (!slots && (slot != 1 || (record.configFunc & kLightShowsColourEditor) == 0)) {
            return Refuse(session, "mode " + std::to_string(mode) +
                                       (record.configFunc & kLightShowsColourEditor
                                            ? " has one colour: use --color 1=RRGGBB"
                                            : " has no colours"));
        }
    }

    // The mode is selected first, so the brightness, speed and colour notifications below apply to
    // it.
    controls.modes.SelectData(mode);
    page.OnControlNotify(light::kModes, notify_code::kClicked);
    if (brightness != 0) {
        controls.Slider(light::kBrightness).SetProgress(brightness);
        page.OnControlNotify(light::kBrightness, notify_code::kClicked);
    }
    if (speed != 0) {
        controls.Slider(light::kSpeed).SetProgress(speed);
        page.OnControlNotify(light::kSpeed, notify_code::kClicked);
    }
    for (const auto& [slot, colour] : colours) {
        if (slots) {
            // With slots, the slot's click makes it the target before the palette colour is
            // picked; without slots, the palette sets the mode's one colour.
            page.OnControlNotify(light::kFirstSlot + slot - 1, notify_code::kClicked);
        }
        controls.Colour(light::kPalette).SetColor(colour);
        page.OnControlNotify(light::kPalette, notify_code::kPaletteColourPicked);
    }
    // The record is read again so that it includes what the page stored above before direction is
    // written over it.
    if (direction >= 0 && store.GetLight(profile, mode, record)) {
        // The window shows no control for the direction; it is stored and sent as it is.
        record.direction = direction;
        store.UpdateLight(mode, record);
        session.Context().QueueJob(job::kSendLight);
    }
    return SendQueued(session, "light mode " + std::to_string(mode));
}

int CommandProfile(Session& session, const Operands& operands) {
    const std::string& action = operands[0];
    SettingsDatabase& store = session.Store();
    int profile = 0;
    int status = kExitUsage;
    // Accepts N from 1 to the id of the last listed profile, filling profile on success and status
    // on refusal. With no profiles, every N is refused.
    const auto profileNumber = [&](const std::string& text) {
        std::vector<NamedRecord> profiles;
        const int count = store.ListProfiles(profiles);
        const int last = count > 0 ? profiles.back().id : 0;
        return NumberIn(session, text, 1, last, "N", profile, status);
    };
    if (action == "list" && operands.size() == 1) {
        std::vector<NamedRecord> profiles;
        store.ListProfiles(profiles);
        const int current = session.Profile();
        if (session.Opts().json) {
            session.Out() << '[';
        }
        for (size_t at = 0; at < profiles.size(); ++at) {
            const NamedRecord& entry = profiles[at];
            if (session.Opts().json) {
                session.Out() << (at > 0 ? "," : "") << "{\"id\":" << entry.id
                              << ",\"name\":" << JsonString(WideToUtf8(entry.name))
                              << ",\"active\":" << (entry.id == current ? "true" : "false") << '}';
            } else {
                session.Out() << entry.id << ' ' << Escaped(WideToUtf8(entry.name))
                              << (entry.id == current ? " (current)" : "") << '\n';
            }
        }
        if (session.Opts().json) {
            session.Out() << "]\n";
        }
        return kExitSuccess;
    }
    if (action == "switch" && operands.size() == 2) {
        if (!profileNumber(operands[1])) {
            return status;
        }
        // A false result from SwitchProfile is reported as the profile not existing.
        if (!session.Profiles().SwitchProfile(profile)) {
            return Refuse(session, "there is no profile " + operands[1]);
        }
        return SendQueued(session, "profile " + operands[1]);
    }
    if (action == "rename" && operands.size() == 3) {
        if (!profileNumber(operands[1])) {
            return status;
        }
        if (operands[2].empty()) {
            return Refuse(session, "NAME must not be empty");
        }
        if (!session.Profiles().RenameProfile(profile, Utf8ToWide(operands[2]))) {
            return Refuse(session, "cannot rename profile " + operands[1]);
        }
        session.Out() << "profile " << profile << " renamed\n";
        return kExitSuccess;
    }
    // Import takes PATH and export takes N and PATH; other counts fall through to the usage line.
    if ((action == "import" && operands.size() == 2) ||
        (action == "export" && operands.size() == 3)) {
        return ProfileFileCommand(session, operands);
    }
    return Refuse(session, OneLineUsage("profile"));
}

}  // namespace tavik::tavikctl
