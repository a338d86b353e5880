/*
 * Provides popup windows over SkinnedWindow that stay off the taskbar as tool windows and close
 * themselves by posting WM_CLOSE when they lose activation. On a resize, or on a position change
 * it handles itself, the popup recomputes its client rectangle and hands it to UISize so that
 * derived windows can lay out again. Notifications go to the parent object through the first
 * handler that matches its type.
 */
#include "orvo/popup_wnd.h"

#include "orvo/control.h"
#include "orvo/dialog.h"
#include "orvo/paint_manager.h"

namespace Orvo {

MPopupWnd::MPopupWnd() {
    m_PaintManager.SetBackColor(m_backColor, m_backColor);
}

MPopupWnd::~MPopupWnd() = default;

void MPopupWnd::CloseWindow() {
    PostMessageW(WM_CLOSE, 0, 0);
}

LRESULT MPopupWnd::OnCreate(CREATESTRUCTW* createStruct) {
    SkinnedWindow::OnCreate(createStruct);
    ModifyExStyle(0, WS_EX_TOOLWINDOW);
    return 1;
}

// The size arguments are ignored; RefreshClientRect supplies the rectangle that UISize receives.
LRESULT MPopupWnd::OnSize(UINT, int, int) {
    if (m_hWnd == nullptr) {
        return 0;
    }
    UISize(RefreshClientRect());
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

LRESULT MPopupWnd::OnNcActivate(BOOL active) {
    if (!active) {
        PostMessageW(WM_CLOSE, 0, 0);
    }
    return 0;
}

// The nested SetWindowPos raises this message again, and m_inPositionChange stops that recursion.
// The refreshed client size is then sent on as WM_MOVE and WM_SIZE.
LRESULT MPopupWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    if (m_hWnd == nullptr || pos == nullptr || m_inPositionChange) {
        return 0;
    }
    m_inPositionChange = true;
    // SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, 0x433);
    m_inPositionChange = false;
    const CRect& client = RefreshClientRect();
    ::SendMessageW(m_hWnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    ::SendMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    return 1;
}

void MPopupWnd::SetBackColor(ColorRef colour) {
    m_backColor = colour;
    m_PaintManager.SetBackColor(colour, colour);
}

long MPopupWnd::SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam) {
    return NotifyParent(0, code, wParam, lParam);
}

// A control parent is tried first, then a dialog, and then the base object handler; with no
// parent, the result is 0.
long MPopupWnd::NotifyParent(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    if (m_parentObject == nullptr) {
        return 0;
    }
    if (auto* control = dynamic_cast<MControl*>(m_parentObject)) {
        return control->OnMessage(controlId, code, wParam, lParam);
    }
    if (auto* dialog = dynamic_cast<MDialog*>(m_parentObject)) {
        return dialog->OnMessage(controlId, code, wParam, lParam);
    }
    return m_parentObject->OnBaseMessage(controlId, code, wParam, lParam);
}

}  // namespace Orvo
