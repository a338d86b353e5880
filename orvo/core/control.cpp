/*
 * Base class for a tree of controls. Each MControl owns its children in two lists: ordinary
 * children, and area controls that draw behind its own content. Draw paints the area controls,
 * then the control itself, then its visible children. Mouse input is routed down the tree. A
 * button press picks the topmost child under the point and remembers it as m_pressedChild, so
 * later moves, releases, double clicks, scrolls and keys reach that child first. Repaint requests
 * travel up through each parent's OnControlUpdate. A request from a thread other than the
 * manager's UI thread is queued with the manager and later replayed through RunUpdateRequest.
 * ControlBitmapCache holds the off-screen canvas that a control may draw into.
 */
#include "orvo/control.h"

#include <cwchar>

#include "control_list.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

// Cursor names accepted by SetCursorEx. They are matched by string content with wcscmp, so a
// caller may pass its own copy of the text.
const wchar_t* const kCursorArrow = L"arrow";
const wchar_t* const kCursorWait = L"wait";
const wchar_t* const kCursorCross = L"cross";
const wchar_t* const kCursorSizeWE = L"sizewe";
const wchar_t* const kCursorSizeNS = L"sizens";
const wchar_t* const kCursorHand = L"hand";
const wchar_t* const kCursorHelp = L"help";

namespace {

// A container's own scroll bars (ids 1 and 2) live outside its scrolled content.
bool TakesUntranslatedPoint(const MControl* child) {
    // Such children get the point before OnMousePointChange has changed it; every other child gets
    // the translated content point.
    return child->GetControlID() == 1 || child->GetControlID() == 2;
}

// Appends an owned child; it gets the owner's manager, if there is one yet.
MControl* AdoptChild(ControlList::Owned& list, std::unique_ptr<MControl> child,
                     PaintManager* manager) {
    // A null child is refused: the list stays unchanged and the caller gets null back.
    if (child == nullptr) {
        return nullptr;
    }
    MControl* added = child.get();
    list.push_back(std::move(child));
    // With no manager yet, the child keeps none until some later SetManager call reaches it;
    // InitControl is not run for it here.
    if (manager != nullptr) {
        added->SetManager(manager);
    }
    return added;
}

}  // namespace

// A hidden page (a control with children) gives back the bitmaps of its whole tree; they
// are drawn again when it shows. A single control keeps its cache: it is small and often
// shown again at once.
void MControl::ReleaseCachesOfHiddenPage(MControl& control) {
    // Controls that are still visible, and leaf controls, keep their bitmaps.
    if (control.m_visible || (control.m_controls.empty() && control.m_areaControls.empty())) {
        return;
    }
    // Both bitmaps are released and m_cacheValid is cleared for each member the tree walk visits.
    control.ForEachInTree([](MControl* member) {
        member->m_cache.Release();
        member->m_animateCache.Release();
        member->m_cacheValid = false;
    });
}

ControlBitmapCache::ControlBitmapCache() = default;

ControlBitmapCache::~ControlBitmapCache() = default;

// A width or height of zero or less returns null and leaves any existing canvas in place.
HDC ControlBitmapCache::Ensure(HDC, int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // The canvas is reallocated only when there is none or the size changed. For example, a 100x40
    // cache asked for 100x40 is reused with its old pixels; asked for 120x40, it is replaced by a
    // new, blank canvas.
    if (m_canvas == nullptr || GetSize() != CSize(width, height)) {
        m_canvas = std::make_unique<MemoryCanvas>(width, height);
        // A canvas that failed to build is dropped, so GetDC, GetSize and GetBits report null or
        // an empty size instead of a broken surface.
        if (!m_canvas->IsValid()) {
            m_canvas.reset();
        }
    }
    return GetDC();
}

void ControlBitmapCache::Release() {
    m_canvas.reset();
}

HDC ControlBitmapCache::GetDC() const {
    return m_canvas != nullptr ? m_canvas->GetDC() : nullptr;
}

CSize ControlBitmapCache::GetSize() const {
    return m_canvas != nullptr ? CSize(m_canvas->Width(), m_canvas->Height()) : CSize();
}

DWORD* ControlBitmapCache::GetBits() const {
    return m_canvas != nullptr ? m_canvas->Bits() : nullptr;
}

MControl::MControl(MObject* parent, UINT id, const RECT& rect, int visible, int enabled,
                   int responsive)
    : m_parent(parent),
      m_id(id),
      m_rect(rect),
      m_visible(visible),
      m_enabled(enabled),
      m_responsive(responsive) {}

// Children go first, and RemoveAllControl makes the manager forget each child's subtree; then the
// manager forgets this control, so it holds no pointer to freed controls.
MControl::~MControl() {
    RemoveAllControl();
    if (m_manager != nullptr) {
        m_manager->ForgetControl(this);
    }
}

// Called by a child (control) that needs repainting; a null child is ignored. With redraw set, the
// child and its overlapping descendants are marked stale through SetUpdate(0) before the request
// is passed upward.
long MControl::OnControlUpdate(const RECT& rect, int redraw, MControl* control) {
    if (control == nullptr) {
        return 0;
    }
    if (redraw) {
        control->SetUpdate(0, ColorRef());
    }
    // Children draw straight into the window's buffer after this control, so this
    // control's own cache stays valid; the request goes up as this control's.
    return m_parent != nullptr ? m_parent->OnControlUpdate(rect, 0, this) : 0;
}

void MControl::InitControl(PaintManager*) {}

BOOL MControl::PtInRect(POINT point) const {
    return m_visible && m_rect.PtInRect(point);
}

void MControl::DrawSubControls(HDC hdc, const RECT& rect) {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        MControl* child = m_controls[i].get();
        if (child->IsVisible()) {
            child->Draw(hdc, rect);
        }
    }
}

BOOL MControl::IsDraw(POINT) {
    return FALSE;
}

// The valid flag spreads only to children whose rectangle overlaps this control's. Children lying
// wholly outside keep their flag. The colour is only handed on to the children here.
void MControl::SetUpdate(int valid, ColorRef colour) {
    m_cacheValid = valid;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        MControl* child = m_controls[i].get();
        if (child->GetRect().Intersects(m_rect)) {
            child->SetUpdate(valid, colour);
        }
    }
}

void MControl::SetControlFocus(int) {}

void MControl::InitUI(const CRect&) {}

BOOL MControl::OnMousePointChange(POINT&) {
    return FALSE;
}

BOOL MControl::OnCheckMouseResponse(UINT, POINT) {
    return TRUE;
}

LRESULT MControl::OnWindowMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

long MControl::OnMessage(UINT, UINT, WPARAM, LPARAM) {
    return 0;
}

void MControl::SetControlRect(const CRect& rect) {
    m_rect = rect;
}

void MControl::SetControlVisible(int visible) {
    m_visible = visible;
}

void MControl::SetControlWndVisible(int) {}

void MControl::SetControlEnabled(int enabled) {
    m_enabled = enabled;
}

int MControl::OnControlTimer() {
    return 0;
}

HBITMAP MControl::GetControlDropBitmap() {
    return nullptr;
}

BOOL MControl::OnControlMouseMove(UINT, POINT) {
    return FALSE;
}

// The cursor changes only while the point is inside a visible control. FALSE is always returned,
// so the caller's mouse handling goes on.
BOOL MControl::OnControlSetCursor(UINT, POINT point) {
    if (m_cursor != nullptr && PtInRect(point)) {
        ::SetCursor(m_cursor);
    }
    return FALSE;
}

BOOL MControl::OnControlLButtonDown(UINT, POINT) {
    return FALSE;
}

BOOL MControl::OnControlLButtonUp(UINT, POINT) {
    return FALSE;
}

BOOL MControl::OnControlLButtonDblClk(UINT, POINT) {
    return FALSE;
}

BOOL MControl::OnControlScroll(int, int, POINT) {
    return FALSE;
}

BOOL MControl::OnControlRButtonDown(UINT, POINT) {
    return FALSE;
}

BOOL MControl::OnControlRButtonUp(UINT, POINT) {
    return FALSE;
}

BOOL MControl::OnControlRButtonDblClk(UINT, POINT) {
    return FALSE;
}

BOOL MControl::OnControlKeyDown(UINT vk, UINT, UINT modifiers) {
    // A hot key of 0 never matches. Otherwise the key and the exact modifier set must both be
    // equal, so Ctrl+Shift+K does not trigger a Ctrl+K hot key.
    return m_hotKey != 0 && vk == m_hotKey && modifiers == m_hotKeyModifiers;
}

void MControl::OnPositionChange() {}

void MControl::InvalidateRect(const RECT* rect, BOOL erase) {
    if (m_manager == nullptr) {
        return;
    }
    // A layered window is invalidated as a whole. Otherwise the given rectangle is used, or the
    // control's own rectangle when none is given.
    if (m_manager->IsLayered()) {
        m_manager->InvalidateRect(nullptr, erase);
    } else {
        m_manager->InvalidateRect(rect != nullptr ? rect : &m_rect, erase);
    }
}

// InitControl runs again on every call, including a call with the same manager. The manager is not
// passed on to children here.
void MControl::SetManager(PaintManager* manager) {
    m_manager = manager;
    InitControl(manager);
}

void MControl::PassManagerToChildren(PaintManager* manager) {
    for (MControl* child : GetAreaControls()) {
        child->SetManager(manager);
    }
    for (MControl* child : GetControls()) {
        child->SetManager(manager);
    }
}

// The parent is told the union of the old and new rectangles, so the vacated area is repainted as
// well. For example, a move from (0,0,10,10) to (20,0,30,10) reports (0,0,30,10).
void MControl::SetRect(const RECT& rect) {
    const CRect old = m_rect;
    SetControlRect(rect);
    if (m_visible && m_parent != nullptr) {
        m_parent->OnControlUpdate(CRect::Union(old, m_rect), 1, this);
    }
}

void MControl::SetRect(int x, int y, int width, int height) {
    SetRect(CRect(x, y, x + width, y + height));
}

void MControl::SetVisible(int visible) {
    // Only truth values are compared, so 1 and 2 both count as shown and the call does nothing.
    if ((visible != 0) == (m_visible != 0)) {
        return;
    }
    SetControlVisible(visible);
    ReleaseCachesOfHiddenPage(*this);
    // Requested even when hidden: what was under the control must come back.
    if (m_parent != nullptr) {
        m_parent->OnControlUpdate(m_rect, 1, this);
    }
    WakeTickIfShown();
}

void MControl::WakeTickIfShown() {
    // A page shown again may hold controls that animate.
    if (m_visible && m_manager != nullptr) {
        m_manager->WakeAnimationTick();
    }
}

void MControl::SetVisible(int visible, int repaint) {
    if ((visible != 0) == (m_visible != 0)) {
        return;
    }
    SetControlVisible(visible);
    ReleaseCachesOfHiddenPage(*this);
    // Unlike SetVisible(int), this overload lets the caller skip the repaint request with repaint
    // 0.
    if (repaint && m_parent != nullptr) {
        m_parent->OnControlUpdate(m_rect, 1, this);
    }
    WakeTickIfShown();
}

void MControl::SetEnabled(int enabled) {
    if ((enabled != 0) == (m_enabled != 0)) {
        return;
    }
    SetControlEnabled(enabled);
    if (m_visible && m_parent != nullptr) {
        m_parent->OnControlUpdate(m_rect, 1, this);
    }
}

// Walks up the parents. An MDialog or a parent that is not an MControl ends the walk with 1. The
// first hidden MControl ancestor gives 0.
int MControl::IsParentVisible() const {
    for (MObject* parent = m_parent; parent != nullptr;) {
        if (parent->IsClass(L"MDialog")) {
            return 1;
        }
        auto* control = dynamic_cast<MControl*>(parent);
        if (control == nullptr) {
            return 1;
        }
        if (!control->IsVisible()) {
            return 0;
        }
        parent = control->GetParantObject();
    }
    return 1;
}

// An unknown or null name leaves m_cursor unchanged. The result is 0 in every case.
int MControl::SetCursorEx(const wchar_t* name) {
    if (name == nullptr) {
        return 0;
    }
    struct Named {
        const wchar_t* name;
        const wchar_t* cursor;
    };
    static const Named kCursors[] = {
        {kCursorArrow, IDC_ARROW},   {kCursorWait, IDC_WAIT},     {kCursorCross, IDC_CROSS},
        {kCursorSizeWE, IDC_SIZEWE}, {kCursorSizeNS, IDC_SIZENS}, {kCursorHand, IDC_HAND},
        {kCursorHelp, IDC_HELP},
    };
    for (const Named& entry : kCursors) {
        if (std::wcscmp(entry.name, name) == 0) {
            m_cursor = ::LoadCursorW(nullptr, entry.cursor);
            break;
        }
    }
    return 0;
}

// Shows the text at once through the manager and records this control's id as the tooltip's owner.
// The one-argument overload only stores text for OnMouseMove to show on hover.
void MControl::SetTooltip(const wchar_t* text, const RECT& rect) {
    if (m_manager == nullptr) {
        return;
    }
    m_manager->SetTooltip(text, rect);
    m_manager->SetTooltipCtrlID(m_id);
}

void MControl::SetTooltip(const wchar_t* text) {
    m_tooltip = text != nullptr ? text : L"";
}

void MControl::SetTooltipCtrlID(UINT id) {
    if (m_manager != nullptr) {
        m_manager->SetTooltipCtrlID(id);
    }
}

UINT MControl::GetTooltipCtrlID() const {
    return m_manager != nullptr ? m_manager->GetTooltipCtrlID() : 0;
}

void MControl::ClearTooltip() {
    m_tooltip.clear();
    // The manager's tooltip is cleared only if this control owns it, so a tooltip that another
    // control is showing survives.
    if (m_manager != nullptr && m_manager->GetTooltipCtrlID() == m_id) {
        m_manager->ClearTooltip();
    }
}

// The loops below stop at the first null this returns, treating it as the end of the children.
MControl* MControl::ChildAt(size_t index) {
    return ControlList::At(m_controls, index);
}

// Returns FALSE for a hidden or unresponsive control. Otherwise it returns TRUE while a child
// holds capture, in the call that drops that capture, or when this control or any child took the
// move.
BOOL MControl::OnMouseMove(UINT flags, POINT point) {
    if (!m_visible || !m_responsive) {
        return FALSE;
    }
    POINT content = point;
    OnMousePointChange(content);
    const auto pointFor = [&](const MControl* child) {
        return TakesUntranslatedPoint(child) ? point : content;
    };
    bool hadPressedChild = false;
    // A pressed child keeps getting moves while the point is over it and it accepts the response
    // check, or at any point while a press that began inside this control is held. The parent's
    // own handlers are then skipped.
    if (MControl* pressed = m_pressedChild) {
        const POINT childPoint = pointFor(pressed);
        if ((pressed->PtInRect(childPoint) && pressed->OnCheckMouseResponse(flags, childPoint)) ||
            m_pressedInside) {
            pressed->OnMouseMove(flags, childPoint);
            return TRUE;
        }
        // Capture ends here, but hadPressedChild still makes this call return TRUE.
        m_pressedChild = nullptr;
        hadPressedChild = true;
    }
    // The stored tooltip is shown on hover only when the manager is not already showing this
    // control's id, so it is not reset on every move.
    if (!m_tooltip.empty() && PtInRect(point) && OnCheckMouseResponse(flags, point) &&
        m_manager != nullptr && m_manager->GetTooltipCtrlID() != m_id) {
        SetTooltip(m_tooltip.c_str(), m_rect);
    }
    OnControlSetCursor(flags, point);
    BOOL result = OnControlMouseMove(flags, point);
    // While a press that began inside is held, children are not offered the move.
    if (!m_pressedInside) {
        // Every child gets the move, including those the point has left. Each child that took the
        // move and contains the point becomes m_pressedChild, so the last such child wins.
        for (size_t i = 0;; ++i) {
            MControl* child = ChildAt(i);
            if (child == nullptr) {
                break;
            }
            const POINT childPoint = pointFor(child);
            const BOOL took = child->OnMouseMove(flags, childPoint);
            if (took) {
                result = TRUE;
                if (child->PtInRect(childPoint)) {
                    m_pressedChild = child;
                }
            }
        }
    }
    return hadPressedChild || m_pressedChild != nullptr ? TRUE : (result ? TRUE : FALSE);
}

BOOL MControl::RouteButtonDown(bool left, UINT flags, POINT point) {
    if (!m_visible || !m_responsive) {
        return FALSE;
    }
    POINT content = point;
    OnMousePointChange(content);
    // The press counts as inside by the untranslated point against this control's own rectangle.
    // OnMouseMove and RouteButtonUp read this flag.
    m_pressedInside = m_rect.PtInRect(point) != FALSE;
    MControl* target = nullptr;
    POINT targetPoint = content;
    // The scan runs from last to first, so where children overlap, the one added later is picked.
    for (size_t i = m_controls.size(); i-- > 0;) {
        MControl* child = m_controls[i].get();
        const POINT childPoint = TakesUntranslatedPoint(child) ? point : content;
        if (child->PtInRect(childPoint) && child->IsEnabled() && child->GetRresponse()) {
            target = child;
            targetPoint = childPoint;
            break;
        }
    }
    // The pick is stored even when it is null, which clears capture left over from an earlier
    // press.
    m_pressedChild = target;
    if (target != nullptr) {
        const BOOL took = left ? target->OnLButtonDown(flags, targetPoint)
                               : target->OnRButtonDown(flags, targetPoint);
        return took ? TRUE : FALSE;
    }
    // When no child was hit, this control takes focus and handles the press itself with the
    // untranslated point.
    if (m_manager != nullptr) {
        m_manager->SetFocusControl(this);
    }
    return left ? OnControlLButtonDown(flags, point) : OnControlRButtonDown(flags, point);
}

BOOL MControl::RouteButtonUp(bool left, UINT flags, POINT point) {
    if (!m_visible || !m_responsive) {
        return FALSE;
    }
    POINT content = point;
    OnMousePointChange(content);
    // Release clears only m_pressedInside. m_pressedChild stays set, so a following double click
    // or move still reaches the same child.
    m_pressedInside = false;
    MControl* pressed = m_pressedChild;
    if (pressed != nullptr) {
        const POINT childPoint = TakesUntranslatedPoint(pressed) ? point : content;
        const BOOL took = left ? pressed->OnLButtonUp(flags, childPoint)
                               : pressed->OnRButtonUp(flags, childPoint);
        return took ? TRUE : FALSE;
    }
    return left ? OnControlLButtonUp(flags, point) : OnControlRButtonUp(flags, point);
}

BOOL MControl::RouteDoubleClick(bool left, UINT flags, POINT point) {
    if (!m_visible || !m_responsive) {
        return FALSE;
    }
    POINT content = point;
    OnMousePointChange(content);
    MControl* pressed = m_pressedChild;
    if (pressed != nullptr) {
        const POINT childPoint = TakesUntranslatedPoint(pressed) ? point : content;
        BOOL took = left ? pressed->OnLButtonDblClk(flags, childPoint)
                         : pressed->OnRButtonDblClk(flags, childPoint);
        // A child that neither handled the double click nor reports double-click support gets it
        // as a second button press.
        if (!took && !pressed->GetDblClk()) {
            took = left ? pressed->OnLButtonDown(flags, childPoint)
                        : pressed->OnRButtonDown(flags, childPoint);
        }
        return took ? TRUE : FALSE;
    }
    // Without double-click handling the second click is a second press.
    if (!m_handlesDblClk) {
        return left ? OnControlLButtonDown(flags, point) : OnControlRButtonDown(flags, point);
    }
    return left ? OnControlLButtonDblClk(flags, point) : OnControlRButtonDblClk(flags, point);
}

BOOL MControl::OnLButtonDown(UINT flags, POINT point) {
    return RouteButtonDown(true, flags, point);
}

BOOL MControl::OnLButtonUp(UINT flags, POINT point) {
    return RouteButtonUp(true, flags, point);
}

BOOL MControl::OnLButtonDblClk(UINT flags, POINT point) {
    return RouteDoubleClick(true, flags, point);
}

BOOL MControl::OnRButtonDown(UINT flags, POINT point) {
    return RouteButtonDown(false, flags, point);
}

BOOL MControl::OnRButtonUp(UINT flags, POINT point) {
    return RouteButtonUp(false, flags, point);
}

BOOL MControl::OnRButtonDblClk(UINT flags, POINT point) {
    return RouteDoubleClick(false, flags, point);
}

// Unlike the button routes, scrolling also needs the control to be enabled.
BOOL MControl::OnScroll(int kind, int down, POINT point) {
    if (!m_visible || !m_responsive || !m_enabled) {
        return FALSE;
    }
    POINT content = point;
    OnMousePointChange(content);
    MControl* pressed = m_pressedChild;
    if (pressed != nullptr) {
        const POINT childPoint = TakesUntranslatedPoint(pressed) ? point : content;
        // The pressed child gets the first chance, but only while the point is still over it and
        // it passes the response check.
        if (pressed->PtInRect(childPoint) && pressed->OnCheckMouseResponse(0, childPoint) &&
            pressed->OnScroll(kind, down, childPoint)) {
            return TRUE;
        }
    }
    // Outside this control nothing else runs. This control's own handler comes before its
    // children, the reverse of the button routes.
    if (!m_rect.PtInRect(point)) {
        return FALSE;
    }
    if (OnControlScroll(kind, down, point)) {
        return TRUE;
    }
    // Children are asked from first to last, and the first one that takes the scroll ends the
    // search.
    for (size_t i = 0;; ++i) {
        MControl* child = ChildAt(i);
        if (child == nullptr) {
            return FALSE;
        }
        const POINT childPoint = TakesUntranslatedPoint(child) ? point : content;
        if (child->PtInRect(childPoint) && child->OnScroll(kind, down, childPoint)) {
            return TRUE;
        }
    }
}

BOOL MControl::OnKeyDown(UINT vk, UINT repeat, UINT modifiers) {
    if (!m_visible || !m_responsive) {
        return FALSE;
    }
    MControl* focused = nullptr;
    for (const auto& child : m_controls) {
        if (child->IsFocused()) {
            focused = child.get();
            break;
        }
    }
    MControl* pressed = m_pressedChild;
    // A focused child gets the key on its own, and its result is returned even when it is FALSE.
    if (focused != nullptr) {
        return focused->OnKeyDown(vk, repeat, modifiers);
    }
    if (pressed != nullptr && pressed->OnKeyDown(vk, repeat, modifiers)) {
        return TRUE;
    }
    // Order: the pressed child, then this control's hot key, then each child in turn until one
    // takes the key. The pressed child can be asked a second time in that loop.
    if (OnControlKeyDown(vk, repeat, modifiers)) {
        return TRUE;
    }
    for (size_t i = 0;; ++i) {
        MControl* child = ChildAt(i);
        if (child == nullptr) {
            return FALSE;
        }
        if (child->OnKeyDown(vk, repeat, modifiers)) {
            return TRUE;
        }
    }
}

// This control's own timer runs even when it is hidden. Children run only when their timer is on
// and they are visible. Every such child runs, and the result is 1 if any of them reported a
// change.
int MControl::OnTimer() {
    int changed = OnControlTimer() ? 1 : 0;
    for (size_t i = 0;; ++i) {
        MControl* child = ChildAt(i);
        if (child == nullptr) {
            break;
        }
        if (child->IsRunTimer() && child->IsVisible() && child->OnTimer()) {
            changed = 1;
        }
    }
    return changed;
}

void MControl::Draw(HDC hdc, const RECT& rect) {
    if (!m_visible || !m_rect.Intersects(rect)) {
        return;
    }
    // Area controls are drawn behind this control's content, and only those overlapping its
    // rectangle. Children from DrawSubControls are drawn on top.
    for (size_t i = 0; i < m_areaControls.size(); ++i) {
        MControl* child = m_areaControls[i].get();
        if (child->GetRect().Intersects(m_rect)) {
            child->Draw(hdc, rect);
        }
    }
    DrawControl(hdc, rect);
    DrawSubControls(hdc, rect);
}

HDC MControl::UpdateMemDC(HDC hdc, int width, int height) {
    // The cache is marked valid before it is allocated, so it reads as valid even when Ensure
    // returns null.
    m_cacheValid = true;
    return m_cache.Ensure(hdc, width, height);
}

HDC MControl::UpdateAnimateDC(HDC hdc, int width, int height) {
    return m_animateCache.Ensure(hdc, width, height);
}

int MControl::IsFocusControl() const {
    return m_manager != nullptr && m_manager->GetFocusControl() == this ? 1 : 0;
}

// Follows focused children down the tree and returns the deepest one. It returns null when no
// direct child is focused.
MControl* MControl::GetFocusControl() {
    for (const auto& child : m_controls) {
        if (child->IsFocused()) {
            MControl* inner = child->GetFocusControl();
            return inner != nullptr ? inner : child.get();
        }
    }
    return nullptr;
}

MControl* MControl::ScanFocusable(bool forward) {
    const int count = static_cast<int>(m_controls.size());
    int focused = -1;
    for (int i = 0; i < count; ++i) {
        if (m_controls[static_cast<size_t>(i)]->IsFocused()) {
            focused = i;
            break;
        }
    }
    // This wraps around from the focused child. For 4 children with child 1 focused, forward
    // visits 2,3,0,1 and backward visits 0,3,2,1; the focused child itself is tried last. With
    // none focused, the scan runs 0..3 forward or 3..0 backward. With no children it returns null.
    for (int step = 1; step <= count; ++step) {
        int index = 0;
        if (focused < 0) {
            index = forward ? step - 1 : count - step;
        } else {
            index = ((forward ? focused + step : focused - step) % count + count) % count;
        }
        MControl* candidate = m_controls[static_cast<size_t>(index)].get();
        if (candidate->IsVisible() && candidate->IsEnabled() && candidate->IsTabStop()) {
            return candidate;
        }
    }
    return nullptr;
}

MControl* MControl::GetNextFocusableControl() {
    return ScanFocusable(true);
}

MControl* MControl::GetPrevFocusableControl() {
    return ScanFocusable(false);
}

// Depth-first search through the ordinary children and then the area controls. This control's own
// id is never compared.
MControl* MControl::GetControl(UINT id) {
    for (MControl* child : GetControls()) {
        if (child->GetControlID() == id) {
            return child;
        }
        if (MControl* found = child->GetControl(id)) {
            return found;
        }
    }
    for (MControl* child : GetAreaControls()) {
        if (child->GetControlID() == id) {
            return child;
        }
        if (MControl* found = child->GetControl(id)) {
            return found;
        }
    }
    return nullptr;
}

// Returns a separate vector of raw pointers. Adding or removing children while iterating it does
// not disturb the loop, and the children stay owned by this control.
std::vector<MControl*> MControl::GetControls() {
    return ControlList::Snapshot(m_controls);
}

std::vector<MControl*> MControl::GetAreaControls() {
    return ControlList::Snapshot(m_areaControls);
}

MControl* MControl::AddControl(std::unique_ptr<MControl> child) {
    return AdoptChild(m_controls, std::move(child), m_manager);
}

MControl* MControl::AddAreaControl(std::unique_ptr<MControl> child) {
    return AdoptChild(m_areaControls, std::move(child), m_manager);
}

// Only ordinary children are searched, so an area control is never found here. Capture is cleared
// when it points at the child, even if the child was not in the list.
BOOL MControl::RemoveControl(MControl* child) {
    std::unique_ptr<MControl> removed;
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if (it->get() == child) {
            removed = std::move(*it);
            m_controls.erase(it);
            break;
        }
    }
    if (m_pressedChild == child) {
        m_pressedChild = nullptr;
    }
    if (removed == nullptr) {
        return FALSE;
    }
    // The manager forgets the whole subtree before the child is destroyed.
    if (m_manager != nullptr) {
        removed->ForEachInTree([this](MControl* control) { m_manager->ForgetControl(control); });
    }
    removed.reset();
    return TRUE;
}

void MControl::RemoveAllControl() {
    std::vector<std::unique_ptr<MControl>> areas;
    std::vector<std::unique_ptr<MControl>> controls;
    // The lists are swapped out first, so this control already has no children while the old ones
    // are forgotten and destroyed. Area controls are destroyed before ordinary ones.
    areas.swap(m_areaControls);
    controls.swap(m_controls);
    m_pressedChild = nullptr;
    if (m_manager != nullptr) {
        for (auto* list : {&areas, &controls}) {
            for (const auto& child : *list) {
                child->ForEachInTree(
                    [this](MControl* control) { m_manager->ForgetControl(control); });
            }
        }
    }
    areas.clear();
    controls.clear();
}

void MControl::AddMTimer() {
    if (m_manager != nullptr) {
        m_manager->AddMTimer(this);
    }
}

// Returns true when the request was queued for the UI thread; the caller must then stop. It
// returns false on the UI thread or without a manager, and the caller acts directly.
bool MControl::QueuedForUiThread(const UpdateRequest& request) {
    // The manager is set when the control is attached, before any worker learns of it; the
    // flags, rectangle and parent belong to the UI thread and are read only there.
    PaintManager* manager = m_manager;
    if (manager == nullptr || manager->IsUiThread()) {
        return false;
    }
    manager->RequestControlUpdate(this, request);
    return true;
}

void MControl::RequestRepaint(const RECT& rect, int redraw) {
    if (m_parent != nullptr) {
        m_parent->OnControlUpdate(rect, redraw, this);
    }
}

// Replays a queued request through the same public method. Run on the UI thread, that method finds
// QueuedForUiThread false and acts directly.
void MControl::RunUpdateRequest(const UpdateRequest& request) {
    switch (request.kind) {
        case UpdateRequest::Kind::kWholeControl:
            UpdateControl(request.redraw, request.evenIfHidden);
            return;
        case UpdateRequest::Kind::kAnimation:
            UpdateAControl(request.animate, request.evenIfHidden);
            return;
        case UpdateRequest::Kind::kRectangle:
            UpdateControl(request.rect, request.evenIfHidden, request.redraw);
            return;
    }
}

void MControl::SetRunTimer(bool on) {
    m_runTimer = on;
    // Starting the timer wakes the manager's animation tick; stopping it does not.
    if (on && m_manager != nullptr) {
        m_manager->WakeAnimationTick();
    }
}

void MControl::UpdateControl(int redraw, int evenIfHidden) {
    UpdateRequest request;
    request.redraw = redraw;
    request.evenIfHidden = evenIfHidden;
    if (QueuedForUiThread(request)) {
        return;
    }
    if (m_visible || evenIfHidden) {
        RequestRepaint(m_rect, redraw);
    }
}

void MControl::UpdateAControl(int animate, int evenIfHidden) {
    UpdateRequest request;
    request.kind = UpdateRequest::Kind::kAnimation;
    request.redraw = 0;
    request.animate = animate;
    request.evenIfHidden = evenIfHidden;
    if (QueuedForUiThread(request)) {
        return;
    }
    // The animation flag changes only on the thread that owns the control's state, never in the
    // calling worker.
    m_animating = animate != 0;
    if (m_visible || evenIfHidden) {
        RequestRepaint(m_rect, 0);
    }
}

void MControl::UpdateControl(const RECT& rect, int evenIfHidden, int redraw) {
    UpdateRequest request;
    request.kind = UpdateRequest::Kind::kRectangle;
    request.rect = rect;
    request.redraw = redraw;
    request.evenIfHidden = evenIfHidden;
    if (QueuedForUiThread(request)) {
        return;
    }
    if (m_visible || evenIfHidden) {
        RequestRepaint(rect, redraw);
    }
}

long MControl::SendMessageW(UINT code, WPARAM wParam, LPARAM lParam) {
    // The message reaches the parent tagged with this control's id. It returns 0 when there is no
    // parent.
    return m_parent != nullptr ? m_parent->OnBaseMessage(m_id, code, wParam, lParam) : 0;
}

}  // namespace Orvo
