/*
 * Runs the modal settings dialog: a caption, a tab strip with two pages of options and links, and
 * a worker thread that checks for and downloads a software update. DoModal creates the window.
 * InitUI then builds the update transport and jobs, both pages, and the controls' initial state
 * from the registry, ending with the language texts. Clicks reach OnMessage, whose handlers write
 * each change straight to the registry. Update work is queued in m_workerJobs under m_jobLock; run
 * drains the queue on the worker and posts window messages back, which OnWindowMessage turns into
 * message boxes or an installer start.
 */
#include "app/frame/setting_dlg.h"

#include <shellapi.h>

#include "app/frame/registry_settings.h"
#include "app/frame/startup.h"
#include "app/frame/tray_icon.h"
#include "app/services/ui_state_controls.h"
#include "app/services/language_text.h"
#include "app/services/ui_message_box.h"
#include "app/update/update_jobs.h"
#include "app/update/update_prompts.h"
#include "app/update/wininet_transport.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/panel.h"
#include "orvo/picture.h"
#include "orvo/tab_ctrl.h"
#include "orvo/text.h"

namespace tavik {

namespace {

// The dialog's own message: the worker has unpacked the installer.
constexpr UINT kInstallerReadyMessage = WM_APP + 31;
// Posted to the parent window after a new language is chosen, so the parent can relabel itself.
constexpr UINT kLanguageChangedMessage = 2022;
// The two job codes queued for the worker: a version check, and a download of the version the last
// check stored in m_newVersion.
constexpr int kSoftwareCheckJob = 10;
constexpr int kSoftwareDownloadJob = 11;

// Control ids.
constexpr UINT kCaptionId = 30;
constexpr UINT kCloseId = 31;
constexpr UINT kTitleId = 32;
constexpr UINT kPageTabsId = 33;
constexpr UINT kSeparatorId = 34;
constexpr UINT kFirstPageId = 35;
constexpr UINT kSecondPageId = 38;
constexpr UINT kLanguageLabelId = 39;
constexpr UINT kLanguageListId = 40;
constexpr UINT kStartLabelId = 41;
constexpr UINT kStartWithWindowsId = 42;
constexpr UINT kStartMinimisedId = 43;
constexpr UINT kStartPanelId = 44;
constexpr UINT kClosePanelId = 45;
constexpr UINT kOptionLabelId = 46;  // twice: the close label and the updates label
constexpr UINT kCloseHidesId = 47;   // twice: also the automatic firmware checks
constexpr UINT kCloseEndsId = 48;
constexpr UINT kLowBatteryNoticeId = 49;
constexpr UINT kNewVersionLabelId = 51;
constexpr UINT kVersionId = 52;
constexpr UINT kCheckVersionId = 53;
constexpr UINT kLogoId = 54;
constexpr UINT kWebsiteLinkId = 55;
constexpr UINT kFeedbackLinkId = 56;
constexpr UINT kQuestionsLinkId = 57;
constexpr UINT kCopyrightId = 58;

// Texts.
constexpr int kCloseTooltipText = 5;
constexpr int kCopyrightText = 3;
constexpr int kTitleText = 650;
constexpr int kFirstPageText = 651;
constexpr int kSecondPageText = 655;
constexpr int kLanguageText = 656;
constexpr int kStartText = 657;
constexpr int kStartWithWindowsText = 658;
constexpr int kStartMinimisedText = 659;
constexpr int kCloseLabelText = 660;
constexpr int kCloseHidesText = 661;
constexpr int kCloseEndsText = 662;
constexpr int kUpdatesLabelText = 663;
constexpr int kAutomaticChecksText = 665;
constexpr int kLowBatteryNoticeText = 666;
constexpr int kNewVersionText = 671;
constexpr int kCheckVersionText = 672;
constexpr int kWebsiteText = 685;
constexpr int kFeedbackText = 686;
constexpr int kQuestionsText = 687;

constexpr Orvo::Argb kWhite{0xFFFFFFFF};
constexpr Orvo::Argb kSeparatorColour{0xFF828282};
constexpr Orvo::Argb kLinkColour{0xFF4BA0FF};
constexpr int kTextSize = 14;
constexpr int kLeft = 1;
constexpr int kCentred = 1;
constexpr int kMiddle = 4;

// An empty family name leaves the control's current font unchanged.
void UseLanguageFont(Orvo::MControlFont& control) {
    const std::wstring family = GetLanguageFontName();
    if (!family.empty()) {
        control.SetFontName(family.c_str());
    }
}

// Yields nullptr when creation fails or the control made is not of the requested type.
template <typename Control>
Control* CreateOnDialog(Orvo::MDialog& dialog, const wchar_t* className, UINT id,
                        const RECT& rect) {
    return dynamic_cast<Control*>(dialog.CreateControl(className, id, rect, L"", 1, 1));
}

// Controls can be made only on a page that is an MPanel; any other page yields nullptr, and every
// caller tests the result before styling the control.
template <typename Control>
Control* CreateOn(Orvo::MControl& page, const wchar_t* className, UINT id, const RECT& rect) {
    auto* panel = dynamic_cast<Orvo::MPanel*>(&page);
    return panel != nullptr
               ? dynamic_cast<Control*>(panel->CreateControl(className, id, rect, L"", 1, 1))
               : nullptr;
}

// A button that was never created reads as unchecked.
bool IsChecked(const Orvo::CheckButtonBase* button) {
    return button != nullptr && button->GetCheck() != 0;
}

// Redraws the button at once, so a change made from code shows without a click.
void SetChecked(Orvo::CheckButtonBase* button, bool checked) {
    if (button != nullptr) {
        button->SetCheck(checked ? 1 : 0);
        button->UpdateControl(TRUE);
    }
}

}  // namespace

SettingDlg::SettingDlg(std::wstring softwareBase, std::wstring website)
    : m_softwareBase(std::move(softwareBase)), m_website(std::move(website)) {}

// Stop runs before the members are destroyed, because run uses m_jobs, m_jobLock and the job
// queue.
SettingDlg::~SettingDlg() {
    Stop();
}

// m_parent and m_currentVersion are stored before Create, because the first page shows the version
// and the handlers post to the parent. Returns -1 when the window cannot be created, and
// ShowModal's result otherwise.
int SettingDlg::DoModal(HWND parent, const std::wstring& currentVersion) {
    m_parent = parent;
    m_currentVersion = currentVersion;
    GetPaintManager()->SetBackColor(Orvo::ColorRef(0x050505), Orvo::ColorRef(0x004BFF));
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (Create(parent, L" Setting Window", kStyle, WS_EX_TOOLWINDOW,
               Orvo::CRect(0, 0, kWidth, kHeight)) == nullptr) {
        return -1;
    }
    CenterWindow();
    return static_cast<int>(ShowModal(SW_SHOWNORMAL));
}

void SettingDlg::InitUI(const Orvo::CRect& client) {
    // The transport is bound to this window and made first because the jobs are given it.
    // Downloads go to the temp folder under the data directory.
    m_transport = std::make_unique<WinInetTransport>(m_hWnd);
    m_jobs = std::make_unique<SoftwareUpdateJobs>(UpdateServerFromEnvironment(m_softwareBase),
                                                  GetDataDirectory() + L"temp\\", *m_transport);
    const int width = client.Width();
    const int height = client.Height();
    // The caption area covers the same rectangle as the caption picture made below it.
    SetCaptionRect(Orvo::CRect(1, 1, width - 1, 51));

    if (auto* caption = CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kCaptionId,
                                                       Orvo::CRect(1, 1, width - 1, 51))) {
        caption->SetImage(L"img_caption.png", 1);
    }
    if (auto* close = CreateOnDialog<Orvo::CImageButton>(
            *this, L"CImageButton", kCloseId, Orvo::CRect(width - 40, 10, width - 10, 40))) {
        close->SetImage(L"sysbtn_close.png", 4);
    }
    if (auto* title = CreateOnDialog<Orvo::MText>(*this, L"MText", kTitleId,
                                                  Orvo::CRect(20, 10, width - 50, 40))) {
        UseLanguageFont(*title);
        title->SetFontWidth(16);
        title->SetTextColor(kWhite);
        title->SetAlignment(kLeft, kMiddle);
        m_textLabels.emplace_back(title, kTitleText);
    }
    if (auto* separator = CreateOnDialog<Orvo::CRoundArea>(*this, L"CRoundArea", kSeparatorId,
                                                           Orvo::CRect(201, 50, 202, height))) {
        separator->SetColor(kSeparatorColour);
    }
    auto* firstPage = CreateOnDialog<Orvo::MTabLayout>(*this, L"MTabLayout", kFirstPageId,
                                                       Orvo::CRect(202, 50, width, height));
    auto* secondPage = CreateOnDialog<Orvo::MTabLayout>(*this, L"MTabLayout", kSecondPageId,
                                                        Orvo::CRect(202, 50, width, height));
    // Each tab item is tied to its page layout, and selecting item 0 shows the first page.
    m_pageTabs = CreateOnDialog<Orvo::CTabCtrl1>(*this, L"CTabCtrl1", kPageTabsId,
                                                 Orvo::CRect(1, 100, 201, height));
    if (m_pageTabs != nullptr) {
        UseLanguageFont(*m_pageTabs);
        m_pageTabs->AddItem(GetLanguageText(kFirstPageText).c_str(), 0, firstPage);
        m_pageTabs->AddItem(GetLanguageText(kSecondPageText).c_str(), 1, secondPage);
        m_pageTabs->SetSelectItem(0);
    }
    if (firstPage != nullptr) {
        CreateFirstPage(*firstPage);
    }
    if (secondPage != nullptr) {
        CreateSecondPage(*secondPage);
    }
    // Stored values are read only after both pages exist, because they set the check boxes. That
    // step ends by applying every language text.
    ReadStoredValues();
    m_registration = std::make_unique<OpenDialogRegistration>(*this);
}

// A textNumber of 0 leaves the label out of m_textLabels, so ApplyTexts never overwrites a title
// set directly, such as the version number.
Orvo::MText* SettingDlg::AddLabel(Orvo::MControl& page, UINT id, const RECT& rect, int textNumber) {
    auto* label = CreateOn<Orvo::MText>(page, L"MText", id, rect);
    if (label != nullptr) {
        UseLanguageFont(*label);
        label->SetFontWidth(kTextSize);
        label->SetTextColor(kWhite);
        label->SetAlignment(kLeft, kMiddle);
        if (textNumber != 0) {
            m_textLabels.emplace_back(label, textNumber);
        }
    }
    return label;
}

Orvo::CCheckButton* SettingDlg::AddCheckBox(Orvo::MControl& page, UINT id, const RECT& rect,
                                            int textNumber) {
    auto* box = CreateOn<Orvo::CCheckButton>(page, L"CCheckButton", id, rect);
    if (box != nullptr) {
        UseLanguageFont(*box);
        box->SetFontWidth(kTextSize);
        box->SetTextColor(kWhite);
        box->SetCheckedTextColor(kWhite);
        box->SetImage(L"btn_checkbox.png", 8);
        m_textLabels.emplace_back(box, textNumber);
    }
    return box;
}

void SettingDlg::CreateFirstPage(Orvo::MControl& page) {
    AddLabel(page, kLanguageLabelId, Orvo::CRect(230, 110, 320, 140), kLanguageText);
    m_languageList = CreateOn<Orvo::MComboBox>(page, L"MComboBox", kLanguageListId,
                                               Orvo::CRect(330, 110, 530, 140));
    if (m_languageList != nullptr) {
        // Each language is named in its own script: the Chinese font covers both.
        m_languageList->SetFontName(LanguageFontName(2052).c_str());
        m_languageList->SetFontWidth(kTextSize);
        m_languageList->SetTextColor(kWhite);
        m_languageList->SetImage(L"img_combobox.png", 4);
        m_languageList->AddItem(L"简体中文", 2052);
        m_languageList->AddItem(L"English", 1033);
        // The entry whose data matches the current language id is shown selected.
        m_languageList->SelectData(GetCurrentLanguage());
    }

    AddLabel(page, kStartLabelId, Orvo::CRect(230, 170, 320, 200), kStartText);
    if (auto* panel =
            CreateOn<Orvo::CArea>(page, L"CArea", kStartPanelId, Orvo::CRect(330, 165, 780, 245))) {
        panel->SetTransparent(0, 0, Orvo::ColorRef(0));
    }
    m_startWithWindows = AddCheckBox(page, kStartWithWindowsId, Orvo::CRect(330, 170, 760, 200),
                                     kStartWithWindowsText);
    m_startMinimised =
        AddCheckBox(page, kStartMinimisedId, Orvo::CRect(360, 210, 760, 240), kStartMinimisedText);

    AddLabel(page, kOptionLabelId, Orvo::CRect(230, 270, 320, 300), kCloseLabelText);
    if (auto* panel =
            CreateOn<Orvo::CArea>(page, L"CArea", kClosePanelId, Orvo::CRect(330, 265, 780, 305))) {
        panel->SetTransparent(0, 0, Orvo::ColorRef(0));
    }
    // Both radios share one group name, so checking one clears the other; their pointers are
    // written through the control field.
    const struct {
        UINT id;
        int text;
        RECT rect;
        Orvo::CRadioButton** control;
    } radios[] = {
        {kCloseHidesId, kCloseHidesText, Orvo::CRect(330, 270, 540, 300), &m_closeHides},
        {kCloseEndsId, kCloseEndsText, Orvo::CRect(550, 270, 760, 300), &m_closeEnds},
    };
    for (const auto& radio : radios) {
        *radio.control = CreateOn<Orvo::CRadioButton>(page, L"CRadioButton", radio.id, radio.rect);
        if (*radio.control != nullptr) {
            UseLanguageFont(**radio.control);
            (*radio.control)->SetFontWidth(kTextSize);
            (*radio.control)->SetTextColor(kWhite);
            (*radio.control)->SetCheckedTextColor(kWhite);
            (*radio.control)->SetImage(L"btn_radiobox.png", 8);
            (*radio.control)->SetGroupName(L"IDC_SET_STC_EXITMODE");
            m_textLabels.emplace_back(*radio.control, radio.text);
        }
    }

    AddLabel(page, kOptionLabelId, Orvo::CRect(230, 330, 320, 360), kUpdatesLabelText);
    // This box is created under kCloseHidesId, so its clicks reach OnExitMode, which writes both
    // the exit mode and the automatic-check value.
    m_automaticChecks =
        AddCheckBox(page, kCloseHidesId, Orvo::CRect(330, 330, 760, 360), kAutomaticChecksText);
    m_lowBatteryNotice = AddCheckBox(page, kLowBatteryNoticeId, Orvo::CRect(330, 370, 760, 400),
                                     kLowBatteryNoticeText);

    m_newVersionLabel =
        AddLabel(page, kNewVersionLabelId, Orvo::CRect(230, 425, 420, 455), kNewVersionText);
    // The label gets no text number, so its "v" plus version title survives every ApplyTexts.
    if (auto* version = AddLabel(page, kVersionId, Orvo::CRect(420, 425, 520, 455), 0)) {
        version->SetControlTitle((L"v" + m_currentVersion).c_str());
    }
    m_checkButton =
        CreateOn<Orvo::MButton>(page, L"MButton", kCheckVersionId, Orvo::CRect(530, 420, 690, 460));
    if (m_checkButton != nullptr) {
        UseLanguageFont(*m_checkButton);
        m_checkButton->SetFontWidth(kTextSize);
        m_checkButton->SetTextColor(kWhite);
        m_checkButton->SetImage(L"img_button.png", 4);
        m_textLabels.emplace_back(m_checkButton, kCheckVersionText);
    }
}

void SettingDlg::CreateSecondPage(Orvo::MControl& page) {
    const int x = (kWidth - 230) / 2;
    if (auto* logo = CreateOn<Orvo::MPicture>(page, L"MPicture", kLogoId,
                                              Orvo::CRect(x + 130, 210, x + 235, 241))) {
        logo->SetImage(L"logo\\logo.png", 1);
    }
    const struct {
        UINT id;
        int text;
    } links[] = {{kWebsiteLinkId, kWebsiteText},
                 {kFeedbackLinkId, kFeedbackText},
                 {kQuestionsLinkId, kQuestionsText}};
    int left = x;
    for (const auto& link : links) {
        auto* button =
            CreateOn<Orvo::CTextButton>(page, L"CTextButton", link.id,
                                        Orvo::CRect(left, kHeight - 120, left + 120, kHeight - 90));
        if (button != nullptr) {
            UseLanguageFont(*button);
            button->SetFontWidth(kTextSize);
            button->SetTextButtonColor(kLinkColour, kWhite, kWhite, kSeparatorColour);
            m_textLabels.emplace_back(button, link.text);
        }
        left += 120;
    }
    if (auto* copyright =
            AddLabel(page, kCopyrightId, Orvo::CRect(x - 45, kHeight - 60, x + 505, kHeight - 30),
                     kCopyrightText)) {
        copyright->SetAlignment(kCentred, kMiddle);
    }
}

// A missing autorun entry leaves both start boxes clear and disables the minimised box. The
// minimised box is checked only when autorun_minimize is exactly 1.
void SettingDlg::ReadStoredValues() {
    std::wstring command;
    const bool startsWithWindows = ReadAutorunValue(command);
    SetChecked(m_startWithWindows, startsWithWindows);
    SetChecked(m_startMinimised, startsWithWindows && ReadRegistryInt(kAutorunMinimizeValue) == 1);
    if (m_startMinimised != nullptr) {
        m_startMinimised->SetControlEnabled(startsWithWindows ? 1 : 0);
    }
    // Any exit_mode other than 1, including a missing value read as 0, selects the hide radio.
    const bool closeEnds = ReadRegistryInt(kExitModeValue) == 1;
    SetChecked(closeEnds ? static_cast<Orvo::CheckButtonBase*>(m_closeEnds) : m_closeHides, true);
    // Automatic checks and the low-battery notice read as on when their values are missing, and
    // off only when stored as 0.
    SetChecked(m_automaticChecks, ReadRegistryIntOr(kAutoUpdateCheckValue, 1) != 0);
    SetChecked(m_lowBatteryNotice, ReadRegistryIntOr(kLowBatteryNoticeValue, 1) != 0);
    ApplyTexts();
}

// Each stored control gets the current language font and its text, and is redrawn.
void SettingDlg::ApplyTexts() {
    for (const auto& [control, number] : m_textLabels) {
        if (control != nullptr) {
            UseLanguageFont(*control);
            control->SetControlTitle(GetLanguageText(number).c_str());
            control->UpdateControl(TRUE);
        }
    }
    if (m_pageTabs != nullptr) {
        UseLanguageFont(*m_pageTabs);
        m_pageTabs->SetItemText(0, GetLanguageText(kFirstPageText).c_str());
        m_pageTabs->SetItemText(1, GetLanguageText(kSecondPageText).c_str());
        m_pageTabs->UpdateControl(TRUE);
    }
    if (auto* close = GetControl(kCloseId)) {
        close->SetTooltip(GetLanguageText(kCloseTooltipText).c_str());
    }
    // The lock guards m_newVersion, which the worker writes. The label gains the found version
    // only after a check has stored one.
    std::lock_guard<std::mutex> guard(m_jobLock);
    if (m_newVersionLabel != nullptr && !m_newVersion.empty()) {
        m_newVersionLabel->SetControlTitle(
            (GetLanguageText(kNewVersionText) + L": v" + m_newVersion).c_str());
    }
}

// Every message counts as a change of the open dialogs. Only clicks and key checks reach the
// switch; all other codes go to the base dialog.
long SettingDlg::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    OpenDialogs::NoteChange();
    constexpr UINT kClicked = 2;
    constexpr UINT kKeyCheck = 7;
    if (code != kClicked && code != kKeyCheck) {
        return MDialog::OnMessage(controlId, code, wParam, lParam);
    }
    switch (controlId) {
        case kCloseId:
            DoOK();
            return 1;
        case kLanguageListId:
            OnLanguageSelected();
            return 1;
        case kStartWithWindowsId:
            OnStartWithWindows();
            return 1;
        case kStartMinimisedId:
            WriteRegistryInt(kAutorunMinimizeValue, IsChecked(m_startMinimised) ? 1 : 0);
            return 1;
        case kCloseHidesId:  // the first exit radio, or the automatic checks under the same id
        case kCloseEndsId:
            OnExitMode();
            return 1;
        case kLowBatteryNoticeId:
            WriteRegistryInt(kLowBatteryNoticeValue, IsChecked(m_lowBatteryNotice) ? 1 : 0);
            return 1;
        case kCheckVersionId:
            QueueWorkerJob(kSoftwareCheckJob);
            return 1;
        case kWebsiteLinkId:
            OpenLink(L"");
            return 1;
        case kFeedbackLinkId:
            OpenLink(L"message");
            return 1;
        case kQuestionsLinkId:
            OpenLink(L"question");
            return 1;
        default:
            return MDialog::OnMessage(controlId, code, wParam, lParam);
    }
}

void SettingDlg::OnLanguageSelected() {
    if (m_languageList == nullptr) {
        return;
    }
    // The chosen item's data is the language id paired with it in CreateFirstPage, normalised
    // before use.
    const int language = NormaliseLanguageId(
        static_cast<int>(m_languageList->GetItemData(m_languageList->GetCurSel())));
    // The id is stored in the process and the UI library, written to the registry, and then the
    // dialog relabels itself.
    SetCurrentLanguage(language);
    Orvo::Manager::SetLanguage(language);
    WriteLanguageId(language);
    ApplyTexts();
    // The parent is notified with a posted message, so it relabels after this handler returns.
    if (m_parent != nullptr) {
        ::PostMessageW(m_parent, kLanguageChangedMessage, 0, 0);
    }
}

void SettingDlg::OnStartWithWindows() {
    // Turning the option off also clears and disables the minimised box before the value below is
    // written. autorun_minimize therefore becomes 0 whenever autorun is off.
    const bool on = IsChecked(m_startWithWindows);
    if (m_startMinimised != nullptr) {
        if (!on) {
            SetChecked(m_startMinimised, false);
        }
        m_startMinimised->SetControlEnabled(on ? 1 : 0);
        m_startMinimised->UpdateControl(TRUE);
    }
    // The stored value always matches the box below, whichever way this one went.
    WriteRegistryInt(kAutorunMinimizeValue, IsChecked(m_startMinimised) ? 1 : 0);
    if (on) {
        // The command quotes the executable path inside the program directory and adds "
        // -autorun".
        WriteAutorunValue(AutorunCommand(Orvo::Manager::GetProgramDirectory()));
    } else {
        DeleteAutorunValue();
    }
}

void SettingDlg::OnExitMode() {
    // Both controls under id 47 arrive here; each is read through its own pointer.
    WriteRegistryInt(kExitModeValue, IsChecked(m_closeHides) ? 0 : 1);
    WriteRegistryInt(kAutoUpdateCheckValue, IsChecked(m_automaticChecks) ? 1 : 0);
}

// A slash is added only when the website is non-empty and lacks one. A site W with path "message"
// becomes W/message, and the empty path opens W/ itself.
void SettingDlg::OpenLink(const wchar_t* path) {
    std::wstring address = m_website;
    if (!address.empty() && address.back() != L'/') {
        address += L'/';
    }
    address += path;
    ShellExecuteW(m_hWnd, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void SettingDlg::QueueWorkerJob(int jobCode) {
    {
        // The job is pushed under the lock before Start, so a worker already draining the queue
        // sees it.
        std::lock_guard<std::mutex> guard(m_jobLock);
        m_workerJobs.push_back(jobCode);
    }
    // A run still going takes the job after its own; otherwise a new run starts.
    Start(false, 100);
}

// Each pass takes one job under the lock, and the thread ends when the queue is empty. The version
// is copied at the same moment, so a download uses the version stored by the last check.
void SettingDlg::run() {
    for (;;) {
        int jobCode = 0;
        std::wstring version;
        {
            std::lock_guard<std::mutex> guard(m_jobLock);
            if (m_workerJobs.empty()) {
                return;
            }
            jobCode = m_workerJobs.front();
            m_workerJobs.pop_front();
            version = m_newVersion;
        }
        if (jobCode == kSoftwareCheckJob) {
            std::wstring offered;
            // Check runs outside the lock. m_newVersion is replaced by whatever it offered, even
            // on failure, and a failed check posts nothing.
            const SoftwareUpdateJobs::CheckResult result = m_jobs->Check(m_currentVersion, offered);
            {
                std::lock_guard<std::mutex> guard(m_jobLock);
                m_newVersion = offered;
            }
            // wParam is 1, and lParam is 1 only when the offered version is newer.
            // OnSoftwareCheckResult shows the latest-version notice for any other lParam.
            if (result != SoftwareUpdateJobs::CheckResult::kFailed) {
                ::PostMessageW(m_hWnd, kSoftwareCheckMessage, 1,
                               result == SoftwareUpdateJobs::CheckResult::kNewer ? 1 : 0);
            }
        } else if (jobCode == kSoftwareDownloadJob) {
            const std::filesystem::path installer = m_jobs->Download(version);
            // A download finished after a stop request is dropped, so nothing is posted to a
            // window being destroyed.
            if (!installer.empty() && !CurrentThreadStopRequested()) {
                {
                    std::lock_guard<std::mutex> guard(m_jobLock);
                    m_installer = installer;
                }
                ::PostMessageW(m_hWnd, kInstallerReadyMessage, 0, 0);
            }
        }
    }
}

LRESULT SettingDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kSoftwareCheckMessage) {
        OpenDialogs::NoteChange();
        OnSoftwareCheckResult(lParam);
        return 0;
    }
    if (msg == kInstallerReadyMessage) {
        OnInstallerReady();
        return 0;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void SettingDlg::OnSoftwareCheckResult(LPARAM result) {
    const auto texts = [](int number) { return GetLanguageText(number); };
    // Any result other than 1 means the check found no newer version, so only the notice box is
    // shown.
    if (result != 1) {
        ShowMessageBox(GetLanguageText(update_text::kLatestVersion), m_hWnd,
                       GetLanguageText(update_text::kSoftwareUpdateTitle), kMessageBoxStyleOk);
        return;
    }
    std::wstring version;
    {
        std::lock_guard<std::mutex> guard(m_jobLock);
        version = m_newVersion;
    }
    // Texts are reapplied before the question so the new-version label already shows the found
    // version. Only an accepted answer queues the download.
    ApplyTexts();
    if (ShowMessageBox(UpdateQuestion(texts, version), m_hWnd,
                       GetLanguageText(update_text::kSoftwareUpdateTitle),
                       kMessageBoxStyleQuestion) == kMessageBoxAccepted) {
        QueueWorkerJob(kSoftwareDownloadJob);
    }
}

void SettingDlg::OnInstallerReady() {
    std::filesystem::path installer;
    {
        std::lock_guard<std::mutex> guard(m_jobLock);
        installer = m_installer;
    }
    // The runas verb asks for elevation, and ShellExecuteW reports success with a value above 32.
    const auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(m_hWnd, L"runas", installer.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (started > 32) {
        // The main window removes its tray icon and ends the program, as for any installer.
        ::SendMessageW(m_parent, kEndApplicationMessage, 0, kEndApplicationParam);
        return;
    }
    // Elevation refused or the file could not run: the program stays as it was.
    ShowMessageBox(GetLanguageText(update_text::kInstallerNotStarted), m_hWnd,
                   GetLanguageText(update_text::kSoftwareUpdateTitle), kMessageBoxStyleOk);
}

LRESULT SettingDlg::OnDestroy() {
    // The worker may be in a download: the stop ends it between two reads.
    Stop();
    m_registration.reset();
    return MDialog::OnDestroy();
}

}  // namespace tavik
