/*
 * Main window of the device application. At initialisation it builds the device catalogue, the
 * settings pages and a DeviceWorker, then routes window messages, control notifications and
 * hot-plug events to them. Jobs reach the worker through QueueJob, and the worker's results come
 * back through m_uiQueue, which runs posted closures on this window's thread when
 * UiThreadQueue::kRunMessage arrives. Teardown keeps a fixed order: stop the worker, detach the
 * queue, reset the wait dialog, then close the devices. Most visible changes call NoteChange,
 * which, when a UI state file is configured, folds bursts of changes into one delayed write of
 * that file.
 */
#include "app/frame/device_main_dlg.h"

#include <windows.h>
#include <dbt.h>
#include <imm.h>
#include <windowsx.h>
#include <mmsystem.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/text_encoding.h"
#include "app/config/computer_function_runner.h"
#include "app/config/platform_dialogs_win.h"
#include "app/config/profile_dlg.h"
#include "app/config/profile_transfer.h"
#include "app/device/device_catalogue.h"
#include "app/device/device_worker.h"
#include "app/device/hid_device_manager.h"
#include "app/device/hid_notifications.h"
#include "app/device/job_queue.h"
#include "app/device/sim/device_simulator.h"
#include "app/device/sim/scenario_script.h"
#include "app/frame/dongle_pair_dlg.h"
#include "app/frame/main_window_effects.h"
#include "app/frame/main_window_ids.h"
#include "app/frame/main_window_updates.h"
#include "app/frame/pages/button_page_binding.h"
#include "app/frame/pages/light_page_binding.h"
#include "app/frame/pages/macro_page_binding.h"
#include "app/frame/pages/performance_page_binding.h"
#include "app/frame/pages/text_page_binding.h"
#include "app/frame/registry_settings.h"
#include "app/frame/startup.h"
#include "app/services/ui_state_controls.h"
#include "app/services/ui_state_file.h"
#include "app/services/language_text.h"
#include "app/frame/setting_dlg.h"
#include "app/services/ui_message_box.h"
#include "app/store/settings_database.h"
#include "orvo/buttons.h"
#include "orvo/device_list.h"
#include "orvo/manager.h"
#include "orvo/text.h"

namespace tavik {
namespace {

// Hot-plug events of the simulated devices, posted from the thread that caused them:
// wParam is the event, lParam an owned copy of the interface path.
constexpr UINT kSimulatedDeviceChangeMessage = WM_APP + 2;
// Window messages checked after the switch in OnWindowMessage. The language message reapplies the
// texts and is still passed on to MDialog.
constexpr UINT kLanguageChangedMessage = 2022;
constexpr UINT kMacroMenuMessage = 1709;
// Notification codes compared with `code` in OnMessage; kClicked and kDeviceOpened share the value
// 2 but are only matched for different controls.
constexpr UINT kClicked = 2;
constexpr UINT kTabSelected = 1;  // the tab strip sends 1 with the index it selected
constexpr UINT kDeviceOpened = 2;

// Text numbers of the frame.
constexpr int kFactoryResetTitleText = 570;
constexpr int kFactoryResetQuestionText = 571;
constexpr int kNoticeTitleText = 576;
constexpr int kNotConnectedText = 57;
// How often the settings-file message comes back after device changes closed it.
constexpr int kStoreProblemReshows = 5;
constexpr int kPairingTitleText = 700;
constexpr int kPairingQuestionText = 723;

// Keeps the chosen device type in the registry through the free functions of the same names; the
// worker receives it as its DeviceTypePreference.
class RegistryDeviceTypePreference : public DeviceTypePreference {
public:
    int ReadDeviceType() override { return tavik::ReadDeviceType(); }
    void WriteDeviceType(int deviceType) override { tavik::WriteDeviceType(deviceType); }
};

// Gives the variable's value, or empty when it is unset or too long. When the buffer is too small,
// GetEnvironmentVariableW returns the size it needs (MAX_PATH or more), and that case is treated
// as unset.
std::wstring EnvironmentValue(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// Milliseconds since this process was created.
double MillisecondsSinceProcessStart() {
    FILETIME created = {};
    FILETIME exited = {};
    FILETIME kernel = {};
    FILETIME user = {};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    // FILETIME holds 100 ns ticks split into two 32-bit halves; dividing a tick difference by
    // 10000 gives milliseconds, e.g. 25,000,000 ticks give 2500 ms.
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

}  // namespace

DeviceMainDlg::DeviceMainDlg(bool useSimulatedDevices, std::wstring scenarioFile)
    : m_useSimulatedDevices(useSimulatedDevices), m_scenarioFile(std::move(scenarioFile)) {
    // Each diagnostic output is switched on only by its environment variable; an unset or empty
    // value leaves it off.
    const std::wstring statePath = EnvironmentValue(L"TAVIK_UI_STATE");
    if (!statePath.empty()) {
        m_uiState = std::make_unique<UiStateFile>(statePath);
    }
    m_paintLog = EnvironmentValue(L"TAVIK_PAINT_LOG");
    m_handlerLog = EnvironmentValue(L"TAVIK_HANDLER_LOG");
}

DeviceMainDlg::~DeviceMainDlg() {
    StopDevices();
    // Nothing the worker uses may go before it has stopped: the worker first, then the wait
    // dialog it may still have reached, then the devices.
    m_worker.reset();
    m_uiQueue.Detach();
    m_waitDialog.Reset();
    m_scenario.reset();
    // Devices are closed before the real backend is restored, so every handle opened through the
    // simulator is closed while the simulator is still the backend.
    HidDeviceManager::Instance().CloseAll();
    if (m_simulator) {
        HidDeviceManager::Instance().UseBackend(RealHidApi());
    }
}

void DeviceMainDlg::RunModal(bool visible) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Centres the fixed-size window on the primary screen, e.g. a 1920-pixel-wide screen and a
    // 1000-pixel-wide window give left = 460.
    const int left = (screenWidth - kMainWindowWidth) / 2;
    const int top = (screenHeight - kMainWindowHeight) / 2;
    constexpr DWORD kStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX;
    if (Create(nullptr, Orvo::Manager::GetDeviceName(), kStyle, WS_EX_APPWINDOW,
               Orvo::CRect(left, top, left + kMainWindowWidth, top + kMainWindowHeight)) ==
        nullptr) {
        return;
    }
    // With visible false the modal loop starts with the window hidden; the tray icon's click can
    // show it later.
    ShowModal(visible ? SW_SHOW : SW_HIDE);
}

BOOL DeviceMainDlg::OnInitDialog() {
    // The queue is attached to the window before anything below can post to it.
    m_uiQueue.Attach(m_hWnd);
    // The pages' logic is made with their controls, in the toolkit's initialisation.
    SettingsDatabase& store = SettingsDatabase::Instance();
    m_dialogs = std::make_unique<PlatformDialogs>(
        m_hWnd, [](int number) { return GetLanguageText(number); }, [this] { NoteChange(); });
    m_pageContext = std::make_unique<PageContext>(
        store, [this](int jobCode) { QueueJob(jobCode); },
        [](int number) { return GetLanguageText(number); });
    MDialog::OnInitDialog();
    // Marks the window with a property named after the device; DestroyMainWindow removes it again.
    SetPropW(m_hWnd, Orvo::Manager::GetDeviceName(), reinterpret_cast<HANDLE>(1));
    m_trayIcon.Add(m_hWnd);
    HICON icon = LoadIconW(Orvo::Manager::GetInstance(), MAKEINTRESOURCEW(kWindowIconResource));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    StartDevices();
    OpenDialogs::SetChangeListener([this] { NoteChange(); });
    // The toolkit's 10 ms tick drives the charging battery and the GIFs; it runs only while
    // one of them animates and the window is shown.
    SetMTimer(10);
    NoteChange();
    return TRUE;
}

void DeviceMainDlg::StartDevices() {
    HidDeviceManager& devices = HidDeviceManager::Instance();
    // The simulator replaces the manager's backend before the trace and the worker start, so both
    // of them work on simulated reports.
    if (m_useSimulatedDevices) {
        StartSimulatedDevices();
    }
    // A trace file that cannot be opened is reported in a message box, but start-up goes on
    // without tracing.
    if (!m_traceFile.empty() && !m_trace.Start(devices, WideToUtf8(m_traceFile))) {
        ShowMessageBox(L"The report trace cannot be written to " + m_traceFile, m_hWnd,
                       Orvo::Manager::GetDeviceName(), kMessageBoxStyleOk);
    }
    SettingsDatabase& store = SettingsDatabase::Instance();
    store.SetInterfaceLanguage(GetCurrentLanguage());
    m_effects = std::make_unique<MainWindowEffects>(*this, m_uiQueue, m_waitDialog);
    m_deviceTypePreference = std::make_unique<RegistryDeviceTypePreference>();
    m_computerFunctions = std::make_unique<PlatformComputerFunctions>(store);
    m_profilePage =
        std::make_unique<ProfilePage>(*m_pageContext, static_cast<ProfileView&>(*this), *m_dialogs);
    m_profileTransfer = std::make_unique<ProfileTransfer>(
        *m_pageContext, *m_dialogs, [this] { return m_catalogue && m_catalogue->HasLighting(); });
    m_profilePage->SetFileHandlers(
        [this] { m_profileTransfer->ImportProfile(); },
        [this](int profile) { m_profileTransfer->ExportProfile(profile); });

    DeviceCatalogue::Setup setup;
    setup.programDirectory = Orvo::Manager::GetProgramDirectory();
    setup.themeDirectory = Orvo::Manager::GetThemeDirectory();
    setup.dataDirectory = GetDataDirectory();
    setup.manager = &devices;
    setup.store = &store;
    setup.effects = m_effects.get();
    setup.languageText = [](int number) { return GetLanguageText(number); };
    m_catalogue = std::make_unique<DeviceCatalogue>(setup);
    m_catalogue->LoadCatalogue();
    // The store is checked once the catalogue has loaded; LoadDeviceDescription checks it again
    // after each reload.
    ReportStoreProblem();

    m_worker = std::make_unique<DeviceWorker>(devices, store, *m_effects, *m_computerFunctions,
                                              *m_deviceTypePreference);
    m_worker->SetLanguageTexts([](int number) { return GetLanguageText(number); });
    m_worker->SetJobObserver([this](int jobCode, bool succeeded) {
        // On the worker: what send-all could not send is copied before the next job runs.
        std::vector<int> failed;
        if (jobCode == job::kSendAllSettings) {
            failed = m_worker->SendAllFailures();
        }
        // All use of the result happens on the window's thread. `failed` is moved into the
        // closure, so later changes to the worker's list do not affect it.
        m_uiQueue.Post([this, jobCode, succeeded, failed = std::move(failed)] {
            OnJobResult(jobCode, succeeded);
            if (jobCode == job::kSendAllSettings) {
                ShowProfileApplied(failed);
            }
        });
    });
    m_worker->SetLightingAvailable(m_catalogue->HasLighting());
    m_updates = std::make_unique<MainWindowUpdates>(m_hWnd, *m_worker,
                                                    m_catalogue->Software().upgradeUrl,
                                                    [this](int jobCode) { QueueJob(jobCode); });
    m_updates->Install();
    m_worker->Connection().SetDeviceRecords(m_catalogue->ModeRecords());
    // The multimedia timer's resolution is raised only while a job needs pauses shorter than
    // the system's tick (the macro upload), never while the worker is idle.
    m_worker->SetTimerResolutionHooks(
        {[](int milliseconds) { timeBeginPeriod(static_cast<UINT>(milliseconds)); },
         [](int milliseconds) { timeEndPeriod(static_cast<UINT>(milliseconds)); }});
    m_pageContext->SetProfileSink([this](int profile) {
        m_worker->ChangeMouseState(
            [profile](ConnectedMouseState& mouse) { mouse.currentProfile = profile; });
    });
    m_pageContext->SetDeviceType(m_catalogue->CurrentDeviceType());
    m_profilePage->LoadProfiles();
    m_hidNotifications = RegisterHidNotifications(m_hWnd);
    // The probe of the attached devices runs on the worker: the window shows at once and the
    // device list fills when the probe ends.
    m_worker->RequestRefreshDevices();
    // The first read is queued before StartWorker, so it is waiting when the worker's thread
    // begins.
    QueueJob(job::kFirstRead);
    m_worker->StartWorker();
}

void DeviceMainDlg::StartSimulatedDevices() {
    m_simulator = std::make_unique<sim::DeviceSimulator>();
    HWND window = m_hWnd;
    // The callback may run on any thread, so it only posts a message. The path travels as a heap
    // copy in lParam, and the window's handler takes ownership of it.
    m_simulator->SetHotPlugCallback([window](sim::HotPlugEvent event, const std::string& path) {
        auto* copy = new std::string(path);
        if (!::PostMessageW(window, kSimulatedDeviceChangeMessage,
                            event == sim::HotPlugEvent::kArrival ? 1 : 0,
                            reinterpret_cast<LPARAM>(copy))) {
            // A failed post never reaches the handler, so the copy is freed here instead of
            // leaking.
            delete copy;
        }
    });
    HidDeviceManager::Instance().UseBackend(m_simulator->Api());
    if (m_scenarioFile.empty()) {
        return;
    }
    sim::ScenarioScript script;
    std::string error;
    if (!sim::ScenarioScript::Load(std::filesystem::path(m_scenarioFile), script, error)) {
        // A person trying a scenario wants to know which line is wrong; the devices run
        // without it.
        ShowMessageBox(Utf8ToWide(error), m_hWnd, Orvo::Manager::GetDeviceName(),
                       kMessageBoxStyleOk);
        return;
    }
    m_scenario = std::make_unique<sim::ScenarioPlayer>(*m_simulator, std::move(script));
}

// Jobs asked for before StartDevices has made the worker are dropped. m_queuedJobs counts how many
// times each job code was queued.
void DeviceMainDlg::QueueJob(int jobCode) {
    if (!m_worker) {
        return;
    }
    m_worker->QueueJob(jobCode);
    ++m_queuedJobs[jobCode];
    NoteChange();
}

void DeviceMainDlg::OnJobResult(int jobCode, bool confirmed) {
    if (m_unapplied.OnJobResult(jobCode, confirmed)) {
        ShowStatusCentre();
    }
}

// A click retries only while failed jobs remain and the status centre is shown under the point.
// Otherwise it returns false and the click goes on to normal handling.
bool DeviceMainDlg::RetryUnappliedAt(POINT point) {
    if (!m_unapplied.Pending() || m_statusCentre == nullptr || !m_statusCentre->IsVisible() ||
        !m_statusCentre->GetRect().PtInRect(point)) {
        return false;
    }
    // Queued again in the order they failed; each clears itself once the mouse confirms it.
    for (const int jobCode : m_unapplied.Jobs()) {
        QueueJob(jobCode);
    }
    return true;
}

bool DeviceMainDlg::IsConnected() const {
    return m_worker && m_worker->Connection().IsConnected();
}

// Cases that break go on to the checks below the switch and then to MDialog; cases that return
// stop here.
LRESULT DeviceMainDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            if (!m_paintLog.empty()) {
                return RecordPaint(msg, wParam, lParam);
            }
            break;
        case WM_COMMAND:
            // EndApplication ends the process, so the settings check below is never reached for
            // the exit command.
            if (LOWORD(wParam) == kExitCommand) {
                EndApplication();
            }
            if (LOWORD(wParam) == kSettingsCommand) {
                OpenSettings();
                return 0;
            }
            break;
        case WM_DEVICECHANGE:
            // A device change that arrives before the worker exists is still answered with 0, but
            // it is ignored.
            if (m_worker) {
                OnDeviceChange(wParam, lParam);
            }
            return 0;
        case WM_INPUT:
            // Raw input goes to the button page first; the macro page sees it only when the button
            // page did not take it.
            if ((m_buttonPage && m_buttonPage->OnRawInput(lParam)) ||
                (m_macroPage && m_macroPage->OnRawInput(lParam))) {
                NoteChange();
            }
            break;
        case WM_LBUTTONUP:
            if (RetryUnappliedAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
                return 0;
            }
            // A click may open a drop-down list or an edit that notifies nobody; the state
            // file shows it all the same.
            NoteChange();
            break;
        case WM_ACTIVATE:
            // A capture never outlives the window's focus: the user is typing elsewhere.
            if (LOWORD(wParam) == WA_INACTIVE) {
                EndPageInteractions();
            }
            break;
        case WM_TIMER:
            // The state-file timer works as a one-shot: it is killed on its first tick and the
            // pending flag cleared, so the next NoteChange can arm it again.
            if (wParam == kUiStateTimer) {
                ::KillTimer(m_hWnd, kUiStateTimer);
                m_uiStatePending = false;
                WriteUiState();
                return 0;
            }
            if (wParam == LightPageBinding::kDragTimer && m_lightPage) {
                m_lightPage->OnDragTimer();
                NoteChange();
                return 0;
            }
            break;
        default:
            break;
    }
    if (msg == UiThreadQueue::kRunMessage) {
        m_uiQueue.RunQueued();
        return 0;
    }
    if (msg == kSimulatedDeviceChangeMessage) {
        // Takes ownership of the copy posted by the simulator's hot-plug callback; the copy is
        // freed on return even when no worker exists.
        std::unique_ptr<std::string> path(reinterpret_cast<std::string*>(lParam));
        if (m_worker) {
            m_worker->Connection().UpdateUSBDevice(
                wParam == 1 ? DeviceChangeEvent::kArrival : DeviceChangeEvent::kRemoval, *path);
        }
        // The simulated devices tell only this window; the pairing dialog hears of arrivals too.
        if (m_pairingDialog != nullptr && wParam == 1) {
            m_pairingDialog->OnInterfaceArrived(*path);
        }
        return 0;
    }
    if (msg == kTrayCallbackMessage) {
        OnTrayMessage(lParam);
        return 0;
    }
    if (msg == kEndApplicationMessage) {
        // Only the expected lParam ends the application; other posts of this message are
        // swallowed.
        if (lParam == kEndApplicationParam) {
            EndApplication();
        }
        return 0;
    }
    if (msg == kUpdateResultMessage) {
        if (m_updates) {
            m_updates->OnUpdateResult(wParam, lParam);
            NoteChange();
        }
        return 0;
    }
    if (msg == static_cast<UINT>(kProfileRequestMessage)) {
        if (m_profilePage) {
            // An import or export may show a file dialog or a message: the state file says
            // so while it is open.
            NoteChange();
            m_profilePage->OnProfileRequest(static_cast<int>(wParam), static_cast<int>(lParam));
            NoteChange();
        }
        return 0;
    }
    if (msg == kMacroMenuMessage) {
        if (m_macroPage) {
            m_macroPage->OnMacroMenu(static_cast<int>(lParam));
            NoteChange();
        }
        return 0;
    }
    // There is no return here: after the texts change, the base dialog also receives the message.
    if (msg == kLanguageChangedMessage) {
        OnLanguageChanged();
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

// Times the base paint handling and appends "<microseconds> <milliseconds since process start>" to
// the paint log. The file is opened and closed on each paint, so every line is on disk at once.
LRESULT DeviceMainDlg::RecordPaint(UINT msg, WPARAM wParam, LPARAM lParam) {
    LARGE_INTEGER frequency = {};
    LARGE_INTEGER start = {};
    LARGE_INTEGER end = {};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const LRESULT result = MDialog::OnWindowMessage(msg, wParam, lParam);
    QueryPerformanceCounter(&end);
    // With a 10,000,000 Hz counter, 2,500 ticks give 250 µs; a zero frequency logs 0 rather than
    // dividing by zero.
    const double microseconds =
        frequency.QuadPart > 0
            ? static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / frequency.QuadPart
            : 0.0;
    if (FILE* log = _wfopen(m_paintLog.c_str(), L"a")) {
        std::fprintf(log, "%.0f %.1f\n", microseconds, MillisecondsSinceProcessStart());
        std::fclose(log);
    }
    return result;
}

LRESULT DeviceMainDlg::OnSize(UINT type, int cx, int cy) {
    MDialog::OnSize(type, cx, cy);
    // Only the caption bar drags the window; the pages keep their clicks.
    const Orvo::CRect client = GetCachedClientRect();
    // The caption band spans y 1 to 50 and is inset by one pixel on both sides.
    SetCaptionRect(Orvo::CRect(1, 1, client.right - 1, 50));
    NoteChange();
    return 1;
}

LRESULT DeviceMainDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (info != nullptr) {
        // The smallest size the user can drag to is the window's start size.
        info->ptMinTrackSize = POINT{kMainWindowWidth, kMainWindowHeight};
    }
    return 0;
}

LRESULT DeviceMainDlg::OnClose() {
    // exit_mode 1 ends the process; any other value only hides the window, which stays reachable
    // from the tray.
    if (ReadRegistryInt(L"exit_mode") == 1) {
        EndApplication();
    }
    ::ShowWindow(m_hWnd, SW_HIDE);
    return 1;
}

LRESULT DeviceMainDlg::OnDestroy() {
    // Posting the quit message ends the message loop that ShowModal runs, after the window's
    // resources are released.
    DestroyMainWindow();
    PostQuitMessage(0);
    return 0;
}

void DeviceMainDlg::DestroyMainWindow() {
    // StopDevices runs first, so the worker has stopped before the queue it posts to and the wait
    // dialog it may close go away.
    StopDevices();
    OpenDialogs::SetChangeListener(nullptr);
    SettingsDatabase::Instance().Checkpoint();
    m_uiQueue.Detach();
    m_waitDialog.Reset();
    if (m_hidNotifications != nullptr) {
        UnregisterHidNotifications(m_hidNotifications);
        m_hidNotifications = nullptr;
    }
    m_trayIcon.Remove();
    if (m_worker) {
        // The connection drops the catalogue's device records before the window that owns the
        // catalogue is gone.
        m_worker->Connection().SetDeviceRecords({});
    }
    if (m_hWnd != nullptr) {
        RemovePropW(m_hWnd, Orvo::Manager::GetDeviceName());
    }
}

void DeviceMainDlg::StopDevices() {
    if (m_worker) {
        m_worker->StopWorker();
    }
}

void DeviceMainDlg::OnDeviceChange(WPARAM event, LPARAM data) {
    // Only arrivals and completed removals matter; queries and other events are ignored.
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) {
        return;
    }
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
        return;
    }
    const auto* deviceInterface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(data);
    // The name is terminated inside the size the header gives; never read past it.
    const size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    // A header whose size does not reach past the name's offset carries no name. Otherwise, e.g.
    // 40 bytes past the offset give a capacity of 20 wide characters, and wcsnlen stops at the
    // first terminator within them.
    if (header->dbch_size <= nameOffset) {
        return;
    }
    const size_t capacity = (header->dbch_size - nameOffset) / sizeof(wchar_t);
    const std::wstring name(deviceInterface->dbcc_name,
                            wcsnlen(deviceInterface->dbcc_name, capacity));
    m_worker->Connection().UpdateUSBDevice(
        event == DBT_DEVICEARRIVAL ? DeviceChangeEvent::kArrival : DeviceChangeEvent::kRemoval,
        WideToUtf8(name));
}

// A single or double left click brings the window back; releasing the right button opens the tray
// menu.
void DeviceMainDlg::OnTrayMessage(LPARAM mouseMessage) {
    switch (static_cast<UINT>(mouseMessage)) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ShowFromTray();
            break;
        case WM_RBUTTONUP:
            m_trayIcon.ShowMenu();
            break;
        default:
            break;
    }
}

void DeviceMainDlg::ShowFromTray() {
    SetForegroundWindow(m_hWnd);
    ::ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow(m_hWnd);
    BringWindowToTop(m_hWnd);
}

void DeviceMainDlg::EndApplication() {
    // The process ends at once; the worker is not waited for. The store's lock keeps the
    // checkpoint apart from a write of the worker, and leaves the settings in the file alone.
    m_trayIcon.Remove();
    SettingsDatabase::Instance().Checkpoint();
    ExitProcess(0);
}

void DeviceMainDlg::OnLanguageChanged() {
    // The settings dialog stores the new language before it tells this window, so the stored
    // value is the one to show.
    const int stored = ReadLanguageId();
    // A stored 0 keeps the current language; either way, the store is told which language is
    // current and the texts are reapplied.
    if (stored != 0) {
        const int language = NormaliseLanguageId(stored);
        SetCurrentLanguage(language);
        Orvo::Manager::SetLanguage(language);
    }
    SettingsDatabase::Instance().SetInterfaceLanguage(GetCurrentLanguage());
    ApplyTexts();
    NoteChange();
}

long DeviceMainDlg::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    switch (controlId) {
        case kCloseButtonId:
        case kMinimiseButtonId:
        case kMaximiseButtonId:
        case kSettingsButtonId:
            // Caption buttons are handled only on a click; their other codes go on to MDialog.
            if (code == kClicked) {
                OnCaptionButton(controlId);
                return 1;
            }
            break;
        // Every notification of the profile button returns 1 here, so MDialog never sees it; the
        // same holds for both pairing buttons.
        case kProfileButtonId:
            if (code == kClicked) {
                OpenProfileDialog();
            }
            return 1;
        case kTabStripId:
            if (code == kTabSelected) {
                OnTabSelected(static_cast<int>(wParam));
                return 1;
            }
            break;
        case kDeviceListId:
            if (code == kDeviceOpened) {
                OnDeviceOpened();
                return 1;
            }
            break;
        case kFactoryResetButtonId:
            if (code == kClicked) {
                OnFactoryReset();
                return 1;
            }
            break;
        case kPairingButtonId:
        case kPairingButton2Id:
            if (code == kClicked) {
                StartPairing();
            }
            return 1;
        case kMouseFirmwareCheckId:
        case kReceiverFirmwareCheckId:
            if (code == kClicked) {
                QueueJob(controlId == kMouseFirmwareCheckId ? job::kMouseFirmwareCheck
                                                            : job::kReceiverFirmwareCheck);
                return 1;
            }
            break;
        case kMacroTabButtonId:
            if (code == kClicked) {
                SelectTabItem(kMacroTab);
                return 1;
            }
            break;
        case kMouseSettingsButtonId:
            if (code == kClicked) {
                // Opens the system's mouse control panel.
                ShellExecuteW(m_hWnd, L"open", L"control.exe", L"/name Microsoft.Mouse", nullptr,
                              SW_SHOWNORMAL);
                return 1;
            }
            break;
        default:
            // Any other control goes through the page router. A notification it takes counts as a
            // UI change, and the rest reach MDialog.
            if (RoutePageNotification(controlId, code, wParam, lParam)) {
                NoteChange();
                return 1;
            }
            break;
    }
    return MDialog::OnMessage(controlId, code, wParam, lParam);
}

// Without a handler log this only routes. With a log it times the route and appends
// "<microseconds> <controlId> <code>", but only for notifications that were routed.
bool DeviceMainDlg::RoutePageNotification(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if (m_handlerLog.empty()) {
        return m_pageRouter.Route(controlId, code, wParam, lParam);
    }
    LARGE_INTEGER frequency = {};
    LARGE_INTEGER start = {};
    LARGE_INTEGER end = {};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const bool routed = m_pageRouter.Route(controlId, code, wParam, lParam);
    QueryPerformanceCounter(&end);
    if (routed && frequency.QuadPart > 0) {
        const double microseconds =
            static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 / frequency.QuadPart;
        if (FILE* log = _wfopen(m_handlerLog.c_str(), L"a")) {
            std::fprintf(log, "%.0f %u %u\n", microseconds, controlId, code);
            std::fclose(log);
        }
    }
    return routed;
}

void DeviceMainDlg::OnDeviceOpened() {
    if (m_deviceList == nullptr || !m_worker) {
        return;
    }
    // The selection is remembered in the effects before the connection switches to the opened
    // device.
    m_effects->RememberSelection(m_deviceList->GetSelectDevice());
    m_worker->Connection().SelectDevice();
    NoteChange();
}

void DeviceMainDlg::OnFactoryReset() {
    if (!IsConnected()) {
        ShowMessageBox(GetLanguageText(kNotConnectedText), m_hWnd,
                       GetLanguageText(kNoticeTitleText), kMessageBoxStyleOk);
        return;
    }
    NoteChange();
    const int answer =
        ShowMessageBox(GetLanguageText(kFactoryResetQuestionText), m_hWnd,
                       GetLanguageText(kFactoryResetTitleText), kMessageBoxStyleQuestion);
    NoteChange();
    // Only the accepting answer resets: Alt+F4 (0), a box closed because the device went
    // away (2) or one that could not open (-1) leave the mouse and the store as they are.
    if (answer != kMessageBoxAccepted || !IsConnected()) {
        return;
    }
    // The dialog exists before the job is queued, so the worker's close always finds it.
    WaitDlg* wait = m_waitDialog.Renew();
    m_profilePage->ResetCurrentProfile();
    // The connection is marked as not having read the mouse's data, after the page's current
    // profile has been reset.
    m_worker->Connection().SetDataRead(false);
    // Renew may give null; then no wait dialog is shown, and the steps above still took effect.
    if (wait != nullptr) {
        NoteChange();
        wait->ShowModalOver(m_hWnd);
    }
    NoteChange();
}

void DeviceMainDlg::OnCaptionButton(UINT controlId) {
    switch (controlId) {
        case kCloseButtonId:
            OnClose();
            break;
        case kMinimiseButtonId:
            ::ShowWindow(m_hWnd, SW_MINIMIZE);
            break;
        case kMaximiseButtonId: {
            // maximise is true when the window is not zoomed. The button's image then offers
            // restore, and after a restore it offers maximise again.
            const bool maximise = ::IsZoomed(m_hWnd) == FALSE;
            ::ShowWindow(m_hWnd, maximise ? SW_MAXIMIZE : SW_RESTORE);
            if (m_maximiseButton != nullptr) {
                m_maximiseButton->SetImage(
                    maximise ? L"sysbtn_restore.png" : L"sysbtn_maximize.png", 4);
                m_maximiseButton->UpdateControl(TRUE);
            }
            break;
        }
        case kSettingsButtonId:
            OpenSettings();
            break;
        default:
            break;
    }
}

void DeviceMainDlg::EnsureLightRows() {
    // A current profile of 0 or below gets no default light rows.
    if (m_pageContext && m_pageContext->CurrentProfile() > 0) {
        m_pageContext->Store().EnsureDefaultLights(m_pageContext->CurrentProfile());
    }
}

void DeviceMainDlg::OpenProfileDialog() {
    // The main window takes clicks while the dialog is open; one on this button again only
    // closes it.
    if (!m_profilePage || !m_pageContext || m_profileButton == nullptr || m_profileDialogOpen) {
        return;
    }
    if (!m_profilePage->CanOpenProfileDialog()) {
        return;
    }
    RECT button = m_profileButton->GetRect();
    ClientToScreen(&button);
    // The flag is raised exactly for the length of the modal RunProfileDialog, and both changes
    // reach the state file through NoteChange.
    m_profileDialogOpen = true;
    NoteChange();
    RunProfileDialog(SettingsDatabase::Instance(), m_pageContext->CurrentProfile(), m_hWnd, button);
    m_profileDialogOpen = false;
    NoteChange();
}

void DeviceMainDlg::StartPairing() {
    // A second pairing is not started while m_pairingDialog is set; the dialog's callback sets it
    // once the dialog exists.
    if (!m_worker || !m_dialogs || m_pairingDialog != nullptr) {
        return;
    }
    NoteChange();
    const int answer =
        m_dialogs->Confirm(kPairingTitleText, kPairingQuestionText, kMessageStyleTwoAnswers);
    NoteChange();
    if (answer != kAnswerAccepted) {
        return;
    }
    // The main worker lets go of the device at its next job boundary; the pairing worker
    // waits for that before it sends.
    m_worker->RequestPairing(true);
    // The callback hands the dialog to this window, so simulated arrivals can be forwarded to it
    // through OnInterfaceArrived.
    RunPairingDialog(
        m_hWnd, HidDeviceManager::Instance(), [this] { return m_worker->PairingQuiet(); },
        [this](DonglePairDlg* dialog) {
            m_pairingDialog = dialog;
            NoteChange();
        });
    // Once the dialog returns, the main worker is released, and kDeviceArrived makes it look at
    // the devices again, whether or not pairing succeeded.
    m_worker->RequestPairing(false);
    QueueJob(job::kDeviceArrived);
}

void DeviceMainDlg::OpenSettings() {
    // The tray's command can arrive while the dialog is already open.
    if (m_settingsOpen || !m_catalogue) {
        return;
    }
    m_settingsOpen = true;
    const SoftwareInfo& software = m_catalogue->Software();
    SettingDlg dialog(software.upgradeUrl, software.websiteUrl);
    NoteChange();
    dialog.DoModal(m_hWnd, software.version);
    m_settingsOpen = false;
    NoteChange();
}

void DeviceMainDlg::SetProfileLabel(const std::wstring& name) {
    if (m_profileButton != nullptr) {
        m_profileButton->SetControlTitle(name.c_str());
        m_profileButton->SetUpdate(0, Orvo::ColorRef(0));
        m_profileButton->UpdateControl(TRUE);
    }
    NoteChange();
}

void DeviceMainDlg::RefreshProfileLabel() {
    if (m_worker && m_pageContext) {
        // A profile number above zero from the mouse replaces the page's current profile, while 0
        // or below keeps the page's choice. The label changes only when the store has a name for
        // the resulting profile.
        const int profile = m_worker->MouseState().currentProfile;
        if (profile > 0 && profile != m_pageContext->CurrentProfile()) {
            m_pageContext->SetCurrentProfile(profile);
        }
        std::wstring name;
        if (SettingsDatabase::Instance().GetProfileName(m_pageContext->CurrentProfile(), name)) {
            SetProfileLabel(name);
        }
    }
    NoteChange();
}

void DeviceMainDlg::DisableInputMethod() {
    // With no input context associated, IME composition is off for this window.
    ImmAssociateContext(m_hWnd, nullptr);
}

// After a reload, the worker's lighting flag, the page's device type, the profiles and the store
// check are all refreshed from the new description, in that order.
void DeviceMainDlg::LoadDeviceDescription(int deviceType) {
    if (!m_catalogue) {
        return;
    }
    m_catalogue->LoadDeviceDescription(deviceType);
    if (m_worker) {
        m_worker->SetLightingAvailable(m_catalogue->HasLighting());
    }
    if (m_pageContext) {
        m_pageContext->SetDeviceType(m_catalogue->CurrentDeviceType());
    }
    if (m_profilePage) {
        m_profilePage->LoadProfiles();
    }
    ReportStoreProblem();
    NoteChange();
}

void DeviceMainDlg::ReportStoreProblem() {
    const SettingsDatabase& store = SettingsDatabase::Instance();
    // A text number of 0 means no problem; clearing the remembered message then lets a later
    // problem be shown again.
    const int text = StoreProblemText(store.State());
    if (text == 0) {
        m_reportedStoreProblem.clear();
        return;
    }
    const std::wstring message =
        FillTextPattern(GetLanguageText(text), {Utf8ToWide(store.GetPath())});
    // A model's file is named once, not again on every rebuild that reopens it.
    if (message == m_reportedStoreProblem) {
        return;
    }
    m_reportedStoreProblem = message;
    // Shown once the window's own start-up or device change has ended, never from inside it.
    m_uiQueue.Post([this, message] { ShowStoreProblem(message, kStoreProblemReshows); });
}

// With kStoreProblemReshows = 5, the box can come back five times after declines, six showings in
// all. The chain stops as soon as the remembered message changes or is cleared.
void DeviceMainDlg::ShowStoreProblem(const std::wstring& message, int reshows) {
    NoteChange();
    const int answer = ShowMessageBox(message, m_hWnd, GetLanguageText(kStoreProblemTitleText),
                                      kMessageBoxStyleOk);
    NoteChange();
    // A device-list rebuild closes every open box as declined. This one is about the file,
    // not the device, so it comes back until the user has closed it (a bounded number of
    // times, in case the devices keep changing).
    if (answer == kMessageBoxDeclined && reshows > 0 && message == m_reportedStoreProblem) {
        m_uiQueue.Post([this, message, reshows] { ShowStoreProblem(message, reshows - 1); });
    }
}

void DeviceMainDlg::NoteChange() {
    // The first change arms a 50 ms timer, and later changes do nothing while it is pending, so a
    // burst gives one write. If SetTimer fails, the flag stays false and the next change tries
    // again.
    if (m_uiState && m_hWnd != nullptr && !m_uiStatePending) {
        m_uiStatePending = ::SetTimer(m_hWnd, kUiStateTimer, 50, nullptr) != 0;
    }
}

}  // namespace tavik
