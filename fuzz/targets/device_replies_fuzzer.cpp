// Reports from the mouse and the receiver: every 64 bytes of the input go out, as they are,
// on the simulated mouse's vendor interface (the simulator's raw-report path) while the mouse
// itself stays silent, and the engine runs a full read and polls for events on them.

#include <memory>
#include <vector>

#include "app/device/clock.h"
#include "app/device/computer_functions.h"
#include "app/device/device_worker.h"
#include "app/device/headless_window.h"
#include "app/device/hid_device_manager.h"
#include "app/device/job_queue.h"
#include "app/device/sim/device_simulator.h"
#include "app/device/sim/sim_identities.h"
#include "app/store/profile_loader.h"
#include "app/store/settings_database.h"
#include "fuzz/targets/fuzz_support.h"

namespace tavik::fuzz {
namespace {

// Members are built in declaration order, so clock exists before the initializer list hands it to
// simulator and manager; worker stays empty until the constructor body, after the database, window
// and preference it refers to exist.
struct Engine {
    Engine()
        : clock(std::make_shared<VirtualClock>()),
          simulator(sim::SimulatorSetup{}, clock),
          manager(simulator.Api(), clock) {
        // Require aborts, which libFuzzer keeps as a crash, if the in-memory store cannot be
        // opened.
        Require(database.OpenFile(L":memory:"), "open the in-memory store");
        LoadProfiles(database);
        database.EnsureDefaultLights(1);
        // Both product ids are registered under the same vendor id, the wired mouse in wired mode
        // and the receiver in wireless mode.
        for (uint16_t product : {sim::kWiredMouseProductId, sim::kReceiverProductId}) {
            manager.AddSupportedId(
                sim::kVendorId, product, L"", sim::kMainDeviceType,
                product == sim::kWiredMouseProductId ? sim::kWiredMode : sim::kWirelessMode);
        }
        worker =
            std::make_unique<DeviceWorker>(manager, database, window, computer, preference, clock);
        preference.WriteDeviceType(sim::kMainDeviceType);
        // The single device record names the wired mouse's vendor interface, the same simulated
        // device that the input's reports are emitted on.
        worker->Connection().SetDeviceRecords(
            {{sim::kMainDeviceType, sim::kWiredMode, sim::kVendorId, sim::kWiredMouseProductId,
              sim::InterfacePattern(sim::kWiredMouseProductId, sim::kVendorInterface)}});
        worker->Connection().RefreshDevices();
        worker->LoadActiveProfile();
    }

    std::shared_ptr<VirtualClock> clock;
    sim::DeviceSimulator simulator;
    HidDeviceManager manager;
    SettingsDatabase database;
    HeadlessWindow window;
    IgnoredComputerFunctions computer;
    MemoryDeviceTypePreference preference;
    std::unique_ptr<DeviceWorker> worker;
};

}  // namespace
}  // namespace tavik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    using namespace tavik::fuzz;
    // The engine is static, so it is built on the first input and every later input reuses it.
    static Engine engine;
    constexpr size_t kReport = 64;
    // Inputs longer than 16 reports (1,024 bytes) are skipped, which bounds the work done for each
    // input.
    if (size > 16 * kReport) {
        return 0;
    }
    // Faults left by the previous input are cleared before the no-reply fault is set again, so
    // each input starts from the same fault state.
    engine.simulator.ClearFaults();
    engine.simulator.InjectFault(sim::SimFault::kNoReply, 1000);
    for (size_t at = 0; at < size; at += kReport) {
        // The last chunk may be short: a 100-byte input gives chunks of 64 and 36 bytes, and the
        // second is padded with 28 zero bytes to 64.
        const size_t length = size - at < kReport ? size - at : kReport;
        std::vector<unsigned char> report(data + at, data + at + length);
        report.resize(kReport, 0);
        engine.simulator.EmitReport(sim::SimDevice::kWiredMouse, report);
    }
    // The lambda returns false, as the import fuzzer does for the transaction it rolls back.
    engine.database.RunInTransaction([&] {
        engine.worker->RunJob(job::kFirstRead);
        // The four polls give the emitted reports further passes through notification handling
        // after the first read.
        for (int poll = 0; poll < 4; ++poll) {
            engine.worker->Protocol().PollNotifications();
        }
        return false;
    });
    return 0;
}
