#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/config/page_context.h"
#include "app/config/profile_page.h"
#include "app/config/unapplied_settings.h"
#include "app/device/computer_functions.h"
#include "app/device/device_connection.h"
#include "app/device/report_trace.h"
#include "app/device/window_effects.h"
#include "app/frame/low_battery_notice.h"
#include "app/frame/main_window_geometry.h"
#include "app/frame/pages/bound_page.h"
#include "app/frame/tray_icon.h"
#include "app/frame/ui_thread_queue.h"
#include "app/services/wait_dlg.h"
#include "orvo/dialog.h"

namespace Orvo {
class BatteryCtrl;
class CDeviceList;
class CDeviceState;
class CIconButton;
class CImageButton;
class DPIControl;
class DPISlider;
class MButton;
class MControlFont;
class MPicture;
class MTabCtrl;
class MTabLayout;
class MText;
class MouseCtrl;
}  // namespace Orvo

namespace tavik {

namespace sim {
class DeviceSimulator;
class ScenarioPlayer;
}  // namespace sim
class DeviceCatalogue;
class DeviceWorker;
class Dialogs;
class DonglePairDlg;
class MainWindowEffects;
class ProfileTransfer;
class MainWindowUpdates;
class UiStateFile;

// The application's only top-level window: the skinned 1280 x 780 frame with caption, left
// tab strip, page area and status bar, and the home view listing the attached devices. It
// owns the device worker and every device-link object the pages read; the worker reaches it
// only through MainWindowEffects, which posts each effect to this window's thread.
class ButtonPageBinding;
class Clock;
class LightPageBinding;
class MacroPageBinding;
class PerformancePageBinding;
class TextPageBinding;

class DeviceMainDlg : public Orvo::MDialog, private ProfileView {
public:
    // With simulated devices, `scenarioFile` (may be empty) is a scenario played on them.
    DeviceMainDlg(bool useSimulatedDevices, std::wstring scenarioFile);
    ~DeviceMainDlg() override;
    DeviceMainDlg(const DeviceMainDlg&) = delete;
    DeviceMainDlg& operator=(const DeviceMainDlg&) = delete;

    // Every report written and read goes to this file while the window runs (empty: none).
    void SetTraceFile(std::wstring path) { m_traceFile = std::move(path); }
    // Creates the window, shown or hidden in the tray, and runs it until it is destroyed.
    void RunModal(bool visible);

    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void InitUI(const Orvo::CRect& clientRect) override;
    void UISize(const Orvo::CRect& clientRect) override;
    long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR) override {}
    LRESULT OnSize(UINT type, int cx, int cy) override;
    // The pages are laid out for 1280 x 780 and up: the window is never sized below it.
    LRESULT OnGetMinMaxInfo(MINMAXINFO* info) override;
    LRESULT OnClose() override;
    LRESULT OnDestroy() override;
    // Stops the worker (bounded), removes the tray icon, empties the device records and
    // destroys the window.
    virtual void DestroyMainWindow();

    // What MainWindowEffects runs on this window's thread.
    void ShowView(MainView view);
    void ShowBattery(int level, int charging);
    void ShowStatusText(int languageText);
    void ShowFirmwareLabels(const std::wstring& mouse, const std::wstring& receiver);
    void ShowDpiStage(int stageIndex);
    void ShowMousePicture(const std::wstring& picture);
    void ShowLightTab(bool available);
    void ClearMouseButtons();
    void AddMouseButton(const std::wstring& name, int keyValue, int direction, POINT from,
                        POINT to);
    void ShowApplicationVersion(const std::wstring& text);
    void LoadDeviceDescription(int deviceType);
    // Names the settings file and what is wrong with it when the last open found it unusable.
    void ReportStoreProblem();
    void ShowStoreProblem(const std::wstring& message, int reshows);
    void RefreshPerformancePage();
    void RefreshButtonPage();
    void RefreshLightPage();
    // After a read of the mouse or a factory reset: lists the macros again (a running
    // recording ends and keeps what it recorded), then the text snippets.
    void RefreshMacroPage();
    void RefreshProfileLabel();
    // Gives the current profile its default light rows when it has none; any thread (the
    // store locks itself).
    void EnsureLightRows();
    // The status bar names the profile the send-all job wrote, or the parts that failed.
    void ShowProfileApplied(const std::vector<int>& failedJobs);
    void DisableInputMethod();
    // Closes and hides what belongs to the old device; the message boxes and the wait dialog
    // are closed by the caller's thread already.
    void CloseOwnedPopups();
    Orvo::CDeviceList* DeviceList() { return m_deviceList; }
    // Something the window shows changed: the test state file (when asked for) follows.
    void NoteChange();

private:
    void SetProfileLabel(const std::wstring& name) override;

    void CreateFrameControls(const Orvo::CRect& client);
    void CreateHomeView();
    void CreatePages();
    void CreateSystemPage();
    void ApplyTexts();
    void LayOutPages(const MainWindowGeometry& geometry);

    void StartDevices();
    void StartSimulatedDevices();
    void OnDeviceChange(WPARAM event, LPARAM data);
    void OnTrayMessage(LPARAM mouseMessage);
    void ShowFromTray();
    [[noreturn]] void EndApplication();
    void StopDevices();
    void OnLanguageChanged();
    void OnTabSelected(int index);
    // Selects the tab with this item id, as a click on it would.
    void SelectTabItem(UINT itemId);
    // Ends what a page holds open: an edit, a key capture.
    void EndPageInteractions();
    void OnDeviceOpened();
    void OnFactoryReset();
    // The profile button: the profile dialog above it, or the message that needs a mouse.
    void OpenProfileDialog();
    // The pairing button: asks, then runs the pairing dialog while the main worker keeps off
    // the device; re-reads the devices (job 2) when it closes.
    void StartPairing();
    void OnCaptionButton(UINT controlId);
    // Opens the settings dialog modally with the application's version (42, command 102).
    void OpenSettings();
    void QueueJob(int jobCode);
    // Passes a notification to the page that owns the control; its time goes to the handler
    // log when one is asked for.
    bool RoutePageNotification(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam);
    // A send job ended on the worker: an unconfirmed setting is named in the status bar.
    void OnJobResult(int jobCode, bool confirmed);
    // The status bar's centre: the unapplied setting, else the firmware versions.
    void ShowStatusCentre();
    // A click on the status bar's centre sends the unapplied settings again.
    bool RetryUnappliedAt(POINT point);
    bool IsConnected() const;
    void WriteUiState();
    LRESULT RecordPaint(UINT msg, WPARAM wParam, LPARAM lParam);

    // Device link.
    bool m_useSimulatedDevices = false;
    std::wstring m_scenarioFile;
    std::wstring m_traceFile;
    ReportTraceFile m_trace;
    TrayIcon m_trayIcon;
    LowBatteryNotice m_lowBatteryNotice;
    void* m_hidNotifications = nullptr;
    std::unique_ptr<sim::DeviceSimulator> m_simulator;
    std::unique_ptr<sim::ScenarioPlayer> m_scenario;
    UiThreadQueue m_uiQueue;
    std::unique_ptr<MainWindowEffects> m_effects;
    std::unique_ptr<DeviceCatalogue> m_catalogue;
    std::unique_ptr<DeviceTypePreference> m_deviceTypePreference;
    std::unique_ptr<ComputerFunctions> m_computerFunctions;
    std::unique_ptr<PageContext> m_pageContext;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<ProfilePage> m_profilePage;
    std::unique_ptr<ProfileTransfer> m_profileTransfer;
    DonglePairDlg* m_pairingDialog = nullptr;  // while it runs; owned by StartPairing
    bool m_profileDialogOpen = false;
    std::unique_ptr<ButtonPageBinding> m_buttonPage;
    std::unique_ptr<PerformancePageBinding> m_performancePage;
    std::unique_ptr<LightPageBinding> m_lightPage;
    std::shared_ptr<Clock> m_clock;  // the recording's delays
    std::unique_ptr<MacroPageBinding> m_macroPage;
    std::unique_ptr<TextPageBinding> m_textPage;
    PageRouter m_pageRouter;  // control id -> the page that owns the control
    UnappliedSettings m_unapplied;
    KeptWaitDlg m_waitDialog;
    std::unique_ptr<UiStateFile> m_uiState;
    bool m_uiStatePending = false;    // its write is waiting on the timer
    std::map<int, int> m_queuedJobs;  // UI thread: job code -> times this window queued it
    int m_currentTab = 1;
    bool m_settingsOpen = false;
    MainView m_view = MainView::kDeviceList;
    int m_statusText = 0;
    std::wstring m_mouseVersion;
    std::wstring m_receiverVersion;
    std::wstring m_reportedStoreProblem;  // the settings-file message shown last, if any
    std::wstring m_applicationVersion;
    std::wstring m_paintLog;
    std::wstring m_handlerLog;  // TAVIK_HANDLER_LOG: the time of every page handler

    // Frame controls: owned by the paint manager.
    Orvo::MPicture* m_background = nullptr;
    Orvo::MPicture* m_captionBar = nullptr;
    Orvo::MPicture* m_statusBar = nullptr;
    Orvo::MPicture* m_leftPanel = nullptr;
    Orvo::MPicture* m_logo = nullptr;
    Orvo::MPicture* m_captionPicture = nullptr;
    Orvo::MText* m_title = nullptr;
    Orvo::MText* m_version = nullptr;
    Orvo::MText* m_statusCentre = nullptr;
    Orvo::CImageButton* m_closeButton = nullptr;
    Orvo::CImageButton* m_maximiseButton = nullptr;
    Orvo::CImageButton* m_minimiseButton = nullptr;
    Orvo::CImageButton* m_settingsButton = nullptr;
    Orvo::BatteryCtrl* m_battery = nullptr;
    Orvo::CDeviceState* m_connectionState = nullptr;
    Orvo::CIconButton* m_profileButton = nullptr;
    std::vector<Orvo::MTabLayout*> m_pages;  // 49 home, 50 buttons, 51 DPI, 52 macros, 53 light,
                                             // 54 text, 55 device settings
    Orvo::MTabCtrl* m_tabs = nullptr;
    Orvo::CDeviceList* m_deviceList = nullptr;
    Orvo::MText* m_deviceListHint = nullptr;
    Orvo::MPicture* m_noConnectionPicture = nullptr;
    Orvo::MText* m_noConnectionText = nullptr;
    std::vector<Orvo::MButton*> m_homeButtons;
    std::vector<Orvo::MButton*> m_systemButtons;
    // Controls whose whole text is one language text, with its number.
    std::vector<std::pair<Orvo::MControlFont*, int>> m_textLabels;

    // The worker's update-job handler: it goes after the worker has stopped.
    std::unique_ptr<MainWindowUpdates> m_updates;
    // Declared last: destroyed first, so it stops before what it uses goes away.
    std::unique_ptr<DeviceWorker> m_worker;
};

}  // namespace tavik
