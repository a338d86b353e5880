#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/device/pairing_worker.h"
#include "orvo/dialog.h"

namespace tavik {

class HidDeviceManager;
class OpenDialogRegistration;

// Control ids of the pairing dialog.
namespace pairing_control {
constexpr UINT kTitle = 30;
constexpr UINT kClose = 31;
constexpr UINT kUpperArea = 32;
constexpr UINT kLowerArea = 33;
constexpr UINT kFirstInstruction = 34;
constexpr UINT kSecondInstruction = 35;
constexpr UINT kDone = 36;
}  // namespace pairing_control

// The full-window dialog that waits while the receiver pairs with the mouse (window class
// "DonglePairDlg", 1280 × 780 over the main window). Its own worker sends the pairing command
// and watches for the mouse to link up; the done button shows once it has. The worker is
// joined before the dialog closes, so nothing of it outlives the window.
class DonglePairDlg : public Orvo::MDialog {
public:
    // `mainWorkerQuiet` tells when the main worker has stopped talking to the device.
    DonglePairDlg(HidDeviceManager& manager, std::function<bool()> mainWorkerQuiet);
    ~DonglePairDlg() override;
    DonglePairDlg(const DonglePairDlg&) = delete;
    DonglePairDlg& operator=(const DonglePairDlg&) = delete;

    const wchar_t* GetWindowClassName() const override { return kWindowClass; }
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void InitUI(const Orvo::CRect& clientRect) override;
    long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy() override;

    // An interface arrived (the main window hands on the simulated devices' arrivals).
    void OnInterfaceArrived(const std::string& path);
    bool Paired() const { return m_worker.Paired(); }

    static constexpr const wchar_t* kWindowClass = L"DonglePairDlg";

private:
    void ShowDoneButton();
    void StopWorkerAndClose();

    PairingWorker m_worker;
    std::unique_ptr<OpenDialogRegistration> m_registration;  // while the window exists
    void* m_notifications = nullptr;
    bool m_closing = false;
};

// Runs the pairing dialog over `owner` until the user closes it.
void RunPairingDialog(HWND owner, HidDeviceManager& manager, std::function<bool()> mainWorkerQuiet,
                      std::function<void(DonglePairDlg*)> opened);

}  // namespace tavik
