/*
 * Manages the notification-area icon of one owner window. Add loads the skin's icon once and
 * registers it with the shell. ShowBalloon and Remove address that same icon by owner and id 109,
 * and ShowMenu pops up the exit menu, whose command goes back to the owner. m_added makes
 * ShowBalloon and Remove do nothing before a successful Add or after removal. The loaded icon
 * outlives Remove and is destroyed only with the object.
 */
#include "app/frame/tray_icon.h"

#include <shellapi.h>

#include <cwchar>
#include <string>

#include "app/services/language_text.h"
#include "orvo/manager.h"

namespace tavik {

TrayIcon::~TrayIcon() {
    // The icon is taken off the tray before its handle is destroyed.
    Remove();
    if (m_icon != nullptr) {
        DestroyIcon(m_icon);
    }
}

bool TrayIcon::Add(HWND owner) {
    m_owner = owner;
    // Loaded once, so a later Add after Remove reuses the same handle. A failed load leaves it
    // null, and the icon is then added without an image.
    if (m_icon == nullptr) {
        const std::wstring iconPath = Orvo::Manager::GetProgramDirectory() + L"skins\\" +
                                      Orvo::Manager::GetThemeDirectory() + L"DeviceDriver.ico";
        m_icon = static_cast<HICON>(
            LoadImageW(nullptr, iconPath.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    }
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = m_icon;
    // The structure is zeroed, so copying at most one less than the buffer leaves a terminating
    // zero even for a long name.
    std::wcsncpy(data.szTip, Orvo::Manager::GetDeviceName(), std::size(data.szTip) - 1);
    m_added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return m_added;
}

void TrayIcon::Remove() {
    if (!m_added) {
        return;
    }
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = m_owner;
    data.uID = kTrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    m_added = false;
}

void TrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
    if (!m_added) {
        return;
    }
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = m_owner;
    data.uID = kTrayIconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_WARNING;
    // Truncated as in Add; the zeroed structure keeps both texts terminated.
    std::wcsncpy(data.szInfoTitle, title.c_str(), std::size(data.szInfoTitle) - 1);
    std::wcsncpy(data.szInfo, text.c_str(), std::size(data.szInfo) - 1);
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::ShowMenu() {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return;
    }
    const std::wstring title = GetLanguageText(12);
    AppendMenuW(menu, MF_STRING, kExitCommand, title.c_str());
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The owner must be foreground or the menu does not close when the user clicks elsewhere.
    SetForegroundWindow(m_owner);
    // Without TPM_RETURNCMD the chosen command reaches the owner as WM_COMMAND. The empty message
    // posted afterwards is the usual step that lets the menu work properly the next time it opens.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_owner, nullptr);
    PostMessageW(m_owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

}  // namespace tavik
