/*
 * Builds and runs the small popup that lists the profiles above the main window's profile button.
 * InitUI lays out a background picture, a list filled from the store with the current profile
 * selected, and import and export buttons, then creates the ProfileDialogLogic last. OnMessage
 * hands list clicks, finished renames and button clicks to that logic. The logic answers through
 * two callbacks: one posts the profile request to the main window, the other closes the dialog.
 * Once shown, the dialog re-enables its owner so that a click there takes activation away, and
 * OnNcActivate passes the deactivation on to the logic.
 */
#include "app/config/profile_dlg.h"

#include <string>
#include <vector>

#include "app/services/ui_state_controls.h"
#include "app/services/language_text.h"
#include "app/store/settings_database.h"
#include "orvo/buttons.h"
#include "orvo/lists.h"
#include "orvo/picture.h"

namespace tavik {
namespace {

namespace id = profile_dialog_control;

constexpr int kImportText = 26;
constexpr int kExportText = 27;
constexpr int kListTextSize = 18;
constexpr int kButtonTextSize = 12;
constexpr int kRowHeight = 36;
constexpr Orvo::Argb kWhite{0xFFFFFFFF};
// Notification codes tested in OnMessage: with kClicked the list row comes in wParam, with
// kEditClosed it comes in lParam.
constexpr UINT kClicked = 2;
constexpr UINT kEditClosed = 29;
// Posted to itself once shown: the modal run has disabled the main window by then.
constexpr UINT kReleaseOwnerMessage = WM_APP + 31;

// The font family changes only when the language names one; otherwise the control keeps its own.
// The size and the white text are always set.
void UseLanguageFont(Orvo::MControlFont& control, int size) {
    const std::wstring family = GetLanguageFontName();
    if (!family.empty()) {
        control.SetFontName(family.c_str());
    }
    control.SetFontWidth(size);
    control.SetTextColor(kWhite);
}

}  // namespace

// The constructor only sets the background; the controls and the logic come in InitUI.
ProfileDlg::ProfileDlg(SettingsDatabase& store, int currentProfile, HWND mainWindow)
    : m_store(store), m_currentProfile(currentProfile), m_mainWindow(mainWindow) {
    LoadBKImage(L"bk_prompt.png");
    SetBackMode(1, 10);
}

ProfileDlg::~ProfileDlg() = default;

void ProfileDlg::InitUI(const Orvo::CRect& clientRect) {
    const int w = clientRect.Width();
    const int h = clientRect.Height();
    // Leaves a 10 pixel margin and 45 pixels at the bottom for the buttons. A 200 by 205 client
    // gives the list (10,10)-(190,160), Import (10,170)-(95,198) and Export (105,170)-(190,198).
    const Orvo::CRect listRect(10, 10, w - 10, h - 45);
    // The picture takes the same rectangle as the list and is created before it.
    if (auto* background = dynamic_cast<Orvo::MPicture*>(
            CreateControl(L"MPicture", id::kBackground, listRect, L"", 1, 1))) {
        background->SetImage(L"img_area_content.png", 1);
        background->SetShowMode(4);
        background->SetShowModeMID(12, 12, 12, 12);
    }
    // m_list stays null if the cast fails; every later use checks for that.
    m_list =
        dynamic_cast<Orvo::DListBox*>(CreateControl(L"DListBox", id::kList, listRect, L"", 1, 1));
    if (m_list != nullptr) {
        UseLanguageFont(*m_list, kListTextSize);
        m_list->SetItemHeight(kRowHeight);
        m_list->EnableShowEdit(1);
        std::vector<NamedRecord> profiles;
        m_store.ListProfiles(profiles);
        for (const NamedRecord& profile : profiles) {
            // The item data holds the profile id, so clicks and renames map a row back to a
            // profile. If no row matches m_currentProfile, nothing is selected.
            const int row = m_list->AddString(profile.name.c_str(), profile.id, -1);
            if (profile.id == m_currentProfile) {
                m_list->SetCurSel(row);
            }
        }
    }
    const struct {
        UINT id;
        Orvo::CRect rect;
        int text;
    } buttons[] = {{id::kImport, Orvo::CRect(10, h - 35, w / 2 - 5, h - 7), kImportText},
                   {id::kExport, Orvo::CRect(w / 2 + 5, h - 35, w - 10, h - 7), kExportText}};
    for (const auto& button : buttons) {
        auto* control = dynamic_cast<Orvo::MButton*>(CreateControl(
            L"MButton", button.id, button.rect, GetLanguageText(button.text).c_str(), 1, 1));
        if (control != nullptr) {
            control->SetImage(L"img_button.png", 4);
            UseLanguageFont(*control, kButtonTextSize);
        }
    }
    // The logic comes last, and OnMessage and OnNcActivate defer to the base class until it
    // exists. Requests are posted, not sent, so the main window handles them from its own queue
    // after this call returns.
    m_logic = std::make_unique<ProfileDialogLogic>(
        m_store, m_currentProfile,
        [this](int wParam, int lParam) {
            ::PostMessageW(m_mainWindow, kProfileRequestMessage, static_cast<WPARAM>(wParam),
                           static_cast<LPARAM>(lParam));
        },
        [this] { Close(); });
}

// Falls back to the profile the dialog opened with when there is no list or no selected row.
int ProfileDlg::SelectedProfile() {
    if (m_list == nullptr || m_list->GetCurSel() < 0) {
        return m_currentProfile;
    }
    return static_cast<int>(m_list->GetItemData(m_list->GetCurSel()));
}

// m_closing is set before DoOK, so messages and deactivation that arrive while closing bypass the
// logic and cannot raise a second request.
void ProfileDlg::Close() {
    m_closing = true;
    DoOK();
}

long ProfileDlg::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if (!m_logic || m_closing) {
        return MDialog::OnMessage(controlId, code, wParam, lParam);
    }
    if (controlId == id::kList && m_list != nullptr) {
        if (code == kClicked) {
            // The row is range-checked before its item data is read; the message counts as handled
            // either way.
            const int row = static_cast<int>(wParam);
            if (row >= 0 && row < m_list->GetItemCount()) {
                m_logic->OnProfileClicked(static_cast<int>(m_list->GetItemData(row)));
            }
            return 1;
        }
        if (code == kEditClosed) {
            // Once the logic has taken the edited text, the row is rewritten from the store. If
            // the name cannot be read back, the row keeps the typed text.
            const int row = static_cast<int>(lParam);
            if (row >= 0 && row < m_list->GetItemCount()) {
                const int profile = static_cast<int>(m_list->GetItemData(row));
                m_logic->OnNameEdited(profile, m_list->GetItemText(row));
                OpenDialogs::NoteChange();
                // The row shows the name as stored (and as every other list shows it).
                std::wstring stored;
                if (m_store.GetProfileName(profile, stored)) {
                    m_list->ModifyItemString(row, stored.c_str());
                    m_list->UpdateControl(TRUE);
                }
            }
            return 1;
        }
    }
    // Import and export act on the selected row's profile, or on the current one when nothing is
    // selected.
    if (code == kClicked && controlId == id::kImport) {
        m_logic->OnImportClicked(SelectedProfile());
        return 1;
    }
    if (code == kClicked && controlId == id::kExport) {
        m_logic->OnExportClicked(SelectedProfile());
        return 1;
    }
    return MDialog::OnMessage(controlId, code, wParam, lParam);
}

BOOL ProfileDlg::OnInitDialog() {
    // The registration exists only between here and OnDestroy, which resets it.
    const BOOL result = MDialog::OnInitDialog();
    m_registration = std::make_unique<OpenDialogRegistration>(*this, kWindowClass);
    ::PostMessageW(m_hWnd, kReleaseOwnerMessage, 0, 0);
    return result;
}

LRESULT ProfileDlg::OnDestroy() {
    m_registration.reset();
    return 0;
}

LRESULT ProfileDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled here and not passed to the base class.
    if (msg == kReleaseOwnerMessage) {
        // Like a drop-down list, the dialog lets the main window take clicks: the first click
        // there takes activation away, and the dialog closes by the rule above.
        if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER)) {
            ::EnableWindow(owner, TRUE);
        }
        return 0;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

LRESULT ProfileDlg::OnNcActivate(BOOL active) {
    // Only a loss of activation matters, and only once the logic exists and no close has begun.
    if (!active && m_logic && !m_closing) {
        // A rename still open in the list ends first, so the rule sees the name it gave.
        if (m_list != nullptr) {
            m_list->HideEdit(1);
        }
        // The logic decides what the deactivation does; Close() then sets m_closing, so later
        // deactivations are ignored.
        m_logic->OnLostActivation();
    }
    return MDialog::OnNcActivate(active);
}

void RunProfileDialog(SettingsDatabase& store, int currentProfile, HWND mainWindow,
                      const RECT& buttonOnScreen) {
    // The dialog lives on this stack frame; ShowModal returns only after it closes.
    ProfileDlg dialog(store, currentProfile, mainWindow);
    // The dialog spans the button's width, from kRiseAboveButton up to kGapAboveButton above its
    // top. A button whose top is at y=800 gives a rectangle from y=590 to y=795.
    const Orvo::CRect rect(buttonOnScreen.left, buttonOnScreen.top - ProfileDlg::kRiseAboveButton,
                           buttonOnScreen.right, buttonOnScreen.top - ProfileDlg::kGapAboveButton);
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // If the window cannot be created, the function returns without showing anything.
    if (dialog.Create(mainWindow, ProfileDlg::kWindowClass, kStyle, WS_EX_TOOLWINDOW, rect) ==
        nullptr) {
        return;
    }
    dialog.ShowModal(SW_SHOWNORMAL);
}

}  // namespace tavik
