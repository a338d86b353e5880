#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "app/device/thread_basic.h"
#include "orvo/dialog.h"

namespace Orvo {
class CImageButton;
class MProgress;
class MText;
}  // namespace Orvo

namespace tavik {

class OpenDialogRegistration;

// The small modal window that shows a firmware flash: its worker runs the burn tool hidden,
// reads its output through a pipe and shows the progress and status lines. A run that ends
// well closes the window after a second; a failure (the tool cannot start, no device ready)
// stays on screen with a close button until the user has read it.
class UpgradeDlg : public Orvo::MDialog, private CThreadBasic {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 100;

    UpgradeDlg();
    ~UpgradeDlg() override;
    UpgradeDlg(const UpgradeDlg&) = delete;
    UpgradeDlg& operator=(const UpgradeDlg&) = delete;

    // Runs `commandLine` (the burn tool and its switches) and shows it over `parent` until the
    // run ends; the dialog's result.
    int DoModal(HWND parent, const std::wstring& commandLine);

    // What the window showed last, for the caller once DoModal has returned.
    std::wstring LastStatus() const;
    int LastProgress() const;

    const wchar_t* GetWindowClassName() const override { return L"UpgradeDlg"; }
    void InitUI(const Orvo::CRect& clientRect) override;
    long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy() override;

protected:
    void run() override;

private:
    enum class Outcome { kFinished, kFailed, kToolEnded };
    Outcome RunBurnTool();
    void PostStatus(const std::wstring& text);
    void PostProgress(int progress);

    std::wstring m_commandLine;
    mutable std::mutex m_shownLock;  // guards m_status, m_progress
    std::wstring m_status;
    int m_progress = 0;

    // Lists the dialog in the main window's test state file while it is open.
    std::unique_ptr<OpenDialogRegistration> m_registration;
    Orvo::MText* m_statusText = nullptr;          // owned by the paint manager
    Orvo::MProgress* m_progressBar = nullptr;     // owned by the paint manager
    Orvo::CImageButton* m_closeButton = nullptr;  // owned by the paint manager
};

}  // namespace tavik
