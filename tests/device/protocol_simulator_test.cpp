/*
 * Drives DeviceProtocol against a DeviceSimulator through a HidDeviceManager and the test store,
 * with a shared VirtualClock whose SleptMs lets tests check waits. The fixture builds the clock,
 * simulator, manager, host recorder and protocol in that order and registers three supported ids.
 * SetUp then loads the active profile, ensures the default light rows and lists the attached
 * devices. Each test triggers reads, sends or device events, then compares the store, the
 * ConnectedMouseState, the recorded host, window and computer calls, and the reports the simulator
 * received. Injected faults show which failures leave the store untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/computer_functions_recorder.h"
#include "app/device/device_protocol.h"
#include "app/device/job_queue.h"
#include "app/device/key_macro_image.h"
#include "app/device/protocol_reports.h"
#include "app/device/sim/device_simulator.h"
#include "app/device/sim/sim_identities.h"
#include "tests/support/window_effects_recorder.h"
#include "app/store/profile_loader.h"
#include "tests/device/protocol_test_support.h"
#include "tests/store/store_fixture.h"

namespace tavik {
namespace {

using sim::DeviceSimulator;
using sim::MouseState;
using sim::SimDevice;
using sim::SimFault;
using sim::SimMouse;
using test::ReportHex;
using test::ToHex;

// The worker side of the protocol: connection state and the job queue, recorded.
class HostRecorder : public ProtocolHost {
public:
    // Holds the manager by reference; the fixture declares the manager first, so it outlives this
    // recorder.
    explicit HostRecorder(HidDeviceManager& manager) : m_manager(manager) {}

    // Clears connected, so IsConnected reports the device gone until RefreshDevicesAfterEvent
    // lists it again.
    void DeviceConnectState(int connectionMode) override {
        calls.push_back("DeviceConnectState " + std::to_string(connectionMode));
        connected = false;
    }
    // Lists the devices again and selects the main type, as the fixture's Rebuild does. connected
    // then follows whether the manager has a current device mode other than -1.
    void RefreshDevicesAfterEvent() override {
        calls.push_back("RefreshDevicesAfterEvent");
        m_manager.RebuildDevices();
        m_manager.SetCurDeviceType(sim::kMainDeviceType);
        connected = m_manager.GetCurrentDevMode() != -1;
    }
    bool IsConnected() override { return connected; }
    void QueueJob(int jobCode) override { jobs.push_back(jobCode); }

    std::vector<std::string> calls;
    std::vector<int> jobs;
    // Starts true, so events are handled directly; BatteryEventWhileDisconnected sets it false to
    // take the re-read path.
    bool connected = true;

private:
    HidDeviceManager& m_manager;
};

// A mouse whose every setting differs from the factory state and the store's defaults.
MouseState CustomMouse() {
    MouseState mouse = sim::FactoryMouseState();
    mouse.firmwareBuild = 7;
    mouse.firmwareVersion = 0x23;
    mouse.batteryLevel = 64;
    mouse.batteryCharging = 1;
    mouse.dpiIndex = 3;
    mouse.dpi = {400, 1000, 2000, 3000, 6400, 26000};
    mouse.reportRate = 3;
    mouse.reportFlag = 7;
    mouse.scrollFlag = 0;
    mouse.liftoffHeight = 0;
    mouse.sensorFlag = 6;
    mouse.highspeedMode = 1;
    mouse.buttonRespondTime = 12;
    mouse.lightSleep = 300;
    mouse.deepSleep = 900;
    mouse.moveWakeup = 0;
    mouse.moveCloseLight = 0;
    // DPI colours: 1F 1F, four zeros, six colours, zeros.
    const int colours[6] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
    // Each colour is written low byte first from byte 6 on, e.g. 0x112233 as 33 22 11. The full
    // read stores it back as 1122867, which is 0x112233, and 0x010203 as 66051.
    for (int stage = 0; stage < 6; ++stage) {
        for (int byte = 0; byte < 3; ++byte) {
            mouse.dpiColours[static_cast<size_t>(6 + 3 * stage + byte)] =
                static_cast<uint8_t>(colours[stage] >> (8 * byte));
        }
    }
    // Block k holds light mode k + 1. The full-read test therefore expects brightness 10 + k as 9
    // + mode, and colour bytes at × 7 + k as at × 7 + mode − 1.
    for (int mode = 0; mode < 3; ++mode) {
        auto& block = mouse.lightModes[static_cast<size_t>(mode)];
        block.fill(0);
        block[0] = static_cast<uint8_t>(10 + mode);     // brightness
        block[1] = static_cast<uint8_t>(mode * 100);    // speed byte: 0 reads back as 256
        block[2] = static_cast<uint8_t>(mode);          // direction
        block[3] = static_cast<uint8_t>(mode % 2);      // colourful
        block[4] = static_cast<uint8_t>(mode + 4);      // colour index
        block[5] = 0;                                   // the mode has options
        for (size_t at = 6; at < block.size(); ++at) {  // eight colours
            block[at] = static_cast<uint8_t>(at * 7 + mode);
        }
    }
    // Makes mode 2 active, which the read turns into currentLightMode 2 and status 1 on mode 2's
    // row.
    mouse.activeLightMode = 2;
    return mouse;
}

// Commits recorded in a write-ahead log: frames whose header gives the database size after a
// commit (bytes 4..7 non-zero). Zero when there is no log.
int CountLogCommits(const std::filesystem::path& database) {
    // The log lies beside the database with -wal appended. When it does not exist, the stream
    // reads no bytes and the size check returns 0.
    std::ifstream log(database.u8string() + "-wal", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(log)),
                                     std::istreambuf_iterator<char>());
    // Header fields are big-endian 32-bit words.
    auto word = [&bytes](size_t at) {
        return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
               static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    // A log shorter than its 32-byte header has no frames; the page size is the header word at
    // byte 8.
    if (bytes.size() < 32) {
        return 0;
    }
    const size_t pageSize = word(8);
    int commits = 0;
    // Each frame is a 24-byte header plus one page; a frame cut off at the end of the file is not
    // counted.
    for (size_t frame = 32; frame + 24 + pageSize <= bytes.size(); frame += 24 + pageSize) {
        commits += word(frame + 4) != 0 ? 1 : 0;
    }
    return commits;
}

class ProtocolSimulatorTest : public test::StoreTest {
protected:
    // The simulator and manager share m_clock, so waits inside the protocol advance the same clock
    // the tests read. The protocol takes references to the manager, store, mouse state, host and
    // recorders. All of these are declared before it, so they exist when it is built.
    ProtocolSimulatorTest()
        : m_clock(std::make_shared<VirtualClock>()),
          m_simulator(std::make_unique<DeviceSimulator>(sim::SimulatorSetup{}, m_clock)),
          m_manager(m_simulator->Api(), m_clock),
          m_host(m_manager),
          m_protocol(m_manager, m_database, m_mouse, m_host, m_window, m_computer, m_clock) {
        // The wired mouse and the receiver share the main device type with different modes. The
        // second model has its own type, and the DPI, battery and computer-function tests show its
        // reports are not taken as the connected mouse's.
        m_manager.AddSupportedId(sim::kVendorId, sim::kWiredMouseProductId, L"",
                                 sim::kMainDeviceType, sim::kWiredMode);
        m_manager.AddSupportedId(sim::kVendorId, sim::kReceiverProductId, L"", sim::kMainDeviceType,
                                 sim::kWirelessMode);
        m_manager.AddSupportedId(sim::kVendorId, sim::kSecondModelProductId, L"",
                                 sim::kSecondDeviceType, sim::kWiredMode);
        // kMouseVersionText names the mouse label and every other number names the receiver label,
        // so the window calls show those words.
        m_protocol.SetLanguageTexts([](int number) {
            return number == kMouseVersionText ? std::wstring(L"Mouse firmware")
                                               : std::wstring(L"Receiver firmware");
        });
    }

    // Base set-up runs first because it prepares m_database. The light rows are then ensured for
    // the loaded profile, so light reads and sends find them.
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(m_protocol.LoadActiveProfile());
        ASSERT_TRUE(m_database.EnsureDefaultLights(m_mouse.currentProfile));
        Rebuild();
    }

    // Lists the attached devices as the worker does; the probes they answer are forgotten.
    void Rebuild() {
        m_manager.RebuildDevices();
        m_manager.SetCurDeviceType(sim::kMainDeviceType);
        // Clearing after the rebuild keeps the probe commands out of SentCommands, so tests see
        // only what they trigger.
        m_simulator->ClearReceivedCommands();
    }

    std::wstring Config(const std::wstring& key) {
        // The lookup's result is ignored, so a missing key reads as an empty string.
        std::wstring value;
        m_database.GetConfigValue(m_mouse.currentProfile, key, value);
        return value;
    }
    void SetConfig(const std::wstring& key, const std::wstring& value) {
        ASSERT_TRUE(m_database.SetConfigValue(m_mouse.currentProfile, key, value));
    }

    // Every stored configuration value and light row.
    std::wstring Snapshot() {
        // Both tables go into one string, so a single comparison catches any change to
        // configuration or lights.
        return SideRows("SELECT profile, key, value FROM t_configdata ORDER BY config_id") +
               SideRows("SELECT * FROM t_light_data ORDER BY light_id");
    }

    std::vector<std::string> SentCommands() {
        std::vector<std::string> sent;
        for (const sim::ReceivedCommand& command : m_simulator->ReceivedCommands()) {
            sent.push_back(ReportHex(command.bytes));
        }
        return sent;
    }

    std::string LastSent() {
        std::vector<std::string> sent = SentCommands();
        // Empty when nothing was sent, so a sender that sends nothing fails the comparison with
        // its report.
        return sent.empty() ? std::string() : sent.back();
    }

    // Polls until the pending event has been handled (one report per call).
    void Poll(int times = 1) {
        for (int pass = 0; pass < times; ++pass) {
            m_protocol.PollNotifications();
        }
    }

    bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::shared_ptr<VirtualClock> m_clock;
    std::unique_ptr<DeviceSimulator> m_simulator;
    HidDeviceManager m_manager;
    ConnectedMouseState m_mouse;
    HostRecorder m_host;
    WindowEffectsRecorder m_window;
    ComputerFunctionsRecorder m_computer;
    DeviceProtocol m_protocol;
};

TEST_F(ProtocolSimulatorTest, FullReadStoresEverythingInOneCommit) {
    ASSERT_TRUE(m_database.EnsureDefaultLights(m_mouse.currentProfile));
    ASSERT_TRUE(m_protocol.GetMouseData());
    // The first read ensures the log exists. The second, of a changed mouse, must add exactly one
    // commit, so everything a full read stores goes in together.
    const int before = CountLogCommits(m_file);
    ASSERT_GT(before, 0) << "the store keeps a write-ahead log";
    m_simulator->SetMouse(CustomMouse());
    ASSERT_TRUE(m_protocol.GetMouseData());
    EXPECT_EQ(CountLogCommits(m_file) - before, 1);
    EXPECT_EQ(Config(L"dpi_group5_value"), L"26000");
}

TEST_F(ProtocolSimulatorTest, FullReadStoresWhatTheMouseHolds) {
    m_simulator->SetMouse(CustomMouse());
    ASSERT_TRUE(m_protocol.GetMouseData());

    const std::pair<const wchar_t*, const wchar_t*> keys[] = {
        {L"dpi_group0_value", L"400"},
        {L"dpi_group1_value", L"1000"},
        {L"dpi_group2_value", L"2000"},
        {L"dpi_group3_value", L"3000"},
        {L"dpi_group4_value", L"6400"},
        {L"dpi_group5_value", L"26000"},
        {L"report_rate", L"3"},
        {L"report_flag", L"7"},
        {L"scroll_flag", L"0"},
        {L"liftoff_height", L"0"},
        {L"sensor_flag", L"6"},
        {L"highspeed_mode", L"1"},
        {L"button_respondtime", L"12"},
        {L"light_sleep", L"300"},
        {L"deep_sleep", L"900"},
        {L"move_wakeup", L"0"},
        {L"move_closelight", L"0"},
        {L"dpi_group0_rgb", L"1122867"},
        {L"dpi_group1_rgb", L"4478310"},
        {L"dpi_group2_rgb", L"7833753"},
        {L"dpi_group3_rgb", L"11189196"},
        {L"dpi_group4_rgb", L"14544639"},
        {L"dpi_group5_rgb", L"66051"},
        // Not read from the mouse: the stage index stays in memory only.
        {L"dpi_index", L"1"},
        {L"dpi_count", L"6"},
    };
    for (const auto& [key, value] : keys) {
        EXPECT_EQ(Config(key), value) << WideToUtf8(key);
    }

    EXPECT_EQ(m_mouse.connectionMode, 3);
    EXPECT_EQ(m_mouse.batteryLevel, 64);
    EXPECT_EQ(m_mouse.batteryCharging, 1);
    EXPECT_EQ(m_mouse.dpiStageIndex, 3);
    EXPECT_EQ(m_mouse.reportRate, 3);
    EXPECT_EQ(m_mouse.reportFlag, 7);
    EXPECT_EQ(m_mouse.mouseVersion, L"2.3.7");
    EXPECT_EQ(m_mouse.receiverVersion, L"");  // a mouse on its cable has no receiver
    EXPECT_EQ(m_mouse.currentLightMode, 2);
    EXPECT_EQ(m_window.Calls(),
              (std::vector<std::string>{"SetBatteryInfo 64 1", "SetDeviceBattery 102 64 1",
                                        "SetMouseVersionLabel Mouse firmware: 2.3.7",
                                        "SetReceiverVersionLabel Receiver firmware"}));
    // A full read queues the firmware check of what it reached, then the macro send: the mouse
    // here, the receiver in FullReadThroughTheReceiver.
    EXPECT_EQ(m_host.jobs, (std::vector<int>{job::kMouseFirmwareAutoCheck, job::kSendMacros}));
    EXPECT_TRUE(m_host.calls.empty());

    // Light modes 1 to 3 take the mouse's values; config_func keeps the stored capability
    // bits; mode 0 is not the mouse's.
    EXPECT_EQ(m_database.GetActiveLightMode(m_mouse.currentProfile), 2);
    // The store's own config_func of modes 0..3, which a read leaves in place.
    const int storedConfigFunc[4] = {0, 2067, 3, 2065};
    for (int mode = 0; mode <= 3; ++mode) {
        LightRecord light;
        ASSERT_TRUE(m_database.GetLight(m_mouse.currentProfile, mode, light));
        EXPECT_EQ(light.configFunc, storedConfigFunc[mode]) << mode;
        // Mode 0 is not read from the mouse, so it keeps the default brightness 127.
        if (mode == 0) {
            EXPECT_EQ(light.brightness, 127);
            continue;
        }
        EXPECT_EQ(light.brightness, 9 + mode);
        // The store holds 256 minus the speed byte: 0 reads as 256, 100 as 156 and 200 as 56.
        EXPECT_EQ(light.speed, mode == 1 ? 256 : 256 - (mode - 1) * 100);
        EXPECT_EQ(light.direction, mode - 1);
        EXPECT_EQ(light.colorful, (mode - 1) % 2);
        EXPECT_EQ(light.colorIndex, mode + 3);
        for (size_t colour = 0; colour < 8; ++colour) {
            // Rebuilds colour c of block mode − 1 from bytes 6 + 3c on, low byte first, masked to
            // a byte as the uint8_t write was.
            int expected = 0;
            for (size_t byte = 0; byte < 3; ++byte) {
                size_t at = 6 + 3 * colour + byte;
                expected |= ((static_cast<int>(at) * 7 + mode - 1) & 0xFF) << (8 * byte);
            }
            EXPECT_EQ(light.colorValues[colour], expected) << mode << " " << colour;
        }
        // Only the active mode's row has status 1.
        EXPECT_EQ(light.status, mode == 2 ? 1 : 0);
    }

    // The commands of a full read, in order.
    EXPECT_EQ(SentCommands(),
              (std::vector<std::string>{"06 05", "06 07", "06 10", "06 11", "06 20 20 00 00 01 04",
                                        "06 20 20 00 00 ff", "06 20 20 00 00 01 01",
                                        "06 20 20 00 00 01 02", "06 20 20 00 00 01 03"}));
}

TEST_F(ProtocolSimulatorTest, FullReadThroughTheReceiver) {
    m_simulator->UnplugCable();
    m_simulator->SetReceiverVersion(4, 0x30);
    Rebuild();
    ASSERT_TRUE(m_protocol.GetMouseData());
    EXPECT_EQ(m_mouse.connectionMode, sim::kReceiverConnectionMode);
    // The version string is the two nibbles of the version byte followed by the build. So 0x30
    // with build 4 gives 3.0.4, just as 0x23 with build 7 gave 2.3.7.
    EXPECT_EQ(m_mouse.receiverVersion, L"3.0.4");
    EXPECT_TRUE(Has(m_window.Calls(), "SetReceiverVersionLabel Receiver firmware: 3.0.4"));
    EXPECT_EQ(m_host.jobs, (std::vector<int>{job::kReceiverFirmwareAutoCheck, job::kSendMacros}));

    // The receiver's mouse switched off: the window goes to the disconnected state with the
    // stored connection mode.
    m_simulator->SwitchMouseOff();
    std::wstring before = Snapshot();
    EXPECT_FALSE(m_protocol.GetMouseData());
    // The failed read reports the stored receiver connection mode and, as the snapshot shows,
    // stores nothing.
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"DeviceConnectState 1"});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProtocolSimulatorTest, ZeroVersionsAreAskedFiveTimes) {
    // Five zero answers to the version query make GetMouseData give up after five tries.
    m_simulator->InjectFault(SimFault::kZeroVersion, 5);
    uint64_t slept = m_clock->SleptMs();
    EXPECT_FALSE(m_protocol.GetMouseData());
    EXPECT_EQ(SentCommands(), std::vector<std::string>(5, "06 05"));
    // Four waits of at least 20 ms lie between the five tries.
    EXPECT_GE(m_clock->SleptMs() - slept, 4u * 20);
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"DeviceConnectState 0"});

    // A fifth try that answers is enough.
    m_simulator->ClearReceivedCommands();
    m_simulator->InjectFault(SimFault::kZeroVersion, 4);
    EXPECT_TRUE(m_protocol.GetMouseData());
    // Four zero answers, then a fifth query that answers, then the eight further commands of a
    // full read. That makes nine commands beyond the failed ones, as listed in
    // FullReadStoresWhatTheMouseHolds.
    EXPECT_EQ(SentCommands().size(), 5u + 8);
}

TEST_F(ProtocolSimulatorTest, EverySenderWritesTheStoreBackToTheMouse) {
    const MouseState custom = CustomMouse();
    m_simulator->SetMouse(custom);
    ASSERT_TRUE(m_protocol.GetMouseData());

    // The mouse goes back to factory state so each sender's effect shows. The custom state can
    // then return only through what the senders write from the store.
    m_simulator->SetMouse(sim::FactoryMouseState());
    // The DPI command carries one stage: send each, ending on the mouse's own stage.
    for (int stage : {0, 1, 2, 4, 5, 3}) {
        SetConfig(L"dpi_index", std::to_wstring(stage));
        ASSERT_TRUE(m_protocol.SendDpiStages()) << stage;
    }
    EXPECT_TRUE(m_protocol.SendDpiColors());
    EXPECT_TRUE(m_protocol.SendReportRate());
    EXPECT_TRUE(m_protocol.SendSensorFlag());
    EXPECT_TRUE(m_protocol.SendButtonRespondTime());
    EXPECT_TRUE(m_protocol.SendScrollFlag());
    EXPECT_TRUE(m_protocol.SendLiftoffHeight());
    EXPECT_TRUE(m_protocol.SendHighspeedMode());
    EXPECT_TRUE(m_protocol.SendSleepTimes());
    EXPECT_TRUE(m_protocol.SendMoveWakeup());
    EXPECT_TRUE(m_protocol.SendMoveCloseLight());
    // The light block carries the active mode: send each, ending on the mouse's own.
    for (int mode : {1, 3, 2}) {
        ASSERT_TRUE(m_database.SetActiveLightMode(m_mouse.currentProfile, mode));
        ASSERT_TRUE(m_protocol.SendLight()) << mode;
    }

    MouseState mouse = m_simulator->Mouse();
    EXPECT_EQ(mouse.dpiIndex, custom.dpiIndex);
    EXPECT_EQ(mouse.dpi, custom.dpi);
    EXPECT_EQ(mouse.reportRate, custom.reportRate);
    EXPECT_EQ(mouse.scrollFlag, custom.scrollFlag);
    EXPECT_EQ(mouse.liftoffHeight, custom.liftoffHeight);
    EXPECT_EQ(mouse.sensorFlag, custom.sensorFlag);
    EXPECT_EQ(mouse.highspeedMode, custom.highspeedMode);
    EXPECT_EQ(mouse.buttonRespondTime, custom.buttonRespondTime);
    EXPECT_EQ(mouse.lightSleep, custom.lightSleep);
    EXPECT_EQ(mouse.deepSleep, custom.deepSleep);
    EXPECT_EQ(mouse.moveWakeup, custom.moveWakeup);
    EXPECT_EQ(mouse.moveCloseLight, custom.moveCloseLight);
    EXPECT_EQ(ToHex(mouse.dpiColours), ToHex(custom.dpiColours));
    for (size_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(ToHex(mouse.lightModes[mode]), ToHex(custom.lightModes[mode])) << mode + 1;
    }
    EXPECT_EQ(mouse.activeLightMode, custom.activeLightMode);
}

TEST_F(ProtocolSimulatorTest, SendersBuildTheirReportsFromTheStore) {
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        // A pointer to member lets one loop call each sender.
        bool (DeviceProtocol::*send)();
        const char* report;
    };
    const Case cases[] = {
        {L"report_rate", L"1", &DeviceProtocol::SendReportRate, "06 13 02 00 00 02 01"},
        {L"scroll_flag", L"1", &DeviceProtocol::SendScrollFlag, "06 13 04 00 00 05 01"},
        {L"liftoff_height", L"1", &DeviceProtocol::SendLiftoffHeight, "06 13 02 00 00 06 01"},
        {L"sensor_flag", L"53", &DeviceProtocol::SendSensorFlag, "06 13 02 00 00 07 35"},
        {L"highspeed_mode", L"1", &DeviceProtocol::SendHighspeedMode, "06 13 02 00 00 08 01"},
        {L"button_respondtime", L"50", &DeviceProtocol::SendButtonRespondTime,
         "06 13 02 00 00 0a 32"},
        {L"move_wakeup", L"0", &DeviceProtocol::SendMoveWakeup, "06 13 02 00 00 0c"},
        {L"move_closelight", L"1", &DeviceProtocol::SendMoveCloseLight, "06 13 02 00 00 0d 01"},
        // Only the low byte of a single-byte value goes out.
        {L"report_rate", L"259", &DeviceProtocol::SendReportRate, "06 13 02 00 00 02 03"},
        {L"deep_sleep", L"1800", &DeviceProtocol::SendSleepTimes, "06 13 05 00 00 0b 3c 00 08 07"},
        // The set command carries the DPI itself.
        {L"dpi_index", L"2", &DeviceProtocol::SendDpiStages, "06 13 05 00 00 01 06 02 60 09"},
        {L"dpi_group2_value", L"12000", &DeviceProtocol::SendDpiStages,
         "06 13 05 00 00 01 06 02 e0 2e"},
        {L"dpi_group0_rgb", L"16777215", &DeviceProtocol::SendDpiColors,
         "06 21 20 00 00 01 04 1f 1f 00 00 00 00 ff ff ff 00 00 ff ff ff 00 ff a5 00 00 ff ff 80 "
         "01 80"},
        {L"version", L"1.0.1", &DeviceProtocol::SendPairing, "06 13 01 00 00 09"},
        {L"version", L"1.0.1", &DeviceProtocol::SendDpiDefaults, "06 0f 01 00 00 08"},
        // The active light mode 1 with its default record.
        {L"version", L"1.0.1", &DeviceProtocol::SendLight,
         "06 21 20 00 00 01 01 7f 80 00 01 00 00 ff 00 00 ff 80 00 ff ff 00 00 ff 00 00 ff 80 00 "
         "ff ff 00 00 ff ff 00 ff"},
    };
    for (const Case& testCase : cases) {
        // Values accumulate across cases: dpi_group2_value 12000 (e0 2e) goes out because
        // dpi_index 2 was set in an earlier case. Multi-byte values are little-endian, as 1800 is
        // 08 07. ReportHex ends at the last non-zero byte, which is why move_wakeup 0 shows no
        // value byte.
        SetConfig(testCase.key, testCase.value);
        m_simulator->ClearReceivedCommands();
        (m_protocol.*testCase.send)();
        EXPECT_EQ(LastSent(), testCase.report) << WideToUtf8(testCase.key);
    }
}

TEST_F(ProtocolSimulatorTest, SendersWithoutTheirValuesSendNothing) {
    // A report rate that is not a number, a stage index of 6 and a profile with no light rows each
    // stop their sender before anything is sent.
    SetConfig(L"report_rate", L"fast");
    SetConfig(L"dpi_index", L"6");
    ASSERT_TRUE(m_database.DeleteProfileLights(m_mouse.currentProfile));
    EXPECT_FALSE(m_protocol.SendReportRate());
    EXPECT_FALSE(m_protocol.SendDpiStages());
    EXPECT_FALSE(m_protocol.SendLight());
    EXPECT_TRUE(SentCommands().empty());
}

TEST_F(ProtocolSimulatorTest, KeyTableAndMacrosFromTheStore) {
    int first = m_database.AddMacro(L"first");
    int second = m_database.AddMacro(L"second");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    std::vector<MacroEvent> events(3);
    const int types[3] = {2, 6, 3};
    for (int index = 0; index < 3; ++index) {
        events[static_cast<size_t>(index)].macroId = second;
        events[static_cast<size_t>(index)].type = types[index];
        events[static_cast<size_t>(index)].recordIndex = index;
        events[static_cast<size_t>(index)].value = index == 1 ? 1 : 'C';
        events[static_cast<size_t>(index)].delayTime = 30;
    }
    // Events are stored under the second macro only; the first has none, so its image entry is
    // just its end record.
    ASSERT_EQ(m_database.AddMacroEvents(events), 3);

    KeyAssignment assignment;
    assignment.profile = m_mouse.currentProfile;
    assignment.keyCode = 4;
    assignment.functionType = kKeyFunctionMacro;
    assignment.value1 = second;
    assignment.value2 = 1;
    assignment.value3 = 3;
    ASSERT_NE(m_database.SaveKeyAssignment(assignment), 0);
    assignment.keyCode = 1;
    assignment.functionType = kKeyFunctionKeyboard;
    assignment.value1 = 0xE1;
    assignment.value2 = 0;
    assignment.value3 = 0x04;
    ASSERT_NE(m_database.SaveKeyAssignment(assignment), 0);

    // Slot 4 names the second macro by its position 1 in the image, and slot 1 carries the
    // keyboard assignment.
    ASSERT_TRUE(m_protocol.SendKeyTable());
    EXPECT_EQ(LastSent(),
              "06 12 20 00 00 10 01 00 00 20 02 00 04 10 04 00 00 10 10 00 00 60 01 01 03 "
              "10 20 00 00 10 40 00 00 1f 01 00 00 1f");

    m_simulator->ClearReceivedCommands();
    uint64_t slept = m_clock->SleptMs();
    ASSERT_TRUE(m_protocol.SendMacros());
    // Table 0x40, 0x48; the empty macro is its end record; the second has three events.
    MouseState mouse = m_simulator->Mouse();
    // 64-byte table, 8 bytes for the empty macro, and 20 for three events plus the end record. The
    // resulting 92 bytes need two chunks of up to 59 bytes.
    ASSERT_EQ(mouse.macroLength, 64u + 8 + 20);
    ASSERT_EQ(mouse.macroChunks, 2);
    EXPECT_EQ(ToHex(mouse.macroMemory.begin(), mouse.macroMemory.begin() + 4), "40 00 48 00");
    EXPECT_EQ(ToHex(mouse.macroMemory.begin() + 64, mouse.macroMemory.begin() + 92),
              "0a 00 83 01 00 00 00 00 0a 00 42 06 00 00 44 01 1e 00 02 06 1e 00 83 01 00 00 00 "
              "00");
    // At least 10 ms per chunk on the virtual clock.
    EXPECT_GE(m_clock->SleptMs() - slept, 2u * 10);
    EXPECT_EQ(SentCommands().size(), 2u);
}

TEST_F(ProtocolSimulatorTest, MacroUploadStopsWhenTheMouseGoesAway) {
    for (int macro = 0; macro < 3; ++macro) {
        int id = m_database.AddMacro(L"m");
        std::vector<MacroEvent> events(10);
        for (int index = 0; index < 10; ++index) {
            events[static_cast<size_t>(index)] = MacroEvent{0, id, 2, index, 'A', 10, L""};
        }
        m_database.AddMacroEvents(events);
    }
    m_simulator->InjectFault(SimFault::kUnplugDuringMacroUpload, 1, 1);
    EXPECT_FALSE(m_protocol.SendMacros());
    // Three 10-event macros make 208 bytes, which need four chunks. Once the mouse is gone the
    // send stops after two and reports failure.
    EXPECT_EQ(SentCommands().size(), 2u);
}

TEST_F(ProtocolSimulatorTest, ALightModeWithoutARecordIsNotCreated) {
    LightRecord light;
    ASSERT_TRUE(m_database.GetLight(m_mouse.currentProfile, 3, light));
    // SideRows also runs statements; here it deletes mode 3's row.
    SideRows("DELETE FROM t_light_data WHERE mode = 3");
    m_simulator->SetMouse(CustomMouse());
    ASSERT_TRUE(m_protocol.GetMouseData());
    EXPECT_FALSE(m_database.GetLight(m_mouse.currentProfile, 3, light));
    EXPECT_EQ(m_database.CountProfileLights(m_mouse.currentProfile), 3);
}

TEST_F(ProtocolSimulatorTest, StageIndexOutsideTheStagesInUseIsIgnored) {
    // With three stages in use only indexes 0..2 count. The mouse's 4 on read and the event stages
    // 3, 6 and 200 are therefore all ignored.
    SetConfig(L"dpi_count", L"3");
    m_mouse.dpiStageIndex = 1;
    MouseState mouse = CustomMouse();
    mouse.dpiIndex = 4;
    m_simulator->SetMouse(mouse);
    ASSERT_TRUE(m_protocol.GetMouseData());
    EXPECT_EQ(m_mouse.dpiStageIndex, 1);

    m_window.Clear();
    for (uint8_t stage : {3, 6, 200}) {
        m_simulator->EmitReport(SimDevice::kWiredMouse, {0x06, 0xFA, 0, 0, 0, 0x02, stage});
        Poll();
    }
    EXPECT_EQ(Config(L"dpi_index"), L"1");
    EXPECT_TRUE(m_window.Calls().empty());
}

TEST_F(ProtocolSimulatorTest, DpiButtonEvent) {
    ASSERT_TRUE(m_protocol.GetMouseData());
    ASSERT_EQ(m_mouse.dpiStageIndex, 1);
    m_window.Clear();

    // The simulated button advances the stage from 1 to 2; the protocol stores it, keeps it in
    // m_mouse and selects it in the window.
    m_simulator->PressDpiButton();
    Poll();
    EXPECT_EQ(m_mouse.dpiStageIndex, 2);
    EXPECT_EQ(Config(L"dpi_index"), L"2");
    EXPECT_EQ(m_window.Calls(), std::vector<std::string>{"SelectDpiStage 2"});

    // The same stage again, and a stage from another model, change nothing.
    m_simulator->EmitReport(SimDevice::kWiredMouse, {0x06, 0xFA, 0, 0, 0, 0x02, 2});
    Poll();
    m_simulator->PlugSecondModel();
    Rebuild();
    m_simulator->EmitReport(SimDevice::kSecondModel, {0x06, 0xFA, 0, 0, 0, 0x02, 4});
    Poll(2);
    EXPECT_EQ(Config(L"dpi_index"), L"2");
    EXPECT_EQ(m_window.Calls(), std::vector<std::string>{"SelectDpiStage 2"});
}

TEST_F(ProtocolSimulatorTest, BatteryEvent) {
    ASSERT_TRUE(m_protocol.GetMouseData());
    m_window.Clear();
    m_simulator->ChangeBattery(40, true);
    Poll();
    EXPECT_EQ(m_window.Calls(),
              (std::vector<std::string>{"SetBatteryInfo 40 1", "SetDeviceBattery 102 40 1"}));
    EXPECT_EQ(m_mouse.batteryLevel, 40);

    // Level 0 is no reading: only the list entry gets the stored values.
    m_window.Clear();
    m_simulator->EmitReport(SimDevice::kWiredMouse, {0x06, 0xFA, 0, 0, 0, 0x03, 0, 0});
    Poll();
    EXPECT_EQ(m_window.Calls(), std::vector<std::string>{"SetDeviceBattery 102 40 1"});

    // Another model's report sets its list entry from the stored values.
    m_simulator->PlugSecondModel();
    Rebuild();
    m_window.Clear();
    m_simulator->ChangeBattery(20, false, SimMouse::kSecondModel);
    Poll(2);
    EXPECT_EQ(m_window.Calls(), std::vector<std::string>{"SetDeviceBattery 101 40 1"});
}

TEST_F(ProtocolSimulatorTest, BatteryEventWhileDisconnectedReadsTheMouseFirst) {
    // With connected false, the battery event takes the re-read path: RefreshDevicesAfterEvent, a
    // full read and page refreshes, then the battery report itself. So SetBatteryInfo 55 0 comes
    // both first and near the end.
    m_host.connected = false;
    m_simulator->ChangeBattery(55, false);
    Poll();
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"RefreshDevicesAfterEvent"});
    std::vector<std::string> calls = m_window.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "SetBatteryInfo 55 0");  // from the re-read
    EXPECT_TRUE(Has(calls, "RefreshButtonPage"));
    EXPECT_EQ(calls[calls.size() - 2], "SetBatteryInfo 55 0");
    EXPECT_EQ(calls.back(), "SetDeviceBattery 102 55 0");
    EXPECT_EQ(m_host.jobs, (std::vector<int>{job::kMouseFirmwareAutoCheck, job::kSendMacros}));
}

TEST_F(ProtocolSimulatorTest, SettingsChangedAndConnectionEventsReadTheMouseAgain) {
    // 0x06 is sent through ChangeSettingsOnMouse and 0x01 as an event report. Each must refresh
    // the devices and read the mouse again, which the changed report rate in the store confirms.
    for (unsigned char code : {0x06, 0x01}) {
        m_host.calls.clear();
        m_host.jobs.clear();
        m_window.Clear();
        MouseState mouse = m_simulator->Mouse();
        mouse.reportRate = code == 0x06 ? 0 : 1;
        m_simulator->SetMouse(mouse);
        if (code == 0x06) {
            m_simulator->ChangeSettingsOnMouse();
        } else {
            m_simulator->EmitReport(SimDevice::kWiredMouse, {0x06, 0xFA, 0, 0, 0, 0x01, 1});
        }
        Poll();
        EXPECT_EQ(m_host.calls, std::vector<std::string>{"RefreshDevicesAfterEvent"}) << code;
        EXPECT_EQ(Config(L"report_rate"), code == 0x06 ? L"0" : L"1") << code;
        // After such an event the receiver firmware check is queued as well, after the macro send.
        EXPECT_EQ(m_host.jobs, (std::vector<int>{job::kMouseFirmwareAutoCheck, job::kSendMacros,
                                                 job::kReceiverFirmwareAutoCheck}))
            << code;
        std::vector<std::string> calls = m_window.Calls();
        EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
                  (std::vector<std::string>{"RefreshButtonPage", "RefreshMacroPage",
                                            "RefreshPerformancePage", "RefreshLightPage"}));
    }
}

TEST_F(ProtocolSimulatorTest, ComputerFunctionEvent) {
    // Functions 9, 10 and 11 reach the computer recorder with their values. Function 0, function
    // 5, a 06 13 report and the second model's press do not.
    m_simulator->PressComputerFunction(9, 7);
    m_simulator->PressComputerFunction(10, 200);
    m_simulator->PressComputerFunction(11, 1);
    // No function, functions the mouse carries out itself, another model: nothing runs.
    m_simulator->PressComputerFunction(0, 3);
    m_simulator->PressComputerFunction(5, 3);
    // A report that is not an event.
    m_simulator->EmitReport(SimDevice::kWiredMouse, {0x06, 0x13, 0, 0, 0, 0x50, 9, 9});
    // One poll per queued report (five presses and the extra report), plus one more poll.
    Poll(7);
    m_simulator->PlugSecondModel();
    Rebuild();
    m_simulator->PressComputerFunction(9, 8, SimMouse::kSecondModel);
    Poll(2);
    EXPECT_EQ(m_computer.Calls(),
              (std::vector<ComputerFunctionsRecorder::Call>{{9, 7}, {10, 200}, {11, 1}}));
}

TEST_F(ProtocolSimulatorTest, FactoryReset) {
    m_simulator->SetMouse(CustomMouse());
    ASSERT_TRUE(m_protocol.GetMouseData());
    m_window.Clear();
    m_simulator->ClearReceivedCommands();
    uint64_t slept = m_clock->SleptMs();
    // The reset waits at least 3000 ms on the virtual clock and then reads the mouse back. The
    // store thus holds the factory values (report rate 2, first stage 800), and every page
    // refreshes.
    EXPECT_TRUE(m_protocol.SendFactoryReset());
    EXPECT_GE(m_clock->SleptMs() - slept, 3000u);
    EXPECT_EQ(SentCommands().front(), "06 0f 01 00 00 ff");
    EXPECT_EQ(m_simulator->Mouse().factoryResets, 1);
    EXPECT_EQ(Config(L"report_rate"), L"2");
    EXPECT_EQ(Config(L"dpi_group0_value"), L"800");
    std::vector<std::string> calls = m_window.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"RefreshButtonPage", "RefreshMacroPage",
                                        "RefreshPerformancePage", "RefreshLightPage"}));
}

TEST_F(ProtocolSimulatorTest, SendAllSettings) {
    uint64_t slept = m_clock->SleptMs();
    EXPECT_TRUE(m_protocol.SendAllSettings());
    std::vector<std::string> sent = SentCommands();
    std::vector<std::string> heads;
    for (const std::string& report : sent) {
        // Cuts each report to its first six bytes, 17 characters; shorter strings stay whole.
        heads.push_back(report.substr(0, 2 + 3 * 5 > report.size() ? report.size() : 17));
    }
    // Nine setting commands, then the light block; together they wait at least one second.
    EXPECT_EQ(heads, (std::vector<std::string>{"06 13 05 00 00 01", "06 13 02 00 00 02",
                                               "06 13 02 00 00 07", "06 13 02 00 00 0a",
                                               "06 13 04 00 00 05", "06 13 02 00 00 06",
                                               "06 13 02 00 00 08", "06 13 05 00 00 0b",
                                               "06 12 20 00 00 10", "06 21 20 00 00 01"}));
    EXPECT_GE(m_clock->SleptMs() - slept, 1000u);
    EXPECT_EQ(m_window.Calls(),
              (std::vector<std::string>{"RefreshButtonPage", "RefreshPerformancePage",
                                        "RefreshLightPage"}));

    // Without lighting, the light block and the light page refresh are left out, leaving nine
    // commands.
    m_mouse.hasLighting = false;
    m_simulator->ClearReceivedCommands();
    m_window.Clear();
    EXPECT_TRUE(m_protocol.SendAllSettings());
    EXPECT_EQ(SentCommands().size(), 9u);
    EXPECT_EQ(m_window.Calls(),
              (std::vector<std::string>{"RefreshButtonPage", "RefreshPerformancePage"}));
}

// One unanswered command of the nine (or of the light block) makes the whole send fail,
// while the others are still sent.
TEST_F(ProtocolSimulatorTest, SendAllSettingsFailsWhenAnyCommandGoesUnanswered) {
    struct Case {
        const char* name;
        int unansweredCommands;
        bool lighting;
        size_t sent;
    };
    const Case cases[] = {
        {"first command", 1, true, 10},
        {"every command", 100, true, 10},
        {"every command, no lighting", 100, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mouse.hasLighting = c.lighting;
        m_simulator->ClearFaults();
        m_simulator->ClearReceivedCommands();
        // The fault covers the given number of commands. Even with every one unanswered, all
        // commands are still sent.
        m_simulator->InjectFault(SimFault::kNoReply, c.unansweredCommands);
        EXPECT_FALSE(m_protocol.SendAllSettings());
        EXPECT_EQ(SentCommands().size(), c.sent);
    }
    m_simulator->ClearFaults();
    m_mouse.hasLighting = true;
    EXPECT_TRUE(m_protocol.SendAllSettings());
}

struct FaultCase {
    const char* name;
    SimFault fault;
    int parameter;
};

// Faults on every command of the full read: the read fails and nothing is stored.
TEST_F(ProtocolSimulatorTest, FaultyDeviceInformationLeavesTheStoreUnchanged) {
    const FaultCase cases[] = {
        {"no reply", SimFault::kNoReply, 0},
        {"zero version", SimFault::kZeroVersion, 0},
        {"reply of two bytes", SimFault::kShortReply, 2},
        {"reply cut before the connected byte", SimFault::kShortReply, 12},
        {"garbage", SimFault::kGarbageReply, 0},
    };
    m_simulator->SetMouse(CustomMouse());
    for (const FaultCase& testCase : cases) {
        std::wstring before = Snapshot();
        m_host.calls.clear();
        m_simulator->ClearFaults();
        // 100 covers every command of the read. Each case starts from the snapshot left by the one
        // before and must leave it as it was, with a single DeviceConnectState call.
        m_simulator->InjectFault(testCase.fault, 100, testCase.parameter);
        EXPECT_FALSE(m_protocol.GetMouseData()) << testCase.name;
        EXPECT_EQ(Snapshot(), before) << testCase.name;
        ASSERT_EQ(m_host.calls.size(), 1u) << testCase.name;
        EXPECT_EQ(m_host.calls[0].rfind("DeviceConnectState", 0), 0u) << testCase.name;
    }
}

// Faults on the data-block reads only: the settings come in, the blocks are not taken.
TEST_F(ProtocolSimulatorTest, FaultyBlockRepliesLeaveColoursAndLightsUnchanged) {
    const FaultCase cases[] = {
        {"no reply", SimFault::kNoReply, 0},
        {"reply cut before the address", SimFault::kShortReply, 5},
        {"garbage", SimFault::kGarbageReply, 0},
        {"reply after the reads", SimFault::kLateReply, 30},
    };
    ASSERT_TRUE(m_protocol.GetMouseData());
    // The first read stores the factory settings, and the mouse is then changed only in its
    // blocks. A snapshot that stays the same therefore shows the faulty block replies were not
    // taken.
    MouseState changed = CustomMouse();
    // The settings of the device information stay as read; only the blocks differ.
    MouseState factory = sim::FactoryMouseState();
    changed.dpi = factory.dpi;
    changed.dpiIndex = factory.dpiIndex;
    changed.reportRate = factory.reportRate;
    changed.reportFlag = factory.reportFlag;
    changed.scrollFlag = factory.scrollFlag;
    changed.liftoffHeight = factory.liftoffHeight;
    changed.sensorFlag = factory.sensorFlag;
    changed.highspeedMode = factory.highspeedMode;
    changed.buttonRespondTime = factory.buttonRespondTime;
    changed.lightSleep = factory.lightSleep;
    changed.deepSleep = factory.deepSleep;
    changed.moveWakeup = factory.moveWakeup;
    changed.moveCloseLight = factory.moveCloseLight;
    m_simulator->SetMouse(changed);

    for (const FaultCase& testCase : cases) {
        // A fresh simulator state for each case: late replies of the last case are gone.
        m_simulator->ClearFaults();
        m_simulator->UnplugCable();
        m_simulator->PlugCable();
        Rebuild();
        std::wstring before = Snapshot();
        // The observer arms the fault when a command with kCommandStatus11 as its second byte
        // arrives, so only the block reads after it meet the fault. testCase is captured by copy.
        m_simulator->SetCommandObserver([this, testCase](const sim::ReceivedCommand& command) {
            if (command.bytes[1] == kCommandStatus11) {
                m_simulator->InjectFault(testCase.fault, 5, testCase.parameter);
            }
        });
        EXPECT_TRUE(m_protocol.GetMouseData()) << testCase.name;
        // Removed before the next case's reconnect, which would otherwise arm the fault again.
        m_simulator->SetCommandObserver(nullptr);
        EXPECT_EQ(Snapshot(), before) << testCase.name;
    }
}

TEST_F(ProtocolSimulatorTest, RepliesBehindEventsOrLateStillCount) {
    // A reply preceded by an event report, or arriving late, is still matched to its command, so
    // the custom DPI and colour are stored.
    for (const FaultCase& testCase : {FaultCase{"event first", SimFault::kEventBeforeReply, 0},
                                      FaultCase{"late", SimFault::kLateReply, 3}}) {
        m_simulator->SetMouse(CustomMouse());
        m_simulator->ClearFaults();
        m_simulator->InjectFault(testCase.fault, 100, testCase.parameter);
        EXPECT_TRUE(m_protocol.GetMouseData()) << testCase.name;
        EXPECT_EQ(Config(L"dpi_group5_value"), L"26000") << testCase.name;
        EXPECT_EQ(Config(L"dpi_group0_rgb"), L"1122867") << testCase.name;
        // Each case then reads the factory mouse back, so the next case starts from a store that
        // differs from the custom mouse.
        m_simulator->SetMouse(sim::FactoryMouseState());
        m_simulator->ClearFaults();
        ASSERT_TRUE(m_protocol.GetMouseData());
    }
}

}  // namespace
}  // namespace tavik
