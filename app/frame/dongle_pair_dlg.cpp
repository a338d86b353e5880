/*
 * Runs the pairing dialog. The constructor gives the PairingWorker a paired callback that posts
 * kPairedMessage to this window. OnInitDialog registers for HID interface notifications, queues
 * the start-pairing job and starts the worker, and each matching interface arrival queues an
 * arrival check. The paired message makes the done button visible, and a click on close or done
 * stops the worker before cancelling. OnDestroy and the destructor both stop the worker and
 * unregister notifications, so either path leaves no registration behind. RunPairingDialog keeps
 * the dialog on its stack for the whole modal loop.
 */
#include "app/frame/dongle_pair_dlg.h"

#include <dbt.h>

#include <cstddef>
#include <cwchar>
#include <utility>

#include "app/common/text_encoding.h"
#include "app/device/hid_notifications.h"
#include "app/frame/main_window_geometry.h"
#include "app/services/ui_state_controls.h"
#include "app/services/language_text.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/paint_manager.h"
#include "orvo/text.h"

namespace tavik {
namespace {

namespace id = pairing_control;

// Posted by the pairing worker when the mouse has linked up.
constexpr UINT kPairedMessage = WM_APP + 21;
constexpr UINT kClicked = 2;
constexpr int kTitleText = 702;
constexpr int kCloseTipText = 5;
constexpr int kFirstInstructionText = 706;
constexpr int kSecondInstructionText = 707;
constexpr int kDoneText = 708;
constexpr int kTitleSize = 20;
constexpr int kInstructionSize = 18;
constexpr int kButtonSize = 14;
constexpr int kAreaWidth = 800;
constexpr int kInstructionWidth = 1000;
constexpr Orvo::Argb kWhite{0xFFFFFFFF};
constexpr Orvo::Argb kGrey{0xFFB4B9C2};

void UseLanguageFont(Orvo::MControlFont& control, int size, Orvo::Argb colour) {
    const std::wstring family = GetLanguageFontName();
    if (!family.empty()) {
        control.SetFontName(family.c_str());
    }
    control.SetFontWidth(size);
    control.SetTextColor(colour);
}

}  // namespace

// The callback runs on the pairing worker's thread, so it only posts a message; the window changes
// later on its own thread in OnWindowMessage. While m_hWnd is null the notice is dropped.
DonglePairDlg::DonglePairDlg(HidDeviceManager& manager, std::function<bool()> mainWorkerQuiet)
    : m_worker(manager, std::move(mainWorkerQuiet), [this] {
          // On the pairing worker: the window changes on its own thread.
          if (m_hWnd != nullptr) {
              ::PostMessageW(m_hWnd, kPairedMessage, 0, 0);
          }
      }) {
    LoadBKImage(L"main_bkg.png");
}

// Stop comes first so the worker can no longer post or reach the manager while members are torn
// down. The unregister here only acts when OnDestroy has not already cleared m_notifications.
DonglePairDlg::~DonglePairDlg() {
    // Joined before anything it reaches goes away.
    m_worker.Stop();
    if (m_notifications != nullptr) {
        UnregisterHidNotifications(m_notifications);
    }
}

BOOL DonglePairDlg::OnInitDialog() {
    const BOOL result = MDialog::OnInitDialog();
    m_registration = std::make_unique<OpenDialogRegistration>(*this, kWindowClass);
    m_notifications = RegisterHidNotifications(m_hWnd);
    EnableWndDrag(false);
    // The start job is queued before the worker thread starts, so it is already waiting when the
    // worker begins.
    m_worker.QueueJob(pairing_job::kStartPairing);
    m_worker.StartPairingWorker();
    return result;
}

void DonglePairDlg::InitUI(const Orvo::CRect& clientRect) {
    const int w = clientRect.Width();
    const int h = clientRect.Height();
    // Centres a rectangle horizontally. For example, with w = 1280 and width 200, left = (1280 -
    // 200) / 2 = 540, giving 540..740.
    const auto centred = [w](int width, int top, int bottom) {
        const int left = (w - width) / 2;
        return Orvo::CRect(left, top, left + width, bottom);
    };
    if (auto* title =
            dynamic_cast<Orvo::MText*>(CreateControl(L"MText", id::kTitle, centred(200, 50, 80),
                                                     GetLanguageText(kTitleText).c_str(), 1, 1))) {
        UseLanguageFont(*title, kTitleSize, kWhite);
        title->SetAlignment(1, 4);
    }
    if (auto* close = dynamic_cast<Orvo::CImageButton*>(CreateControl(
            L"CImageButton", id::kClose, Orvo::CRect(w - 43, 15, w - 13, 45), L"", 1, 1))) {
        close->SetImage(L"sysbtn_close.png", 4);
        close->SetTooltip(GetLanguageText(kCloseTipText).c_str());
    }
    const struct {
        UINT id;
        Orvo::CRect rect;
    } areas[] = {{id::kUpperArea, centred(kAreaWidth, 110, 330)},
                 {id::kLowerArea, centred(kAreaWidth, 345, 565)}};
    for (const auto& area : areas) {
        if (auto* control = dynamic_cast<Orvo::CArea*>(
                GetPaintManager()->CreateArea(this, L"CArea", area.id, area.rect, L"", 1, 1))) {
            control->SetTransparent(85, 85, Orvo::ColorRef(0xFFFFFF));
        }
    }
    const struct {
        UINT id;
        int top;
        int text;
    } instructions[] = {{id::kFirstInstruction, 590, kFirstInstructionText},
                        {id::kSecondInstruction, 625, kSecondInstructionText}};
    for (const auto& line : instructions) {
        if (auto* text = dynamic_cast<Orvo::MText*>(CreateControl(
                L"MText", line.id, centred(kInstructionWidth, line.top, line.top + 30),
                GetLanguageText(line.text).c_str(), 1, 1))) {
            UseLanguageFont(*text, kInstructionSize, kGrey);
            text->SetAlignment(1, 4);
        }
    }
    if (auto* done = dynamic_cast<Orvo::MButton*>(
            CreateControl(L"MButton", id::kDone, centred(160, h - 110, h - 80),
                          GetLanguageText(kDoneText).c_str(), 0, 1))) {
        done->SetImage(L"img_button.png", 4);
        UseLanguageFont(*done, kButtonSize, kWhite);
    }
}

LRESULT DonglePairDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kPairedMessage) {
        ShowDoneButton();
        return 0;
    }
    if (msg == WM_DEVICECHANGE) {
        // The type and size are checked before the cast, so only a device-interface broadcast long
        // enough to reach dbcc_name is read as one.
        if (wParam == DBT_DEVICEARRIVAL && lParam != 0) {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            const size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
            if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE &&
                header->dbch_size > nameOffset) {
                const auto* device =
                    reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
                // The name ends inside the size the header gives; never read past it.
                const size_t capacity = (header->dbch_size - nameOffset) / sizeof(wchar_t);
                OnInterfaceArrived(WideToUtf8(
                    std::wstring(device->dbcc_name, wcsnlen(device->dbcc_name, capacity))));
            }
        }
        // Every WM_DEVICECHANGE, removals included, ends here with TRUE and is not passed on to
        // MDialog.
        return TRUE;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void DonglePairDlg::OnInterfaceArrived(const std::string& path) {
    // Once closing has begun the worker is stopped, so later arrivals queue nothing.
    if (!m_closing && IsPairingInterfacePath(path)) {
        m_worker.QueueJob(pairing_job::kCheckArrival);
    }
}

void DonglePairDlg::ShowDoneButton() {
    if (auto* done = GetControl(id::kDone)) {
        done->SetControlVisible(1);
        done->UpdateControl(TRUE);
    }
    OpenDialogs::NoteChange();
}

long DonglePairDlg::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    // Close and done end the dialog the same way; the caller learns the outcome from Paired().
    if (code == kClicked && (controlId == id::kClose || controlId == id::kDone)) {
        StopWorkerAndClose();
        return 1;
    }
    return MDialog::OnMessage(controlId, code, wParam, lParam);
}

void DonglePairDlg::StopWorkerAndClose() {
    // A second click, or done after close, returns here, so Stop and DoCancel each run once.
    if (m_closing) {
        return;
    }
    m_closing = true;
    // Every wait of the worker observes the stop, so this returns at once.
    m_worker.Stop();
    DoCancel();
}

LRESULT DonglePairDlg::OnDestroy() {
    // Also covers a window destroyed without StopWorkerAndClose. m_notifications is nulled so the
    // destructor does not unregister it a second time.
    m_worker.Stop();
    m_registration.reset();
    if (m_notifications != nullptr) {
        UnregisterHidNotifications(m_notifications);
        m_notifications = nullptr;
    }
    return 0;
}

void RunPairingDialog(HWND owner, HidDeviceManager& manager, std::function<bool()> mainWorkerQuiet,
                      std::function<void(DonglePairDlg*)> opened) {
    DonglePairDlg dialog(manager, std::move(mainWorkerQuiet));
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (dialog.Create(owner, DonglePairDlg::kWindowClass, kStyle, WS_EX_TOOLWINDOW,
                      Orvo::CRect(0, 0, kMainWindowWidth, kMainWindowHeight)) == nullptr) {
        // On a failed Create, opened is never called, so the caller never holds a pointer to this
        // dialog.
        return;
    }
    dialog.CenterWindow();
    // opened gets the dialog while the modal loop runs and nullptr once it ends, so the caller's
    // pointer never outlives this stack object.
    if (opened) {
        opened(&dialog);
    }
    dialog.ShowModal(SW_SHOWNORMAL);
    if (opened) {
        opened(nullptr);
    }
}

}  // namespace tavik
