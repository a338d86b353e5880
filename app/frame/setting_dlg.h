#pragma once

#include <windows.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/device/thread_basic.h"
#include "orvo/dialog.h"

namespace Orvo {
class CCheckButton;
class CRadioButton;
class CTabCtrl1;
class MButton;
class MComboBox;
class MControlFont;
class MText;
}  // namespace Orvo

namespace tavik {

class OpenDialogRegistration;

class SoftwareUpdateJobs;
class WinInetTransport;

// Message 1825: the software check's result for the settings dialog (lParam 1 newer, 0 not).
constexpr UINT kSoftwareCheckMessage = 1825;

// The modal settings window: language, start with Windows (and minimised), what the close
// button does, the automatic firmware checks and the low-battery notice, the check for a
// new version of the program and its download; an "about" page with links to the maker's
// site. Its worker runs the software jobs (10 check, 11 download) and is joined before the
// window goes; closing the window during a download cancels it between two reads.
class SettingDlg : public Orvo::MDialog, private CThreadBasic {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 500;

    // `softwareBase` is the catalogue's software address, `website` the maker's site.
    SettingDlg(std::wstring softwareBase, std::wstring website);
    ~SettingDlg() override;
    SettingDlg(const SettingDlg&) = delete;
    SettingDlg& operator=(const SettingDlg&) = delete;

    // Shows the dialog modally over `parent` and returns its result.
    int DoModal(HWND parent, const std::wstring& currentVersion);

    const wchar_t* GetWindowClassName() const override { return L"SettingDlg"; }
    void InitUI(const Orvo::CRect& clientRect) override;
    long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy() override;

protected:
    void run() override;

private:
    void CreateFirstPage(Orvo::MControl& page);
    void CreateSecondPage(Orvo::MControl& page);
    void ReadStoredValues();
    void ApplyTexts();
    void OnLanguageSelected();
    void OnStartWithWindows();
    void OnExitMode();
    void QueueWorkerJob(int jobCode);
    void OnSoftwareCheckResult(LPARAM result);
    void OnInstallerReady();
    void OpenLink(const wchar_t* path);
    Orvo::MText* AddLabel(Orvo::MControl& page, UINT id, const RECT& rect, int textNumber);
    Orvo::CCheckButton* AddCheckBox(Orvo::MControl& page, UINT id, const RECT& rect,
                                    int textNumber);

    HWND m_parent = nullptr;  // not owned
    std::wstring m_softwareBase;
    std::wstring m_website;
    std::wstring m_currentVersion;
    std::unique_ptr<WinInetTransport> m_transport;
    std::unique_ptr<SoftwareUpdateJobs> m_jobs;

    std::mutex m_jobLock;  // guards m_workerJobs, m_newVersion, m_installer
    std::deque<int> m_workerJobs;
    std::wstring m_newVersion;
    std::filesystem::path m_installer;

    // Controls: owned by the paint manager. Two pairs share an id (46, 47), so every control
    // is kept by pointer and never looked up by id.
    // Lists the dialog in the main window's test state file while it is open.
    std::unique_ptr<OpenDialogRegistration> m_registration;
    Orvo::CTabCtrl1* m_pageTabs = nullptr;
    Orvo::MComboBox* m_languageList = nullptr;
    Orvo::CCheckButton* m_startWithWindows = nullptr;
    Orvo::CCheckButton* m_startMinimised = nullptr;
    Orvo::CRadioButton* m_closeHides = nullptr;
    Orvo::CRadioButton* m_closeEnds = nullptr;
    Orvo::CCheckButton* m_automaticChecks = nullptr;
    Orvo::CCheckButton* m_lowBatteryNotice = nullptr;
    Orvo::MText* m_newVersionLabel = nullptr;
    Orvo::MButton* m_checkButton = nullptr;
    std::vector<std::pair<Orvo::MControlFont*, int>> m_textLabels;
};

}  // namespace tavik
