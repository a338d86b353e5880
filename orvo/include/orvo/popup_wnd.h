#pragma once

#include <windows.h>

#include "orvo/colour.h"
#include "orvo/geometry.h"
#include "orvo/object.h"
#include "orvo/orvo_api.h"
#include "orvo/skinned_window.h"

namespace Orvo {

// A borderless tool window that hosts drawn controls over a dialog and closes as soon as it
// loses activation (a click elsewhere). Its MObject part is the parent of its controls; their
// notifications arrive in OnMessage. The object is not deleted when its window goes; its
// owner deletes it.
class ORVO_API MPopupWnd : public SkinnedWindow {
public:
    MPopupWnd();
    ~MPopupWnd() override;

    // The object that SendMessageToParent reaches; not owned.
    virtual MObject* GetParent() const { return m_parentObject; }
    // Posts WM_CLOSE (0, 0).
    virtual void CloseWindow();
    // Borderless as a dialog, and a tool window; returns 1.
    LRESULT OnCreate(CREATESTRUCTW* createStruct) override;
    // UISize with the client rectangle, then a repaint.
    LRESULT OnSize(UINT type, int cx, int cy) override;
    // Losing activation posts WM_CLOSE: the popup closes when the user clicks elsewhere.
    LRESULT OnNcActivate(BOOL active) override;
    // Refreshes the frame on top and sends WM_MOVE and WM_SIZE itself; returns 1.
    LRESULT OnWindowPosChanged(WINDOWPOS* pos) override;

    const wchar_t* GetClassNameW() const override { return L"MPopupWnd"; }
    const wchar_t* GetObjectClass() const override { return L"MPopupWnd"; }

    // The colour drawn where there is no background image (ColorRef), and the window alpha.
    void SetBackColor(ColorRef colour);
    ColorRef GetBackColor() const { return m_backColor; }
    void SetAlpha(BYTE alpha) { m_alpha = alpha; }
    // The parent object's OnMessage(0, code, wParam, lParam); 0 without a parent.
    long SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam);
    void SetParent(MObject* parent) { m_parentObject = parent; }

protected:
    // The parent's OnMessage: a control's or a dialog's, else its OnBaseMessage.
    long NotifyParent(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam);

    ColorRef m_backColor = ColorRef(0xF1F1F1);
    MObject* m_parentObject = nullptr;  // not owned

private:
    // SetWindowPos inside WM_WINDOWPOSCHANGED sends WM_WINDOWPOSCHANGED again.
    bool m_inPositionChange = false;
};

}  // namespace Orvo
