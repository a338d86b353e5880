/*
 * Implements the device-facing tavikctl commands and the helpers that report their outcome. Each
 * command works through a Session: it reads or writes the settings store for a profile, then runs
 * one device job (RunDeviceJob) or the jobs a page queued (RunQueuedJobs). Whether the mouse
 * answered decides both the printed line and the exit status, through Refuse, Report, ReportDone,
 * SendQueued or ReportNotSaved. In set and assign the store is written first, so a failed save
 * ends the command before any job runs, and a mouse that does not answer still leaves the change
 * stored. The JSON helpers format the JSON output, and the colour helpers convert between COLORREF
 * values and RRGGBB text.
 */
#include <cstdio>
#include <sstream>

#include "app/common/text_encoding.h"
#include "app/config/button_tables.h"
#include "app/device/device_connection.h"
#include "app/device/job_queue.h"
#include "app/device/key_macro_image.h"
#include "app/store/config_keys.h"
#include "tools/tavikctl/commands.h"
#include "tools/tavikctl/session.h"
#include "tools/tavikctl/settable_keys.h"

namespace tavik::tavikctl {

namespace {

constexpr const char* kNoAnswer = "the mouse did not answer";

// Any mode other than 0 reads as wireless, while ConnectionName prints "none" for anything but 0
// and 1, including the -1 that status uses when the mouse did not answer.
const char* ModeName(int mode) {
    return mode == 0 ? "wired" : "wireless";
}

const char* ConnectionName(int devMode) {
    switch (devMode) {
        case 0:
            return "wired";
        case 1:
            return "wireless";
        default:
            return "none";
    }
}

// kNone, and any value outside the named enumerators, falls through to "none".
const char* StateName(ConnectState state) {
    switch (state) {
        case ConnectState::kConnected:
            return "connected";
        case ConnectState::kDisconnected:
            return "disconnected";
        case ConnectState::kNone:
            break;
    }
    return "none";
}

// The current device type is set to 0 only for this listing and then put back, so listing does not
// change which type the manager is set to.
std::vector<DeviceEntry> AttachedDevices(Session& session) {
    std::vector<DeviceEntry> entries;
    HidDeviceManager& manager = session.Manager();
    const int current = manager.GetCurDeviceType();
    manager.SetCurDeviceType(0);
    manager.GetDevices(entries);
    manager.SetCurDeviceType(current);
    return entries;
}

// Prints only the low 16 bits, as four lowercase hex digits: a release of 0x1A3 prints as
// "0x01a3". Eight bytes hold the four digits and the terminator.
std::string Release(const DeviceEntry& entry) {
    char release[8];
    std::snprintf(release, sizeof(release), "%04x", entry.releaseNumber & 0xFFFF);
    return std::string("0x") + release;
}

}  // namespace

int Refuse(Session& session, const std::string& message) {
    session.Out() << message << '\n';
    return kExitUsage;
}

int Report(Session& session, bool answered, const std::string& what) {
    if (!answered) {
        session.Out() << what << " stored; " << kNoAnswer << '\n';
        return kExitNoAnswer;
    }
    session.Out() << what << " sent\n";
    return kExitSuccess;
}

int ReportDone(Session& session, bool answered, const std::string& done) {
    session.Out() << done << (answered ? "; sent to the mouse" : std::string("; ") + kNoAnswer)
                  << '\n';
    return answered ? kExitSuccess : kExitNoAnswer;
}

int ReportNotSaved(Session& session, const std::string& what) {
    session.Out() << what << " not saved: the settings file \""
                  << Printable(session.Store().GetPath()) << "\" is busy, read-only or damaged\n";
    return kExitNotSaved;
}

// ChangeNotSaved is checked first, and the queued jobs are dropped so that no later run sends a
// change the store did not keep.
int SendQueued(Session& session, const std::string& what) {
    if (session.ChangeNotSaved()) {
        session.ForgetQueuedJobs();
        return ReportNotSaved(session, what);
    }
    return Report(session, session.RunQueuedJobs(), what);
}

int CommandList(Session& session, const Operands&) {
    const std::vector<DeviceEntry> entries = AttachedDevices(session);
    // An empty list is still a success; only status and read report an unreachable mouse.
    if (entries.empty()) {
        session.Out() << "no device attached\n";
    }
    for (const DeviceEntry& entry : entries) {
        session.Out() << "type=" << entry.deviceType << " mode=" << ModeName(entry.deviceMode)
                      << " state=" << StateName(entry.connectState)
                      << " battery=" << entry.batteryLevel << " charging=" << entry.batteryCharging
                      << " release=" << Release(entry) << '\n';
    }
    return kExitSuccess;
}

int CommandStatus(Session& session, const Operands&) {
    const std::vector<DeviceEntry> entries = AttachedDevices(session);
    // The read runs even when nothing is listed; its answer decides whether the mouse fields
    // appear.
    const bool answered = session.RunDeviceJob(job::kFirstRead);
    const ConnectedMouseState mouse = session.Worker().MouseState();
    // Set to -1 when the mouse did not answer, so ConnectionName prints "none".
    const int devMode = answered ? session.Manager().GetCurrentDevMode() : -1;
    std::ostream& out = session.Out();
    if (session.Opts().json) {
        out << "{\"devices\":[";
        for (size_t at = 0; at < entries.size(); ++at) {
            const DeviceEntry& entry = entries[at];
            // Every entry except the first is preceded by a comma.
            out << (at > 0 ? "," : "") << "{\"type\":" << entry.deviceType << ",\"mode\":\""
                << ModeName(entry.deviceMode) << "\",\"state\":\"" << StateName(entry.connectState)
                << "\",\"battery\":" << entry.batteryLevel
                << ",\"charging\":" << (entry.batteryCharging != 0 ? "true" : "false")
                << ",\"release\":\"" << Release(entry) << "\"}";
        }
        out << "],\"connection\":\"" << ConnectionName(devMode) << "\"";
        if (answered) {
            out << ",\"battery\":" << mouse.batteryLevel
                << ",\"charging\":" << (mouse.batteryCharging != 0 ? "true" : "false")
                << ",\"mouse_version\":" << JsonString(WideToUtf8(mouse.mouseVersion))
                << ",\"receiver_version\":" << JsonString(WideToUtf8(mouse.receiverVersion));
        }
        // The profile comes from the session, not from the mouse's reported current profile.
        out << ",\"profile\":" << session.Profile() << "}\n";
    } else {
        for (const DeviceEntry& entry : entries) {
            out << "device type=" << entry.deviceType << " mode=" << ModeName(entry.deviceMode)
                << " state=" << StateName(entry.connectState) << " battery=" << entry.batteryLevel
                << " charging=" << entry.batteryCharging << " release=" << Release(entry) << '\n';
        }
        out << "connection=" << ConnectionName(devMode) << '\n';
        if (answered) {
            out << "battery_level=" << mouse.batteryLevel << '\n'
                << "battery_charging=" << mouse.batteryCharging << '\n'
                << "mouse_version=" << WideToUtf8(mouse.mouseVersion) << '\n'
                << "receiver_version=" << WideToUtf8(mouse.receiverVersion) << '\n';
        }
        out << "profile=" << session.Profile() << '\n';
    }
    if (!answered) {
        // The devices are listed all the same; the status says the mouse was not reached.
        if (!session.Opts().json) {
            out << kNoAnswer << '\n';
        }
        return kExitNoAnswer;
    }
    return kExitSuccess;
}

int CommandRead(Session& session, const Operands&) {
    // Unlike status, read prints nothing but this line when the mouse does not answer.
    if (!session.RunDeviceJob(job::kFirstRead)) {
        session.Out() << kNoAnswer << '\n';
        return kExitNoAnswer;
    }
    const ConnectedMouseState mouse = session.Worker().MouseState();
    std::ostream& out = session.Out();
    out << "mouse_version=" << WideToUtf8(mouse.mouseVersion) << '\n'
        << "receiver_version=" << WideToUtf8(mouse.receiverVersion) << '\n'
        << "connection_mode=" << mouse.connectionMode << '\n'
        << "battery_level=" << mouse.batteryLevel << '\n'
        << "battery_charging=" << mouse.batteryCharging << '\n'
        << "profile=" << mouse.currentProfile << '\n';
    // Values are read for the mouse's current profile rather than the session's, one line per key
    // in kConfigKeys order.
    for (const ConfigKeyDefault& key : kConfigKeys) {
        std::wstring value;
        session.Store().GetConfigValue(mouse.currentProfile, key.key, value);
        out << WideToUtf8(key.key) << '=' << Escaped(WideToUtf8(value)) << '\n';
    }
    return kExitSuccess;
}

int CommandGet(Session& session, const Operands& operands) {
    std::vector<std::wstring_view> keys;
    // With no operand every key is listed; otherwise only the first operand is used.
    if (operands.empty()) {
        for (const ConfigKeyDefault& key : kConfigKeys) {
            keys.push_back(key.key);
        }
    } else {
        const std::wstring wanted = Utf8ToWide(operands[0]);
        const ConfigKeyDefault* key = FindConfigKey(wanted);
        if (key == nullptr) {
            return Refuse(session, "unknown key \"" + Printable(operands[0]) +
                                       "\"; \"get\" alone lists every key");
        }
        keys.push_back(key->key);
    }
    std::ostream& out = session.Out();
    if (session.Opts().json) {
        out << '{';
    }
    for (size_t at = 0; at < keys.size(); ++at) {
        std::wstring value;
        // get reads the session's profile, whereas read uses the mouse's profile.
        session.Store().GetConfigValue(session.Profile(), keys[at], value);
        if (session.Opts().json) {
            // JsonValue writes numeric text as a JSON number and any other text as a string.
            out << (at > 0 ? "," : "") << JsonString(WideToUtf8(keys[at])) << ':'
                << JsonValue(value);
        } else {
            out << WideToUtf8(keys[at]) << '=' << Escaped(WideToUtf8(value)) << '\n';
        }
    }
    if (session.Opts().json) {
        out << "}\n";
    }
    return kExitSuccess;
}

int CommandSet(Session& session, const Operands& operands) {
    // Expects at least two operands: the key and its value.
    const std::string& key = operands[0];
    SettingContext context;
    context.deviceType = session.Worker().Connection().CurrentDeviceType();
    int storedCount = 0;
    // The stored DPI stage count reaches CheckSetting only when it parses; otherwise the context
    // keeps its own default.
    if (ParseInteger(WideToUtf8(session.Config(L"dpi_count")), storedCount)) {
        context.storedDpiCount = storedCount;
    }
    std::string message;
    int jobCode = 0;
    int value = 0;
    // CheckSetting validates the value, fills message when it refuses, and returns the job code
    // and the parsed value.
    if (!CheckSetting(key, operands[1], context, message, jobCode, value)) {
        return Refuse(session, message);
    }
    // Used as the report text, for example "dpi_count=3 sent".
    const std::string stored = key + "=" + std::to_string(value);
    if (key == "dpi_count") {
        // The stage count goes through the DPI page: fewer stages than the current one make
        // the last stage current.
        session.ShowPerformancePage();
        session.PerformanceControls().Combo(performance_control::kDpiCount).SelectData(value);
        session.Performance().OnControlNotify(performance_control::kDpiCount,
                                              notify_code::kClicked);
        return SendQueued(session, stored);
    }
    // The value is stored under the session's profile; if storing fails, nothing is sent.
    if (!session.Store().SetConfigValue(session.Profile(), Utf8ToWide(key),
                                        std::to_wstring(value))) {
        return ReportNotSaved(session, stored);
    }
    return Report(session, session.RunDeviceJob(jobCode), stored);
}

int CommandAssign(Session& session, const Operands& operands) {
    // Missing operands stay 0, so "assign 3 1" leaves VALUE, VALUE2 and VALUE3 at 0. The loop
    // expects at most five operands.
    int numbers[5] = {0, 0, 0, 0, 0};
    static const char* const kNames[] = {"KEYCODE", "TYPE", "VALUE", "VALUE2", "VALUE3"};
    for (size_t at = 0; at < operands.size(); ++at) {
        if (!ParseInteger(operands[at], numbers[at])) {
            return Refuse(session, std::string(kNames[at]) + " must be a number");
        }
    }
    KeyAssignment assignment;
    assignment.profile = session.Profile();
    assignment.keyCode = numbers[0];
    assignment.functionType = numbers[1];
    assignment.value1 = numbers[2];
    assignment.value2 = numbers[3];
    assignment.value3 = numbers[4];
    // Key codes run from 0 to kKeySlotCount - 1.
    if (assignment.keyCode < 0 || assignment.keyCode >= kKeySlotCount) {
        return Refuse(session, "KEYCODE must be 0 to " + std::to_string(kKeySlotCount - 1));
    }
    if (assignment.value2 < 0 || assignment.value2 > 255 || assignment.value3 < 0 ||
        assignment.value3 > 255) {
        return Refuse(session, "VALUE2 and VALUE3 must be 0 to 255");
    }
    int minimum = 0;
    int maximum = 0;
    // FunctionValueRange both checks the type and gives the allowed range of VALUE for it.
    if (!FunctionValueRange(assignment.functionType, minimum, maximum)) {
        return Refuse(session, "TYPE must be one of 1, 2, 4, 5, 7, 8, 9, 10, 11");
    }
    // For a macro, VALUE is a macro id, checked by looking it up rather than by range.
    if (assignment.functionType == kKeyFunctionMacro) {
        MacroRecord macro;
        if (!session.Store().GetMacro(assignment.value1, macro)) {
            return Refuse(session, "VALUE must be the id of a stored macro");
        }
    } else if (assignment.value1 < minimum || assignment.value1 > maximum) {
        return Refuse(session, "VALUE for type " + std::to_string(assignment.functionType) +
                                   " must be " + std::to_string(minimum) + " to " +
                                   std::to_string(maximum));
    }
    // VALUE and VALUE2 both 0 means the assignment is removed, for example "button 3 back to its
    // factory function".
    const bool removes = assignment.value1 == 0 && assignment.value2 == 0;
    const std::string stored = "button " + std::to_string(assignment.keyCode) +
                               (removes ? " back to its factory function" : " assigned");
    KeyAssignment left;
    // A removal also counts as saved when SaveKeyAssignment returns 0 but no assignment for that
    // key can be read back afterwards.
    const bool saved = session.Store().SaveKeyAssignment(assignment) != 0 ||
                       (removes && !session.Store().GetKeyAssignment(assignment.profile, 0,
                                                                     assignment.keyCode, left));
    if (!saved) {
        return ReportNotSaved(session, stored);
    }
    // Every assign, including a removal, sends the whole key table.
    if (!session.RunDeviceJob(job::kSendKeyTable)) {
        session.Out() << stored << "; " << kNoAnswer << '\n';
        return kExitNoAnswer;
    }
    session.Out() << stored << "; key table sent\n";
    return kExitSuccess;
}

int CommandSend(Session& session, const Operands& operands) {
    const std::string& target = operands[0];
    bool answered = false;
    // Every target other than the four named ones takes the last branch.
    if (target == "keytable") {
        answered = session.RunDeviceJob(job::kSendKeyTable);
    } else if (target == "macros") {
        answered = session.RunDeviceJob(job::kSendMacros);
    } else if (target == "all") {
        answered = session.RunDeviceJob(job::kSendAllSettings);
    } else if (target == "dpi-defaults") {
        // The performance page is shown before restoring defaults, as in the dpi_count path of
        // set.
        session.ShowPerformancePage();
        session.Performance().RestoreDpiDefaults();
        answered = session.RunQueuedJobs();
    } else {
        // As the factory-settings command does: the profile's buttons and lights go and its
        // settings return to their defaults in one transaction, then the mouse is reset and
        // read again.
        session.Profiles().ResetCurrentProfile();
        // Marking the data as unread makes the queued jobs read the mouse again; success also
        // needs the connection to still be up afterwards.
        session.Worker().Connection().SetDataRead(false);
        answered = session.RunQueuedJobs() && session.Worker().Connection().IsConnected();
    }
    if (!answered) {
        session.Out() << kNoAnswer << '\n';
        return kExitNoAnswer;
    }
    session.Out() << target << " sent\n";
    return kExitSuccess;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
                    json += escape;
                } else {
                    json.push_back(c);
                }
        }
    }
    return json + "\"";
}

// Text is a number only when it round-trips: "42" and "-7" stay bare, while a form such as "042"
// and empty text become strings.
std::string JsonValue(const std::wstring& stored) {
    const std::string text = WideToUtf8(stored);
    int number = 0;
    if (ParseInteger(text, number) && std::to_string(number) == text) {
        return text;
    }
    return JsonString(text);
}

// Swaps the bytes around: 0x00332211 prints as "112233"; any top byte is ignored.
std::string ColourText(unsigned colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

bool ParseColour(const std::string& text, unsigned& colour) {
    std::string digits = text;
    // A single leading '#' is optional.
    if (!digits.empty() && digits[0] == '#') {
        digits.erase(0, 1);
    }
    // Exactly six hex digits must remain; case does not matter.
    if (digits.size() != 6) {
        return false;
    }
    unsigned rgb = 0;
    for (char c : digits) {
        rgb <<= 4;
        if (c >= '0' && c <= '9') {
            rgb |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            rgb |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            rgb |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            // On any failure, colour is left unchanged.
            return false;
        }
    }
    // RRGGBB as written; stored with red in the low byte.
    colour = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    return true;
}

}  // namespace tavik::tavikctl
