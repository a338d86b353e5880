/*
 * Translates between the current profile's stored settings and the mouse's reports. Each sender
 * reads integer keys through ReadConfigInt, builds one report and returns whether SendCommand got
 * a reply. GetMouseData asks for device information with retries and collects every value the
 * replies give into local lists. It writes them in one store transaction, then queues a firmware
 * check and a macro send. PollNotifications reads one event report and routes connection, DPI,
 * battery and computer-function events. Every read and write uses m_mouse.currentProfile, which
 * LoadActiveProfile sets.
 */
#include "app/device/device_protocol.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <string>
#include <vector>

#include "app/device/computer_functions.h"
#include "app/device/job_queue.h"
#include "app/device/key_macro_image.h"
#include "app/device/protocol_reports.h"
#include "app/device/thread_basic.h"
#include "app/device/window_effects.h"
#include "app/store/config_keys.h"
#include "app/store/settings_database.h"

namespace tavik {

namespace {

// GetMouseData pauses only before a retry, so a mouse that never answers costs five reads and four
// pauses of 20 ms.
constexpr int kDeviceInformationTries = 5;
constexpr int kDeviceInformationPauseMs = 20;
// SendFactoryReset waits this long after the restore report before it reloads the profiles and
// re-reads the mouse.
constexpr int kFactoryResetSettleMs = 3000;
constexpr int kLightAfterSettingsPauseMs = 1000;
constexpr int kMacroChunkPauseMs = 10;
// A device-information connection mode equal to this picks the mouse firmware check after a full
// read; any other mode picks the receiver check.
constexpr int kCableConnectionMode = 3;
// Byte 5 of the receiver-information reply must hold this for the receiver version to be taken.
constexpr unsigned char kReceiverAnswered = 1;

// Stored values are decimal text; anything else is not a value.
bool ParseInt(const std::wstring& text, int& value) {
    if (text.empty()) {
        return false;
    }
    // Cleared first so that only a range error from this call rejects the text.
    errno = 0;
    wchar_t* end = nullptr;
    long parsed = std::wcstol(text.c_str(), &end, 10);
    // Rejects a range error, text with no digits and anything after the digits: "12" gives 12,
    // while "12x" and "1.5" give false. wcstol skips leading white space, so " 7" gives 7. The
    // INT32 bounds matter where long is wider than int.
    if (errno != 0 || end == text.c_str() || *end != L'\0' || parsed < INT32_MIN ||
        parsed > INT32_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

// A null clock falls back to SystemClock().
DeviceProtocol::DeviceProtocol(HidDeviceManager& device, SettingsDatabase& database,
                               ConnectedMouseState& mouse, ProtocolHost& host,
                               WindowEffects& window, ComputerFunctions& computer,
                               std::shared_ptr<Clock> clock)
    : m_device(device),
      m_database(database),
      m_mouse(mouse),
      m_host(host),
      m_window(window),
      m_computer(computer),
      m_clock(clock ? std::move(clock) : SystemClock()) {}

void DeviceProtocol::SetLanguageTexts(LanguageTextLookup texts) {
    m_texts = std::move(texts);
}

std::wstring DeviceProtocol::Text(int number, const wchar_t* fallback) const {
    // No lookup, or an empty text for the number, gives the fallback; for example
    // Text(kMouseVersionText, L"Mouse") yields L"Mouse" when no language is set.
    std::wstring text = m_texts ? m_texts(number) : std::wstring();
    return text.empty() ? std::wstring(fallback) : text;
}

bool DeviceProtocol::ReadConfigInt(const wchar_t* key, int& value) {
    std::wstring text;
    // False when the key is absent or its text is not a decimal int; in both cases `value` keeps
    // what the caller put there.
    return m_database.GetConfigValue(m_mouse.currentProfile, key, text) && ParseInt(text, value);
}

bool DeviceProtocol::WriteConfigInt(const wchar_t* key, int value) {
    // Stored as decimal text, the form ParseInt reads back.
    return m_database.SetConfigValue(m_mouse.currentProfile, key, std::to_wstring(value));
}

int DeviceProtocol::StoredDpiCount() {
    int count = kDpiStageCount;
    if (!ReadConfigInt(L"dpi_count", count)) {
        return kDpiStageCount;
    }
    // A missing or unparsable count means all stages. A stored count is clamped, so 9 gives
    // kDpiStageCount and -2 gives 0.
    return std::clamp(count, 0, kDpiStageCount);
}

bool DeviceProtocol::LoadActiveProfile() {
    LoadedProfiles loaded = LoadProfiles(m_database, m_texts);
    // Profile id 0 means no usable profile; the mouse state then keeps its previous profile.
    if (loaded.currentProfile == 0) {
        return false;
    }
    m_mouse.currentProfile = loaded.currentProfile;
    m_mouse.currentProfileName = loaded.currentName;
    return true;
}

bool DeviceProtocol::GetMouseData() {
    ReportBuffer reply{};
    bool answered = false;
    // The loop ends early only on an answer with both version bytes non-zero. An answer with one
    // zero byte is retried, but it is still accepted after the last try, since only both bytes
    // zero counts as no mouse.
    for (int attempt = 0; attempt < kDeviceInformationTries; ++attempt) {
        if (attempt > 0) {
            m_clock->SleepMs(kDeviceInformationPauseMs);
        }
        // The request is rebuilt on each try because SendCommand leaves the reply in the buffer.
        reply = CommandReport(kCommandDeviceInformation, 0);
        // A reply to another command (or noise) is no answer: its bytes would be read as
        // this mouse's settings.
        answered = m_device.SendCommand(reply, true) && reply[1] == kCommandDeviceInformation;
        if (answered && reply[9] != 0 && reply[10] != 0) {
            break;
        }
    }
    // The reply is not parsed on this path, so the window gets the connection mode of the previous
    // read.
    if (!answered || (reply[9] == 0 && reply[10] == 0)) {
        // A receiver whose mouse is off answers with zero version bytes.
        m_host.DeviceConnectState(m_mouse.connectionMode);
        return false;
    }

    const DeviceInformation info = ParseDeviceInformation(reply);
    // Mode and battery are kept before the connected check, so a receiver reporting no mouse still
    // updates them.
    m_mouse.connectionMode = info.connectionMode;
    m_mouse.batteryLevel = info.batteryLevel;
    m_mouse.batteryCharging = info.batteryCharging;
    if (!info.connected) {
        m_host.DeviceConnectState(info.connectionMode);
        return false;
    }

    m_window.SetBatteryInfo(info.batteryLevel, info.batteryCharging);
    m_window.SetDeviceBattery(m_device.GetCurDeviceType(), info.batteryLevel, info.batteryCharging);
    m_mouse.mouseVersion = FormatFirmwareVersion(info.build, info.version);
    m_window.SetMouseVersionLabel(Text(kMouseVersionText, L"Mouse") + L": " + m_mouse.mouseVersion);
    m_window.SetReceiverVersionLabel(Text(kReceiverVersionText, L"Receiver"));

    // An index at or beyond the stored stage count is ignored, and the previous index stays.
    if (info.dpiStageIndex < StoredDpiCount()) {
        m_mouse.dpiStageIndex = info.dpiStageIndex;
    }
    // What the replies say is kept here and stored at the end in one transaction: a single
    // commit instead of one per key, and no store lock held while the mouse is asked.
    std::vector<std::pair<std::wstring, int>> values;
    // All stages are stored, including those beyond dpi_count.
    for (int stage = 0; stage < kDpiStageCount; ++stage) {
        values.emplace_back(DpiValueKey(stage), info.dpi[static_cast<size_t>(stage)]);
    }
    const std::pair<const wchar_t*, int> settings[] = {
        {L"report_rate", info.reportRate},
        {L"report_flag", info.reportFlag},
        {L"scroll_flag", info.scrollFlag},
        {L"liftoff_height", info.liftoffHeight},
        {L"sensor_flag", info.sensorFlag},
        {L"highspeed_mode", info.highspeedMode},
        {L"button_respondtime", info.buttonRespondTime},
        {L"light_sleep", info.lightSleep},
        {L"deep_sleep", info.deepSleep},
        {L"move_wakeup", info.moveWakeup},
        {L"move_closelight", info.moveCloseLight},
    };
    for (const auto& [key, value] : settings) {
        values.emplace_back(key, value);
    }
    // Only these two values also go into the mouse state; the others are kept only in the store.
    m_mouse.reportRate = info.reportRate;
    m_mouse.reportFlag = info.reportFlag;

    // If the receiver does not answer, its label gets no version, but the full read does not fail.
    ReadReceiverInformation();

    // Neither status reply is read, and a failed send does not fail the full read.
    ReportBuffer status = CommandReport(kCommandStatus10, 0);
    m_device.SendCommand(status, true);
    status = CommandReport(kCommandStatus11, 0);
    m_device.SendCommand(status, true);

    std::array<int, kDpiStageCount> colours{};
    // Colours are stored only when the block reply matched its addressing.
    if (ReadDpiColours(colours)) {
        for (int stage = 0; stage < kDpiStageCount; ++stage) {
            values.emplace_back(DpiColourKey(stage), colours[static_cast<size_t>(stage)]);
        }
    }
    int activeMode = 0;
    bool markActiveMode = false;
    std::vector<std::pair<int, LightRecord>> lights;
    // Without lighting, no light page is read and the store's light records stay as they are.
    if (m_mouse.hasLighting) {
        markActiveMode = ReadActiveLightMode(activeMode);
        for (int mode = kFirstDeviceLightMode; mode <= kLastDeviceLightMode; ++mode) {
            LightRecord light;
            if (ReadLightMode(mode, light)) {
                lights.emplace_back(mode, light);
            }
        }
    }
    m_database.RunInTransaction([&] {
        for (const auto& [key, value] : values) {
            WriteConfigInt(key.c_str(), value);
        }
        // Only a mode the profile has a record of is marked active; ReadActiveLightMode makes that
        // check.
        if (markActiveMode) {
            m_database.SetActiveLightMode(m_mouse.currentProfile, activeMode);
        }
        for (const auto& [mode, light] : lights) {
            m_database.UpdateLight(mode, light);
        }
        // What the mouse said is kept even where one value could not be written.
        return true;
    });

    // Reached only after a successful read. The firmware check follows the link in use, and the
    // stored macro image is sent again.
    m_host.QueueJob(info.connectionMode == kCableConnectionMode ? job::kMouseFirmwareAutoCheck
                                                                : job::kReceiverFirmwareAutoCheck);
    m_host.QueueJob(job::kSendMacros);
    return true;
}

void DeviceProtocol::ReadReceiverInformation() {
    // Cleared first so that a receiver which does not answer leaves it empty; the label then keeps
    // the bare text GetMouseData set.
    m_mouse.receiverVersion.clear();
    ReportBuffer reply = CommandReport(kCommandReceiverInformation, 0);
    if (!m_device.SendCommand(reply, true) || reply[1] != kCommandReceiverInformation ||
        reply[5] != kReceiverAnswered) {
        return;
    }
    m_mouse.receiverVersion = FormatFirmwareVersion(reply[9], reply[10]);
    m_window.SetReceiverVersionLabel(Text(kReceiverVersionText, L"Receiver") + L": " +
                                     m_mouse.receiverVersion);
}

bool DeviceProtocol::ReadDpiColours(std::array<int, kDpiStageCount>& colours) {
    ReportBuffer reply = ReadBlockReport(kLightPage, kDpiColourIndex);
    // Without a reply the buffer still holds the request, whose addressing bytes match.
    if (!m_device.SendCommand(reply, true) || !IsBlockReply(reply, kLightPage, kDpiColourIndex)) {
        return false;
    }
    colours = ParseDpiColourBlock(reply);
    return true;
}

bool DeviceProtocol::ReadActiveLightMode(int& markActive) {
    ReportBuffer reply = ReadBlockReport(kActiveLightModePage, kActiveLightModeIndex);
    // Only the command and page bytes of the reply are compared, not its index byte.
    if (!m_device.SendCommand(reply, true) || reply[1] != kCommandReadBlock ||
        reply[5] != kActiveLightModePage) {
        return false;
    }
    const int mode = reply[6];
    if (mode > kLastDeviceLightMode) {
        return false;
    }
    // The mouse state follows the mouse even when the store has no record of the mode and the
    // function returns false.
    m_mouse.currentLightMode = mode;
    // Marking a mode the profile has no record of would leave no mode active.
    LightRecord light;
    if (!m_database.GetLight(m_mouse.currentProfile, mode, light)) {
        return false;
    }
    markActive = mode;
    return true;
}

bool DeviceProtocol::ReadLightMode(int mode, LightRecord& light) {
    const auto index = static_cast<unsigned char>(mode);
    ReportBuffer reply = ReadBlockReport(kLightPage, index);
    if (!m_device.SendCommand(reply, true) || !IsBlockReply(reply, kLightPage, index)) {
        return false;
    }
    // A mode the store has no record of is not created by a read.
    if (!m_database.GetLight(m_mouse.currentProfile, mode, light)) {
        return false;
    }
    // `light` was filled from the store first, so fields the reply block does not set keep their
    // stored values.
    ParseLightBlock(reply, light);
    return true;
}

bool DeviceProtocol::SendDpiStages() {
    int count = 0;
    int index = 0;
    int dpi = 0;
    // The index is bounds-checked before it names a key; the count is sent as stored, not clamped.
    // Example: dpi_index 2 reads DpiValueKey(2) and sends that stage's value with the count and
    // the index.
    if (!ReadConfigInt(L"dpi_count", count) || !ReadConfigInt(L"dpi_index", index) || index < 0 ||
        index >= kDpiStageCount || !ReadConfigInt(DpiValueKey(index).c_str(), dpi)) {
        return false;
    }
    ReportBuffer report = DpiStageReport(count, index, dpi);
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendDpiColors() {
    std::array<int, kDpiStageCount> colours{};
    for (int stage = 0; stage < kDpiStageCount; ++stage) {
        // One missing or unparsable colour sends nothing, so no block with zero-filled colours
        // reaches the mouse.
        if (!ReadConfigInt(DpiColourKey(stage).c_str(), colours[static_cast<size_t>(stage)])) {
            return false;
        }
    }
    ReportBuffer report = DpiColourBlockReport(colours);
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendSingleValue(unsigned char parameterId, unsigned char lengthByte,
                                     const wchar_t* key) {
    int value = 0;
    // A missing or unparsable key sends nothing and counts as a failed send.
    if (!ReadConfigInt(key, value)) {
        return false;
    }
    ReportBuffer report = SetParameterReport(parameterId, lengthByte, value);
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendReportRate() {
    return SendSingleValue(kParameterReportRate, 0x02, L"report_rate");
}

bool DeviceProtocol::SendSensorFlag() {
    return SendSingleValue(kParameterSensorFlag, 0x02, L"sensor_flag");
}

bool DeviceProtocol::SendButtonRespondTime() {
    return SendSingleValue(kParameterButtonRespondTime, 0x02, L"button_respondtime");
}

bool DeviceProtocol::SendScrollFlag() {
    // The mouse expects length 4 here although only one value byte is used.
    return SendSingleValue(kParameterScrollFlag, 0x04, L"scroll_flag");
}

bool DeviceProtocol::SendLiftoffHeight() {
    return SendSingleValue(kParameterLiftoffHeight, 0x02, L"liftoff_height");
}

bool DeviceProtocol::SendHighspeedMode() {
    return SendSingleValue(kParameterHighspeedMode, 0x02, L"highspeed_mode");
}

bool DeviceProtocol::SendMoveWakeup() {
    return SendSingleValue(kParameterMoveWakeup, 0x02, L"move_wakeup");
}

bool DeviceProtocol::SendMoveCloseLight() {
    // A model without lights has no light to close.
    if (!m_mouse.hasLighting) {
        return false;
    }
    return SendSingleValue(kParameterMoveCloseLight, 0x02, L"move_closelight");
}

bool DeviceProtocol::SendSleepTimes() {
    int lightSleep = 0;
    int deepSleep = 0;
    // Both times go out in one report, so if either key is missing neither is sent.
    if (!ReadConfigInt(L"light_sleep", lightSleep) || !ReadConfigInt(L"deep_sleep", deepSleep)) {
        return false;
    }
    ReportBuffer report = SleepTimesReport(lightSleep, deepSleep);
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendLight() {
    if (!m_mouse.hasLighting) {
        return false;
    }
    const int profile = m_mouse.currentProfile;
    // The light page marks the mode it shows active in the store before it queues the job;
    // mode 0 is told apart from "none active" by its status.
    int mode = m_database.GetActiveLightMode(profile);
    LightRecord light;
    // A record with any status other than 1 is not sent; a mode 0 stored as active also needs a
    // status-1 record.
    if (!m_database.GetLight(profile, mode, light) || light.status != 1) {
        return false;
    }
    m_mouse.currentLightMode = mode;
    ReportBuffer report = LightBlockReport(light, mode);
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendDpiDefaults() {
    ReportBuffer report = RestoreReport(kRestoreDpi);
    return m_device.SendCommand(report, false);
}

bool DeviceProtocol::SendFactoryReset() {
    ReportBuffer report = RestoreReport(kRestoreFactory);
    // The write result is ignored. The sleep, reload and re-read run regardless, and the result is
    // true whatever the re-read gives.
    m_device.SendCommand(report, false);
    m_clock->SleepMs(kFactoryResetSettleMs);
    LoadActiveProfile();
    GetMouseData();
    RefreshPagesAfterRead();
    return true;
}

bool DeviceProtocol::SendPairing() {
    ReportBuffer report = PairingReport();
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendAllSettings() {
    // The pages are refreshed from the store before any command is sent.
    m_window.RefreshButtonPage();
    m_window.RefreshPerformancePage();
    if (m_mouse.hasLighting) {
        m_window.RefreshLightPage();
    }
    using Sender = bool (DeviceProtocol::*)();
    static constexpr Sender kSenders[] = {
        &DeviceProtocol::SendDpiStages,     &DeviceProtocol::SendReportRate,
        &DeviceProtocol::SendSensorFlag,    &DeviceProtocol::SendButtonRespondTime,
        &DeviceProtocol::SendScrollFlag,    &DeviceProtocol::SendLiftoffHeight,
        &DeviceProtocol::SendHighspeedMode, &DeviceProtocol::SendSleepTimes,
        &DeviceProtocol::SendKeyTable,
    };
    // Every command is sent even after one went unanswered: each carries what the store
    // holds, and the mouse may take the rest.
    bool allAnswered = true;
    for (Sender send : kSenders) {
        // Checked before each command, so a stop request ends the batch between two commands and
        // returns false.
        if (CurrentThreadStopRequested()) {
            return false;
        }
        // The sender is called before allAnswered is read. With the operands swapped, && would
        // skip every sender after the first failure.
        allAnswered = (this->*send)() && allAnswered;
    }
    if (m_mouse.hasLighting) {
        // The light goes out one second after the other settings, on the worker's clock.
        m_clock->SleepMs(kLightAfterSettingsPauseMs);
        if (CurrentThreadStopRequested()) {
            return false;
        }
        // A profile without an active light mode has no light to send, which is no failure.
        LightRecord light;
        const int profile = m_mouse.currentProfile;
        // This is the same test SendLight makes, so a profile without an active light does not
        // count as a failure; SendLight then reads the record again.
        if (m_database.GetLight(profile, m_database.GetActiveLightMode(profile), light) &&
            light.status == 1) {
            allAnswered = SendLight() && allAnswered;
        }
    }
    return allAnswered;
}

void DeviceProtocol::RefreshPagesAfterRead() {
    m_window.RefreshButtonPage();
    m_window.RefreshMacroPage();
    m_window.RefreshPerformancePage();
    if (m_mouse.hasLighting) {
        m_window.RefreshLightPage();
    }
}

void DeviceProtocol::PollNotifications() {
    ReportBuffer report{};
    int deviceType = 0;
    // No report, or one without the event mark in byte 1, is ignored.
    if (!m_device.ReadNotifications(report, deviceType) || report[1] != kEventMark) {
        return;
    }
    // DPI and computer-function events act only for the selected device type; connection, settings
    // and battery events act for any.
    const bool current = deviceType == m_device.GetCurDeviceType();
    switch (report[5]) {
        case kEventConnection:
        case kEventSettingsChanged:
            m_host.RefreshDevicesAfterEvent();
            // Pages are refreshed only after a successful read; the receiver firmware check is
            // queued either way.
            if (GetMouseData()) {
                RefreshPagesAfterRead();
            }
            m_host.QueueJob(job::kReceiverFirmwareAutoCheck);
            break;
        case kEventDpiStage:
            if (current) {
                HandleDpiEvent(report[6]);
            }
            break;
        case kEventBattery:
            HandleBatteryEvent(deviceType, current, report[6], report[7]);
            break;
        case kEventComputerFunction:
            // Only these three function codes are passed on, with byte 7 as their argument.
            if (current && (report[6] == ComputerFunctions::kLaunchProgram ||
                            report[6] == ComputerFunctions::kOpenWebAddress ||
                            report[6] == ComputerFunctions::kTypeTextSnippet)) {
                m_computer.RunComputerFunction(report[6], report[7]);
            }
            break;
        default:
            break;
    }
}

void DeviceProtocol::HandleDpiEvent(int stageIndex) {
    // A stage the profile does not use would select no control and store an index the
    // pages cannot show.
    if (stageIndex >= StoredDpiCount() || stageIndex == m_mouse.dpiStageIndex) {
        return;
    }
    // Example: with dpi_count 4 and stage 1 in use, an event for stage 3 stores and selects 3,
    // while an event for stage 4 or stage 1 changes nothing.
    m_mouse.dpiStageIndex = stageIndex;
    WriteConfigInt(L"dpi_index", stageIndex);
    m_window.SelectDpiStage(stageIndex);
}

void DeviceProtocol::HandleBatteryEvent(int deviceType, bool current, int level, int charging) {
    // A zero level or another device's event leaves the mouse state alone; SetDeviceBattery still
    // gets the kept values for the reporting device type.
    if (current && level != 0) {
        // A battery report while the window shows no mouse first triggers a device refresh and a
        // full read. The event's values then overwrite what that read put in the mouse state.
        if (!m_host.IsConnected()) {
            m_host.RefreshDevicesAfterEvent();
            if (GetMouseData()) {
                RefreshPagesAfterRead();
            }
        }
        m_mouse.batteryLevel = level;
        m_mouse.batteryCharging = charging;
        m_window.SetBatteryInfo(level, charging);
    }
    m_window.SetDeviceBattery(deviceType, m_mouse.batteryLevel, m_mouse.batteryCharging);
}

bool DeviceProtocol::SendKeyTable() {
    std::vector<KeyAssignment> assignments;
    m_database.ListKeyAssignments(m_mouse.currentProfile, 0, assignments);
    // Built by the same LoadMacroImage that SendMacros uses, so the table and the image cover the
    // same first kMaxMacroCount macros.
    const MacroImage image = LoadMacroImage();
    ReportBuffer report = KeyTableReport(BuildKeyTable(assignments, image.macroIds));
    return m_device.SendCommand(report, true);
}

bool DeviceProtocol::SendMacros() {
    const MacroImage image = LoadMacroImage();
    for (ReportBuffer& chunk : MacroImageChunks(image.bytes)) {
        // A chunk without a reply means the mouse is gone; the rest would each wait out
        // their reads for nothing.
        if (!m_device.SendCommand(chunk, true)) {
            return false;
        }
        // Each chunk is followed by a 10 ms pause; the worker raises the timer resolution while
        // this job runs.
        m_clock->SleepMs(kMacroChunkPauseMs);
        // A stopped worker sends no more chunks: the image would be left half written anyway.
        if (CurrentThreadStopRequested()) {
            return false;
        }
    }
    return true;
}

MacroImage DeviceProtocol::LoadMacroImage() {
    std::vector<MacroRecord> macros;
    m_database.ListMacros(macros);
    std::vector<MacroImageSource> sources;
    for (const MacroRecord& macro : macros) {
        // Only the macros the table has room for are read.
        if (sources.size() >= static_cast<size_t>(kMaxMacroCount)) {
            break;
        }
        MacroImageSource source;
        source.macroId = macro.macroId;
        m_database.ListMacroEvents(macro.macroId, source.events);
        sources.push_back(std::move(source));
    }
    return BuildMacroImage(sources);
}

}  // namespace tavik
