/*
 * Draws and drives a horizontal slider whose thumb image moves along a tick-marked track, with DPI
 * labels at both ends. Range and position live under m_valueLock, and the position is kept as an
 * offset from the minimum. ThumbRectFor turns that offset into a thumb rectangle, and MoveThumbPos
 * turns an x coordinate back into an offset. Mouse handlers switch between hot, idle and dragging
 * states. While a drag that began on the thumb is held, a run timer calls OnControlTimer, which
 * moves the thumb to the cursor at most once per kDragFollowMs; each change repaints through a
 * cached drawing and reports the value with kNotifyScroll.
 */
#include "orvo/dpi_slider.h"

#include <algorithm>
#include <string>

#include "../item_fields.h"
#include "../cached_drawing.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

// The DPI of one step: the label at the right end is maximum x 50.
constexpr int kDpiStep = 50;
constexpr int kThumbTop = 50;

}  // namespace

DPISlider::DPISlider(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    SetTextColor(Argb(0xFF050505));
    // The thumb image is treated as a single frame.
    m_imageCount = 1;
}

// Stores value as an offset from the minimum, capped at m_maximum: with minimum 1 and maximum 10,
// a value of 5 stores 4 and a value of 20 stores 10. A value below the minimum, or one giving the
// offset already stored, changes nothing. The return value is the stored offset, not the value
// GetProgress reports.
int DPISlider::SetProgress(int value) {
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        const int position = std::min(m_maximum, value - m_minimum);
        if (position < 0 || position > m_maximum || position == m_position) {
            return m_position;
        }
        m_position = position;
    }
    // The lock is released for the repaint and taken again only to read the result.
    UpdateControl(TRUE);
    std::lock_guard<std::recursive_mutex> guard(m_valueLock);
    return m_position;
}

int DPISlider::GetProgress() const {
    std::lock_guard<std::recursive_mutex> guard(m_valueLock);
    // Adds the minimum back to the stored offset.
    return m_minimum + m_position;
}

// The stored position is not adjusted to the new maximum; only a repaint follows.
void DPISlider::SetMaxProgress(int maximum) {
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        m_maximum = maximum;
    }
    UpdateControl(TRUE);
}

int DPISlider::GetMaxProgress() const {
    return ReadUnder(m_valueLock, m_maximum);
}

void DPISlider::SetMinProgress(int minimum) {
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        m_minimum = minimum;
    }
    UpdateControl(TRUE);
}

int DPISlider::GetMinProgress() const {
    return ReadUnder(m_valueLock, m_minimum);
}

void DPISlider::SetScaleValue(float scale) {
    // Written without m_valueLock, unlike the range and position.
    m_scale = scale;
    UpdateControl(TRUE);
}

// The count argument is ignored, and the image always loads as one frame. Thumb width and height
// take the image's size only while they are still zero, so a size set earlier is kept.
int DPISlider::SetImage(const wchar_t* fileName, int count) {
    AddMTimer();
    const int loaded = MControlFont::SetImage(fileName, 1);
    (void)count;
    if (loaded && m_thumbWidth == 0) {
        m_thumbWidth = m_imageWidth;
    }
    if (loaded && m_thumbHeight == 0) {
        m_thumbHeight = m_imageHeight;
    }
    return loaded;
}

int DPISlider::SetBkgImage(const wchar_t* fileName) {
    if (m_manager == nullptr || fileName == nullptr) {
        return 0;
    }
    ImgResInfo* info = m_manager->AddImgResInfo(fileName, 1);
    if (info == nullptr || info->image == nullptr) {
        return 0;
    }
    m_background = info->image.get();
    m_backgroundWidth = static_cast<int>(m_background->GetWidth());
    m_backgroundHeight = static_cast<int>(m_background->GetHeight());
    UpdateControl(TRUE);
    return 1;
}

// Maps an offset linearly onto the track, clamped to its ends: an offset of half the range puts
// the thumb centre at kTrackLeft plus half of kTrackWidth. The thumb is centred on that x with its
// top at kThumbTop scaled, then moved into m_rect's coordinate space.
CRect DPISlider::ThumbRectFor(int position) const {
    int range = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        range = m_maximum - m_minimum;
    }
    // A slider whose maximum is not above its minimum keeps the thumb at the left end.
    const int offset = range > 0 ? std::clamp(position * kTrackWidth / range, 0, kTrackWidth) : 0;
    const int centre = kTrackLeft + offset;
    const int top = static_cast<int>(kThumbTop * m_scale);
    CRect thumb(centre - m_thumbWidth / 2, top, centre + m_thumbWidth / 2, m_thumbHeight + top);
    thumb.OffsetRect(m_rect.left, m_rect.top);
    return thumb;
}

CRect DPISlider::GetThumbRect() const {
    int position = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        position = m_position;
    }
    return ThumbRectFor(position);
}

// Inverse of ThumbRectFor: the distance of x from the track start is scaled by range over
// kTrackWidth and clamped to 0..range. A point left of the track therefore gives the minimum, and
// one past its end gives the maximum; y is unused. An unchanged offset returns early, so repeated
// timer ticks send no duplicate kNotifyScroll.
void DPISlider::MoveThumbPos(int x, int) {
    int value = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        const int range = m_maximum - m_minimum;
        const int position =
            range > 0
                ? std::clamp(range * (x - static_cast<int>(m_rect.left + kTrackLeft)) / kTrackWidth,
                             0, range)
                : 0;
        if (position == m_position) {
            return;
        }
        m_position = position;
        value = m_minimum + position;
    }
    // Repaint and notification run after the lock is released, and the notification carries the
    // full value, minimum plus offset.
    UpdateControl(TRUE);
    SendMessageW(kNotifyScroll, static_cast<WPARAM>(value), 0);
}

int DPISlider::OnControlTimer() {
    // Only a drag started on the thumb, on a visible control that has a paint manager, follows the
    // cursor.
    if (!m_dragging || !m_visible || m_state != ThumbState::kDragging || m_manager == nullptr) {
        return 0;
    }
    const DWORD now = ::GetTickCount();
    // Unsigned subtraction keeps the interval correct across a GetTickCount wrap.
    if (now - m_lastFollow < kDragFollowMs) {
        return 0;
    }
    m_lastFollow = now;
    POINT cursor;
    // The cursor is read in screen coordinates and mapped into the paint window's client area, the
    // space the mouse handlers also pass to MoveThumbPos.
    if (!::GetCursorPos(&cursor) || !::ScreenToClient(m_manager->GetPaintWnd(), &cursor)) {
        return 0;
    }
    MoveThumbPos(cursor.x, cursor.y);
    return 1;
}

BOOL DPISlider::OnControlMouseMove(UINT flags, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // During a drag the thumb follows every move, whatever the button flags say.
    if (m_state == ThumbState::kDragging) {
        MoveThumbPos(point.x, point.y);
        return TRUE;
    }
    // Hover state is recomputed only while the left button is up, and a repaint happens only when
    // the state changes.
    if ((flags & MK_LBUTTON) == 0) {
        const ThumbState state =
            GetThumbRect().PtInRect(point) ? ThumbState::kHot : ThumbState::kIdle;
        if (state != m_state) {
            m_state = state;
            UpdateControl(TRUE);
        }
    }
    return TRUE;
}

BOOL DPISlider::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    if (GetThumbRect().PtInRect(point)) {
        m_state = ThumbState::kDragging;
        MoveThumbPos(point.x, point.y);
        m_dragging = true;
        m_lastFollow = ::GetTickCount();
        // The animation tick runs only while a drag is held.
        SetRunTimer(1);
    } else {
        // A press off the thumb jumps the thumb to the click. If the moved thumb now lies under
        // the point, later mouse moves drag it, but m_dragging stays false and no timer runs.
        MoveThumbPos(point.x, point.y);
        if (GetThumbRect().PtInRect(point)) {
            m_state = ThumbState::kDragging;
        }
    }
    UpdateControl(TRUE);
    return TRUE;
}

BOOL DPISlider::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    // Every release ends the drag and stops the timer, then sends kNotifyClicked whether or not
    // the thumb moved.
    m_dragging = false;
    SetRunTimer(0);
    m_state = GetThumbRect().PtInRect(point) ? ThumbState::kHot : ThumbState::kIdle;
    UpdateControl(TRUE);
    SendMessageW(kNotifyClicked, 0, 0);
    return TRUE;
}

BOOL DPISlider::OnControlScroll(int, int, POINT) {
    // Scroll input is reported as handled but changes nothing.
    return TRUE;
}

void DPISlider::SetControlRect(const CRect& rect) {
    // Once the base class has placed the control, an unset thumb size falls back to the loaded
    // image size.
    MControlFont::SetControlRect(rect);
    if (m_thumbWidth == 0) {
        m_thumbWidth = m_imageWidth;
    }
    if (m_thumbHeight == 0) {
        m_thumbHeight = m_imageHeight;
    }
}

void DPISlider::DrawControl(HDC hdc, const RECT&) {
    CachedDrawing::Draw(*this, hdc, [this](HDC cache) { DrawIntoCache(cache); });
}

void DPISlider::DrawIntoCache(HDC dc) {
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(static_cast<Gdiplus::TextRenderingHint>(m_renderingHint));
    if (m_background != nullptr) {
        // The background is stretched over the whole control.
        MRender::DrawImageFrame(&graphics, m_background, RECT{0, 0, width, height}, 0, 0,
                                m_backgroundWidth, m_backgroundHeight, 10);
    }

    Gdiplus::Pen tickPen(Gdiplus::Color(0xFFFFFFFF), 1.0f);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    // The tick count scales with m_scale while the gap stays kTickSpacing, so only the first
    // tick's x is scaled; at scale 1.5 there are half again as many ticks.
    const int ticks = static_cast<int>(kTickCount * m_scale);
    const float tickTop = kTrackTop * m_scale;
    const float tickBottom = 45 * m_scale;
    for (int k = 0; k < ticks; ++k) {
        const float x = kTrackLeft * m_scale + static_cast<float>(kTickSpacing * k);
        graphics.DrawLine(&tickPen, x, tickTop, x, tickBottom);
    }
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);

    int maximum = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_valueLock);
        maximum = m_maximum;
    }
    if (Gdiplus::Font* font = GetPaintFont()) {
        const Gdiplus::StringFormat* format =
            GetStringFormat(1, 4, Gdiplus::StringFormatFlagsNoWrap);
        // The left label is always kDpiStep, 50, and the right one is the maximum times 50, so a
        // maximum of 20 shows 1000.
        const std::wstring low = std::to_wstring(kDpiStep);
        const std::wstring high = std::to_wstring(maximum * kDpiStep);
        graphics.DrawString(low.c_str(), -1, font, Gdiplus::RectF(10, 30, 50, 20), format,
                            m_textBrush.get());
        graphics.DrawString(high.c_str(), -1, font, Gdiplus::RectF(850 * m_scale, 30, 55, 20),
                            format, m_textBrush.get());
    }

    if (m_image != nullptr) {
        // The thumb rectangle is shifted back into cache coordinates and drawn at the image's own
        // size, not at m_thumbWidth by m_thumbHeight.
        CRect thumb = GetThumbRect();
        thumb.OffsetRect(-m_rect.left, -m_rect.top);
        MRender::DrawImageExact(&graphics, m_image,
                                Gdiplus::Rect(thumb.left, thumb.top, m_imageWidth, m_imageHeight),
                                0, 0, m_imageWidth, m_imageHeight);
    }
}

}  // namespace Orvo
