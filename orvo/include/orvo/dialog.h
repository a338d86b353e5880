#pragma once

#include <windows.h>

#include "orvo/colour.h"
#include "orvo/geometry.h"
#include "orvo/orvo_api.h"
#include "orvo/skinned_window.h"

namespace Orvo {

// The skinned, borderless top-level dialog. Its MObject part is the parent of its top-level
// controls; their notifications arrive in OnMessage. The embedded PaintManager owns, routes
// and paints the controls. Subclasses build their controls in InitUI and place them in
// UISize (which can run once before InitUI, with no controls yet).
class ORVO_API MDialog : public SkinnedWindow {
public:
    MDialog();
    ~MDialog() override;

    // Screen point under control: its bottom and its left (type 0), centre (1) or right (2).
    virtual POINT GetAirBladderPoint(MControl* control, int type);
    virtual void OnMinimize();
    virtual void OnMaximize();
    // Translucency unless minimised, then UISize with the client rectangle, which also
    // becomes the caption (it drags the window wherever no control takes the click).
    LRESULT OnSize(UINT type, int cx, int cy) override;

    // MObject part: every dialog reports "MDialog" (controls find their dialog by it).
    const wchar_t* GetClassNameW() const override { return L"MDialog"; }
    const wchar_t* GetObjectClass() const override { return L"MDialog"; }

    void EnableWndDrag(bool on);
    void SetCaptionRect(const RECT& rect);
    // Window-wide translucency: alpha below 255, or a colour key other than 0xFFFFFF.
    void SetTransparency(ColorRef colourKey, BYTE alpha) {
        m_colorKey = colourKey;
        m_alpha = alpha;
    }

    int CreateShadow(int show, int reRegister);
    int SetSize(int size);
    int SetSharpness(UINT sharpness);
    int SetDarkness(UINT darkness);
    int SetPosition(int x, int y);
    int SetShadowColor(ColorRef colour);
    int SetShadowImage(const wchar_t* fileName, const RECT& corner);
    int SetShadowImage(UINT resourceId, const RECT& corner);
    int SetShadowShow(int show);

    void SetMessage(const wchar_t* text, const RECT& rect, int fontSize);
    void SetProgress(int percent, const wchar_t* text, const RECT& rect);
    void SetTooltip(const wchar_t* text, const RECT& rect);
    void ClearTooltip();
    void SetTooltipCtrlID(UINT id) { m_tooltipControlId = id; }
    UINT GetTooltipCtrlID() const { return m_tooltipControlId; }
    // 0 when point.x or point.y is 0.
    int SetAirBladderMsg(const wchar_t* text, POINT point, int type);

    void SetFocusControl(MControl* control);
    // The animation tick of the dialog's controls; returns its id.
    UINT SetMTimer(UINT periodMs);
    void KillMTimer(UINT id);

    // Post message 1090 with the dialog result.
    void DoOK();
    void DoCancel();
    void DoClose();
    void DoYes();
    void DoNo();
    void SetupRegion() {}

protected:
    UINT m_tooltipControlId = 0;
};

}  // namespace Orvo
