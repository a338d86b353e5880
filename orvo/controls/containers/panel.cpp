/*
 * Hosts child controls in a scrollable content area. Children keep rectangles in content
 * coordinates and are shown shifted by a scroll offset taken from the panel's own vertical and
 * horizontal bars, which are themselves children but are skipped wherever IsOwnBar applies. The
 * content size comes from SetVirtualHeight and SetVirtualWidth or from MeasureContent, and
 * RefreshScrollBars places the bars and shows each only when the content overflows that way. Mouse
 * points are moved into content coordinates by OnMousePointChange, painting offsets and clips the
 * device context in DrawSubControls, and OnControlUpdate maps dirty child areas back to the
 * window. MTabLayout keeps its rectangle as given and hit-tests its children.
 */
#include "orvo/panel.h"

#include <algorithm>

#include "orvo/paint_manager.h"

namespace Orvo {

MPanel::MPanel(MObject* parent, UINT id, const RECT& rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1) {
    m_handlesDblClk = true;
    // Both bars are added as children before anything else and stay hidden until RefreshScrollBars
    // finds overflow.
    m_vertical = static_cast<CScrollVertical*>(
        AddControl(std::make_unique<CScrollVertical>(this, kVerticalBarId, CRect(-5, 0, 0, 0), 1)));
    m_horizontal = static_cast<CScrollHorizontal*>(AddControl(
        std::make_unique<CScrollHorizontal>(this, kHorizontalBarId, CRect(0, -5, 0, 0), 1)));
    m_vertical->SetVisible(0, 0);
    m_horizontal->SetVisible(0, 0);
}

MControl* MPanel::CreateArea(const wchar_t* className, UINT id, const RECT& rect,
                             const wchar_t* text, int visible, int enabled) {
    return CreateControl(kAreaList, this, className, id, rect, text, visible, enabled);
}

// kAreaList puts the control in the area list. kControlList adds it as a child and remeasures the
// content. Any other kind returns a control owned by no list, with the manager set, and the caller
// takes ownership. A class the factory cannot make yields null.
MControl* MPanel::CreateControl(int kind, MObject* parent, const wchar_t* className, UINT id,
                                const RECT& rect, const wchar_t* text, int visible, int enabled) {
    std::unique_ptr<MControl> control = ControlFactory::Create(
        FactoryTable::kPanel, className, parent, id, rect, text, visible, enabled);
    if (control == nullptr) {
        return nullptr;
    }
    if (kind == kAreaList) {
        return AddAreaControl(std::move(control));
    }
    if (kind == kControlList) {
        MControl* added = AddControl(std::move(control));
        if (MeasureContent()) {
            RefreshScrollBars();
        }
        return added;
    }
    if (m_manager != nullptr) {
        control->SetManager(m_manager);
    }
    return control.release();
}

MControl* MPanel::CreateControl(const wchar_t* className, UINT id, const RECT& rect,
                                const wchar_t* text, int visible, int enabled) {
    return CreateControl(kControlList, this, className, id, rect, text, visible, enabled);
}

BOOL MPanel::OnControlKeyUp(UINT, UINT, UINT) {
    return FALSE;
}

void MPanel::SetVirtualHeight(int height) {
    // Negative sizes are stored as 0.
    m_contentHeight = std::max(0, height);
    RefreshScrollBars();
}

void MPanel::SetVirtualWidth(int width) {
    m_contentWidth = std::max(0, width);
    RefreshScrollBars();
}

void MPanel::SetEnableScroll(bool on) {
    m_scrollEnabled = on;
    RefreshScrollBars();
}

bool MPanel::ContentExceeds() const {
    return m_contentHeight > m_rect.Height() || m_contentWidth > m_rect.Width();
}

CPoint MPanel::GetScrollOffset() const {
    // Whatever the bars hold, the offset is zero when scrolling is off or the content fits.
    if (!m_scrollEnabled || !ContentExceeds()) {
        return CPoint(0, 0);
    }
    // Converts a bar position into pixels of overflow. Content 500 high in a panel 200 high
    // overflows by 300, and RefreshScrollBars sets the bar range to 500, so position 250 gives 300
    // × 250 / 500 = 150. The product is taken in 64 bits.
    const auto offsetOf = [](const MScroll* bar, int overflow) {
        const int range = bar->GetScrollRange();
        if (range <= 0 || overflow <= 0) {
            return 0;
        }
        return static_cast<int>(static_cast<long long>(overflow) * bar->GetScrollPos() / range);
    };
    return CPoint(offsetOf(m_horizontal, m_contentWidth - m_rect.Width()),
                  offsetOf(m_vertical, m_contentHeight - m_rect.Height()));
}

bool MPanel::MeasureContent() {
    // The last sub-control added decides, even when an earlier one reaches further.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        // The panel's own bars never count as content. The size is measured from the panel's
        // top-left corner to the child's far edges, and with only bars present the old sizes stay.
        if (IsOwnBar(it->get())) {
            continue;
        }
        const CRect& last = (*it)->GetRect();
        m_contentHeight = std::max(0, static_cast<int>(last.bottom - m_rect.top));
        m_contentWidth = std::max(0, static_cast<int>(last.right - m_rect.left));
        return true;
    }
    return false;
}

void MPanel::RefreshScrollBars() {
    // Each bar spans the panel's full right or bottom edge, m_scrollBarWidth thick, so they
    // overlap at the corner.
    const CRect vertical(m_rect.right - m_scrollBarWidth, m_rect.top, m_rect.right, m_rect.bottom);
    const CRect horizontal(m_rect.left, m_rect.bottom - m_scrollBarWidth, m_rect.right,
                           m_rect.bottom);
    m_vertical->SetRect(vertical);
    m_horizontal->SetRect(horizontal);
    const bool tall = m_scrollEnabled && m_contentHeight > m_rect.Height();
    const bool wide = m_scrollEnabled && m_contentWidth > m_rect.Width();
    for (MScroll* bar : {static_cast<MScroll*>(m_vertical), static_cast<MScroll*>(m_horizontal)}) {
        // The range is the whole content size, not the overflow. GetScrollOffset scales the
        // position by overflow / range.
        const int range = bar == m_vertical ? m_contentHeight : m_contentWidth;
        if (bar->IsAutomaticPage()) {
            // An automatic-page bar gets page 0, which makes ComputeScrollGeometry use the larger
            // of the bar length and a tenth of the range.
            bar->SetScrollSize(0, bar->GetScrollStep());
        }
        bar->SetScrollMaxRange(range);
        bar->SetRange();
    }
    m_vertical->SetVisible(tall ? 1 : 0);
    m_horizontal->SetVisible(wide ? 1 : 0);
}

void MPanel::InitControl(PaintManager* manager) {
    PassManagerToChildren(manager);
    // The attached flag allows the overlap pass in OnControlUpdate to run.
    m_attached = manager != nullptr;
}

void MPanel::SetControlRect(const CRect& rect) {
    MControlFont::SetControlRect(rect);
    // After a move or resize, the content is remeasured from the last child and the bars are
    // rebuilt.
    MeasureContent();
    RefreshScrollBars();
}

BOOL MPanel::OnMousePointChange(POINT& point) {
    // A window point becomes a content point by adding the offset. FALSE means no offset and the
    // point is unchanged.
    const CPoint offset = GetScrollOffset();
    if (offset.x == 0 && offset.y == 0) {
        return FALSE;
    }
    point.x += offset.x;
    point.y += offset.y;
    return TRUE;
}

// Only vertical scrolling is handled. SetScrollCurrentPos sends no kNotifyScroll, so the
// invalidation that OnMessage would do is repeated here.
BOOL MPanel::OnControlScroll(int, int down, POINT) {
    if (!m_scrollEnabled || m_contentHeight < m_rect.Height()) {
        return FALSE;
    }
    const int before = m_vertical->GetScrollPos();
    const int step = m_vertical->GetScrollStep();
    m_vertical->SetScrollCurrentPos(before + (down ? step : -step));
    if (m_vertical->GetScrollPos() != before) {
        // Every child now lies over other pixels of the window.
        SetUpdate(0, ColorRef());
        for (const auto& child : m_controls) {
            child->SetUpdate(0, ColorRef());
        }
        UpdateControl(TRUE);
    }
    return TRUE;
}

long MPanel::OnControlUpdate(const RECT& rect, int redraw, MControl* control) {
    if (control == nullptr) {
        return 0;
    }
    if (redraw) {
        control->SetUpdate(0, ColorRef());
    }
    // Sub-controls live in content coordinates; the window sees them moved by the scroll
    // offset (the bars excepted) and cut to the panel.
    const CPoint offset = GetScrollOffset();
    const auto onWindow = [&](const MControl* child, const RECT& area) {
        CRect shown = area;
        if (!IsOwnBar(child)) {
            shown.OffsetRect(-offset.x, -offset.y);
        }
        return CRect::Intersection(shown, m_rect);
    };
    // A control whose cache is redrawn takes in the pixels under all of it again: all of it
    // is repainted, or it would take in its own old picture.
    CRect area = onWindow(control, redraw ? CRect::Union(rect, control->GetRect()) : CRect(rect));
    if (m_attached) {
        bool passed = false;
        // Children after the changed one in m_controls paint over it. Visible ones overlapping its
        // rectangle are marked for redraw and their shown area is added.
        for (const auto& child : m_controls) {
            if (passed && child->IsVisible() && child->GetRect().Intersects(rect)) {
                child->SetUpdate(0, ColorRef());
                area = CRect::Union(area, onWindow(child.get(), child->GetRect()));
            }
            if (child.get() == control) {
                passed = true;
            }
        }
    }
    // An area wholly outside the panel leaves nothing to invalidate.
    if (!area.IsRectEmpty()) {
        InvalidateRect(&area, FALSE);
    }
    return 1;
}

long MPanel::OnBaseMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    return OnMessage(controlId, code, wParam, lParam);
}

long MPanel::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    // A move of either own bar marks every child for redraw and invalidates the whole panel. Every
    // message, this one included, then goes on to the parent, and the result is the parent's
    // result or 0 without one.
    if (code == kNotifyScroll && (controlId == kVerticalBarId || controlId == kHorizontalBarId)) {
        // The content moved under the bar.
        for (const auto& child : m_controls) {
            child->SetUpdate(0, ColorRef());
        }
        InvalidateRect(&m_rect, FALSE);
    }
    return m_parent != nullptr ? m_parent->OnBaseMessage(controlId, code, wParam, lParam) : 0;
}

LRESULT MPanel::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The first child that returns nonzero ends the dispatch.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i]->OnWindowMessage(msg, wParam, lParam) != 0) {
            return 1;
        }
    }
    return 0;
}

void MPanel::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    for (MControl* child : GetControls()) {
        // Only children whose state differs are changed.
        if (child->IsEnabled() != (enabled != 0)) {
            child->SetEnabled(enabled);
        }
    }
}

void MPanel::SetControlVisible(int visible) {
    MControlFont::SetControlVisible(visible);
    SetControlWndVisible(visible);
}

void MPanel::DrawControl(HDC, const RECT&) {}

void MPanel::DrawSubControls(HDC hdc, const RECT& rect) {
    const CPoint offset = GetScrollOffset();
    const int saved = ::SaveDC(hdc);
    // Children never draw outside the panel, scrolled or not.
    ::IntersectClipRect(hdc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    ::OffsetViewportOrgEx(hdc, -offset.x, -offset.y, nullptr);
    // The requested rectangle is cut to the panel and moved into content coordinates, so children
    // compare it with their own rectangles. With a vertical offset of 150, a top of 100 becomes
    // 250.
    CRect content = CRect::Intersection(rect, m_rect);
    content.OffsetRect(offset.x, offset.y);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        MControl* child = m_controls[i].get();
        if (!IsOwnBar(child) && child->IsVisible()) {
            child->Draw(hdc, content);
        }
    }
    ::RestoreDC(hdc, saved);
    // The bars stay where they are.
    for (MScroll* bar : {static_cast<MScroll*>(m_vertical), static_cast<MScroll*>(m_horizontal)}) {
        if (bar->IsVisible()) {
            bar->Draw(hdc, rect);
        }
    }
}

BOOL MPanel::OnCheckMouseResponse(UINT, POINT) {
    // The panel claims every mouse check.
    return TRUE;
}

MTabLayout::MTabLayout(MObject* parent, UINT id, const RECT& rect, int visible)
    : MPanel(parent, id, rect, visible) {
    m_imageCount = 1;
    m_runTimer = true;
}

void MTabLayout::SetControlRect(const CRect& rect) {
    // The panel's version is bypassed, so no remeasure or bar refresh happens here.
    m_rect = rect;
}

BOOL MTabLayout::OnCheckMouseResponse(UINT, POINT point) {
    // Own bars are tested with the window point, other children with the scrolled content point.
    // The check succeeds if any visible child is hit.
    POINT content = point;
    OnMousePointChange(content);
    for (const auto& child : m_controls) {
        const POINT childPoint = IsOwnBar(child.get()) ? point : content;
        if (child->IsVisible() && child->PtInRect(childPoint)) {
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace Orvo
