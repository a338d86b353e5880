/*
 * Carries the device engine's display calls to DeviceMainDlg and runs each one on the window's
 * thread. OnWindowThread runs the work at once when the caller is already on the thread recorded
 * at construction, and otherwise posts it to UiThreadQueue, so every window call happens on that
 * one thread. Most list and state methods first call the HeadlessWindow version, so that state is
 * current before the window catches up. The two firmware labels are shared with the posted work
 * under m_labelLock. Message boxes and the wait dialog are closed from the calling thread, while
 * the window's own popups are closed on its thread.
 */
#include "app/frame/main_window_effects.h"

#include <utility>

#include "app/frame/device_main_dlg.h"
#include "app/frame/ui_thread_queue.h"
#include "app/services/ui_message_box.h"
#include "app/services/wait_dlg.h"
#include "orvo/device_list.h"

namespace tavik {

// The thread that runs the constructor is taken as the window's thread, so the object must be
// built on it. If it were built elsewhere, calls from the real window thread would be queued and
// calls from the building thread would run inline, off the window's thread.
MainWindowEffects::MainWindowEffects(DeviceMainDlg& window, UiThreadQueue& queue,
                                     KeptWaitDlg& waitDialog)
    : m_window(window),
      m_queue(queue),
      m_waitDialog(waitDialog),
      m_windowThread(GetCurrentThreadId()) {}

// Inline work finishes before the caller goes on. Posted work runs later in queue order and holds
// this, so the object must outlive anything still queued.
void MainWindowEffects::OnWindowThread(std::function<void()> work) {
    if (GetCurrentThreadId() == m_windowThread) {
        work();
        return;
    }
    m_queue.Post(std::move(work));
}

void MainWindowEffects::SetBatteryInfo(int level, int charging) {
    OnWindowThread([this, level, charging] { m_window.ShowBattery(level, charging); });
}

void MainWindowEffects::SetDeviceBattery(int deviceType, int level, int charging) {
    HeadlessWindow::SetDeviceBattery(deviceType, level, charging);
    OnWindowThread([this, deviceType, level, charging] {
        // The list may not exist yet, but the change is still noted. The list's call takes
        // charging before level, the reverse of this method's parameter order.
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->SetDeviceBattery(deviceType, charging, level);
        }
        m_window.NoteChange();
    });
}

// The label is stored under the lock before posting, and the posted work reads both labels under
// the same lock when it runs. Two quick calls therefore each show the newest pair, not the values
// at the time of the call.
void MainWindowEffects::SetMouseVersionLabel(const std::wstring& text) {
    {
        std::lock_guard<std::mutex> hold(m_labelLock);
        m_mouseLabel = text;
    }
    OnWindowThread([this] {
        std::lock_guard<std::mutex> hold(m_labelLock);
        m_window.ShowFirmwareLabels(m_mouseLabel, m_receiverLabel);
    });
}

// Mirrors SetMouseVersionLabel for the other label. The shared lock keeps the posted reader from
// seeing a string while it is being written.
void MainWindowEffects::SetReceiverVersionLabel(const std::wstring& text) {
    {
        std::lock_guard<std::mutex> hold(m_labelLock);
        m_receiverLabel = text;
    }
    OnWindowThread([this] {
        std::lock_guard<std::mutex> hold(m_labelLock);
        m_window.ShowFirmwareLabels(m_mouseLabel, m_receiverLabel);
    });
}

void MainWindowEffects::SelectDpiStage(int stageIndex) {
    OnWindowThread([this, stageIndex] { m_window.ShowDpiStage(stageIndex); });
}

void MainWindowEffects::RefreshButtonPage() {
    OnWindowThread([this] { m_window.RefreshButtonPage(); });
}

void MainWindowEffects::RefreshMacroPage() {
    OnWindowThread([this] { m_window.RefreshMacroPage(); });
}

void MainWindowEffects::RefreshPerformancePage() {
    OnWindowThread([this] { m_window.RefreshPerformancePage(); });
}

void MainWindowEffects::RefreshLightPage() {
    // The rows first, on the calling thread: the send that follows a read or a switch finds
    // the profile's lighting whether or not the page has shown it yet.
    m_window.EnsureLightRows();
    OnWindowThread([this] { m_window.NoteChange(); });
}

void MainWindowEffects::ClearDeviceList() {
    HeadlessWindow::ClearDeviceList();
    OnWindowThread([this] {
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->ClearList();
        }
        m_window.NoteChange();
    });
}

void MainWindowEffects::AddDeviceListItem(const std::wstring& name, int deviceType,
                                          const std::wstring& picturePath) {
    HeadlessWindow::AddDeviceListItem(name, deviceType, picturePath);
    OnWindowThread([this, name, deviceType, picturePath] {
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->AddDevice(name.c_str(), deviceType, picturePath.c_str());
        }
        m_window.NoteChange();
    });
}

void MainWindowEffects::SetAllDeviceState(ConnectState state) {
    HeadlessWindow::SetAllDeviceState(state);
    OnWindowThread([this, state] {
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->SetAllDeviceState(static_cast<int>(state));
        }
        m_window.NoteChange();
    });
}

void MainWindowEffects::SetDeviceState(int deviceType, DeviceMode mode, ConnectState state) {
    HeadlessWindow::SetDeviceState(deviceType, mode, state);
    OnWindowThread([this, deviceType, mode, state] {
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->SetDeviceState(deviceType, static_cast<int>(mode), static_cast<int>(state));
        }
        m_window.NoteChange();
    });
}

// Unlike the other list updates, neither this method nor SetSelectDevice notes a change after the
// list call.
void MainWindowEffects::SetDeviceVersion(int deviceType, int releaseNumber) {
    HeadlessWindow::SetDeviceVersion(deviceType, releaseNumber);
    OnWindowThread([this, deviceType, releaseNumber] {
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->SetDeviceVersion(deviceType, releaseNumber);
        }
    });
}

void MainWindowEffects::SetSelectDevice(int deviceType) {
    HeadlessWindow::SetSelectDevice(deviceType);
    OnWindowThread([this, deviceType] {
        if (Orvo::CDeviceList* list = m_window.DeviceList()) {
            list->SetSelectDevice(deviceType);
        }
    });
}

void MainWindowEffects::SetStatusText(int languageText) {
    HeadlessWindow::SetStatusText(languageText);
    OnWindowThread([this, languageText] { m_window.ShowStatusText(languageText); });
}

void MainWindowEffects::ShowView(MainView view) {
    HeadlessWindow::ShowView(view);
    OnWindowThread([this, view] { m_window.ShowView(view); });
}

void MainWindowEffects::LoadDeviceDescription(int deviceType) {
    // The selection runs on the window's thread and queues its job right after this: the
    // description and the store of the new model must be in place before that job runs.
    OnWindowThread([this, deviceType] { m_window.LoadDeviceDescription(deviceType); });
}

void MainWindowEffects::SetApplicationVersionLabel(const std::wstring& text) {
    OnWindowThread([this, text] { m_window.ShowApplicationVersion(text); });
}

void MainWindowEffects::SetMousePicture(const std::wstring& picture) {
    OnWindowThread([this, picture] { m_window.ShowMousePicture(picture); });
}

void MainWindowEffects::SetLightingAvailable(bool available) {
    OnWindowThread([this, available] { m_window.ShowLightTab(available); });
}

void MainWindowEffects::ClearMouseButtons() {
    OnWindowThread([this] { m_window.ClearMouseButtons(); });
}

// [=] copies the name and all six numbers into the work along with this. The POINTs are built only
// when the work runs.
void MainWindowEffects::AddMouseButton(const std::wstring& name, int keyValue, int direction,
                                       int fromX, int fromY, int toX, int toY) {
    OnWindowThread([=] {
        m_window.AddMouseButton(name, keyValue, direction, POINT{fromX, fromY}, POINT{toX, toY});
    });
}

void MainWindowEffects::DisableInputMethod() {
    OnWindowThread([this] { m_window.DisableInputMethod(); });
}

int MainWindowEffects::CloseTransientWindows() {
    // The boxes close as cancelled and the wait dialog as done from this thread, so a modal
    // loop waiting on the window's thread ends even while that thread is inside it.
    const int closed = CloseMessageBoxes();
    m_waitDialog.DoOK();
    // Only the popups go through the window's thread. The returned count is CloseMessageBoxes'
    // result, known before that work runs.
    OnWindowThread([this] { m_window.CloseOwnedPopups(); });
    return closed;
}

// Closes the wait dialog directly from the calling thread, as CloseTransientWindows does, without
// touching message boxes or popups.
void MainWindowEffects::CloseWaitDialog() {
    m_waitDialog.DoOK();
}

}  // namespace tavik
