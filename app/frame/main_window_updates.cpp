/*
 * Bridges the firmware update machinery to the main window. FirmwareUpdateJobs runs on the
 * worker's thread through the handler Install sets, and reaches the window through the
 * FirmwareUpdateHost methods here, which post message 1692 with a result. OnUpdateResult takes
 * that message on the UI thread and hands it to FirmwarePrompts. The prompts ask and inform
 * through the FirmwarePromptUi methods, and can end in StartFlash. The object owns the transport,
 * the jobs and the prompts; the jobs hold the transport by reference, so the transport is declared
 * first, built first and destroyed last.
 */
#include "app/frame/main_window_updates.h"

#include <shellapi.h>

#include <system_error>
#include <utility>

#include "app/device/device_worker.h"
#include "app/device/hid_device_manager.h"
#include "app/device/job_queue.h"
#include "app/frame/registry_settings.h"
#include "app/frame/startup.h"
#include "app/services/language_text.h"
#include "app/services/ui_message_box.h"
#include "app/update/burn_output.h"
#include "app/update/upgrade_dlg.h"
#include "app/update/wininet_transport.h"
#include "orvo/manager.h"

namespace tavik {

namespace {

constexpr int kFlashTitleText = 587;
constexpr int kFlashWarningText = 596;
constexpr int kWirelessMode = 1;
// The product ids the burn tool flashes.
constexpr int kMouseProductId = 0x6D2C;
constexpr int kDongleProductId = 0x642C;

}  // namespace

MainWindowUpdates::MainWindowUpdates(HWND window, DeviceWorker& worker,
                                     const std::wstring& softwareBase,
                                     std::function<void(int)> queueJob)
    : m_window(window),
      m_worker(worker),
      m_queueJob(std::move(queueJob)),
      m_transport(std::make_unique<WinInetTransport>(window)) {
    // The private bases are converted here, inside the class, where that conversion is allowed;
    // the jobs and prompts see only these interfaces.
    FirmwareUpdateHost& host = *this;
    FirmwarePromptUi& ui = *this;
    m_jobs =
        std::make_unique<FirmwareUpdateJobs>(UpdateServerFromEnvironment(softwareBase),
                                             GetDataDirectory() + L"temp\\", *m_transport, host);
    m_prompts =
        std::make_unique<FirmwarePrompts>(ui, [](int number) { return GetLanguageText(number); });
}

MainWindowUpdates::~MainWindowUpdates() = default;

void MainWindowUpdates::Install() {
    // Each job code the worker hands over as an update job goes to FirmwareUpdateJobs::Run on the
    // worker's thread, through a capture of this.
    m_worker.SetUpdateJobHandler([this](int jobCode) { return m_jobs->Run(jobCode); });
}

void MainWindowUpdates::OnUpdateResult(WPARAM target, LPARAM result) {
    // Any target other than update_result::kMouse is read as the dongle.
    const FirmwareTarget which = static_cast<int>(target) == update_result::kMouse
                                     ? FirmwareTarget::kMouse
                                     : FirmwareTarget::kDongle;
    m_prompts->OnUpdateResult(static_cast<int>(target), static_cast<int>(result),
                              m_jobs->NewVersion(which));
}

std::wstring MainWindowUpdates::CurrentFirmwareVersion(FirmwareTarget target) {
    const ConnectedMouseState mouse = m_worker.MouseState();
    return target == FirmwareTarget::kMouse ? mouse.mouseVersion : mouse.receiverVersion;
}

void MainWindowUpdates::PostUpdateResult(FirmwareTarget target, int result) {
    PostMessageW(m_window, kUpdateResultMessage, UpdateResultTarget(target), result);
}

void MainWindowUpdates::QueueJob(int jobCode) {
    m_worker.QueueJob(jobCode);
}

bool MainWindowUpdates::AutomaticChecksEnabled() {
    // A missing value reads as 1, so automatic checks stay on unless the setting is stored as 0.
    return ReadRegistryIntOr(kAutoUpdateCheckValue, 1) != 0;
}

bool MainWindowUpdates::IsMessageBoxOpen() {
    return tavik::IsMessageBoxOpen();
}

void MainWindowUpdates::ShowMessage(int titleText, const std::wstring& message) {
    ShowMessageBox(message, m_window, GetLanguageText(titleText), kMessageBoxStyleOk);
}

bool MainWindowUpdates::Ask(int titleText, const std::wstring& question) {
    return ShowMessageBox(question, m_window, GetLanguageText(titleText),
                          kMessageBoxStyleQuestion) == kMessageBoxAccepted;
}

bool MainWindowUpdates::IsWireless() {
    return HidDeviceManager::Instance().GetCurrentDevMode() == kWirelessMode;
}

void MainWindowUpdates::QueueUiJob(int jobCode) {
    m_queueJob(jobCode);
}

void MainWindowUpdates::StartFlash(FirmwareTarget target) {
    const std::filesystem::path package = m_jobs->PackagePath(target);
    std::error_code error;
    // Nothing is flashed without a package file; a filesystem error is kept in error and treated
    // like a missing file.
    if (package.empty() || !std::filesystem::is_regular_file(package, error)) {
        return;
    }
    const std::wstring batchFile =
        std::wstring(Orvo::Manager::GetProgramDirectory()) + L"DFU_FAIL_DEL_REG.bat";
    // The runas verb asks Windows for elevation; the call's result is not checked, and the warning
    // below shows either way.
    ShellExecuteW(m_window, L"runas", batchFile.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ShowMessage(kFlashTitleText, GetLanguageText(kFlashWarningText));
    // No device-list rebuild while the device restarts into its updater and back.
    m_worker.Connection().SetUpgrading(true);
    HidDeviceManager& devices = HidDeviceManager::Instance();
    const int deviceType = devices.GetCurDeviceType();
    const bool dongle = target == FirmwareTarget::kDongle;
    // The burn tool runs only for device types 101 and 102, and only while the product id matching
    // the target is present; otherwise the upgrading flag is just set and cleared.
    if ((deviceType == 101 || deviceType == 102) &&
        devices.IsDevicePresent(dongle ? kDongleProductId : kMouseProductId)) {
        UpgradeDlg flashing;
        flashing.DoModal(m_window, BurnToolCommandLine(Orvo::Manager::GetProgramDirectory(), dongle,
                                                       package.wstring()));
    }
    // Cleared whether or not the burn tool ran, after DoModal has returned.
    m_worker.Connection().SetUpgrading(false);
    if (target == FirmwareTarget::kDongle) {
        // After a receiver flash the mouse firmware check is queued as well.
        m_queueJob(job::kMouseFirmwareAutoCheck);
    }
}

}  // namespace tavik
