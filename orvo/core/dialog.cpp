/*
 * MDialog hands most of its window features (caption dragging, shadow settings, message, progress
 * and tooltip overlays, balloon messages, focus and timers) to its member paint manager and adds
 * only a few window-level steps of its own. OnSize refreshes the client rect, lays out the
 * controls through UISize and makes the whole client area the caption rect before invalidating it.
 * GetAirBladderPoint and SetAirBladderMsg work as a pair: the first turns a control's bottom edge
 * into a screen point, and the second shows a balloon at that point. The Do* methods end the
 * dialog later by posting kCloseDialogMessage with a standard result code.
 */
#include "orvo/dialog.h"

#include "orvo/control.h"
#include "orvo/paint_manager.h"

namespace Orvo {

MDialog::MDialog() = default;

MDialog::~MDialog() = default;

// Anchor point for a balloon under control: type 1 gives the bottom-centre, type 2 the
// bottom-right, and any other type the bottom-left. For a rect with left 10, right 110 and bottom
// 40, type 1 gives (60, 40) before ClientToScreen. A null control gives (0, 0), which
// SetAirBladderMsg refuses.
POINT MDialog::GetAirBladderPoint(MControl* control, int type) {
    POINT point = {0, 0};
    if (control == nullptr) {
        return point;
    }
    const CRect& rect = control->GetRect();
    point.y = rect.bottom;
    switch (type) {
        case 1:
            point.x = rect.left + (rect.right - rect.left) / 2;
            break;
        case 2:
            point.x = rect.right;
            break;
        default:
            point.x = rect.left;
            break;
    }
    // Before the window exists, the point stays in client coordinates.
    if (m_hWnd != nullptr) {
        ::ClientToScreen(m_hWnd, &point);
    }
    return point;
}

void MDialog::OnMinimize() {
    ShowWindow(SW_MINIMIZE);
}

void MDialog::OnMaximize() {
    // Acts as a toggle: a zoomed window is restored and any other window is maximized.
    ShowWindow(m_hWnd != nullptr && ::IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE);
}

LRESULT MDialog::OnSize(UINT type, int, int) {
    // SetupBackTranslucent runs for every size type except minimizing.
    if (type != SIZE_MINIMIZED) {
        SetupBackTranslucent();
    }
    if (m_hWnd == nullptr) {
        return 0;
    }
    RefreshClientRect();
    // A client area one pixel or less in either direction skips layout and keeps the previous
    // caption rect, but it is still invalidated below.
    if (m_clientRect.Width() > 1 && m_clientRect.Height() > 1) {
        UISize(m_clientRect);
        // Wherever no control takes the click, the client area drags the window.
        m_PaintManager.SetCaptionRect(m_clientRect);
    }
    ::InvalidateRect(m_hWnd, &m_clientRect, FALSE);
    return 0;
}

void MDialog::EnableWndDrag(bool on) {
    m_PaintManager.EnableWndDrag(on);
}

void MDialog::SetCaptionRect(const RECT& rect) {
    m_PaintManager.SetCaptionRect(rect);
}

int MDialog::CreateShadow(int show, int reRegister) {
    return m_PaintManager.CreateShadow(show, reRegister);
}

int MDialog::SetSize(int size) {
    return m_PaintManager.SetSize(size);
}

int MDialog::SetSharpness(UINT sharpness) {
    return m_PaintManager.SetSharpness(sharpness);
}

int MDialog::SetDarkness(UINT darkness) {
    return m_PaintManager.SetDarkness(darkness);
}

int MDialog::SetPosition(int x, int y) {
    return m_PaintManager.SetPosition(x, y);
}

int MDialog::SetShadowColor(ColorRef colour) {
    return m_PaintManager.SetShadowColor(colour);
}

int MDialog::SetShadowImage(const wchar_t* fileName, const RECT& corner) {
    return m_PaintManager.SetShadowImage(fileName, corner);
}

int MDialog::SetShadowImage(UINT resourceId, const RECT& corner) {
    return m_PaintManager.SetShadowImage(resourceId, corner);
}

int MDialog::SetShadowShow(int show) {
    return m_PaintManager.SetShadowShow(show);
}

void MDialog::SetMessage(const wchar_t* text, const RECT& rect, int fontSize) {
    m_PaintManager.SetMessage(text, rect, fontSize);
}

void MDialog::SetProgress(int percent, const wchar_t* text, const RECT& rect) {
    m_PaintManager.SetProgress(percent, text, rect);
}

void MDialog::SetTooltip(const wchar_t* text, const RECT& rect) {
    m_PaintManager.SetTooltip(text, rect);
}

void MDialog::ClearTooltip() {
    m_PaintManager.ClearTooltip();
}

int MDialog::SetAirBladderMsg(const wchar_t* text, POINT point, int type) {
    // A point with either coordinate 0, such as the (0, 0) that GetAirBladderPoint returns for a
    // null control, shows nothing and returns 0. Any other point sets the message with last
    // argument 3 and shows it.
    if (point.x == 0 || point.y == 0) {
        return 0;
    }
    m_PaintManager.SetAirBladderMsg(text, point, type, 3);
    m_PaintManager.ShowAirBladder(1, 0);
    return 1;
}

void MDialog::SetFocusControl(MControl* control) {
    m_PaintManager.SetFocusControl(control);
}

UINT MDialog::SetMTimer(UINT periodMs) {
    return m_PaintManager.SetMTimer(periodMs);
}

void MDialog::KillMTimer(UINT id) {
    m_PaintManager.KillMTimer(id);
}

// The message is posted rather than sent, so the dialog closes only after the current handler has
// returned.
void MDialog::DoOK() {
    PostMessageW(kCloseDialogMessage, IDOK, 0);
}

void MDialog::DoCancel() {
    PostMessageW(kCloseDialogMessage, IDCANCEL, 0);
}

// Closing reports IDCANCEL, the same as DoCancel.
void MDialog::DoClose() {
    PostMessageW(kCloseDialogMessage, IDCANCEL, 0);
}

void MDialog::DoYes() {
    PostMessageW(kCloseDialogMessage, IDYES, 0);
}

void MDialog::DoNo() {
    PostMessageW(kCloseDialogMessage, IDNO, 0);
}

}  // namespace Orvo
