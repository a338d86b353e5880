/*
 * A window base class that owns a PaintManager and routes most of its work to it. Messages go
 * through MessageTable::Dispatch with both objects; pre-translation, control creation and lookup,
 * background images and layered-window settings are forwarded as well. OnInitDialog hands m_hWnd
 * to PaintManager::Init before calling InitUI with the freshly read client rectangle. Most other
 * handlers are empty defaults that return 0, and the destructor detaches the window from this
 * object before destroying it.
 */
#include "orvo/skinned_window.h"

#include "message_table.h"
#include "orvo/control.h"
#include "orvo/paint_manager.h"

namespace Orvo {

// m_PaintManager binds to the object just created for m_ownedPaintManager, so the owning pointer
// must be declared before the reference for the reference to be valid.
SkinnedWindow::SkinnedWindow()
    : m_ownedPaintManager(std::make_unique<PaintManager>()), m_PaintManager(*m_ownedPaintManager) {}

// Order matters: the user data is cleared first, then the paint manager's data is destroyed.
// m_hWnd is nulled before DestroyWindow runs, so this object no longer holds a live handle during
// destruction.
SkinnedWindow::~SkinnedWindow() {
    // Deleted while its window lives: the window must not reach this object again.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        const HWND window = m_hWnd;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        m_PaintManager.DestroyData();
        m_hWnd = nullptr;
        ::DestroyWindow(window);
    }
}

LRESULT SkinnedWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return MessageTable::Dispatch(*this, m_PaintManager, msg, wParam, lParam);
}

LRESULT SkinnedWindow::PreTranslateMessage(MSG* msg) {
    return m_PaintManager.PreTranslateMessage(msg);
}

// Init must see m_hWnd before InitUI runs, and InitUI gets the client rectangle just refreshed.
// Returns TRUE.
BOOL SkinnedWindow::OnInitDialog() {
    m_PaintManager.Init(m_hWnd, this);
    InitUI(RefreshClientRect());
    return TRUE;
}

// Only the paint manager's own window is passed on to it; PostNcDestroy runs whatever handle is
// given.
void SkinnedWindow::OnDestroyMessage(HWND hwnd) {
    if (hwnd == m_PaintManager.GetPaintWnd()) {
        m_PaintManager.OnDestroyMessage(hwnd);
    }
    PostNcDestroy();
}

// Resets the cached rectangle, then fills it from the window; without a window it stays empty.
const CRect& SkinnedWindow::RefreshClientRect() {
    m_clientRect = CRect();
    if (m_hWnd != nullptr) {
        ::GetClientRect(m_hWnd, &m_clientRect);
    }
    return m_clientRect;
}

void SkinnedWindow::InitUI(const CRect&) {}

void SkinnedWindow::UISize(const CRect&) {}

long SkinnedWindow::OnMessage(UINT, UINT, WPARAM, LPARAM) {
    return 0;
}

// Posts WM_CLOSE rather than sending it, so the close runs after the current message returns, with
// the same parameters. Returns 1.
LRESULT SkinnedWindow::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    PostMessageW(WM_CLOSE, wParam, lParam);
    return 1;
}

// Calls MakeBorderless on the new window and returns 1.
LRESULT SkinnedWindow::OnCreate(CREATESTRUCTW*) {
    MakeBorderless(m_hWnd);
    return 1;
}

LRESULT SkinnedWindow::OnSize(UINT, int, int) {
    return 0;
}

LRESULT SkinnedWindow::OnMouseMove(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnMouseLeave(WPARAM, LPARAM) {
    return 0;
}

LRESULT SkinnedWindow::OnMouseHover(WPARAM, LPARAM) {
    return 0;
}

LRESULT SkinnedWindow::OnMouseWheel(UINT, short, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnLButtonDown(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnLButtonUp(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnLButtonDblClk(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnRButtonDown(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnRButtonUp(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnRButtonDblClk(UINT, POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnKeyDown(UINT, UINT, UINT) {
    return 0;
}

LRESULT SkinnedWindow::OnNcHitTest(POINT) {
    return 0;
}

LRESULT SkinnedWindow::OnGetMinMaxInfo(MINMAXINFO*) {
    return 0;
}

LRESULT SkinnedWindow::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    return 0;
}

LRESULT SkinnedWindow::OnNcActivate(BOOL) {
    return 0;
}

LRESULT SkinnedWindow::OnWindowPosChanging(WINDOWPOS*) {
    return 0;
}

LRESULT SkinnedWindow::OnWindowPosChanged(WINDOWPOS*) {
    return 0;
}

LRESULT SkinnedWindow::OnPaint() {
    return 0;
}

void SkinnedWindow::OnTimer(UINT_PTR) {}

LRESULT SkinnedWindow::OnNcPaint() {
    return 0;
}

LRESULT SkinnedWindow::OnClose() {
    return 0;
}

LRESULT SkinnedWindow::OnDestroy() {
    return 0;
}

LRESULT SkinnedWindow::PostNcDestroy() {
    return 0;
}

// Passes control notifications on to OnMessage unchanged.
long SkinnedWindow::OnBaseMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    return OnMessage(controlId, code, wParam, lParam);
}

long SkinnedWindow::OnControlUpdate(const RECT& rect, int redraw, MControl* control) {
    return m_PaintManager.OnControlUpdate(rect, redraw, control);
}

bool SkinnedWindow::LoadBKImage(const wchar_t* fileName) {
    return m_PaintManager.LoadBKImage(fileName);
}

bool SkinnedWindow::LoadBKImage(UINT resourceId, const wchar_t* resourceType) {
    return m_PaintManager.LoadBKImage(resourceId, resourceType);
}

void SkinnedWindow::SetBackMode(int mode, int value) {
    m_PaintManager.SetBackMode(mode, value);
}

void SkinnedWindow::SetLayeredWindow(bool on) {
    m_PaintManager.SetLayeredWindow(on);
}

void SkinnedWindow::SetScrollResID(UINT verticalId, UINT horizontalId) {
    m_PaintManager.SetScrollResID(verticalId, horizontalId);
}

// A window alpha other than 255 wins: the window becomes layered with that constant alpha. The
// colour key is used only when the window is opaque and the key is not 0xFFFFFF; otherwise the
// style is left unchanged.
void SkinnedWindow::SetupBackTranslucent() {
    if (m_hWnd == nullptr) {
        return;
    }
    if (m_alpha != 255) {
        ModifyExStyle(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, 0, m_alpha, LWA_ALPHA);
    } else if (m_colorKey != ColorRef(0xFFFFFF)) {
        ModifyExStyle(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, m_colorKey.Value(), 255, LWA_COLORKEY);
    }
}

MControl* SkinnedWindow::CreateArea(const wchar_t* className, UINT id, const RECT& rect,
                                    const wchar_t* text, int visible, int enabled) {
    return m_PaintManager.CreateArea(this, className, id, rect, text, visible, enabled);
}

MControl* SkinnedWindow::CreateControl(const wchar_t* className, UINT id, const RECT& rect,
                                       const wchar_t* text, int visible, int enabled) {
    return m_PaintManager.CreateControl(this, className, id, rect, text, visible, enabled);
}

MControl* SkinnedWindow::GetControl(UINT id) {
    return m_PaintManager.GetControl(id);
}

std::vector<MControl*> SkinnedWindow::GetControls() {
    return m_PaintManager.GetControls();
}

}  // namespace Orvo
