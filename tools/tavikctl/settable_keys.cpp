/*
 * Builds the table of keys the `set` command accepts, each with its inclusive range, step and the
 * job to queue, and checks a key and its value text against that table. CheckSetting rebuilds the
 * table from the SettingContext on every call, so the DPI ceiling follows the device type and the
 * dpi_index ceiling follows the stored stage count. ParseInteger turns the value text into an int.
 * Escaped and Printable make arbitrary text fit to echo on a single output line.
 */
#include "tools/tavikctl/settable_keys.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/config/performance_rules.h"
#include "app/device/job_queue.h"

namespace tavik::tavikctl {

namespace {

// Upper bound of the "_rgb" keys: a 24-bit RRGGBB colour packed into one int.
constexpr int kMaxColour = 0xFFFFFF;
// Sleep times: the store's default of 60 s up to the page's longest choice, four hours.
constexpr int kMinSleepSeconds = 60;
constexpr int kMaxSleepSeconds = 14400;

}  // namespace

std::string Escaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    char hex[8];
    for (size_t at = 0; at < text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        // C1 controls are U+0080 to U+009F: C2 80 to C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                        static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        if (byte == '\r') {
            escaped += "\\r";
        } else if (byte == '\n') {
            escaped += "\\n";
        } else if (byte == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(hex, sizeof(hex), "\\x%02x", byte);
            escaped += hex;
        } else if (c1) {
            // The pre-increment consumes the continuation byte, so the loop does not copy it again
            // on the next pass.
            std::snprintf(hex, sizeof(hex), "\\u%04x", static_cast<unsigned char>(text[++at]));
            escaped += hex;
        } else {
            escaped.push_back(text[at]);
        }
    }
    return escaped;
}

std::string Printable(const std::string& text) {
    return Escaped(text.substr(0, 64));
}

// The order of this vector is the order CheckSetting uses when it lists the keys after rejecting
// an unknown one.
std::vector<SettableKey> SettableKeys(const SettingContext& context) {
    const int maxDpi = DpiMaximum(context.deviceType);
    const int dpiCount = ClampDpiCount(context.storedDpiCount);
    // dpi_index's upper bound is the clamped stored count minus one, so with four stages only 0 to
    // 3 pass.
    std::vector<SettableKey> keys = {
        {"dpi_count", 1, kDpiStageCountMax, 1, job::kSendDpiStages},
        {"dpi_index", 0, dpiCount - 1, 1, job::kSendDpiStages},
    };
    // Adds one value key here and, in the next loop, one colour key for every possible stage up to
    // kDpiStageCountMax, whatever the stored count.
    for (int stage = 0; stage < kDpiStageCountMax; ++stage) {
        keys.push_back({"dpi_group" + std::to_string(stage) + "_value", kDpiMinimum, maxDpi,
                        kDpiStep, job::kSendDpiStages});
    }
    for (int stage = 0; stage < kDpiStageCountMax; ++stage) {
        keys.push_back(
            {"dpi_group" + std::to_string(stage) + "_rgb", 0, kMaxColour, 1, job::kSendDpiColors});
    }
    const std::vector<SettableKey> single = {
        {"report_rate", 0, kReportRateCount - 1, 1, job::kSendReportRate},
        {"sensor_flag", 0, 7, 1, job::kSendSensorFlag},
        {"button_respondtime", kResponseTimeMinimum, kResponseTimeMaximum, 1,
         job::kSendButtonRespondTime},
        {"scroll_flag", 0, 1, 1, job::kSendScrollFlag},
        {"liftoff_height", 0, 1, 1, job::kSendLiftoffHeight},
        {"highspeed_mode", 0, 1, 1, job::kSendHighspeedMode},
        {"light_sleep", kMinSleepSeconds, kMaxSleepSeconds, 1, job::kSendSleepTimes},
        {"deep_sleep", kMinSleepSeconds, kMaxSleepSeconds, 1, job::kSendSleepTimes},
        {"move_wakeup", 0, 1, 1, job::kSendMoveWakeup},
        {"move_closelight", 0, 1, 1, job::kSendMoveCloseLight},
    };
    keys.insert(keys.end(), single.begin(), single.end());
    return keys;
}

// Accepts only a whole base-10 text: "-5" gives -5, while "+5", " 5", "12abc" and "" fail. The
// 16-byte cap keeps strtoll far from long long overflow. The INT_MIN/INT_MAX check rejects values
// such as "3000000000". On failure `value` is left untouched.
bool ParseInteger(const std::string& text, int& value) {
    if (text.empty() || text.size() > 16) {
        return false;
    }
    // strtoll reports overflow only through errno, so errno must be cleared first.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX ||
        text[0] == ' ' || text[0] == '+') {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool CheckSetting(const std::string& key, const std::string& valueText,
                  const SettingContext& context, std::string& message, int& jobCode, int& value) {
    const std::vector<SettableKey> keys = SettableKeys(context);
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [&](const SettableKey& entry) { return entry.key == key; });
    if (found == keys.end()) {
        std::string names;
        for (const SettableKey& entry : keys) {
            names += (names.empty() ? "" : ", ") + entry.key;
        }
        message = "unknown key \"" + Printable(key) + "\"; settable keys: " + names;
        return false;
    }
    const std::string range =
        std::to_string(found->minimum) + " to " + std::to_string(found->maximum);
    // With a step above 1 the message reads "a multiple of 50 from MIN to MAX"; otherwise it reads
    // just "MIN to MAX".
    const std::string expectation =
        found->step > 1 ? "a multiple of " + std::to_string(found->step) + " from " + range : range;
    int parsed = 0;
    // For the step check, 125 with step 50 leaves 25 and is refused, while 150 passes. The outputs
    // are written only after every check has passed.
    if (!ParseInteger(valueText, parsed) || parsed < found->minimum || parsed > found->maximum ||
        parsed % found->step != 0) {
        // The key is echoed without Printable here because it has already matched a table entry.
        message = key + " must be " + expectation;
        return false;
    }
    jobCode = found->jobCode;
    value = parsed;
    return true;
}

}  // namespace tavik::tavikctl
