// The device catalogue ("config.xml") and the device descriptions ("device\<model>.xml"):
// the first byte picks which of the two the rest of the input replaces; the other is the
// shipped file.

#include <memory>

#include "app/common/text_encoding.h"
#include "app/device/clock.h"
#include "app/device/device_catalogue.h"
#include "app/device/headless_window.h"
#include "app/device/hid_device_manager.h"
#include "app/device/sim/device_simulator.h"
#include "fuzz/targets/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    using namespace tavik::fuzz;
    // The program folder is made once per process under the scratch folder, with its "device"
    // subfolder; a failed create is ignored here, and a missing folder then makes WriteFile abort.
    static const std::filesystem::path program = [] {
        const std::filesystem::path folder = ScratchFolder() / "program";
        std::error_code error;
        std::filesystem::create_directories(folder / "device", error);
        return folder;
    }();
    // These three objects are static, so every input's catalogue reuses the same manager, built on
    // the simulator's Api and the shared virtual clock.
    static auto clock = std::make_shared<VirtualClock>();
    static sim::DeviceSimulator simulator(sim::SimulatorSetup{}, clock);
    static HidDeviceManager manager(simulator.Api(), clock);
    // An empty input has no selector byte, and reading data[0] would run past the input.
    if (size == 0) {
        return 0;
    }
    const std::filesystem::path assets = TAVIK_ASSETS_DIR;
    std::error_code error;
    // Only the lowest bit of the first byte counts: 0x03 replaces the device description, 0x02
    // replaces the catalogue.
    const bool description = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (description) {
        // The shipped file is copied over with overwrite_existing so that a file replaced by the
        // previous input is restored; copy errors stay in error and are ignored.
        std::filesystem::copy_file(assets / "config.xml", program / "config.xml",
                                   std::filesystem::copy_options::overwrite_existing, error);
        WriteFile(program / "device" / "tavik_mouse.xml", bytes);
    } else {
        WriteFile(program / "config.xml", bytes);
        std::filesystem::copy_file(assets / "device" / "tavik_mouse.xml",
                                   program / "device" / "tavik_mouse.xml",
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    HeadlessWindow window;
    DeviceCatalogue::Setup setup;
    setup.programDirectory = Utf8ToWide(program.string());
    setup.manager = &manager;
    setup.effects = &window;
    DeviceCatalogue catalogue(setup);
    // The description and button queries run only on a catalogue that loaded, and their results
    // are dropped, so only crashes and sanitizer reports count.
    if (catalogue.LoadCatalogue()) {
        catalogue.LoadDeviceDescription(kMainModelDeviceType);
        catalogue.ButtonDefaults();
        catalogue.Buttons();
    }
    return 0;
}
