#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvo/battery.h"
#include "orvo/colour.h"
#include "orvo/control_factory.h"
#include "orvo/control_font.h"
#include "orvo/orvo_api.h"
#include "orvo/panel.h"

namespace Orvo {

// The connected devices (the mouse, or mouse and receiver) as large cards side by side,
// each with its picture, a 5-segment battery, a connection-mode box and its name. A click
// on a connected device's card selects it and sends 2.
//
// The device engine calls the item setters from its worker thread: records are read and
// changed only under the list's item lock, and the repaint a setter asks for is run by the
// window's thread, which alone lays the cards out and paints them.
class CDeviceList : public MPanel {
public:
    ORVO_API CDeviceList(MObject* parent, UINT id, const RECT& rect, int visible, int enabled);
    ORVO_API ~CDeviceList() override;
    ORVO_DECLARE_CONTROL(CDeviceList)

    // A new record (not connected, wired, 100 %, not charging); its picture is loaded from
    // the path as given. Returns its index.
    ORVO_API int AddDevice(const wchar_t* name, int type, const wchar_t* picturePath);
    ORVO_API void ClearList();
    ORVO_API void SetAllDeviceState(int state);
    // The first record of the type takes mode and state, unless it is in state 1 and the
    // mode is not 0 (a device in state 1 only accepts a change to mode 0).
    ORVO_API void SetDeviceState(int type, int mode, int state);
    ORVO_API void SetDeviceVersion(int type, int version);
    ORVO_API void SetDeviceBattery(int type, int charging, int level);
    // The first connected record of the type, else the first connected one, else none (-1).
    ORVO_API void SetSelectDevice(int type);
    // The selected record's type (a negative selection becomes 0 first); 0 when empty.
    ORVO_API int GetSelectDevice();
    // The state of the first record of the type; 0 (not connected) for a type not listed.
    ORVO_API int GetDeviceState(int type) const;
    ORVO_API int GetOnlineDevCount() const;
    ORVO_API int GetItemCount() const;

    ORVO_API void SetBatteryBkg(const wchar_t* fileName);
    ORVO_API void SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile);
    // Two frames side by side; kept, not drawn.
    ORVO_API void SetDevModeImage(const wchar_t* fileName);
    ORVO_API void SetDevModeDesc(const wchar_t* wiredText, const wchar_t* wirelessText);
    // The picture of imageWidth x imageHeight fitted into box: scaled down to fit, keeping
    // its aspect ratio, never up; centred.
    ORVO_API CRect GetImageRect(int imageWidth, int imageHeight, const RECT& box) const;

    // The card of record `index` as last laid out (empty while not connected).
    ORVO_API CRect GetCardRect(int index) const;
    ORVO_API int GetHoverIndex() const;
    ORVO_API int GetSelectIndex() const;
    // One record as the list holds it now.
    struct DeviceInfo {
        std::wstring name;
        int type = 0;
        int state = 0;
        int mode = 0;
        int level = 100;
        int charging = 0;
        int version = 0;
    };
    ORVO_API DeviceInfo GetDeviceInfo(int index) const;

    ORVO_API void DrawControl(HDC hdc, const RECT& rect) override;
    // The scroll bars' moves (8) repaint the cards and go on to the owner.
    ORVO_API long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    ORVO_API BOOL OnControlMouseMove(UINT flags, POINT point) override;
    ORVO_API BOOL OnControlLButtonDown(UINT flags, POINT point) override;
    ORVO_API BOOL OnControlLButtonUp(UINT flags, POINT point) override;
    ORVO_API BOOL OnControlScroll(int kind, int down, POINT point) override;

    static constexpr wchar_t kCardFont[] = L"\u9ed1\u4f53";

private:
    struct DeviceRecord;
    DeviceRecord* FirstOfType(int type) const;  // the item lock is held
    void LayOutCards();                         // the item lock is held
    // Every card, or only card `only`.
    void DrawCards(Gdiplus::Graphics& graphics, int only = -1);
    // A hover moved from one card to another: only those two are drawn again in the cache,
    // over the pixels that were under them (kept in the animation cache when the cache was
    // drawn), and only their places are repainted. False when the cache cannot serve.
    bool RedrawCardsInCache(int first, int second);
    // A skin picture from the manager's image cache, shared with every control that names
    // it; null without a manager or a file.
    Gdiplus::Image* SkinPicture(const wchar_t* fileName);

    mutable std::mutex m_itemLock;  // guards m_devices, m_hover, m_selected, m_wiredText,
                                    // m_wirelessText and the pictures below
    std::vector<std::unique_ptr<DeviceRecord>> m_devices;
    int m_hover = -1;
    int m_selected = 0;
    Gdiplus::Image* m_batteryBackground = nullptr;  // not owned: the manager's image cache
    Gdiplus::Image* m_levelImage = nullptr;         // not owned: the manager's image cache
    Gdiplus::Image* m_chargingImage = nullptr;      // not owned: the manager's image cache
    Gdiplus::Image* m_modeImage = nullptr;          // not owned: the manager's image cache
    int m_modeFrameWidth = 0;
    std::wstring m_wiredText;
    std::wstring m_wirelessText;
};

}  // namespace Orvo
