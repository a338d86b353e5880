/*
 * Shows a small topmost layered popup with an animated GIF, modal and centred over a parent. It
 * stays until another thread calls DoOK or an optional time bound runs out. m_lock guards m_done
 * and m_openWindow, so a DoOK that comes before the window exists is remembered and replayed once
 * ShowModalOver creates it, and OnDestroy clears the handle so a later DoOK posts nothing.
 * KeptWaitDlg holds one WaitDlg at a time: it refuses a new one while the previous still has a
 * window and forwards DoOK to the current one.
 */
#include "app/services/wait_dlg.h"

#include "orvo/paint_manager.h"
#include "orvo/picture.h"

namespace tavik {
namespace {

constexpr int kSide = 102;
constexpr UINT kGifId = 30;
constexpr UINT_PTR kBoundTimerId = 0x5744;  // clear of the toolkit's own timer ids
constexpr UINT kAnimationPeriodMs = 10;
constexpr Orvo::ColorRef kFill{0x333333};

}  // namespace

// With a null parent the rect stays all zero, so the dialog is centred on the screen origin: left
// = 0 + ((0 - 0) - 102) / 2 = -51, and top is -51 too.
WaitEnd WaitDlg::ShowModalOver(HWND parent) {
    RECT parentRect = {0, 0, 0, 0};
    if (parent != nullptr) {
        ::GetWindowRect(parent, &parentRect);
    }
    const int left = parentRect.left + ((parentRect.right - parentRect.left) - kSide) / 2;
    const int top = parentRect.top + ((parentRect.bottom - parentRect.top) - kSide) / 2;
    constexpr DWORD kStyle = 0x96000000;  // popup, visible, clipping siblings and children
    // Cleared before each show, so a timeout from an earlier show does not make this one report
    // kTimedOut.
    m_timedOut = false;
    const HWND window = Create(parent, L"WaitDlg", kStyle, WS_EX_TOOLWINDOW,
                               Orvo::CRect(left, top, left + kSide, top + kSide));
    if (window == nullptr) {
        return WaitEnd::kNotShown;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_openWindow = window;
        // DoOK may have run on another thread before the window existed; posting the close now
        // ends the modal loop right after it starts.
        if (m_done) {
            ::PostMessageW(window, Orvo::kCloseDialogMessage, IDOK, 0);
        }
    }
    // A bound of 0 waits without limit. Otherwise the timer fires once, since OnTimer kills it at
    // its first tick.
    if (m_boundMs != 0) {
        SetTimer(kBoundTimerId, m_boundMs);
    }
    const UINT result = ShowModal(SW_SHOW);
    if (result == static_cast<UINT>(-1)) {
        return WaitEnd::kNotShown;
    }
    // m_timedOut is read only after the modal loop has returned; OnTimer sets it before posting
    // the close that ends the loop.
    return m_timedOut ? WaitEnd::kTimedOut : WaitEnd::kFinished;
}

void WaitDlg::DoOK() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_done = true;
    if (m_openWindow != nullptr) {
        ::PostMessageW(m_openWindow, Orvo::kCloseDialogMessage, IDOK, 0);
    }
}

bool WaitDlg::IsDone() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_done;
}

BOOL WaitDlg::OnInitDialog() {
    const BOOL result = MDialog::OnInitDialog();
    if (m_hWnd == nullptr) {
        return result;
    }
    m_PaintManager.SetBackColor(kFill, kFill);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetMTimer(kAnimationPeriodMs);
    EnableWndDrag(true);
    return result;
}

void WaitDlg::InitUI(const Orvo::CRect&) {
    SetLayeredWindow(true);
    auto* gif = dynamic_cast<Orvo::CGifPicture*>(
        CreateControl(L"CGifPicture", kGifId, Orvo::CRect(1, 1, 101, 101), L"", 1, 1));
    if (gif == nullptr) {
        return;
    }
    gif->SetImage(L"loading.gif", 1);
    gif->SetRunState(1, 0);
}

// Any timer other than the bound is left alone here.
void WaitDlg::OnTimer(UINT_PTR id) {
    if (id != kBoundTimerId) {
        return;
    }
    KillTimer(kBoundTimerId);
    m_timedOut = true;
    PostMessageW(Orvo::kCloseDialogMessage, IDCANCEL, 0);
}

LRESULT WaitDlg::OnDestroy() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_openWindow = nullptr;
    return 0;
}

// Gives the new dialog to the caller, or returns null while the dialog kept from before still has
// a window, so two never show at once.
WaitDlg* KeptWaitDlg::Renew(DWORD boundMs) {
    auto fresh = std::make_unique<WaitDlg>(boundMs);
    WaitDlg* shown = fresh.get();
    // Declared before the lock, so the replaced dialog is destroyed only after the lock is
    // released at the end of the inner block.
    std::unique_ptr<WaitDlg> previous;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr) {
            return nullptr;
        }
        previous = std::move(m_dialog);
        m_dialog = std::move(fresh);
    }
    return shown;
}

void KeptWaitDlg::DoOK() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_dialog != nullptr) {
        m_dialog->DoOK();
    }
}

void KeptWaitDlg::Reset() {
    // Declared before the lock guard, so the old dialog is destroyed after the lock is released,
    // since locals die in reverse order.
    std::unique_ptr<WaitDlg> previous;
    std::lock_guard<std::mutex> lock(m_lock);
    previous = std::move(m_dialog);
}

}  // namespace tavik
