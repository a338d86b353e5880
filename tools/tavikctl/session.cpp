/*
 * Builds everything one command line needs and runs the device jobs that its page edits queue.
 * Prepare chooses the device layer: a simulator with an optional scenario on virtual time, or the
 * real HID API on the system clock. It then loads the device catalogue, falling back to three
 * built-in identities, and opens the settings database named by the model key. Next it builds the
 * worker, loads the active profile, and wires a page context and the pages to the headless
 * controls. Pages queue job codes into m_queued; RunQueuedJobs drains that list through
 * RunDeviceJob, which runs nothing while no device mode is current. Prepare must return true
 * before the accessors that dereference the worker, context or pages are used.
 */
#include "tools/tavikctl/session.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/common/text_encoding.h"
#include "app/device/clock.h"
#include "app/device/report_trace.h"
#include "app/device/sim/sim_identities.h"
#include "tools/tavikctl/settable_keys.h"

namespace tavik::tavikctl {

namespace {

// The model whose settings database is used when the device catalogue cannot be read. The
// catalogue beside the program names the same model with the same USB identities.
constexpr const wchar_t* kFallbackModelKey = L"tavik_mouse";
// The language the command line stores texts in.
constexpr int kCommandLineLanguage = 1033;
// The buttons of the mouse picture before a description file is read.
const std::vector<int> kPlaceholderKeyCodes = {0, 2, 1, 3, 4, 7};

}  // namespace

// kDamaged and kBusy get their own texts; every other state falls to the cannot-open-or-create
// text, so a new StoreState value lands there until it gets a case.
std::string StoreProblem(StoreState state, const std::string& path) {
    const std::string file = "the settings file \"" + Printable(path) + "\"";
    switch (state) {
        case StoreState::kDamaged:
            return file + " is damaged (not a settings database, or a table or rows are " +
                   "missing); it was left as it is";
        case StoreState::kBusy:
            return file + " is busy: another program is writing it; try again";
        default:
            return "cannot open or create " + file +
                   " (does its folder exist, and may this user read and write it?)";
    }
}

Session::Session(const Options& options, const Environment& environment, std::ostream& out,
                 std::ostream& trace)
    : m_options(options), m_environment(environment), m_out(out), m_trace(trace) {}

// The worker is released first because it holds the manager, store and window it was built on; the
// scenario player drives the simulator, so it goes before the manager, and the simulator itself is
// destroyed later as the earliest-declared member.
Session::~Session() {
    m_worker.reset();
    m_scenario.reset();
    m_manager.reset();
}

bool Session::Prepare(std::string& error) {
    std::shared_ptr<Clock> clock = SystemClock();
    if (m_options.simulate) {
        // The simulated mouse runs on virtual time: its round trips and the program's fixed
        // pauses pass at once.
        clock = std::make_shared<VirtualClock>();
        // The simulator, the manager and the scenario player share one VirtualClock, so their
        // pauses and round trips agree on the same virtual time.
        m_simulator = std::make_unique<sim::DeviceSimulator>(sim::SimulatorSetup{}, clock);
        m_manager = std::make_unique<HidDeviceManager>(m_simulator->Api(), clock);
        if (!m_options.scenarioFile.empty()) {
            sim::ScenarioScript script;
            // On a failed load, Load fills error, and Prepare stops before any store or worker
            // exists.
            if (!sim::ScenarioScript::Load(std::filesystem::u8path(m_options.scenarioFile), script,
                                           error)) {
                return false;
            }
            m_scenario =
                std::make_unique<sim::ScenarioPlayer>(*m_simulator, std::move(script), clock);
        }
    } else {
        m_manager = std::make_unique<HidDeviceManager>(RealHidApi(), clock);
    }
    if (m_options.trace) {
        std::ostream& trace = m_trace;
        m_manager->SetReportTrace(
            [&trace](ReportDirection direction, const unsigned char* bytes, size_t length) {
                trace << ReportTraceLine(direction, bytes, length) << '\n';
            });
    }
    m_language.Load(m_environment.programDirectory, kCommandLineLanguage);

    // This has to run after m_manager exists, because it registers USB identities with it, and
    // before the store opens, because the returned key names the database file.
    const std::wstring modelKey = LoadCatalogue();
    if (m_options.hasDatabaseFile) {
        const std::wstring file = Utf8ToWide(m_options.databaseFile);
        if (!m_database.OpenFile(file)) {
            error = StoreProblem(m_database.State(), m_options.databaseFile);
            return false;
        }
    } else {
        if (m_environment.dataDirectory.empty()) {
            error = "cannot find the program's data folder; name a file with --db";
            return false;
        }
        // A failure to create the folder is not reported here; the open that follows fails and
        // StoreProblem names the file instead.
        std::error_code ignored;
        std::filesystem::create_directories(
            std::filesystem::u8path(WideToUtf8(m_environment.dataDirectory)) / "db", ignored);
        if (!m_database.OpenForModel(m_environment.dataDirectory, modelKey)) {
            error = StoreProblem(m_database.State(), WideToUtf8(SettingsDatabaseFilePath(
                                                         m_environment.dataDirectory, modelKey)));
            return false;
        }
    }
    m_database.SetInterfaceLanguage(kCommandLineLanguage);

    m_worker = std::make_unique<DeviceWorker>(*m_manager, m_database, m_window, m_computer,
                                              m_preference, clock);
    m_worker->SetLanguageTexts([this](int number) { return m_language.Text(number); });
    // The device records are handed over before RefreshDevices, so the first device scan can match
    // connected devices against them.
    m_worker->Connection().SetDeviceRecords(m_records);
    m_worker->Connection().RefreshDevices();
    if (!m_worker->LoadActiveProfile()) {
        error = "the settings database has no usable profile";
        return false;
    }

    // Job codes from the pages are only collected here; nothing reaches the mouse until
    // RunQueuedJobs or RunDeviceJob is called.
    m_context = std::make_unique<PageContext>(
        m_database, [this](int code) { m_queued.push_back(code); },
        [this](int number) { return m_language.Text(number); });
    // Profile changes made by a page go into the worker's mouse state, which is also what
    // Profile() reads.
    m_context->SetProfileSink([this](int profile) {
        m_worker->ChangeMouseState(
            [profile](ConnectedMouseState& state) { state.currentProfile = profile; });
    });
    m_context->SetCurrentProfile(m_worker->MouseState().currentProfile);
    m_context->SetDeviceType(m_worker->Connection().CurrentDeviceType());
    m_context->SetDevMode(m_manager->GetCurrentDevMode());
    // A dev mode of -1 means no device is present; RunDeviceJob uses the same test.
    m_context->SetDeviceConnected(m_manager->GetCurrentDevMode() != -1);

    m_performance = std::make_unique<PerformancePage>(*m_context, m_performanceView, m_dialogs);
    // The key codes must be in the mouse picture before ButtonPage is built over it.
    m_buttonView.mouse.SetKeyCodes(m_buttonKeyCodes);
    m_buttons = std::make_unique<ButtonPage>(*m_context, m_buttonView, m_dialogs);
    m_buttons->SetButtonDefaults(m_buttonDefaults);
    m_lights = std::make_unique<LightPage>(*m_context, m_lightView, m_dialogs);
    m_profiles = std::make_unique<ProfilePage>(*m_context, m_profileView, m_dialogs);
    m_transfer =
        std::make_unique<ProfileTransfer>(*m_context, m_dialogs, [this] { return m_hasLighting; });
    m_profiles->SetFileHandlers([this] { m_transfer->ImportProfile(); },
                                [this](int profile) { m_transfer->ExportProfile(profile); });
    return true;
}

void Session::ShowPerformancePage() {
    m_performance->FillControls();
    m_performance->RefreshPerformancePage();
}

void Session::ShowButtonPage() {
    m_buttons->FillControls();
    m_buttons->RefreshKeyPage();
}

void Session::ShowLightPage() {
    m_lights->RefreshLightPage();
}

std::wstring Session::LoadCatalogue() {
    DeviceCatalogue::Setup setup;
    setup.programDirectory = m_environment.programDirectory;
    setup.dataDirectory = m_environment.dataDirectory;
    setup.manager = m_manager.get();
    setup.effects = &m_window;
    DeviceCatalogue catalogue(setup);
    // The catalogue is used only when it loads and names a current model; a catalogue that loads
    // but names no model also falls back.
    if (catalogue.LoadCatalogue() && !catalogue.CurrentModelKey().empty()) {
        for (const CatalogueDevice& device : catalogue.Devices()) {
            m_records.push_back({device.deviceType, device.mode, device.vendorId, device.productId,
                                 WideToUtf8(device.hidInterface)});
        }
        m_preference.WriteDeviceType(catalogue.CurrentDeviceType());
        m_hasLighting = catalogue.HasLighting();
        m_buttonDefaults = catalogue.ButtonDefaults();
        for (const DescribedButton& button : catalogue.Buttons()) {
            m_buttonKeyCodes.push_back(button.keyValue);
        }
        // A catalogue that describes no buttons still gets the six placeholder key codes.
        if (m_buttonKeyCodes.empty()) {
            m_buttonKeyCodes = kPlaceholderKeyCodes;
        }
        return catalogue.CurrentModelKey();
    }
    struct Identity {
        int deviceType;
        int mode;
        uint16_t productId;
        const wchar_t* name;
    };
    // Every identity is registered with the manager and the records, but only the wired ones are
    // listed in the window: the first and third entries, not the wireless receiver.
    const Identity identities[] = {
        {sim::kMainDeviceType, sim::kWiredMode, sim::kWiredMouseProductId, L"Tavik Mouse"},
        {sim::kMainDeviceType, sim::kWirelessMode, sim::kReceiverProductId, L"Tavik Mouse"},
        {sim::kSecondDeviceType, sim::kWiredMode, sim::kSecondModelProductId, L"Tavik Mouse Lite"},
    };
    // Both lists are cleared first, so only the three fallback identities remain.
    m_window.ClearDeviceList();
    m_manager->ClearSupportedIds();
    for (const Identity& identity : identities) {
        m_manager->AddSupportedId(sim::kVendorId, identity.productId, L"", identity.deviceType,
                                  identity.mode);
        m_records.push_back({identity.deviceType, identity.mode, sim::kVendorId, identity.productId,
                             sim::InterfacePattern(identity.productId, sim::kVendorInterface)});
        if (identity.mode == sim::kWiredMode) {
            m_window.AddDeviceListItem(identity.name, identity.deviceType, L"");
        }
    }
    m_preference.WriteDeviceType(kMainModelDeviceType);
    m_buttonKeyCodes = kPlaceholderKeyCodes;
    return kFallbackModelKey;
}

std::wstring Session::Config(const wchar_t* key) {
    std::wstring value;
    m_database.GetConfigValue(Profile(), key, value);
    return value;
}

bool Session::RunDeviceJob(int jobCode) {
    // Without a current device mode the worker is never asked, and the result is false.
    if (m_manager->GetCurrentDevMode() == -1) {
        return false;
    }
    return m_worker->RunJob(jobCode);
}

bool Session::ChangeNotSaved() const {
    // Only the message text number is compared; the title is ignored, and one match anywhere in
    // the recorded messages is enough.
    for (const auto& [title, message] : m_dialogs.messages) {
        if (message == kNotSavedText) {
            return true;
        }
    }
    return false;
}

bool Session::RunQueuedJobs() {
    // The jobs are taken out before they run; the clear is needed because a moved-from vector has
    // no guaranteed contents.
    const std::vector<int> jobs = std::move(m_queued);
    m_queued.clear();
    bool answered = true;
    for (int code : jobs) {
        // RunDeviceJob comes first so that a job still runs after an earlier failure. For example,
        // with jobs A (no answer) and B (answered), answered becomes false after A, B still runs,
        // and the result stays false.
        answered = RunDeviceJob(code) && answered;
    }
    return answered;
}

}  // namespace tavik::tavikctl
