#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "orvo/colour.h"
#include "orvo/control.h"
#include "orvo/geometry.h"
#include "orvo/object.h"
#include "orvo/orvo_api.h"
#include "orvo/window.h"

namespace Orvo {

class PaintManager;

// Message that closes a skinned window: wParam becomes the modal result (1 OK, 2 cancel or
// close, 6 yes, 7 no).
constexpr UINT kCloseDialogMessage = WM_USER + 66;  // 1090

// What the skinned top-level windows (MDialog, MPopupWnd and its menus) share: the paint
// manager that owns, routes and paints their controls, the one message table that hands
// window messages to the typed handlers below and then to the manager, and the MObject part
// that is the parent of their top-level controls. Include "orvo/paint_manager.h" to reach
// the manager itself.
class ORVO_API SkinnedWindow : public MWindow, public MObject {
public:
    ~SkinnedWindow() override;

    // The message table: the typed handler, then the controls, then the paint manager, then
    // the default procedure.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The paint manager's Tab cycling and tooltip relaying.
    LRESULT PreTranslateMessage(MSG* msg) override;
    // Initialises the paint manager, caches the client rectangle and calls InitUI.
    BOOL OnInitDialog() override;
    // Releases the paint manager's data, then PostNcDestroy.
    void OnDestroyMessage(HWND hwnd) override;

    virtual void InitUI(const CRect& clientRect);
    virtual void UISize(const CRect& clientRect);
    // Notifications of the window's controls.
    virtual long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam);
    // Message 1090: posts WM_CLOSE with the same values; returns 1.
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
    // Typed handlers of the message table. A non-zero result handles the message: it is
    // the message's result and neither the controls, the paint manager nor the default
    // procedure see it (returning 1 from OnClose keeps the window open). The defaults return
    // 0, except OnCreate.
    // Rewrites the style to a borderless window; returns 1.
    virtual LRESULT OnCreate(CREATESTRUCTW* createStruct);
    virtual LRESULT OnSize(UINT type, int cx, int cy);
    virtual LRESULT OnMouseMove(UINT flags, POINT point);
    virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseWheel(UINT flags, short delta, POINT point);
    virtual LRESULT OnLButtonDown(UINT flags, POINT point);
    virtual LRESULT OnLButtonUp(UINT flags, POINT point);
    virtual LRESULT OnLButtonDblClk(UINT flags, POINT point);
    virtual LRESULT OnRButtonDown(UINT flags, POINT point);
    virtual LRESULT OnRButtonUp(UINT flags, POINT point);
    virtual LRESULT OnRButtonDblClk(UINT flags, POINT point);
    virtual LRESULT OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual LRESULT OnNcHitTest(POINT point);
    virtual LRESULT OnGetMinMaxInfo(MINMAXINFO* info);
    virtual LRESULT OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    virtual LRESULT OnNcActivate(BOOL active);
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos);
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    virtual LRESULT OnPaint();
    // Runs for every WM_TIMER; the paint manager's timers follow whatever it does.
    virtual void OnTimer(UINT_PTR id);
    virtual LRESULT OnNcPaint();
    virtual LRESULT OnClose();
    virtual LRESULT OnDestroy();
    virtual LRESULT PostNcDestroy();

    long OnBaseMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    long OnControlUpdate(const RECT& rect, int redraw, MControl* control) override;

    PaintManager* GetPaintManager() { return &m_PaintManager; }
    const CRect& GetCachedClientRect() const { return m_clientRect; }

    bool LoadBKImage(const wchar_t* fileName);
    bool LoadBKImage(UINT resourceId, const wchar_t* resourceType);
    void SetBackMode(int mode, int value);
    void SetLayeredWindow(bool on);
    void SetScrollResID(UINT verticalId, UINT horizontalId);
    // Window-wide translucency: alpha below 255, or a colour key other than 0xFFFFFF.
    void SetupBackTranslucent();

    MControl* CreateArea(const wchar_t* className, UINT id, const RECT& rect, const wchar_t* text,
                         int visible, int enabled);
    MControl* CreateControl(const wchar_t* className, UINT id, const RECT& rect,
                            const wchar_t* text, int visible, int enabled);
    MControl* GetControl(UINT id);
    std::vector<MControl*> GetControls();

protected:
    SkinnedWindow();

    // Reads the client rectangle into the cache (empty without a window).
    const CRect& RefreshClientRect();

private:
    std::unique_ptr<PaintManager> m_ownedPaintManager;

protected:
    // The window's one paint manager, made and destroyed with the window object.
    PaintManager& m_PaintManager;
    ColorRef m_colorKey = ColorRef(0xFFFFFF);  // 0xFFFFFF: no colour key
    BYTE m_alpha = 255;                        // 255: opaque
    CRect m_clientRect;
};

}  // namespace Orvo
