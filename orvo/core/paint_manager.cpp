/*
 * Runs the per-window side of the skinned windows. PaintManager owns the area and ordinary control
 * lists, tracks the hover, focus and caret controls, keeps per-control Win32 timers, drives one
 * animation tick, queues update requests from other threads and hosts a tooltip and a bubble
 * popup. Init binds it to an HWND; before that, invalidation, capture, Win32 timers and posted
 * messages are skipped. DestroyData undoes Init on WM_DESTROY, and the destructor handles whatever
 * is left. The tick and the update requests both post a registered message and do their work on
 * the UI thread, and every control the manager deletes first goes through ForgetControl.
 */
#include "orvo/paint_manager.h"

#include <commctrl.h>

#include <algorithm>

#include "control_list.h"
#include "core_math.h"
#include "orvo/control_factory.h"
#include "orvo/control_font.h"
#include "orvo/window.h"

namespace Orvo {
namespace {

constexpr UINT_PTR kTooltipToolId = 1313;
constexpr UINT kToolkitFontResource = 106;
constexpr UINT kVerticalScrollResource = 102;
constexpr UINT kHorizontalScrollResource = 101;

// Every tooltip call uses the same host and uId, so each one addresses the single tool that
// EnsureTooltipWindow registers.
TOOLINFOW MakeToolInfo(HWND host, UINT flags) {
    TOOLINFOW info = {};
    // The first version of the structure is understood by every comctl32.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = flags;
    info.hwnd = host;
    info.uId = kTooltipToolId;
    return info;
}

}  // namespace

// Records the creating thread so that IsUiThread has an answer before Init.
PaintManager::PaintManager() : m_creatorThread(::GetCurrentThreadId()) {}

PaintManager::~PaintManager() {
    // No tick may reach this object while its members are being destroyed.
    CMTimer::KillTimer();
    DestroyData();
    // Controls created before Init (or on a window that never existed) are still here.
    std::vector<std::unique_ptr<MControl>> areas;
    std::vector<std::unique_ptr<MControl>> controls;
    // The members are emptied before deletion starts, so the lists hold nothing while the control
    // trees are torn down.
    areas.swap(m_areaControls);
    controls.swap(m_controls);
    DeleteControls(std::move(areas));
    DeleteControls(std::move(controls));
    ClearTimers();
    ClearImgResInfo();
    ClearTempFont();
    if (m_tooltipWnd != nullptr && ::IsWindow(m_tooltipWnd)) {
        ::DestroyWindow(m_tooltipWnd);
    }
    m_tipBubble.reset();
    // Still held if the window was bound but DestroyData never ran.
    if (m_windowDC != nullptr) {
        ::ReleaseDC(m_hWnd, m_windowDC);
    }
    RevokeDragDrop();
}

// A null or dead handle does nothing. Binding to a different HWND releases the old window's DC
// first, while a repeat call on the same HWND keeps the DC and refreshes the rest.
void PaintManager::Init(HWND hwnd, MWindow* window) {
    if (hwnd == nullptr || !::IsWindow(hwnd)) {
        return;
    }
    if (hwnd != m_hWnd) {
        if (m_windowDC != nullptr) {
            ::ReleaseDC(m_hWnd, m_windowDC);
        }
        m_hWnd = hwnd;
        m_windowDC = ::GetDC(hwnd);
    }
    m_ownerWindow = window;
    m_tickWindow = hwnd;
    // Tick and update messages are posted to this window, so its owning thread becomes the UI
    // thread from here on.
    m_uiThread = ::GetWindowThreadProcessId(hwnd, nullptr);
    // A tick flag left set by an earlier binding would block every later tick post.
    m_tickPosted = false;
    // Requests made before the window existed waited for it.
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(m_pendingUpdatesLock);
        waiting = !m_pendingUpdates.empty();
    }
    // exchange(true) lets at most one UpdateRequestMessage be in flight; a failed post clears the
    // flag so the next request can try again.
    if (waiting && !m_updateRequestPosted.exchange(true) &&
        !::PostMessageW(hwnd, UpdateRequestMessage(), 0, 0)) {
        m_updateRequestPosted = false;
    }
    InitDragDrop();
    m_initialized = 1;
    // Every Init restores the toolkit's own scroll resources, overriding an earlier
    // SetScrollResID.
    m_scrollVerticalId = kVerticalScrollResource;
    m_scrollHorizontalId = kHorizontalScrollResource;
    m_scrollResourcesFromApplication = false;
    AddGDITempFont(kToolkitFontResource, L"TTF");
}

void PaintManager::Invalidate() {
    InvalidateRect(nullptr, FALSE);
}

// Ignored before Init or once the window is gone; the other forwarding methods use the same guard.
void PaintManager::InvalidateRect(const RECT* rect, BOOL erase) {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return;
    }
    ::InvalidateRect(m_hWnd, rect, erase);
}

CRect PaintManager::GetClientRect() const {
    CRect rect;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        ::GetClientRect(m_hWnd, &rect);
    }
    return rect;
}

CRect PaintManager::GetWindowRect() const {
    CRect rect;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        ::GetWindowRect(m_hWnd, &rect);
    }
    return rect;
}

void PaintManager::GetClientSize(int& width, int& height) const {
    const CRect rect = GetClientRect();
    width = rect.Width();
    height = rect.Height();
}

void PaintManager::SetCapture() {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return;
    }
    ::SetCapture(m_hWnd);
    m_captured = 1;
}

// The system capture is released only when this manager took it, so another window's capture is
// left untouched.
void PaintManager::ReleaseCapture() {
    if (m_captured) {
        ::ReleaseCapture();
    }
    m_captured = 0;
}

// Returns 0 only for a null control. After the requester is found in draw order (area list, then
// ordinary list, one shared flag), each visible later control whose rectangle meets rect is marked
// and merged into area. Example: a requester at (0,0,100,100) and a later control at
// (50,50,200,200) make the area (0,0,200,200).
long PaintManager::OnControlUpdate(const RECT& rect, int redraw, MControl* control) {
    if (control == nullptr) {
        return 0;
    }
    if (redraw) {
        control->SetUpdate(0, m_fillColor);
    }
    CRect area = rect;
    if (m_initialized) {
        // Controls drawn after the requester and over the rectangle are repainted over it.
        bool passed = false;
        const auto markLater = [&](std::vector<std::unique_ptr<MControl>>& list) {
            for (size_t i = 0; i < list.size(); ++i) {
                MControl* other = list[i].get();
                if (passed && other->IsVisible() && other->GetRect().Intersects(rect)) {
                    other->SetUpdate(0, m_fillColor);
                    area = CRect::Union(area, other->GetRect());
                }
                if (other == control) {
                    passed = true;
                }
            }
        };
        markLater(m_areaControls);
        markLater(m_controls);
    }
    // A layered window is invalidated whole, with erase, instead of just the merged area.
    if (m_layered) {
        InvalidateRect(nullptr, TRUE);
    } else {
        InvalidateRect(&area, FALSE);
    }
    return 1;
}

LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return 0;
    }
    return ::SendMessageW(m_hWnd, msg, wParam, lParam);
}

LRESULT PaintManager::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return 0;
    }
    return ::PostMessageW(m_hWnd, msg, wParam, lParam) ? 1 : 0;
}

// Returns FALSE if this control's key is already running, and the running timer keeps its period.
// A stopped record restarts under its old id. Otherwise CoreMath::NextControlTimerId picks an id
// that no record of this window uses.
BOOL PaintManager::SetTimer(MControl* control, UINT key, UINT ms) {
    if (control == nullptr || m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return FALSE;
    }
    std::lock_guard<std::recursive_mutex> lock(m_timerLock);
    for (ControlTimer& record : m_timers) {
        if (record.window == m_hWnd && record.control == control && record.key == key) {
            if (!record.stopped) {
                return FALSE;
            }
            if (::SetTimer(m_hWnd, record.id, ms, nullptr) == 0) {
                return FALSE;
            }
            record.stopped = false;
            return TRUE;
        }
    }
    unsigned id = 0;
    const auto inUse = [this](unsigned candidate) {
        return std::any_of(m_timers.begin(), m_timers.end(), [&](const ControlTimer& record) {
            return record.window == m_hWnd && record.id == candidate;
        });
    };
    if (!CoreMath::NextControlTimerId(m_controlTimerCounter, inUse, id)) {
        return FALSE;
    }
    // The record is added only after ::SetTimer succeeds, so a failed start leaves no entry
    // behind.
    if (::SetTimer(m_hWnd, id, ms, nullptr) == 0) {
        return FALSE;
    }
    m_timers.push_back(ControlTimer{m_hWnd, key, id, false, control});
    return TRUE;
}

// Stops the timer but keeps the record with stopped set, so a later SetTimer reuses its id and
// GetTimerId still answers.
BOOL PaintManager::KillTimer(MControl* control, UINT key) {
    std::lock_guard<std::recursive_mutex> lock(m_timerLock);
    for (ControlTimer& record : m_timers) {
        if (record.window == m_hWnd && record.control == control && record.key == key &&
            !record.stopped) {
            ::KillTimer(m_hWnd, record.id);
            record.stopped = true;
            return TRUE;
        }
    }
    return FALSE;
}

// Removes every record of the control on any window, killing only those still running on a live
// window.
void PaintManager::KillTimer(MControl* control) {
    std::lock_guard<std::recursive_mutex> lock(m_timerLock);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->control == control) {
            if (!it->stopped && it->window != nullptr && ::IsWindow(it->window)) {
                ::KillTimer(it->window, it->id);
            }
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void PaintManager::ClearTimers() {
    std::lock_guard<std::recursive_mutex> lock(m_timerLock);
    for (const ControlTimer& record : m_timers) {
        if (!record.stopped && record.window != nullptr && ::IsWindow(record.window)) {
            ::KillTimer(record.window, record.id);
        }
    }
    m_timers.clear();
}

// Returns the id of a stopped timer too, with no window check; 0 means there is no record.
UINT PaintManager::GetTimerId(MControl* control, UINT key) {
    std::lock_guard<std::recursive_mutex> lock(m_timerLock);
    for (const ControlTimer& record : m_timers) {
        if (record.control == control && record.key == key) {
            return record.id;
        }
    }
    return 0;
}

// A function-local static, so it is registered on first use and every manager shares the value.
UINT PaintManager::TickMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"OrvoAnimationTick");
    return message;
}

UINT PaintManager::UpdateRequestMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"OrvoControlUpdateRequest");
    return message;
}

bool PaintManager::IsUiThread() const {
    // Before the window exists the controls are being built by the thread that made the
    // manager, which is the thread that makes the window.
    const DWORD uiThread = m_uiThread;
    return (uiThread != 0 ? uiThread : m_creatorThread) == ::GetCurrentThreadId();
}

UINT PaintManager::SetMTimer(UINT periodMs) {
    // One animation tick per window: a second call replaces the first.
    PauseTick();
    // Cleared first, so a failed start leaves no period for WakeAnimationTick to restart.
    m_tickPeriodMs = 0;
    m_tickRequestId = 0;
    const UINT id = CMTimer::SetTimer(periodMs, L"", 0);
    if (id == 0) {
        return 0;
    }
    m_tickPeriodMs = periodMs;
    // m_tickRequestId keeps the id returned to the caller. Later restarts get new ids in
    // m_animationTimerId, and KillMTimer must still recognise the caller's id.
    m_tickRequestId = id;
    m_animationTimerId = id;
    // Pauses at its first tick when nothing animates.
    return id;
}

// An id that is or was the animation tick stops it and forgets its period, so WakeAnimationTick
// cannot bring it back; any other id is killed as a plain multimedia timer.
void PaintManager::KillMTimer(UINT id) {
    if (id == 0) {
        return;
    }
    if (id == m_tickRequestId || id == m_animationTimerId) {
        PauseTick();
        m_tickPeriodMs = 0;
        m_tickRequestId = 0;
        return;
    }
    CMTimer::KillTimer(id);
}

// Clears the tick state and then kills every multimedia timer of this object, including ones
// started through SetMTimer.
void PaintManager::KillMTimer() {
    m_animationTimerId = 0;
    m_tickPeriodMs = 0;
    m_tickRequestId = 0;
    CMTimer::KillTimer();
}

// A control is listed at most once, and adding it may resume a paused tick at once.
void PaintManager::AddMTimer(MControl* control) {
    if (control == nullptr) {
        return;
    }
    if (std::find(m_animated.begin(), m_animated.end(), control) == m_animated.end()) {
        m_animated.push_back(control);
    }
    WakeAnimationTick();
}

// Only leaves the animation list; the next RunAnimationTick pauses the tick if nothing else still
// wants it.
void PaintManager::DeleteTimer(MControl* control) {
    m_animated.erase(std::remove(m_animated.begin(), m_animated.end(), control), m_animated.end());
}

bool PaintManager::IsWindowShowingTicks() const {
    return m_initialized && m_hWnd != nullptr && ::IsWindowVisible(m_hWnd) && !::IsIconic(m_hWnd);
}

// True only with a period set, the window shown and not minimised, and at least one listed control
// whose timer runs and which is visible along with its parent.
bool PaintManager::WantsTicks() const {
    if (m_tickPeriodMs == 0 || !IsWindowShowingTicks()) {
        return false;
    }
    return std::any_of(m_animated.begin(), m_animated.end(), [](const MControl* control) {
        return control->IsRunTimer() && control->IsVisible() && control->IsParentVisible();
    });
}

// Does nothing while a tick timer exists or when nothing would use it. Otherwise it starts a fresh
// multimedia timer with the remembered period and clears m_tickPosted so the first tick can post.
void PaintManager::WakeAnimationTick() {
    if (m_animationTimerId != 0 || !WantsTicks()) {
        return;
    }
    m_tickPosted = false;
    m_animationTimerId = CMTimer::SetTimer(m_tickPeriodMs, L"", 0);
}

// exchange(0) hands a given id to only one caller, so two pauses never kill the same timer twice.
void PaintManager::PauseTick() {
    // The kill waits for a callback in progress, which only posts a message: no lock is held.
    if (const UINT running = m_animationTimerId.exchange(0)) {
        CMTimer::KillTimer(running);
    }
}

// Other timers of this object, or a timer already replaced, fail the id check and are ignored.
void PaintManager::OnMTimer(UINT id) {
    // The multimedia-timer thread only posts; a tick still waiting in the queue absorbs
    // the following ones.
    if (id == 0 || id != m_animationTimerId || m_tickPosted.exchange(true)) {
        return;
    }
    // A failed post releases the flag so the next tick tries again.
    if (!::PostMessageW(m_tickWindow, TickMessage(), 0, 0)) {
        m_tickPosted = false;
    }
}

// Runs on the UI thread when TickMessage arrives. The flag is cleared first, so a tick during the
// controls' work can queue the next message.
void PaintManager::RunAnimationTick() {
    m_tickPosted = false;
    if (m_animationTimerId == 0) {
        return;
    }
    ++m_ticksRun;
    // Hidden or minimised: the timer stops here, and WM_WINDOWPOSCHANGED wakes it again through
    // WakeAnimationTick.
    if (!IsWindowShowingTicks()) {
        PauseTick();
        return;
    }
    // By index: a control's OnTimer may register or remove controls.
    for (size_t i = 0; i < m_animated.size(); ++i) {
        MControl* control = m_animated[i];
        if (control->IsRunTimer() && control->IsVisible() && control->IsParentVisible()) {
            control->OnTimer();
        }
    }
    if (!WantsTicks()) {
        PauseTick();
    }
}

// May be called from any thread. The request is queued under its lock and at most one message is
// outstanding, so one RunRequestedUpdates drains many requests.
void PaintManager::RequestControlUpdate(MControl* control, const UpdateRequest& request) {
    {
        std::lock_guard<std::mutex> lock(m_pendingUpdatesLock);
        m_pendingUpdates.push_back(PendingUpdate{control, request});
    }
    // Without a window yet, Init posts the message.
    const HWND window = m_tickWindow;
    if (window != nullptr && !m_updateRequestPosted.exchange(true) &&
        !::PostMessageW(window, UpdateRequestMessage(), 0, 0)) {
        m_updateRequestPosted = false;
    }
}

void PaintManager::ForgetPendingUpdates(MControl* control) {
    std::lock_guard<std::mutex> lock(m_pendingUpdatesLock);
    m_pendingUpdates.erase(std::remove_if(m_pendingUpdates.begin(), m_pendingUpdates.end(),
                                          [control](const PendingUpdate& update) {
                                              return update.control == control;
                                          }),
                           m_pendingUpdates.end());
}

// The flag is cleared before the queue is taken, so a request added while these run posts a new
// message instead of waiting unseen.
void PaintManager::RunRequestedUpdates() {
    m_updateRequestPosted = false;
    std::vector<PendingUpdate> updates;
    {
        std::lock_guard<std::mutex> lock(m_pendingUpdatesLock);
        // Swapped out so that the lock is not held while controls run; a control's
        // RunUpdateRequest may queue new requests.
        updates.swap(m_pendingUpdates);
    }
    for (const PendingUpdate& update : updates) {
        // A control deleted after its request left the queue in ForgetControl; what is
        // still here is alive.
        update.control->RunUpdateRequest(update.request);
    }
}

// The manager is set even for a control that goes in no list. For kAreaList or kControlList the
// manager owns the control and returns a borrowed pointer; for any other kind the returned pointer
// carries ownership to the caller.
MControl* PaintManager::AttachControl(int kind, std::unique_ptr<MControl> control) {
    if (control == nullptr) {
        return nullptr;
    }
    MControl* attached = control.get();
    attached->SetManager(this);
    if (kind == kAreaList) {
        m_areaControls.push_back(std::move(control));
    } else if (kind == kControlList) {
        m_controls.push_back(std::move(control));
    } else {
        // In no list: the caller owns it now.
        return control.release();
    }
    return attached;
}

// Builds through ControlFactory with the dialog table; a null from the factory becomes a null
// result.
MControl* PaintManager::CreateControl(int kind, MObject* parent, const wchar_t* className, UINT id,
                                      const RECT& rect, const wchar_t* text, int visible,
                                      int enabled) {
    return AttachControl(kind, ControlFactory::Create(FactoryTable::kDialog, className, parent, id,
                                                      rect, text, visible, enabled));
}

MControl* PaintManager::CreateControl(MObject* parent, const wchar_t* className, UINT id,
                                      const RECT& rect, const wchar_t* text, int visible,
                                      int enabled) {
    return CreateControl(kControlList, parent, className, id, rect, text, visible, enabled);
}

MControl* PaintManager::CreateArea(MObject* parent, const wchar_t* className, UINT id,
                                   const RECT& rect, const wchar_t* text, int visible,
                                   int enabled) {
    return CreateControl(kAreaList, parent, className, id, rect, text, visible, enabled);
}

MControl* PaintManager::AddControl(std::unique_ptr<MControl> control) {
    return AttachControl(kControlList, std::move(control));
}

MControl* PaintManager::AddAreaControl(std::unique_ptr<MControl> control) {
    return AttachControl(kAreaList, std::move(control));
}

// Ordinary controls are searched before area controls, and each top-level control's own id before
// its subtree, so when ids repeat the first match in that order wins.
MControl* PaintManager::GetControl(UINT id) {
    for (auto* list : {&m_controls, &m_areaControls}) {
        for (size_t i = 0; i < list->size(); ++i) {
            MControl* control = (*list)[i].get();
            if (control->GetControlID() == id) {
                return control;
            }
            if (MControl* found = control->GetControl(id)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Raw pointers that stay usable only while the manager still owns each control.
std::vector<MControl*> PaintManager::GetControls() {
    return ControlList::Snapshot(m_controls);
}

std::vector<MControl*> PaintManager::GetAreaControls() {
    return ControlList::Snapshot(m_areaControls);
}

// Drops every reference the manager keeps to one control without deleting it. Losing the hover
// control also ends the held-button and drag state that went with it.
void PaintManager::ForgetControl(MControl* control) {
    if (control == nullptr) {
        return;
    }
    DeleteTimer(control);
    ForgetPendingUpdates(control);
    KillTimer(control);
    if (m_hoverControl == control) {
        m_hoverControl = nullptr;
        m_buttonHeld = false;
        m_rightButtonHeld = false;
        DisarmDrag();
    }
    if (m_focusControl == control) {
        m_focusControl = nullptr;
    }
    if (m_caretOwner == control) {
        m_caretOwner = nullptr;
    }
}

void PaintManager::DeleteControls(std::vector<std::unique_ptr<MControl>> controls) {
    // Every control of the trees leaves the animation list, the timer table and the queued
    // repaint requests before any is deleted.
    for (const auto& control : controls) {
        control->ForEachInTree([this](MControl* member) { ForgetControl(member); });
    }
    // The controls are destroyed here, as the owning pointers go.
    controls.clear();
}

// Searches only the top-level ordinary controls, so area or nested controls give FALSE. The
// control leaves the list before DeleteControls runs.
BOOL PaintManager::RemoveControl(MControl* control) {
    std::unique_ptr<MControl> removed;
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if (it->get() == control) {
            removed = std::move(*it);
            m_controls.erase(it);
            break;
        }
    }
    if (removed == nullptr) {
        return FALSE;
    }
    std::vector<std::unique_ptr<MControl>> doomed;
    doomed.push_back(std::move(removed));
    DeleteControls(std::move(doomed));
    return TRUE;
}

void PaintManager::ClearAllControls() {
    ClearAreaControls();
    ClearControls();
}

void PaintManager::ClearAreaControls() {
    std::vector<std::unique_ptr<MControl>> doomed;
    doomed.swap(m_areaControls);
    DeleteControls(std::move(doomed));
}

void PaintManager::ClearControls() {
    std::vector<std::unique_ptr<MControl>> doomed;
    doomed.swap(m_controls);
    DeleteControls(std::move(doomed));
}

// Marks the ids as the application's; Init resets both the ids and the flag, so this must come
// after Init to last.
void PaintManager::SetScrollResID(UINT verticalId, UINT horizontalId) {
    m_scrollVerticalId = verticalId;
    m_scrollHorizontalId = horizontalId;
    m_scrollResourcesFromApplication = true;
}

// The old control loses focus before the new one gains it; setting the same control again sends
// nothing.
void PaintManager::SetFocusControl(MControl* control) {
    if (control == m_focusControl) {
        return;
    }
    MControl* previous = m_focusControl;
    m_focusControl = control;
    if (previous != nullptr) {
        previous->SetControlFocus(0);
    }
    if (control != nullptr) {
        control->SetControlFocus(1);
    }
}

// With no focus the start index is -1, and a focus control that is not a top-level ordinary
// control counts as index count. Only visible, enabled tab stops qualify, and a negative scan
// result gives null. The focus itself is not moved here.
MControl* PaintManager::ScanFocusable(bool forward) {
    const std::vector<MControl*> controls = GetControls();
    const int count = static_cast<int>(controls.size());
    int focus = -1;
    if (m_focusControl != nullptr) {
        const auto it = std::find(controls.begin(), controls.end(), m_focusControl);
        focus = it == controls.end() ? count : static_cast<int>(it - controls.begin());
    }
    const int found = CoreMath::NextFocusIndex(count, focus, forward, [&](int i) {
        const MControl* control = controls[static_cast<size_t>(i)];
        return control->IsVisible() && control->IsEnabled() && control->IsTabStop();
    });
    if (found < 0) {
        return nullptr;
    }
    // Keys go to the hover control first: without one, the newly focused control takes them.
    if (m_hoverControl == nullptr) {
        m_hoverControl = controls[static_cast<size_t>(found)];
    }
    return controls[static_cast<size_t>(found)];
}

MControl* PaintManager::GetNextFocusableControl() {
    return ScanFocusable(true);
}

MControl* PaintManager::GetPrevFocusableControl() {
    return ScanFocusable(false);
}

// Creates the tooltip once, owned by the managed window, and registers its single tool over the
// client area. Returns false before Init or when creation fails.
bool PaintManager::EnsureTooltipWindow() {
    if (m_tooltipWnd != nullptr && ::IsWindow(m_tooltipWnd)) {
        return true;
    }
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        return false;
    }
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    m_tooltipWnd =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
    if (m_tooltipWnd == nullptr) {
        return false;
    }
    ::SendMessageW(m_tooltipWnd, TTM_SETMAXTIPWIDTH, 0, 256);
    ::SendMessageW(m_tooltipWnd, TTM_SETTIPBKCOLOR, RGB(0xF5, 0xF5, 0xF5), 0);
    TOOLINFOW tool = MakeToolInfo(m_hWnd, TTF_PARSELINKS);
    ::GetClientRect(m_hWnd, &tool.rect);
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(m_tooltipWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (::GetACP() == 936) {
        RECT margin = {2, 3, 0, 0};
        ::SendMessageW(m_tooltipWnd, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    }
    return true;
}

// Null or empty text blanks and deactivates the tool without creating the window. Other text
// creates the tooltip on demand and makes the tool tracking and absolute before its text and
// rectangle are replaced.
void PaintManager::SetTooltip(const wchar_t* text, const RECT& rect) {
    if (text == nullptr || *text == L'\0') {
        if (m_tooltipWnd != nullptr && ::IsWindow(m_tooltipWnd)) {
            TOOLINFOW tool = MakeToolInfo(m_hWnd, TTF_PARSELINKS);
            tool.lpszText = const_cast<wchar_t*>(L"");
            ::SendMessageW(m_tooltipWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
            ::SendMessageW(m_tooltipWnd, TTM_ACTIVATE, FALSE, 0);
        }
        return;
    }
    if (!EnsureTooltipWindow()) {
        return;
    }
    TOOLINFOW tool = MakeToolInfo(m_hWnd, TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS);
    tool.lpszText = const_cast<wchar_t*>(text);
    ::SendMessageW(m_tooltipWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // The tip belongs to the control's rectangle, not to the whole window.
    tool.rect = rect;
    ::SendMessageW(m_tooltipWnd, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_tooltipWnd, TTM_ACTIVATE, TRUE, 0);
}

void PaintManager::ClearTooltip() {
    SetTooltip(L"", CRect());
    m_tooltipControlId = 0;
}

// The bubble is created lazily as a 1x1 popup at point and kept for later calls. Returns 0 when
// there is no window or creation fails; otherwise returns the bubble's own result.
int PaintManager::SetAirBladderMsg(const wchar_t* text, POINT point, int kind, int placement) {
    if (m_tipBubble == nullptr) {
        if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
            return 0;
        }
        auto bubble = std::make_unique<MAirBladder>();
        const CRect nowhere(point.x, point.y, point.x + 1, point.y + 1);
        if (bubble->Create(m_hWnd, L"AirBladder Window",
                           WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                           nowhere) == nullptr) {
            return 0;
        }
        bubble->LoadBKImage(L"img_tip_bk.png");
        bubble->LoadArrowLImage(L"img_tip_arrow_left.png");
        bubble->LoadArrowRImage(L"img_tip_arrow_right.png");
        bubble->LoadArrowTImage(L"img_tip_arrow_top.png");
        m_tipBubble = std::move(bubble);
    }
    return m_tipBubble->SetAirBladderMsg(text, point, kind, placement);
}

// Showing records key as the owner. Hiding with a non-zero key that is not the owner is ignored,
// so one caller cannot hide another's bubble, while key 0 always hides it.
void PaintManager::ShowAirBladder(int show, UINT_PTR key) {
    if (m_tipBubble == nullptr || m_tipBubble->GetSafeHwnd() == nullptr) {
        return;
    }
    if (!show && key != 0 && key != m_bubbleOwnerKey) {
        return;
    }
    if (show) {
        m_bubbleOwnerKey = key;
    }
    m_tipBubble->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void PaintManager::DisarmDrag() {
    m_dragArmed = false;
    m_dragBitmap.reset();
}

// WM_DESTROY of any other window, such as a child, is ignored.
void PaintManager::OnDestroyMessage(HWND hwnd) {
    if (hwnd == m_hWnd) {
        DestroyData();
    }
}

// m_initialized makes this run once per Init, so the destructor's call after WM_DESTROY does
// nothing. Timers stop before the controls are deleted, so no tick reaches a deleted control.
void PaintManager::DestroyData() {
    if (!m_initialized) {
        return;
    }
    RevokeDragDrop();
    m_backImage.reset();
    m_backImageWidth = 0;
    m_backImageHeight = 0;
    KillMTimer();
    ClearTimers();
    ClearAreaControls();
    ClearControls();
    ClearImgResInfo();
    ClearTempFont();
    // Nulled after release so that the destructor skips its own release.
    if (m_windowDC != nullptr) {
        ::ReleaseDC(m_hWnd, m_windowDC);
        m_windowDC = nullptr;
    }
    m_hoverControl = nullptr;
    m_focusControl = nullptr;
    m_caretOwner = nullptr;
    DisarmDrag();
    // From here Init can bind the manager again.
    m_initialized = 0;
}

}  // namespace Orvo
