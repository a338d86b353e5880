#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/update/update_jobs.h"
#include "app/update/update_prompts.h"

namespace tavik {

class DeviceWorker;
class WinInetTransport;

// Message 1692: a firmware job's result for the main window.
constexpr UINT kUpdateResultMessage = 1692;

// The firmware updates of the main window: the worker's update jobs (checks after reads and
// on request, downloads), the questions their results ask on the UI thread, and the flashing
// a downloaded package starts.
class MainWindowUpdates : private FirmwareUpdateHost, private FirmwarePromptUi {
public:
    // `queueJob` queues on the main window's job queue from the UI thread.
    MainWindowUpdates(HWND window, DeviceWorker& worker, const std::wstring& softwareBase,
                      std::function<void(int)> queueJob);
    ~MainWindowUpdates() override;
    MainWindowUpdates(const MainWindowUpdates&) = delete;
    MainWindowUpdates& operator=(const MainWindowUpdates&) = delete;

    // Makes the firmware jobs the worker's update-job handler. The worker must be stopped
    // before this object goes.
    void Install();
    // Message 1692, on the UI thread.
    void OnUpdateResult(WPARAM target, LPARAM result);

private:
    // FirmwareUpdateHost: the worker's thread.
    std::wstring CurrentFirmwareVersion(FirmwareTarget target) override;
    void PostUpdateResult(FirmwareTarget target, int result) override;
    void QueueJob(int jobCode) override;
    bool AutomaticChecksEnabled() override;

    // FirmwarePromptUi: the UI thread.
    bool IsMessageBoxOpen() override;
    void ShowMessage(int titleText, const std::wstring& message) override;
    bool Ask(int titleText, const std::wstring& question) override;
    bool IsWireless() override;
    void QueueUiJob(int jobCode) override;
    void StartFlash(FirmwareTarget target) override;

    HWND m_window;           // not owned
    DeviceWorker& m_worker;  // not owned
    std::function<void(int)> m_queueJob;
    std::unique_ptr<WinInetTransport> m_transport;
    std::unique_ptr<FirmwareUpdateJobs> m_jobs;
    std::unique_ptr<FirmwarePrompts> m_prompts;
};

}  // namespace tavik
