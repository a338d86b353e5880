/*
 * Implements a horizontal value slider whose knob comes from a four-frame skin strip drawn over a
 * two-pixel track, plus a variant that draws its track from a two-row picture. The position is
 * stored as an offset from m_minimum. ComputeGeometry turns that offset into track ends and a
 * thumb rectangle, so it must run again after anything that changes the rectangle, range, position
 * or thumb frames. Mouse handlers move the thumb through MoveThumbPos, which repaints and sends
 * the absolute value, and a timer tick keeps following the cursor during a drag. Painting goes
 * through a cached GDI+ pass that draws the track, fill, knob and optional value text.
 */
#include "orvo/slider.h"

#include <algorithm>

#include "../core/control_setters.h"
#include "control_paint.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "value_geometry.h"

namespace Orvo {

namespace {

constexpr Argb kTrackColour{0xFF394451};
constexpr Argb kSliderTextColour{0xFF050505};
constexpr Argb kDisabledColour{0xFF828282};
// Frames in the thumb strip. Frame 0 is drawn when enabled and the last frame when disabled. Each
// frame is m_thumbFrameWidth wide.
constexpr int kThumbFrames = 4;

}  // namespace

MSlider::MSlider(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    SetTextColor(kSliderTextColour);
    SetAlignment(1, 4);
    // Gives the thumb rectangle and track ends their first values before any hit test or paint
    // uses them.
    ComputeGeometry();
}

// Takes an absolute value and stores it as an offset from m_minimum, capped at m_maximum. With
// minimum 10, value 25 gives offset 15. Value 5 gives -5, which is rejected and leaves the thumb
// where it was. The subtraction is done in long long so a negative minimum cannot overflow it
// before the cap. The return is the stored offset, not the absolute value.
int MSlider::SetProgress(int value) {
    const long long wanted = static_cast<long long>(value) - m_minimum;
    const int position = wanted > m_maximum ? m_maximum : static_cast<int>(wanted);
    if (position >= 0 && position <= m_maximum && position != m_position) {
        m_position = position;
        ComputeGeometry();
        UpdateControl(TRUE);
    }
    return m_position;
}

// The range setters only recompute geometry. They neither clamp the stored offset nor repaint.
void MSlider::SetMaxProgress(int maximum) {
    m_maximum = maximum;
    ComputeGeometry();
}

void MSlider::SetMinProgress(int minimum) {
    m_minimum = minimum;
    ComputeGeometry();
}

void MSlider::SetShowText(int on) {
    m_showText = on;
    UpdateControl(TRUE);
}

// Loads the four-frame strip and its frame size. On failure it returns 0 and leaves the geometry
// untouched.
int MSlider::SetThumbImage(const wchar_t* fileName) {
    if (!LoadSkinFrames(m_manager, fileName, kThumbFrames, m_thumbImage, m_thumbFrameWidth,
                        m_thumbFrameHeight)) {
        return 0;
    }
    ComputeGeometry();
    UpdateControl(TRUE);
    return 1;
}

int MSlider::SetImage(const wchar_t* fileName, int count) {
    const int loaded = MControlFont::SetImage(fileName, count);
    // Registers the timer hook here as well, as InitControl does.
    AddMTimer();
    return loaded;
}

void MSlider::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // The drag goes on outside the control only through the tick.
    AddMTimer();
}

void MSlider::SetControlRect(const CRect& rect) {
    m_rect = rect;
    ComputeGeometry();
}

// A zero thumb size takes the frame size, so a size already set is kept. The track begins and ends
// half a frame inside the control. Example: rect 0..200 with frame width 16 gives a track of
// 8..192, length 184. The thumb box is centred on the offset ThumbOffset returns for that length,
// position and range, and it spans the full control height.
void MSlider::ComputeGeometry() {
    if (m_thumbSize.cx == 0) {
        m_thumbSize.cx = m_thumbFrameWidth;
    }
    if (m_thumbSize.cy == 0) {
        m_thumbSize.cy = m_thumbFrameHeight;
    }
    m_trackLeft = m_rect.left + m_thumbFrameWidth / 2;
    m_trackRight = m_rect.right - m_thumbFrameWidth / 2;
    const int offset =
        ValueGeometry::ThumbOffset(m_trackRight - m_trackLeft, m_position, m_maximum - m_minimum);
    const int centre = m_trackLeft + offset;
    m_thumbRect =
        CRect(centre - m_thumbSize.cx / 2, m_rect.top, centre + m_thumbSize.cx / 2, m_rect.bottom);
}

// Maps the pointer's x onto a position along the same track. An unchanged position returns early,
// so repeated moves at one spot neither repaint nor notify. The scroll notification carries the
// absolute value, minimum plus offset.
void MSlider::MoveThumbPos(POINT point) {
    const int position = ValueGeometry::PositionAt(point.x, m_trackLeft, m_trackRight - m_trackLeft,
                                                   m_maximum - m_minimum);
    if (position == m_position) {
        return;
    }
    m_position = position;
    ComputeGeometry();
    UpdateControl(TRUE);
    SendMessageW(kNotifyScroll, static_cast<WPARAM>(m_minimum + position), 0);
}

void MSlider::SetMouseState(int state) {
    SetAndRepaint(*this, m_mouseState, state, TRUE);
}

BOOL MSlider::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // Pressing the knob enters state 2, the drag state that both OnControlMouseMove and the timer
    // test. It also stamps the drag clock, so the first timer step waits a full interval.
    if (m_thumbRect.PtInRect(point)) {
        m_mouseState = 2;
        MoveThumbPos(point);
        m_dragging = true;
        m_lastDragStep = ::GetTickCount();
        // The tick follows the pointer only while a drag lasts.
        SetRunTimer(1);
        UpdateControl(TRUE);
        return TRUE;
    }
    // Pressing the bare track jumps the thumb to the pointer. If the moved thumb then lies under
    // the pointer, state 2 lets later mouse moves keep dragging it.
    MoveThumbPos(point);
    if (m_thumbRect.PtInRect(point)) {
        SetMouseState(2);
    }
    return TRUE;
}

BOOL MSlider::OnControlMouseMove(UINT flags, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // In state 2 the thumb follows every move. Hover is only tracked while no button is held, so a
    // press that started elsewhere does not flicker the knob.
    if (m_mouseState == 2) {
        MoveThumbPos(point);
        return TRUE;
    }
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
        SetMouseState(m_rect.PtInRect(point) && m_thumbRect.PtInRect(point) ? 1 : 0);
    }
    return FALSE;
}

BOOL MSlider::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // Every release ends the drag, stops the tick and sends a click notification, whether or not
    // the thumb moved.
    m_dragging = false;
    SetRunTimer(0);
    SetMouseState(m_thumbRect.PtInRect(point) ? 1 : 0);
    SendMessageW(kNotifyClicked, 0, 0);
    return TRUE;
}

// Steps at most once per kDragStepMs. The unsigned DWORD subtraction stays correct when
// GetTickCount wraps. The cursor is read in screen coordinates and mapped into the paint window's
// client space, so the thumb keeps tracking after the pointer has left the control. Returns 1 only
// when the position changed.
int MSlider::OnControlTimer() {
    if (!m_visible || !m_dragging || m_mouseState != 2 || m_manager == nullptr) {
        return 0;
    }
    const DWORD now = ::GetTickCount();
    if (now - m_lastDragStep < kDragStepMs) {
        return 0;
    }
    m_lastDragStep = now;
    POINT cursor;
    if (!::GetCursorPos(&cursor) || !::ScreenToClient(m_manager->GetPaintWnd(), &cursor)) {
        return 0;
    }
    const int before = m_position;
    MoveThumbPos(cursor);
    return before != m_position ? 1 : 0;
}

void MSlider::DrawThumb(Gdiplus::Graphics& graphics, int x, int y) const {
    // The knob keeps its own size, centred in the thumb's box: the track's ends lie half a
    // frame inside the control, so a knob scaled up to the box would be cut off there.
    // Only a frame larger than the box is scaled down into it.
    int width = m_thumbFrameWidth;
    int height = m_thumbFrameHeight;
    // Example: a 20 by 30 box with a 16 by 16 frame draws at native size, offset by 2 and 7. A
    // frame 24 wide would be squeezed to 20 by 30.
    if (width > m_thumbSize.cx || height > m_thumbSize.cy) {
        width = m_thumbSize.cx;
        height = m_thumbSize.cy;
    }
    // Frame 0; a disabled slider shows the strip's disabled frame.
    const int frame = m_enabled ? 0 : kThumbFrames - 1;
    MRender::DrawImageExact(&graphics, m_thumbImage,
                            Gdiplus::Rect(x + (m_thumbSize.cx - width) / 2,
                                          y + (m_thumbSize.cy - height) / 2, width, height),
                            frame * m_thumbFrameWidth, 0, m_thumbFrameWidth, m_thumbFrameHeight);
}

void MSlider::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            // The line runs through the knob's middle: half the height, or half the thumb's
            // when the control is taller (its value text lies below).
            const Gdiplus::REAL middle =
                static_cast<Gdiplus::REAL>(std::min<int>(height, m_thumbSize.cy) / 2);
            // The track's ends sit half a thumb width in from each side of the cached picture.
            const Gdiplus::REAL start = static_cast<Gdiplus::REAL>(m_thumbSize.cx / 2);
            Gdiplus::Pen track(ControlPaint::GdiColor(kTrackColour), 2);
            graphics.DrawLine(&track, start, middle,
                              static_cast<Gdiplus::REAL>(width - m_thumbSize.cx / 2), middle);
            // The fill and knob need a thumb strip and a non-empty range. The fill runs from the
            // track start to the knob centre, in the selection colour, or grey when disabled.
            if (HasThumbImage() && m_minimum < m_maximum) {
                Gdiplus::Pen filled(
                    ControlPaint::GdiColor(m_enabled ? Manager::GetSelectColor() : kDisabledColour),
                    2);
                graphics.DrawLine(&filled, start, middle, static_cast<Gdiplus::REAL>(ThumbCentre()),
                                  middle);
                // Drawing is in cache coordinates with 0,0 at the control's top left, hence the
                // thumb's left minus the control's left.
                DrawThumb(graphics, m_thumbRect.left - m_rect.left, 0);
            }
            if (m_showText) {
                // A zero divisor counts as 1. Example: minimum 0, offset 250 and divisor 10 show
                // 25. The text occupies the bottom 20 pixels of the control.
                const int divisor = m_divisor != 0 ? m_divisor : 1;
                const std::wstring text =
                    ControlPaint::ValueText(m_title, (m_minimum + m_position) / divisor, m_maximum);
                Gdiplus::Font* font = GetPaintFont();
                graphics.SetTextRenderingHint(
                    static_cast<Gdiplus::TextRenderingHint>(GetTextRenderingHint()));
                ControlPaint::DrawLine(*this, graphics, font, text.c_str(),
                                       Gdiplus::RectF(0, static_cast<Gdiplus::REAL>(height - 20),
                                                      static_cast<Gdiplus::REAL>(width), 20),
                                       *GetTextBrush());
            }
        });
}

LightSlider::LightSlider(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MSlider(parent, id, rect, visible, enabled) {
    // Starts five steps above the minimum, then recomputes geometry for that position.
    m_position = 5;
    ComputeGeometry();
}

// Ignores the count and loads the picture as a single frame, because its two halves are used as
// rows, not frames.
int LightSlider::SetImage(const wchar_t* fileName, int) {
    const int loaded = MControlFont::SetImage(fileName, 1);
    AddMTimer();
    return loaded;
}

void LightSlider::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            const int half = m_thumbSize.cx / 2;
            const int trackWidth = width - m_thumbSize.cx;
            // The picture holds two stacked rows, each half the image height: the top row is the
            // empty track and the bottom row the filled track.
            const int rowHeight = m_imageHeight / 2;
            if (m_image != nullptr && rowHeight > 0 && trackWidth > 0) {
                MRender::DrawImageExact(&graphics, m_image,
                                        Gdiplus::Rect(half, 0, trackWidth, rowHeight), 0, 0,
                                        m_imageWidth, rowHeight);
                if (HasThumbImage() && m_minimum < m_maximum) {
                    // The filled width is the knob centre's distance from the track start, clamped
                    // to the track. The source slice takes the same share of the image width,
                    // computed in long long. Example: image width 200, track 100 and filled 40
                    // give a source width of 80.
                    const int filled = ValueGeometry::Clamp(ThumbCentre() - half, 0, trackWidth);
                    const int sourceWidth = static_cast<int>(static_cast<long long>(m_imageWidth) *
                                                             filled / trackWidth);
                    if (filled > 0 && sourceWidth > 0) {
                        MRender::DrawImageExact(&graphics, m_image,
                                                Gdiplus::Rect(half, 0, filled, rowHeight), 0,
                                                rowHeight, sourceWidth, rowHeight);
                    }
                }
            }
            if (HasThumbImage() && m_minimum < m_maximum) {
                // The knob sits 2 pixels above the bottom edge.
                DrawThumb(graphics, m_thumbRect.left - m_rect.left, height - m_thumbSize.cy - 2);
            }
        });
}

}  // namespace Orvo
