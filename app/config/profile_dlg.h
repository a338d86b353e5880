#pragma once

#include <windows.h>

#include <memory>

#include "app/config/profile_page.h"
#include "orvo/dialog.h"

namespace Orvo {
class DListBox;
}

namespace tavik {

class OpenDialogRegistration;
class SettingsDatabase;

// Control ids of the profile dialog.
namespace profile_dialog_control {
constexpr UINT kBackground = 30;
constexpr UINT kList = 31;
constexpr UINT kImport = 32;
constexpr UINT kExport = 33;
}  // namespace profile_dialog_control

// The small list of profiles that opens above the main window's profile button (window class
// "ProfileDlg"): a click switches, a right click renames in place, the two buttons import and
// export. ProfileDialogLogic decides; each request is posted to the main window (1705) and the
// dialog closes. It closes too when it loses activation, for instance by a click outside it.
class ProfileDlg : public Orvo::MDialog {
public:
    // `mainWindow` receives the requests.
    ProfileDlg(SettingsDatabase& store, int currentProfile, HWND mainWindow);
    ~ProfileDlg() override;
    ProfileDlg(const ProfileDlg&) = delete;
    ProfileDlg& operator=(const ProfileDlg&) = delete;

    const wchar_t* GetWindowClassName() const override { return kWindowClass; }
    BOOL OnInitDialog() override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void InitUI(const Orvo::CRect& clientRect) override;
    long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNcActivate(BOOL active) override;
    LRESULT OnDestroy() override;

    Orvo::DListBox* List() { return m_list; }

    static constexpr const wchar_t* kWindowClass = L"ProfileDlg";
    // The dialog lies over the profile button's width, from 210 to 5 pixels above its top.
    static constexpr int kRiseAboveButton = 210;
    static constexpr int kGapAboveButton = 5;

private:
    int SelectedProfile();
    void Close();

    SettingsDatabase& m_store;  // not owned
    int m_currentProfile;
    HWND m_mainWindow;
    bool m_closing = false;
    Orvo::DListBox* m_list = nullptr;  // owned by the paint manager
    std::unique_ptr<ProfileDialogLogic> m_logic;
    std::unique_ptr<OpenDialogRegistration> m_registration;  // while the window exists
};

// Opens the dialog above `buttonOnScreen` (the profile button in screen coordinates), owned by
// `mainWindow`, and runs it until it closes.
void RunProfileDialog(SettingsDatabase& store, int currentProfile, HWND mainWindow,
                      const RECT& buttonOnScreen);

}  // namespace tavik
