// The main window's controls: the frame, the home view, the pages, their geometry and texts,
// and what the device engine shows in them.
#include <windows.h>

#include <algorithm>
#include <string>

#include "app/config/performance_rules.h"
#include "app/device/device_catalogue.h"
#include "app/device/device_protocol.h"
#include "app/device/device_worker.h"
#include "app/device/hid_device_manager.h"
#include "app/frame/device_main_dlg.h"
#include "app/frame/main_window_effects.h"
#include "app/frame/main_window_ids.h"
#include "app/frame/registry_settings.h"
#include "app/device/clock.h"
#include "app/frame/pages/button_page_binding.h"
#include "app/frame/pages/light_page_binding.h"
#include "app/frame/pages/macro_page_binding.h"
#include "app/frame/pages/page_controls.h"
#include "app/frame/pages/performance_page_binding.h"
#include "app/frame/pages/text_page_binding.h"
#include "app/services/ui_state_controls.h"
#include "app/services/ui_state_file.h"
#include "app/services/language_text.h"
#include "app/services/ui_message_box.h"
#include "app/store/settings_database.h"
#include "orvo/battery.h"
#include "orvo/buttons.h"
#include "orvo/device_list.h"
#include "orvo/dpi_control.h"
#include "orvo/dpi_slider.h"
#include "orvo/manager.h"
#include "orvo/mouse_pickers.h"
#include "orvo/panel.h"
#include "orvo/picture.h"
#include "orvo/tab_ctrl.h"
#include "orvo/text.h"

namespace tavik {
namespace {

using page_style::kBodySize;
using page_style::kCentred;
using page_style::kHeadingSize;
using page_style::kHintSize;
using page_style::kMiddle;
using page_style::kMutedText;
using page_style::kSecondaryText;
using page_style::kWhite;
// Font size of the caption title. The title gets its own font in ApplyTexts instead of the
// language font that the other texts use.
constexpr int kTitleSize = 18;
// Font name set only on the title, in ApplyTexts.
constexpr wchar_t kTitleFont[] = L"\u6977\u4f53";

// Text numbers of the frame and the home view.
constexpr int kApplicationNameText = 1;
constexpr int kVersionLabelText = 2;
// ApplyTexts joins this with ": v" and the catalogue's software version when it rebuilds a stored
// version label.
constexpr int kVersionWordText = 17;
constexpr int kCloseTipText = 5;
constexpr int kMinimiseTipText = 6;
constexpr int kMaximiseTipText = 7;
constexpr int kSettingsTipText = 11;
// Shown in the connection state whenever ShowStatusText is given 0.
constexpr int kNotConnectedStatusText = 50;
constexpr int kProfileWordText = 61;
constexpr int kDeviceListHintText = 56;
constexpr int kWiredText = 58;
constexpr int kWirelessText = 59;
constexpr int kPairReceiverText = 700;
constexpr int kCheckUpdatesText = 851;
constexpr int kLowBatteryTitleText = 667;
constexpr int kLowBatteryLineText = 668;
constexpr int kNoConnectionMessageText = 852;
// A pattern that ShowStatusCentre fills with the text of the latest unapplied setting.
constexpr int kUnappliedSettingText = 854;
constexpr int kFactoryResetText = 570;
constexpr int kMouseSettingsText = 540;

// The tab items with their icons, texts and pages, in the strip's order.
struct TabItem {
    // The id that the strip reports through GetItemID. ApplyTexts, ShowLightTab and SelectTabItem
    // find items by this id, not by their position.
    UINT itemId;
    const wchar_t* icon;
    // Language text number of the item's label. Items are inserted with empty text, and ApplyTexts
    // sets this label.
    int text;
    // Control id of the page attached to the item. The page must already exist when CreateHomeView
    // inserts the item.
    UINT pageId;
};
// ShowView selects index 1 on entering the device view and index 0 on leaving it, so the home tab
// must stay first and the button tab second.
constexpr TabItem kTabItems[] = {
    {kHomeTab, L"icon\\tab_home.png", 71, kHomePageId},
    {kButtonTab, L"icon\\tab_key.png", 72, kButtonPageId},
    {kPerformanceTab, L"icon\\tab_dpi.png", 73, kPerformancePageId},
    {kMacroTab, L"icon\\tab_macro.png", 74, kMacroPageId},
    {kTextTab, L"icon\\tab_text.png", 77, kTextPageId},
    {kLightTab, L"icon\\tab_light.png", 75, kLightPageId},
    {kSystemTab, L"icon\\tab_set.png", 76, kSystemPageId},
};
// Seven tabs, one pixel apart, fit the 420-pixel strip.
constexpr int kTabHeight = 59;

// Copies a Box's four edges, in the same order, into the control library's rectangle.
Orvo::CRect ToRect(const Box& box) {
    return Orvo::CRect(box.left, box.top, box.right, box.bottom);
}

// dynamic_cast turns a null result, or a created control of another type, into nullptr, which is
// why every caller checks the result before using it. The visible flag is passed as 1 or 0.
template <typename Control>
Control* CreateOnDialog(Orvo::MDialog& dialog, const wchar_t* className, UINT id, const RECT& rect,
                        const std::wstring& text = std::wstring(), bool visible = true) {
    return dynamic_cast<Control*>(
        dialog.CreateControl(className, id, rect, text.c_str(), visible ? 1 : 0, 1));
}

// Works like CreateOnDialog but creates the control on a page, and the control is always created
// visible.
template <typename Control>
Control* CreateOnPage(Orvo::MPanel& page, const wchar_t* className, UINT id, const RECT& rect,
                      const std::wstring& text = std::wstring()) {
    return dynamic_cast<Control*>(page.CreateControl(className, id, rect, text.c_str(), 1, 1));
}

// The name written for the view in the UI state file. A value outside the three views falls back
// to device-list.
const char* ViewName(MainView view) {
    switch (view) {
        case MainView::kDeviceList:
            return "device-list";
        case MainView::kNoConnection:
            return "no-connection";
        case MainView::kDevice:
            return "device";
    }
    return "device-list";
}

}  // namespace

// The order matters. CreatePages finds its layouts with GetControl, so CreateHomeView must make
// them first, and any missing layout leaves its page unbuilt. ApplyTexts needs the pages already
// registered in m_pageContext's router. UISize then places everything using the real logo size,
// and ShowView comes last to set what is shown.
void DeviceMainDlg::InitUI(const Orvo::CRect& clientRect) {
    CreateFrameControls(clientRect);
    CreateHomeView();
    CreatePages();
    ApplyTexts();
    UISize(clientRect);
    ShowView(MainView::kDeviceList);
}

// This geometry uses a zero logo size, so these rectangles are only a first placement. UISize
// recomputes them with the logo image's real size.
void DeviceMainDlg::CreateFrameControls(const Orvo::CRect& client) {
    const MainWindowGeometry g =
        ComputeMainWindowGeometry(Box{client.left, client.top, client.right, client.bottom}, 0, 0);
    m_background =
        CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kBackgroundId, ToRect(g.background));
    if (m_background != nullptr) {
        m_background->SetImage(L"main_bkg.png", 1);
        m_background->SetShowMode(Orvo::kShowNinePatch, 8);
    }
    m_captionBar =
        CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kCaptionBarId, ToRect(g.captionBar));
    m_statusBar =
        CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kStatusBarId, ToRect(g.statusBar));
    // The caption bar and status bar share one image, stretched to fit each.
    for (Orvo::MPicture* bar : {m_captionBar, m_statusBar}) {
        if (bar != nullptr) {
            bar->SetImage(L"img_caption.png", 1);
            bar->SetShowMode(Orvo::kShowStretched);
        }
    }
    // Created hidden, like the battery, connection state, profile button and tab strip. ShowView
    // shows these only in the device view.
    m_leftPanel = CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kLeftPanelId,
                                                 ToRect(g.leftPanel), L"", false);
    if (m_leftPanel != nullptr) {
        m_leftPanel->SetImage(L"img_tab_bkg.png", 1);
        m_leftPanel->SetShowMode(Orvo::kShowStretched);
    }
    m_logo = CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kLogoId, ToRect(g.logo));
    if (m_logo != nullptr) {
        m_logo->SetImage(L"logo\\logo.png", 1);
    }
    // Zero-sized and hidden. It only carries the application name as its title, and UISize never
    // places it.
    m_captionPicture = CreateOnDialog<Orvo::MPicture>(*this, L"MPicture", kCaptionPictureId,
                                                      Orvo::CRect(0, 0, 0, 0), L"", false);
    m_title = StyleText(CreateOnDialog<Orvo::MText>(*this, L"MText", kTitleId, ToRect(g.title)),
                        kTitleSize, kWhite, kCentred, false);
    m_version = StyleText(
        CreateOnDialog<Orvo::MText>(*this, L"MText", kVersionId, ToRect(g.applicationVersion)),
        kHintSize, kMutedText, 0, false);
    m_statusCentre = StyleText(
        CreateOnDialog<Orvo::MText>(*this, L"MText", kStatusCentreId, ToRect(g.statusCentreText)),
        kHintSize, kSecondaryText, kCentred, false);

    // Each entry writes its created button through the member pointer. The maximise button starts
    // hidden, and ShowView shows it again, with the settings button, when the device view is left
    // from the settings tab.
    const struct {
        UINT id;
        const wchar_t* image;
        Orvo::CImageButton** control;
        Box rect;
        bool visible;
    } captionButtons[] = {
        {kCloseButtonId, L"sysbtn_close.png", &m_closeButton, g.closeButton, true},
        {kMaximiseButtonId, L"sysbtn_maximize.png", &m_maximiseButton, g.maximiseButton, false},
        {kMinimiseButtonId, L"sysbtn_min.png", &m_minimiseButton, g.minimiseButton, true},
        {kSettingsButtonId, L"sysbtn_setting.png", &m_settingsButton, g.settingsButton, true},
    };
    for (const auto& button : captionButtons) {
        *button.control = CreateOnDialog<Orvo::CImageButton>(
            *this, L"CImageButton", button.id, ToRect(button.rect), L"", button.visible);
        if (*button.control != nullptr) {
            (*button.control)->SetImage(button.image, 4);
        }
    }

    m_battery = CreateOnDialog<Orvo::BatteryCtrl>(*this, L"BatteryCtrl", kBatteryId,
                                                  ToRect(g.battery), L"", false);
    if (m_battery != nullptr) {
        m_battery->SetImage(L"icon\\icon_battery_bkg.png", 1);
        m_battery->SetBatteryIcon(L"icon\\icon_batteryvalue.png", L"icon\\icon_charge.png");
        m_battery->AddMTimer();
    }
    m_connectionState = CreateOnDialog<Orvo::CDeviceState>(
        *this, L"CDeviceState", kConnectionStateId, ToRect(g.connectionStatus), L"", false);
    if (m_connectionState != nullptr) {
        m_connectionState->SetImage(L"img_area.png", 1);
        UseLanguageFont(*m_connectionState);
        m_connectionState->SetFontWidth(kHintSize);
        m_connectionState->SetTextColor(kSecondaryText);
    }
    m_profileButton = CreateOnDialog<Orvo::CIconButton>(*this, L"CIconButton", kProfileButtonId,
                                                        ToRect(g.profileButton), L"", false);
    if (m_profileButton != nullptr) {
        m_profileButton->SetImage(L"img_button.png", 4);
        m_profileButton->SetIconImage(L"icon\\icon_arrow_up.png", 4);
        UseLanguageFont(*m_profileButton);
        m_profileButton->SetFontWidth(kHintSize);
        // The text takes the width less 8 pixels at the left and 24 at the right, and the arrow
        // icon takes the 16 pixels before the last 8. For a 120 by 30 button, the text spans 8 to
        // 96 and the icon 96 to 112, both at full height.
        const int width = g.profileButton.Width();
        const int height = g.profileButton.Height();
        m_profileButton->SetTextRect(RECT{8, 0, width - 24, height},
                                     RECT{width - 24, 0, width - 8, height});
    }
}

// Geometry comes from the cached client rect, again with a zero logo size.
void DeviceMainDlg::CreateHomeView() {
    const Orvo::CRect client = GetCachedClientRect();
    const MainWindowGeometry g =
        ComputeMainWindowGeometry(Box{client.left, client.top, client.right, client.bottom}, 0, 0);
    // Home comes first in this list, so m_pages.front() is the home layout, which ShowView and
    // this method rely on. Only the home layout is created visible.
    for (const UINT id : {kHomePageId, kButtonPageId, kPerformancePageId, kMacroPageId,
                          kLightPageId, kTextPageId, kSystemPageId}) {
        // UISize picks the rectangle with the same id test.
        const Box& area = id == kHomePageId ? g.homeView : g.pageArea;
        m_pages.push_back(CreateOnDialog<Orvo::MTabLayout>(*this, L"MTabLayout", id, ToRect(area),
                                                           L"", id == kHomePageId));
    }
    m_tabs = CreateOnDialog<Orvo::MTabCtrl>(*this, L"MTabCtrl", kTabStripId, ToRect(g.tabStrip),
                                            L"", false);
    if (m_tabs != nullptr) {
        m_tabs->SetImage(L"img_tabitem_bkg.png", 3);
        m_tabs->SetTabCtrlWidth(g.tabStrip.Width());
        m_tabs->SetItemHeight(kTabHeight, 0, 1);
        UseLanguageFont(*m_tabs);
        // Items are inserted in kTabItems order with empty text, and ApplyTexts sets their labels
        // later.
        for (const TabItem& item : kTabItems) {
            Orvo::MControl* page = GetControl(item.pageId);
            m_tabs->InsertItem(item.itemId, L"", item.icon, page);
        }
    }

    // If the home layout was not created, none of the home view's contents are made.
    Orvo::MTabLayout* home = m_pages.empty() ? nullptr : m_pages.front();
    if (home == nullptr) {
        return;
    }
    // The hint sits in a 32-pixel band from 40 to 8 pixels above the device list. LayOutPages
    // repeats the same rectangle on resize.
    m_deviceListHint =
        StyleText(CreateOnPage<Orvo::MText>(*home, L"MText", kDeviceListHintId,
                                            Orvo::CRect(g.deviceList.left, g.deviceList.top - 40,
                                                        g.deviceList.right, g.deviceList.top - 8)),
                  kHeadingSize, kSecondaryText, kCentred, false);
    m_deviceList =
        CreateOnPage<Orvo::CDeviceList>(*home, L"CDeviceList", kDeviceListId, ToRect(g.deviceList));
    if (m_deviceList != nullptr) {
        m_deviceList->SetImage(L"area_device.png", 1);
        m_deviceList->SetBatteryBkg(L"icon\\icon_battery_bkg.png");
        m_deviceList->SetBatteryIcon(L"icon\\icon_batteryvalue.png", L"icon\\icon_charge.png");
        m_deviceList->SetDevModeImage(L"device_mode.png");
    }
    m_noConnectionPicture = CreateOnPage<Orvo::MPicture>(*home, L"MPicture", kNoConnectionPictureId,
                                                         ToRect(g.noConnection));
    if (m_noConnectionPicture != nullptr) {
        m_noConnectionPicture->SetImage(L"img_no_device.png", 1);
        m_noConnectionPicture->SetAlignment(kCentred, kMiddle);
    }
    m_noConnectionText = StyleText(
        CreateOnPage<Orvo::MText>(*home, L"MText", kNoConnectionTextId, ToRect(g.noConnection)),
        kBodySize, kSecondaryText, kCentred, true);
    // These buttons start with an empty rectangle and are placed by LayOutPages. m_textLabels
    // keeps each button with its text number so that every ApplyTexts call relabels it.
    const struct {
        UINT id;
        int text;
    } homeButtons[] = {{kPairingButtonId, kPairReceiverText},
                       {kMouseFirmwareCheckId, kCheckUpdatesText}};
    for (const auto& button : homeButtons) {
        Orvo::MButton* made =
            StyleButton(CreateOnPage<Orvo::MButton>(*home, L"MButton", button.id, RECT{}));
        if (made != nullptr) {
            m_homeButtons.push_back(made);
            m_textLabels.emplace_back(made, button.text);
        }
    }
}

// A binding is built only when its layout and m_pageContext exist, and every binding except the
// text page also needs m_dialogs. Each binding that is built joins m_pageRouter, which ApplyTexts,
// LayOutPages and EndPageInteractions walk.
void DeviceMainDlg::CreatePages() {
    auto* buttonTab = dynamic_cast<Orvo::MTabLayout*>(GetControl(kButtonPageId));
    auto* performanceTab = dynamic_cast<Orvo::MTabLayout*>(GetControl(kPerformancePageId));
    auto* settingsTab = dynamic_cast<Orvo::MTabLayout*>(GetControl(kSystemPageId));
    if (buttonTab != nullptr && m_pageContext && m_dialogs) {
        m_buttonPage = std::make_unique<ButtonPageBinding>(
            *m_pageContext, *m_dialogs,
            [this](int item) { SelectTabItem(static_cast<UINT>(item)); });
        m_buttonPage->Create(*buttonTab, m_hWnd);
        m_pageRouter.Add(*m_buttonPage);
    }
    auto* macroTab = dynamic_cast<Orvo::MTabLayout*>(GetControl(kMacroPageId));
    if (macroTab != nullptr && m_pageContext && m_dialogs) {
        m_clock = SystemClock();
        m_macroPage = std::make_unique<MacroPageBinding>(
            *m_pageContext, *m_dialogs, *m_clock,
            [this](bool enabled) {
                if (m_tabs != nullptr) {
                    m_tabs->SetEnabled(enabled ? 1 : 0);
                    m_tabs->UpdateControl(TRUE);
                }
            },
            [this] {
                if (m_buttonPage) {
                    m_buttonPage->Refresh();
                }
            },
            [this] {
                if (m_textPage) {
                    m_textPage->Refresh();
                }
            });
        m_macroPage->Create(*macroTab, m_hWnd);
        m_pageRouter.Add(*m_macroPage);
    }
    // The performance binding builds controls on both the performance layout and the settings
    // layout, so both must exist.
    if (performanceTab != nullptr && settingsTab != nullptr && m_pageContext && m_dialogs) {
        m_performancePage = std::make_unique<PerformancePageBinding>(*m_pageContext, *m_dialogs);
        m_performancePage->Create(*performanceTab, *settingsTab);
        m_pageRouter.Add(*m_performancePage);
    }
    auto* lightTab = dynamic_cast<Orvo::MTabLayout*>(GetControl(kLightPageId));
    if (lightTab != nullptr && m_pageContext && m_dialogs) {
        m_lightPage = std::make_unique<LightPageBinding>(*m_pageContext, *m_dialogs);
        m_lightPage->Create(*lightTab, m_hWnd);
        m_pageRouter.Add(*m_lightPage);
    }
    if (auto* textTab = dynamic_cast<Orvo::MTabLayout*>(GetControl(kTextPageId));
        textTab != nullptr && m_pageContext) {
        // m_buttonPage is checked at call time because it is not built when its layout or
        // m_dialogs is missing.
        m_textPage = std::make_unique<TextPageBinding>(*m_pageContext, [this] {
            if (m_buttonPage) {
                m_buttonPage->RefreshTextChoices();
            }
        });
        m_textPage->Create(*textTab);
        m_pageRouter.Add(*m_textPage);
    }
    // The settings page's own buttons are made after the bindings, and LayOutPages places them.
    CreateSystemPage();
}

// Makes three buttons with empty rectangles. Each is kept in m_systemButtons for layout and in
// m_textLabels for its text.
void DeviceMainDlg::CreateSystemPage() {
    auto* page = dynamic_cast<Orvo::MTabLayout*>(GetControl(kSystemPageId));
    if (page == nullptr) {
        return;
    }
    const struct {
        UINT id;
        int text;
    } buttons[] = {{kFactoryResetButtonId, kFactoryResetText},
                   {kMouseSettingsButtonId, kMouseSettingsText},
                   {kPairingButton2Id, kPairReceiverText}};
    for (const auto& button : buttons) {
        if (Orvo::MButton* made =
                StyleButton(CreateOnPage<Orvo::MButton>(*page, L"MButton", button.id, RECT{}))) {
            m_systemButtons.push_back(made);
            m_textLabels.emplace_back(made, button.text);
        }
    }
}

// Sets every language-dependent text and font from stored text numbers and values, so it can run
// again after a language change.
void DeviceMainDlg::ApplyTexts() {
    const std::wstring font = LanguageFont();
    if (m_title != nullptr) {
        m_title->SetFontName(kTitleFont);
        ShowText(m_title, GetLanguageText(kApplicationNameText));
    }
    if (m_captionPicture != nullptr) {
        m_captionPicture->SetTitle(GetLanguageText(kApplicationNameText).c_str());
    }
    // With no version stored yet, a plain label shows. Once ShowApplicationVersion has stored one,
    // it is rebuilt in the current language from the catalogue: the word, then ": v", then a
    // version such as 2.1.0. Without a catalogue, the stored text stays as it is.
    if (m_applicationVersion.empty()) {
        if (m_version != nullptr) {
            ShowText(m_version, GetLanguageText(kVersionLabelText));
        }
    } else if (m_catalogue) {
        ShowApplicationVersion(GetLanguageText(kVersionWordText) + L": v" +
                               m_catalogue->Software().version);
    }
    const struct {
        Orvo::CImageButton* button;
        int text;
    } tips[] = {{m_closeButton, kCloseTipText},
                {m_minimiseButton, kMinimiseTipText},
                {m_maximiseButton, kMaximiseTipText},
                {m_settingsButton, kSettingsTipText}};
    for (const auto& tip : tips) {
        if (tip.button != nullptr) {
            tip.button->SetTooltip(GetLanguageText(tip.text).c_str());
        }
    }
    // Items are matched to kTabItems by id, and an item with an unknown id keeps its text.
    if (m_tabs != nullptr) {
        for (int i = 0; i < m_tabs->GetItemCount(); ++i) {
            const UINT item = m_tabs->GetItemID(i);
            for (const TabItem& known : kTabItems) {
                if (known.itemId == item) {
                    m_tabs->SetItemText(i, GetLanguageText(known.text).c_str());
                }
            }
        }
        UseLanguageFont(*m_tabs);
        m_tabs->RefreshItems();
    }
    if (m_deviceList != nullptr) {
        m_deviceList->SetDevModeDesc(GetLanguageText(kWiredText).c_str(),
                                     GetLanguageText(kWirelessText).c_str());
    }
    if (m_deviceListHint != nullptr) {
        ShowText(m_deviceListHint, GetLanguageText(kDeviceListHintText));
    }
    if (m_noConnectionText != nullptr) {
        ShowText(m_noConnectionText, GetLanguageText(kNoConnectionMessageText));
    }
    for (const auto& [label, text] : m_textLabels) {
        UseLanguageFont(*label);
        ShowText(label, GetLanguageText(text));
    }
    // These controls take the current language font. The title is left out so that it keeps
    // kTitleFont.
    for (Orvo::MControlFont* control : std::initializer_list<Orvo::MControlFont*>{
             m_version, m_statusCentre, m_deviceListHint, m_noConnectionText, m_connectionState,
             m_profileButton}) {
        if (control != nullptr) {
            control->SetFontName(font.c_str());
        }
    }
    // Each bound page resets its own texts.
    for (BoundPage* page : m_pageRouter.Pages()) {
        page->ApplyTexts();
    }
    // The status, the firmware labels and the profile label are shown again from stored values, so
    // they follow a new language.
    ShowStatusText(m_statusText);
    ShowFirmwareLabels(m_mouseVersion, m_receiverVersion);
    if (m_profilePage) {
        RefreshProfileLabel();
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// With no background, the controls are taken as not created and nothing is moved. Unlike at
// creation, the logo's image size goes into the geometry.
void DeviceMainDlg::UISize(const Orvo::CRect& clientRect) {
    if (m_background == nullptr) {
        return;
    }
    const Orvo::CSize logoSize = m_logo != nullptr ? m_logo->GetImageSize() : Orvo::CSize(0, 0);
    const MainWindowGeometry g = ComputeMainWindowGeometry(
        Box{clientRect.left, clientRect.top, clientRect.right, clientRect.bottom}, logoSize.cx,
        logoSize.cy);
    const struct {
        Orvo::MControl* control;
        Box rect;
    } placed[] = {
        {m_background, g.background},
        {m_captionBar, g.captionBar},
        {m_statusBar, g.statusBar},
        {m_logo, g.logo},
        {m_closeButton, g.closeButton},
        {m_minimiseButton, g.minimiseButton},
        {m_settingsButton, g.settingsButton},
        {m_maximiseButton, g.maximiseButton},
        {m_title, g.title},
        {m_version, g.applicationVersion},
        {m_statusCentre, g.statusCentreText},
        {m_battery, g.battery},
        {m_connectionState, g.connectionStatus},
        {m_profileButton, g.profileButton},
        {m_leftPanel, g.leftPanel},
        {m_tabs, g.tabStrip},
    };
    // Controls that were not created are skipped.
    for (const auto& item : placed) {
        if (item.control != nullptr) {
            item.control->SetRect(ToRect(item.rect));
        }
    }
    for (Orvo::MTabLayout* page : m_pages) {
        if (page != nullptr) {
            // Pages are placed by id, as in CreateHomeView.
            page->SetRect(ToRect(page->GetControlID() == kHomePageId ? g.homeView : g.pageArea));
        }
    }
    // Then the home view's contents and each page's controls are placed from the same geometry.
    LayOutPages(g);
    NoteChange();
}

void DeviceMainDlg::LayOutPages(const MainWindowGeometry& g) {
    const double scale = g.scale;
    // Truncates toward zero, so 150 at a scale of 1.25 gives 187.
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    if (m_deviceList != nullptr) {
        m_deviceList->SetRect(ToRect(g.deviceList));
    }
    if (m_deviceListHint != nullptr) {
        m_deviceListHint->SetRect(Orvo::CRect(g.deviceList.left, g.deviceList.top - 40,
                                              g.deviceList.right, g.deviceList.top - 8));
    }
    const Box& nc = g.noConnection;
    if (m_noConnectionPicture != nullptr) {
        // The picture fills the band from 150 to 10 scaled pixels above the no-connection box,
        // while the text fills the box itself.
        m_noConnectionPicture->SetRect(
            Orvo::CRect(nc.left, nc.top - scaled(150), nc.right, nc.top - scaled(10)));
    }
    if (m_noConnectionText != nullptr) {
        m_noConnectionText->SetRect(ToRect(nc));
    }
    // The home view's buttons sit centred below the device list.
    const int buttonWidth = 180;
    const int gap = 24;
    // Centres the row. Two buttons take 2 × (180 + 24) − 24 = 384 pixels, so in an 800-pixel home
    // view the first starts 208 pixels in and the second 204 pixels further.
    int left =
        g.homeView.left +
        (g.homeView.Width() - static_cast<int>(m_homeButtons.size()) * (buttonWidth + gap) + gap) /
            2;
    // 14 pixels under the device list and 34 pixels tall.
    const int buttonTop = g.deviceList.bottom + 14;
    for (Orvo::MButton* button : m_homeButtons) {
        button->SetRect(Orvo::CRect(left, buttonTop, left + buttonWidth, buttonTop + 34));
        left += buttonWidth + gap;
    }

    const Box& area = g.pageArea;
    // Each page lays out its own controls in the page area at the current scale.
    for (BoundPage* page : m_pageRouter.Pages()) {
        page->Layout(area, g.scale);
    }
    // The settings tab's buttons sit under its sleep time.
    const PageGrid grid(area, scale);
    int top = 100;
    // Rows start at 100 and step by 56, so three buttons go to the grid at 100, 156 and 212, each
    // at 60 with a size of 260 by 40.
    for (Orvo::MButton* button : m_systemButtons) {
        grid.Put(button, 60, top, 260, 40);
        top += 56;
    }
}

// Switches among the device list, no-connection and device views by setting visibility, then fixes
// the tab selection and the title.
void DeviceMainDlg::ShowView(MainView view) {
    m_view = view;
    if (m_pageContext) {
        // The page context learns the connection from the view, and only the device view counts as
        // connected.
        m_pageContext->SetDeviceConnected(view == MainView::kDevice);
    }
    const bool device = view == MainView::kDevice;
    const bool list = view == MainView::kDeviceList;
    if (!device && m_macroPage) {
        // No capture outlives the mouse it records for.
        m_macroPage->EndRecording();
    }
    // Clearing the pending settings also redraws the status centre, which then falls back to the
    // firmware labels.
    if (!device && m_unapplied.Pending()) {
        // What did not reach that mouse is no longer this window's to retry.
        m_unapplied.Clear();
        ShowStatusCentre();
    }
    // The frame controls that belong to a device show only in the device view.
    for (Orvo::MControl* control :
         std::initializer_list<Orvo::MControl*>{m_leftPanel, m_tabs, m_battery, m_connectionState,
                                                m_profileButton, m_captionPicture}) {
        if (control != nullptr) {
            control->SetVisible(device ? 1 : 0);
        }
    }
    for (Orvo::MControl* control :
         std::initializer_list<Orvo::MControl*>{m_deviceList, m_deviceListHint}) {
        if (control != nullptr) {
            control->SetVisible(list ? 1 : 0);
        }
    }
    for (Orvo::MControl* control :
         std::initializer_list<Orvo::MControl*>{m_noConnectionPicture, m_noConnectionText}) {
        if (control != nullptr) {
            control->SetVisible(view == MainView::kNoConnection ? 1 : 0);
        }
    }
    // The home buttons show in both views other than the device view.
    for (Orvo::MButton* button : m_homeButtons) {
        button->SetVisible(device ? 0 : 1);
    }
    // Leaving the device with its settings page open brings back the caption's maximise and
    // settings buttons.
    if (!device && m_currentTab == static_cast<int>(kSystemTab)) {
        for (Orvo::MControl* button :
             std::initializer_list<Orvo::MControl*>{m_maximiseButton, m_settingsButton}) {
            if (button != nullptr) {
                button->SetVisible(1);
            }
        }
    }
    if (m_tabs != nullptr) {
        if (device) {
            // Entering the device view selects the buttons page.
            if (m_tabs->GetSelectItem() <= 0) {
                m_tabs->SetSelectItem(1);
            }
        } else {
            m_tabs->SetSelectItem(0);
        }
        // m_currentTab holds the selected item's id, not its index, and WriteUiState and
        // OnTabSelected use it the same way.
        m_currentTab = static_cast<int>(m_tabs->GetItemID(m_tabs->GetSelectItem()));
    }
    // Outside the device view, only the home layout is shown, whatever tab was open.
    if (!device && !m_pages.empty() && m_pages.front() != nullptr) {
        for (Orvo::MTabLayout* page : m_pages) {
            if (page != nullptr) {
                page->SetVisible(page == m_pages.front() ? 1 : 0);
            }
        }
    }
    if (m_title != nullptr) {
        std::wstring title = GetLanguageText(kApplicationNameText);
        // In the device view the title is the model name when the catalogue has one, and otherwise
        // the application name.
        if (device && m_catalogue && !m_catalogue->CurrentModelName().empty()) {
            title = m_catalogue->CurrentModelName();
        }
        ShowText(m_title, title);
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    NoteChange();
}

// An item id of 0 means nothing is at that index, and the call is ignored. Every real switch first
// ends the pages' open interactions.
void DeviceMainDlg::OnTabSelected(int index) {
    if (m_tabs == nullptr) {
        return;
    }
    const UINT item = m_tabs->GetItemID(index);
    if (item == 0) {
        return;
    }
    m_currentTab = static_cast<int>(item);
    EndPageInteractions();
    if (item == kHomeTab && m_view == MainView::kDevice) {
        ShowView(MainView::kDeviceList);
        if (m_effects) {
            // Only the HeadlessWindow part is called, so the headless view follows without
            // MainWindowEffects' override posting ShowView to this window a second time.
            m_effects->HeadlessWindow::ShowView(MainView::kDeviceList);
        }
        return;
    }
    NoteChange();
}

// Finds the item by id and runs the same path as a click. An id not in the strip does nothing.
void DeviceMainDlg::SelectTabItem(UINT itemId) {
    if (m_tabs == nullptr) {
        return;
    }
    for (int i = 0; i < m_tabs->GetItemCount(); ++i) {
        if (m_tabs->GetItemID(i) == itemId) {
            m_tabs->SetSelectItem(i);
            OnTabSelected(i);
            return;
        }
    }
}

void DeviceMainDlg::EndPageInteractions() {
    for (BoundPage* page : m_pageRouter.Pages()) {
        page->EndInteraction();
    }
}

void DeviceMainDlg::ShowBattery(int level, int charging) {
    if (m_battery != nullptr) {
        m_battery->SetBatteryInfo(level, charging);
    }
    // Notices are on unless the registry value is 0, and a missing value counts as 1.
    if (ReadRegistryIntOr(kLowBatteryNoticeValue, 1) != 0) {
        const int crossed = m_lowBatteryNotice.OnBattery(level, charging != 0, IsConnected());
        // A nonzero result shows a tray balloon with the level, for example the line text followed
        // by " 15%".
        if (crossed != 0) {
            m_trayIcon.ShowBalloon(GetLanguageText(kLowBatteryTitleText),
                                   GetLanguageText(kLowBatteryLineText) + L" " +
                                       std::to_wstring(level) + L"%");
        }
    }
    NoteChange();
}

void DeviceMainDlg::ShowStatusText(int languageText) {
    m_statusText = languageText;
    if (m_connectionState != nullptr) {
        // 0 means no status from the engine, so the not-connected text shows. m_statusText keeps
        // the raw value for ApplyTexts and WriteUiState.
        const int shown = languageText != 0 ? languageText : kNotConnectedStatusText;
        ShowText(m_connectionState, GetLanguageText(shown));
        m_connectionState->UpdateControl(TRUE);
    }
    NoteChange();
}

void DeviceMainDlg::ShowFirmwareLabels(const std::wstring& mouse, const std::wstring& receiver) {
    m_mouseVersion = mouse;
    m_receiverVersion = receiver;
    ShowStatusCentre();
}

// A pending unapplied setting takes the centre of the status bar over the firmware labels until it
// is cleared.
void DeviceMainDlg::ShowStatusCentre() {
    if (m_statusCentre != nullptr) {
        std::wstring text;
        if (m_unapplied.Pending()) {
            text = FillTextPattern(GetLanguageText(kUnappliedSettingText),
                                   {GetLanguageText(m_unapplied.LatestSettingText())});
        } else {
            // A label without its version (no receiver answered) says nothing worth showing.
            const auto hasVersion = [](const std::wstring& label) {
                return label.find(L": ") != std::wstring::npos;
            };
            // The engine writes a label in the language of that moment ("<551>: 1.2.5"); its
            // word is shown in the current language, so a language change reaches it too.
            const auto inLanguage = [](const std::wstring& label, int word) {
                // For a label ending in ": 1.2.5", this keeps ": 1.2.5" and puts the current word
                // in front of it.
                return GetLanguageText(word) + label.substr(label.find(L": "));
            };
            text = hasVersion(m_mouseVersion) ? inLanguage(m_mouseVersion, kMouseVersionText) : L"";
            if (hasVersion(m_receiverVersion)) {
                const std::wstring shown = inLanguage(m_receiverVersion, kReceiverVersionText);
                // Both labels are joined with four spaces. Either label alone shows without them,
                // and with neither the text is empty.
                text += text.empty() ? shown : L"    " + shown;
            }
        }
        ShowText(m_statusCentre, text);
    }
    NoteChange();
}

// Shows nothing when there is no page context or the current profile has no stored name.
void DeviceMainDlg::ShowProfileApplied(const std::vector<int>& failedJobs) {
    std::wstring name;
    if (!m_pageContext ||
        !SettingsDatabase::Instance().GetProfileName(m_pageContext->CurrentProfile(), name)) {
        return;
    }
    // What did not arrive is sent again by a click on the status bar, as a single setting is.
    for (const int jobCode : failedJobs) {
        m_unapplied.OnJobResult(jobCode, false);
    }
    // The message is built from the profile name and the failed job codes, with text numbers
    // resolved in the current language.
    ShowText(m_statusCentre, ProfileAppliedText(name, failedJobs, [](int number) {
                 return GetLanguageText(number);
             }));
    NoteChange();
}

void DeviceMainDlg::ShowDpiStage(int stageIndex) {
    if (m_performancePage) {
        m_performancePage->OnMouseDpiStageChanged(stageIndex);
    }
    NoteChange();
}

void DeviceMainDlg::RefreshPerformancePage() {
    if (!m_performancePage || !m_pageContext) {
        return;
    }
    RefreshProfileLabel();
    // Device mode and, when there is a worker, its report rate mask go into the page context
    // before Refresh, so the page reads current values.
    m_pageContext->SetDevMode(HidDeviceManager::Instance().GetCurrentDevMode());
    if (m_worker) {
        m_pageContext->SetReportRateMask(m_worker->MouseState().reportFlag);
    }
    m_performancePage->Refresh();
    NoteChange();
}

void DeviceMainDlg::RefreshButtonPage() {
    RefreshProfileLabel();
    if (m_buttonPage) {
        if (m_catalogue) {
            // Defaults are set before Refresh so that it can use them.
            m_buttonPage->SetButtonDefaults(m_catalogue->ButtonDefaults());
        }
        m_buttonPage->Refresh();
    }
    NoteChange();
}

void DeviceMainDlg::RefreshLightPage() {
    RefreshProfileLabel();
    if (m_lightPage) {
        m_lightPage->Refresh();
    }
    NoteChange();
}

void DeviceMainDlg::RefreshMacroPage() {
    if (m_macroPage) {
        m_macroPage->Refresh();
    }
    NoteChange();
}

void DeviceMainDlg::ShowMousePicture(const std::wstring& picture) {
    if (m_buttonPage) {
        m_buttonPage->ShowMousePicture(picture);
    }
    // The whole layout is redone with the cached client rect, so the button page lays out around
    // the new picture.
    UISize(GetCachedClientRect());
}

// Only the light item is hidden or shown, and its page and binding stay.
void DeviceMainDlg::ShowLightTab(bool available) {
    if (m_tabs == nullptr) {
        return;
    }
    for (int i = 0; i < m_tabs->GetItemCount(); ++i) {
        if (m_tabs->GetItemID(i) == kLightTab) {
            m_tabs->SetItemVisible(i, available ? 1 : 0);
        }
    }
    NoteChange();
}

void DeviceMainDlg::ClearMouseButtons() {
    if (m_buttonPage) {
        m_buttonPage->ClearMouseButtons();
    }
}

void DeviceMainDlg::AddMouseButton(const std::wstring& name, int keyValue, int direction,
                                   POINT from, POINT to) {
    if (m_buttonPage) {
        m_buttonPage->AddMouseButton(name, keyValue, direction, from, to);
    }
}

// Storing the text tells ApplyTexts that a version has been set.
void DeviceMainDlg::ShowApplicationVersion(const std::wstring& text) {
    m_applicationVersion = text;
    if (m_version != nullptr) {
        ShowText(m_version, text);
    }
    NoteChange();
}

// Ends any macro recording and page interaction and takes focus away from every control.
void DeviceMainDlg::CloseOwnedPopups() {
    if (m_macroPage) {
        m_macroPage->EndRecording();
    }
    EndPageInteractions();
    SetFocusControl(nullptr);
    NoteChange();
}

// Writes a snapshot of the window to the UI state file: view, tab, battery, status, DPI stage,
// devices, language, profile, open dialogs, queued job counts, then control states and the
// rectangles of shown items. Nothing is written without a state file or a window.
void DeviceMainDlg::WriteUiState() {
    if (!m_uiState || m_hWnd == nullptr) {
        return;
    }
    UiStateFile& state = *m_uiState;
    const Orvo::CRect client = GetCachedClientRect();
    // The client size is written as width,height, for example 900,600.
    state.Add("client", std::to_wstring(client.Width()) + L"," + std::to_wstring(client.Height()));
    state.Add("view", ViewName(m_view));
    state.Add("tab", m_currentTab);
    // -1 marks a missing battery control, as it marks an absent or empty DPI stage control below.
    state.Add("battery", m_battery != nullptr ? m_battery->GetBatteryLevel() : -1);
    state.Add("charging", m_battery != nullptr ? m_battery->GetCharging() : 0);
    state.Add("status", m_statusText);
    const Orvo::DPIControl* stages = m_performancePage ? m_performancePage->Stages() : nullptr;
    state.Add("dpi_stage",
              stages != nullptr && stages->GetItemCount() > 0 ? stages->GetSelectItem() : -1);
    std::wstring devices;
    if (m_deviceList != nullptr) {
        for (int i = 0; i < m_deviceList->GetItemCount(); ++i) {
            const Orvo::CDeviceList::DeviceInfo info = m_deviceList->GetDeviceInfo(i);
            if (!devices.empty()) {
                devices += L";";
            }
            // Each device is five numbers joined by colons, and devices are joined by semicolons,
            // for example 1:2:0:80:0;3:1:1:50:1.
            devices += std::to_wstring(info.type) + L":" + std::to_wstring(info.state) + L":" +
                       std::to_wstring(info.mode) + L":" + std::to_wstring(info.level) + L":" +
                       std::to_wstring(info.charging);
        }
    }
    state.Add("devices", devices);
    state.Add("language", GetCurrentLanguage());
    state.Add("profile", m_pageContext ? m_pageContext->CurrentProfile() : 0);
    state.Add("message_box", IsMessageBoxOpen() ? 1 : 0);
    // The wait dialog counts as open when any top-level window with that class and title exists.
    state.Add("wait_dialog", ::FindWindowW(L"MWindow", L"WaitDlg") != nullptr ? 1 : 0);
    // One entry per queued job code, keyed job.<code>, with its count.
    for (const auto& [code, count] : m_queuedJobs) {
        state.Add("job." + std::to_string(code), count);
    }
    if (m_tabs != nullptr) {
        for (int i = 0; i < m_tabs->GetItemCount(); ++i) {
            const Orvo::TabItemInfo* info = m_tabs->GetItemInfo(i);
            if (info == nullptr) {
                continue;
            }
            const std::string item = std::to_string(m_tabs->GetItemID(i));
            state.Add("tab_text." + item, info->text);
            // Texts are written for every item, but rectangles only for items actually shown.
            if (m_tabs->IsVisible() && m_tabs->GetItemVisible(i)) {
                const Orvo::CRect& r = info->rect;
                state.AddRect("tab_item." + item, r.left, r.top, r.right, r.bottom);
            }
        }
    }
    // Then every control's own state, and the dialogs open over the window.
    AddControlStates(state, GetControls(), "");
    OpenDialogs::AddTo(state, m_hWnd);
    if (m_deviceList != nullptr && m_deviceList->IsVisible()) {
        for (int i = 0; i < m_deviceList->GetItemCount(); ++i) {
            const Orvo::CRect card = m_deviceList->GetCardRect(i);
            // Cards with no width are left out.
            if (card.Width() > 0) {
                state.AddRect("card." + std::to_string(i), card.left, card.top, card.right,
                              card.bottom);
            }
        }
    }
    std::vector<Orvo::MButton*> buttons = m_homeButtons;
    buttons.insert(buttons.end(), m_systemButtons.begin(), m_systemButtons.end());
    for (Orvo::MButton* button : buttons) {
        // In the device view, only the settings tab's buttons can be on screen, so buttons count
        // only when that tab is current. In the other views, any visible button counts.
        const bool onShownPage =
            m_view == MainView::kDevice ? m_currentTab == static_cast<int>(kSystemTab) : true;
        if (button->IsVisible() && onShownPage) {
            const Orvo::CRect& r = button->GetRect();
            state.AddRect("button." + std::to_string(button->GetControlID()), r.left, r.top,
                          r.right, r.bottom);
        }
    }
    // All keys are written out in one call at the end.
    state.Write();
}

}  // namespace tavik
