// Scenario scripts for the simulated devices: parsed, and when they parse, played through a
// whole command line on virtual time.

#include <sstream>
#include <string>

#include "app/device/sim/scenario_script.h"
#include "fuzz/targets/fuzz_support.h"
#include "tools/tavikctl/tavikctl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavik;
    using namespace tavik::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::ScenarioScript script;
    std::string error;
    // A refused script must carry a non-empty reason; if it does not, Require aborts and the input
    // is kept as a crash.
    if (!sim::ScenarioScript::Parse(text, script, error)) {
        Require(!error.empty(), "a refused script says why");
        return 0;
    }
    // The parsed text is written to a file because the command line takes the script by path
    // through --simulate.
    const std::filesystem::path file = ScratchFolder() / "input.scenario";
    WriteFile(file, text);
    const std::filesystem::path db = ScratchFolder() / "scenario.db";
    std::error_code ignored;
    // The database and its -wal and -shm files are removed so that each run starts without a
    // store; a missing file is not an error.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(db.string() + suffix, ignored);
    }
    tavikctl::Environment environment;
    std::ostringstream out;
    std::ostringstream trace;
    // The output, the trace and the result of Run are all dropped; only crashes count.
    tavikctl::Run({"--simulate=" + file.string(), "--db", db.string(), "status"}, environment, out,
                  trace);
    return 0;
}
