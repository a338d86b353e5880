/*
 * Implements skinned scroll bars. ComputeScrollGeometry turns a length, arrow size, range,
 * position and page into a track, a thumb length and a thumb offset, and ScrollPositionAt maps a
 * thumb offset back to a position. MScroll keeps range, position, page and step, recomputes
 * m_geometry after each change, and paints a three-frame skin image. It handles thumb drags, page
 * jumps on track presses and clicks from arrow children. Changes made through ChangePosition
 * notify the parent with kNotifyScroll only when asked and when the position really moved, while
 * MoveRange notifies on every real change. The vertical and horizontal classes set the orientation
 * and load their skin.
 */
#include "orvo/scroll.h"

#include <gdiplus.h>

#include <algorithm>

#include "../../core/control_setters.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

constexpr int kMinimumThumb = 100;  // a shorter thumb grows to this, or to track - 50
constexpr int kThumbSlack = 50;
constexpr int kCapLength = 6;  // track and thumb are drawn as cap, stretched middle, cap
// The skin holds the frames side by side, each m_imageWidth wide, and a frame's source x is its
// index times that width.
constexpr int kSkinFrames = 3;
constexpr int kTrackFrame = 0;
constexpr int kThumbHotFrame = 1;
constexpr int kThumbFrame = 2;

}  // namespace

ScrollGeometry ComputeScrollGeometry(int length, int arrow, int range, int position, int page) {
    ScrollGeometry geometry;
    // Arrows take space at both ends. Without a given page, it becomes the larger of the length
    // and a tenth of the range.
    geometry.track = std::max(0, length - 2 * arrow);
    geometry.page = page > 0 ? page : std::max(length, range / 10);
    // The thumb is shown only for a positive range larger than the page, with some track to run
    // on.
    geometry.shown = range > 0 && geometry.page < range;
    if (!geometry.shown || geometry.track <= 0) {
        geometry.shown = geometry.shown && geometry.track > 0;
        geometry.thumbOffset = arrow;
        return geometry;
    }
    // Example: length 200, no arrows, range 1000, page 0 gives page 200. The raw thumb is 200 ×
    // 200 / 1000 = 40, below the minimum, so it becomes min(100, 150) = 100. Position 500 then
    // sits at 500 × 100 / 1000 = 50.
    int thumb =
        std::max(static_cast<int>(static_cast<long long>(geometry.page) * geometry.track / range),
                 arrow / 2);
    if (thumb < kMinimumThumb) {
        thumb = std::min(kMinimumThumb, geometry.track - kThumbSlack);
    }
    // A short bar keeps a thumb of at least a pixel and never longer than its track.
    thumb = std::clamp(thumb, 1, geometry.track);
    geometry.thumbLength = thumb;
    const int travel = geometry.track - thumb;
    const int clamped = std::clamp(position, 0, range);
    geometry.thumbOffset =
        arrow + static_cast<int>(static_cast<long long>(clamped) * travel / range);
    return geometry;
}

int ScrollPositionAt(const ScrollGeometry& geometry, int arrow, int range, int thumbOffset) {
    // This is the inverse of the offset formula. In the example above, offset 50 with travel 100
    // and range 1000 gives position 500. A thumb that cannot move always yields 0.
    const int travel = geometry.track - geometry.thumbLength;
    if (travel <= 0 || range <= 0) {
        return 0;
    }
    const int moved = std::clamp(thumbOffset - arrow, 0, travel);
    return static_cast<int>(static_cast<long long>(moved) * range / travel);
}

MScroll::MScroll(MObject* parent, UINT id, const RECT& rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1) {
    m_imageCount = kSkinFrames;
    // The subclasses call SetRange again after setting the orientation.
    SetRange();
}

void MScroll::SetScrollCurrentPos(int position) {
    // This plain form sends no notification, while SetScrollCurrentPosEx does.
    ChangePosition(position, false);
}

void MScroll::SetScrollCurrentPosEx(int position) {
    ChangePosition(position, true);
}

void MScroll::SetScrollFinalPos() {
    SetRange();
    // Moves to the end of the range when the thumb is shown, otherwise to 0.
    ChangePosition(m_geometry.shown ? m_range : 0, false);
}

void MScroll::SetScrollMaxRange(int range) {
    m_range = std::max(0, range);
    // The position is pulled back inside a shrunken range.
    m_position = std::clamp(m_position, 0, m_range);
    SetRangeEx();
}

void MScroll::SetScrollSize(int page, int step) {
    m_page = std::max(0, page);
    m_step = std::max(0, step);
    SetRangeEx();
}

void MScroll::SetScrollInfo(int range, int position, int page, int step) {
    m_range = std::max(0, range);
    // Page or step values of zero or less leave the current ones. SetScrollSize, by contrast,
    // accepts 0.
    if (page > 0) {
        m_page = page;
    }
    if (step > 0) {
        m_step = step;
    }
    m_position = std::clamp(position, 0, m_range);
    SetRangeEx();
}

void MScroll::ScrollRow(int rows) {
    // Negative row counts scroll back, and ChangePosition clamps the result.
    ChangePosition(m_position + rows * m_step, true);
}

CRect MScroll::GetThumbRect() const {
    if (!m_geometry.shown) {
        return CRect();
    }
    // The thumb spans the bar's full width across it. A hidden bar gives an empty rectangle.
    const int start = BarStart() + m_geometry.thumbOffset;
    return m_vertical ? CRect(m_rect.left, start, m_rect.right, start + m_geometry.thumbLength)
                      : CRect(start, m_rect.top, start + m_geometry.thumbLength, m_rect.bottom);
}

void MScroll::MoveRange(int delta) {
    if (!m_geometry.shown) {
        return;
    }
    const int travel = m_geometry.track - m_geometry.thumbLength;
    // The thumb moves by pixels, clamped to the track, and the position is derived from it. The
    // thumb keeps this exact offset rather than one recomputed from the rounded position.
    const int offset = std::clamp(m_geometry.thumbOffset + delta, m_arrow, m_arrow + travel);
    const int position = ScrollPositionAt(m_geometry, m_arrow, m_range, offset);
    m_geometry.thumbOffset = offset;
    const bool changed = position != m_position;
    m_position = position;
    // m_changing stays set during the repaint and the notification.
    m_changing = true;
    UpdateControl(TRUE);
    if (changed) {
        SendMessageW(kNotifyScroll, static_cast<WPARAM>(m_position));
    }
    m_changing = false;
}

void MScroll::SetRange() {
    m_geometry = ComputeScrollGeometry(BarLength(), m_arrow, m_range, m_position, m_page);
}

void MScroll::SetRangeEx() {
    SetRange();
    UpdateControl(TRUE);
}

void MScroll::ChangePosition(int position, bool notify) {
    // Always repaints, but notifies only when asked and when the clamped position differs.
    const int clamped = std::clamp(position, 0, m_range);
    const bool changed = clamped != m_position;
    m_position = clamped;
    SetRangeEx();
    if (changed && notify) {
        m_changing = true;
        SendMessageW(kNotifyScroll, static_cast<WPARAM>(m_position));
        m_changing = false;
    }
}

void MScroll::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
}

void MScroll::LoadSkin(const wchar_t* fileName) {
    if (m_manager == nullptr) {
        return;
    }
    // An image resource from the manager is tried first, then the file name. With no manager, or
    // when both fail, the current skin stays.
    const UINT resource = m_vertical ? m_manager->GetScrollVID() : m_manager->GetScrollHID();
    ImgResInfo* info = nullptr;
    if (resource != 0) {
        info = m_manager->AddImgResInfo(resource, L"PNG", kSkinFrames,
                                        m_manager->IsScrollResFromApplication() ? 1 : 0);
    }
    if (info == nullptr || info->image == nullptr) {
        info = m_manager->AddImgResInfo(fileName, kSkinFrames);
    }
    if (info == nullptr || info->image == nullptr) {
        return;
    }
    m_image = info->image.get();
    m_imageWidth = info->frameWidth;
    m_imageHeight = info->frameHeight;
    m_imageCount = kSkinFrames;
    m_imagePath = info->key;
}

void MScroll::SetControlRect(const CRect& rect) {
    MControlFont::SetControlRect(rect);
    SetRange();
}

BOOL MScroll::PtInRect(POINT point) const {
    // A hidden bar is never hit.
    return m_geometry.shown && MControlFont::PtInRect(point);
}

void MScroll::DrawControl(HDC hdc, const RECT& rect) {
    if (!m_geometry.shown || m_image == nullptr || !m_rect.Intersects(rect) || m_imageWidth <= 0 ||
        m_imageHeight <= 0) {
        return;
    }
    Gdiplus::Graphics graphics(hdc);
    const auto drawFrame = [&](int frame, const CRect& dest) {
        const int srcX = frame * m_imageWidth;
        if (m_vertical) {
            MRender::DrawImageFrameMID(&graphics, m_image, dest, srcX, 0, m_imageWidth,
                                       m_imageHeight, 0, kCapLength, 0, kCapLength);
        } else {
            MRender::DrawImageFrameMID(&graphics, m_image, dest, srcX, 0, m_imageWidth,
                                       m_imageHeight, kCapLength, 0, kCapLength, 0);
        }
    };
    // The track frame is stretched over the whole bar with 6-pixel caps along its direction, then
    // the thumb is drawn over it. The hot frame is used both when over the thumb and while
    // dragging.
    drawFrame(kTrackFrame, m_rect);
    drawFrame(m_mouseState == MouseState::kNormal ? kThumbFrame : kThumbHotFrame, GetThumbRect());
}

void MScroll::SetMouseState(MouseState state) {
    SetAndRepaint(*this, m_mouseState, state, TRUE);
}

BOOL MScroll::OnControlMouseMove(UINT, POINT point) {
    if (m_mouseState == MouseState::kDragging) {
        // Each move is measured from the previous point, and the anchor advances every time.
        const int along = AlongBar(point);
        const int delta = along - m_dragAnchor;
        m_dragAnchor = along;
        if (delta != 0) {
            MoveRange(delta);
        }
        return TRUE;
    }
    const bool overThumb = m_geometry.shown && GetThumbRect().PtInRect(point);
    SetMouseState(overThumb ? MouseState::kOverThumb : MouseState::kNormal);
    return overThumb ? TRUE : FALSE;
}

BOOL MScroll::OnControlLButtonDown(UINT, POINT point) {
    if (!m_geometry.shown || !m_enabled) {
        return FALSE;
    }
    const CRect thumb = GetThumbRect();
    if (thumb.PtInRect(point)) {
        m_dragAnchor = AlongBar(point);
        SetMouseState(MouseState::kDragging);
        return TRUE;
    }
    // A press on the track moves a page's worth of thumb towards it.
    const int pageStep = static_cast<int>(static_cast<long long>(m_geometry.track) *
                                          m_geometry.page / std::max(1, m_range));
    const int along = AlongBar(point);
    const int thumbStart = m_vertical ? thumb.top : thumb.left;
    MoveRange(along < thumbStart ? -pageStep : pageStep);
    return TRUE;
}

BOOL MScroll::OnControlLButtonUp(UINT, POINT point) {
    // A release ends the drag. The new state depends on whether the pointer is still over the
    // thumb.
    if (m_mouseState != MouseState::kDragging) {
        return FALSE;
    }
    SetMouseState(GetThumbRect().PtInRect(point) ? MouseState::kOverThumb : MouseState::kNormal);
    return TRUE;
}

long MScroll::OnMessage(UINT controlId, UINT code, WPARAM, LPARAM) {
    if (code != kNotifyClicked) {
        return 0;
    }
    const std::vector<MControl*> arrows = GetControls();
    if (arrows.empty()) {
        return 0;
    }
    // The first child is the backward arrow, and a click from any other child steps forward by one
    // step.
    const bool backwards = arrows.front()->GetControlID() == controlId;
    ChangePosition(m_position + (backwards ? -m_step : m_step), true);
    return 1;
}

CScrollVertical::CScrollVertical(MObject* parent, UINT id, const RECT& rect, int visible)
    : MScroll(parent, id, rect, visible) {
    SetVertical(true);
    SetRange();
}

void CScrollVertical::InitControl(PaintManager* manager) {
    MScroll::InitControl(manager);
    // The skin is loaded after the base initialisation, since LoadSkin does nothing without
    // m_manager.
    LoadSkin(L"img_scroll_v.png");
}

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, const RECT& rect, int visible)
    : MScroll(parent, id, rect, visible) {
    SetVertical(false);
    SetRange();
}

void CScrollHorizontal::InitControl(PaintManager* manager) {
    MScroll::InitControl(manager);
    LoadSkin(L"img_scroll_h.png");
}

}  // namespace Orvo
