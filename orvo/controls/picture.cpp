/*
 * Draws one image into a control's rectangle in one of several show modes (tiled, stretched,
 * nine-patch, three-by-three insets, a source sub-rectangle, or aligned at its own size by
 * default). DrawPicture is the shared routine. MPicture's DrawControl either copies an opaque,
 * exactly sized image straight to the device context or calls DrawPicture inside
 * ControlPaint::PaintCached. CPhotoFrame and CSliderPicture derive from MPicture and call
 * DrawPicture from their own DrawControl: one insets it inside a state strip frame driven by
 * PressRules, the other shifts it by a timer-driven offset. CGifPicture derives from MControlFont
 * instead; it reads per-frame delays from the image and steps frames by elapsed tick time. Every
 * setter ends in UpdateControl(TRUE) so the next paint shows the new state.
 */
#include "orvo/picture.h"

#include <algorithm>
#include <cstring>

#include "../core/control_setters.h"
#include "../core/opaque_picture.h"
#include "control_paint.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "orvo/image_strip.h"

namespace Orvo {

namespace {

// Smooth scaling that never reaches outside the source rectangle (the edge pixels repeat
// instead of fading into transparency or the next frame).
void DrawSmooth(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const Gdiplus::Rect& dest,
                int srcX, int srcY, int srcW, int srcH) {
    // Any empty source or destination draws nothing.
    if (image == nullptr || dest.Width <= 0 || dest.Height <= 0 || srcW <= 0 || srcH <= 0) {
        return;
    }
    // At equal size no resampling is needed, so the pixels are copied as they are.
    if (dest.Width == srcW && dest.Height == srcH) {
        MRender::DrawImageExact(&graphics, image, dest, srcX, srcY, srcW, srcH);
        return;
    }
    // Under a tile-flip wrap mode, samples the bicubic filter takes past the source rectangle's
    // border come from its mirrored edge instead of from neighbouring pixels.
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    // The caller's interpolation and pixel offset modes are saved here and restored after drawing,
    // so later drawing on the same Graphics is unaffected.
    const Gdiplus::InterpolationMode interpolation = graphics.GetInterpolationMode();
    const Gdiplus::PixelOffsetMode offset = graphics.GetPixelOffsetMode();
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.DrawImage(image, dest, srcX, srcY, srcW, srcH, Gdiplus::UnitPixel, &attributes);
    graphics.SetInterpolationMode(interpolation);
    graphics.SetPixelOffsetMode(offset);
}

}  // namespace

MPicture::MPicture(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    SetImageCount(1);
    // Pictures lie behind other controls: the pointer passes through them.
    SetRresponse(0);
}

void MPicture::SetShowMode(int mode, int corner) {
    // The corner only matters in nine-patch mode: a new corner given with any other mode is stored
    // but causes no repaint. Both fields are stored even when nothing changed.
    const bool changed = mode != m_showMode || (mode == kShowNinePatch && corner != m_corner);
    m_showMode = mode;
    m_corner = corner;
    if (changed) {
        UpdateControl(TRUE);
    }
}

// The four values are border widths that DrawImageFrameMID keeps unscaled. This setter always
// repaints, even if the insets are the same.
void MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    m_insets = CRect(left, top, right, bottom);
    m_showMode = kShowThreeByThree;
    UpdateControl(TRUE);
}

// The rectangle is in the frame's own coordinates; DrawPicture clips it to the frame when drawing.
void MPicture::SetShowModeSource(const RECT& source) {
    m_source = source;
    m_showMode = kShowSourceRect;
    UpdateControl(TRUE);
}

// frameX selects the frame's horizontal offset within a strip image; the source y is always 0. The
// result lands in the box x, y, width, height.
void MPicture::DrawPicture(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int frameX,
                           int frameWidth, int frameHeight, int x, int y, int width,
                           int height) const {
    if (image == nullptr || frameWidth <= 0 || frameHeight <= 0 || width <= 0 || height <= 0) {
        return;
    }
    const CRect dest(x, y, x + width, y + height);
    switch (m_showMode) {
        case kShowTiled: {
            // Tiles start at the box's corner and step by whole frames. The clip cuts the last row
            // and column, e.g. width 100 with 30-pixel frames draws tiles at 0, 30, 60 and 90, and
            // the last shows only 10 pixels.
            graphics.SetClip(Gdiplus::Rect(x, y, width, height));
            for (int top = y; top < y + height; top += frameHeight) {
                for (int left = x; left < x + width; left += frameWidth) {
                    MRender::DrawImageExact(&graphics, image,
                                            Gdiplus::Rect(left, top, frameWidth, frameHeight),
                                            frameX, 0, frameWidth, frameHeight);
                }
            }
            graphics.ResetClip();
            break;
        }
        case kShowStretched:
            DrawSmooth(graphics, image, Gdiplus::Rect(x, y, width, height), frameX, 0, frameWidth,
                       frameHeight);
            break;
        case kShowNinePatch:
            MRender::DrawImageFrame(&graphics, image, dest, frameX, 0, frameWidth, frameHeight,
                                    m_corner);
            break;
        case kShowThreeByThree:
            MRender::DrawImageFrameMID(&graphics, image, dest, frameX, 0, frameWidth, frameHeight,
                                       m_insets.left, m_insets.top, m_insets.right,
                                       m_insets.bottom);
            break;
        case kShowSourceRect: {
            // For example, a source of (10,10,50,200) on a 40x100 frame becomes (10,10,40,100),
            // which is then stretched over the whole box. A source wholly outside the frame draws
            // nothing.
            const CRect source = CRect::Intersection(
                CRect(m_source.left, m_source.top, m_source.right, m_source.bottom),
                CRect(0, 0, frameWidth, frameHeight));
            if (!source.IsRectEmpty()) {
                DrawSmooth(graphics, image, Gdiplus::Rect(x, y, width, height),
                           frameX + source.left, source.top, source.Width(), source.Height());
            }
            break;
        }
        default: {
            // Each alignment is normalised to one of three values: 0 and 2 stay for horizontal and
            // 0 and 8 for vertical, and anything else becomes 1 or 4.
            const int horizontal = m_hAlign == 0 || m_hAlign == 2 ? m_hAlign : 1;
            const int vertical = m_vAlign == 0 || m_vAlign == 8 ? m_vAlign : 4;
            const StripOffset offset =
                AlignContent(width, height, frameWidth, frameHeight, horizontal, vertical);
            // The default mode never scales: the frame is drawn at its own size at the offset
            // AlignContent returns.
            MRender::DrawImageExact(
                &graphics, image,
                Gdiplus::Rect(x + offset.x, y + offset.y, frameWidth, frameHeight), frameX, 0,
                frameWidth, frameHeight);
            break;
        }
    }
}

void MPicture::DrawControl(HDC hdc, const RECT&) {
    // A picture without transparency shown at its own size is copied from the image cache's
    // pixels: every mode but a source rectangle draws it unchanged, and it needs no bitmap
    // cache of its own.
    const auto* opaque = dynamic_cast<const OpaquePicture*>(m_image);
    // The fast path needs both an OpaquePicture and an image exactly the size of the rectangle.
    // Anything else draws the whole image as a single frame at the cache's origin.
    if (opaque != nullptr && m_showMode != kShowSourceRect && m_imageWidth == m_rect.Width() &&
        m_imageHeight == m_rect.Height()) {
        CachedDrawing::CopyToPlace(hdc, m_rect, opaque->GetDC(), 0, 0);
        return;
    }
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            DrawPicture(graphics, m_image, 0, m_imageWidth, m_imageHeight, 0, 0, width, height);
        });
}

CPhotoFrame::CPhotoFrame(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MPicture(parent, id, rect, visible, enabled) {
    // Unlike a plain picture, the photo frame answers the pointer so it can track press states.
    SetRresponse(1);
}

// Only the raw image pointer is kept; ownership stays with info. m_frameCount becomes the number
// of state cells in the strip, each m_frameWidth wide.
bool CPhotoFrame::TakeFrame(ImgResInfo* info, int count) {
    if (info == nullptr || info->image == nullptr) {
        return false;
    }
    m_frameImage = info->image.get();
    m_frameWidth = info->frameWidth;
    m_frameHeight = info->frameHeight;
    m_frameCount = count;
    UpdateControl(TRUE);
    return true;
}

int CPhotoFrame::SetPhotoFrame(const wchar_t* fileName, int count) {
    // Returns 1 on success and 0 when there is no manager, no name, a non-positive count, or the
    // manager returns no usable image.
    if (m_manager == nullptr || fileName == nullptr || count <= 0) {
        return 0;
    }
    return TakeFrame(m_manager->AddImgResInfo(fileName, count), count) ? 1 : 0;
}

int CPhotoFrame::SetPhotoFrame(UINT resourceId, int count) {
    if (m_manager == nullptr || count <= 0) {
        return 0;
    }
    return TakeFrame(m_manager->AddImgResInfo(resourceId, L"PNG", count, 1), count) ? 1 : 0;
}

void CPhotoFrame::SetMouseState(int state) {
    // The new mouse state is stored and the control repainted.
    SetAndRepaint(*this, m_mouseState, state, TRUE);
}

BOOL CPhotoFrame::OnControlMouseMove(UINT, POINT point) {
    // The three pointer handlers let PressRules update m_mouseState from the same enabled flag and
    // state field.
    return PressRules::Move(*this, m_enabled, m_mouseState, point);
}

BOOL CPhotoFrame::OnControlLButtonDown(UINT, POINT point) {
    return PressRules::Down(*this, m_enabled, m_mouseState, point);
}

BOOL CPhotoFrame::OnControlLButtonUp(UINT, POINT point) {
    return PressRules::Up(*this, m_enabled, m_mouseState, point);
}

void CPhotoFrame::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            // The pressed state (2) nudges the picture one pixel down as press feedback.
            const int shift = m_mouseState == 2 ? 1 : 0;
            // The picture sits inset by kFrameCorner on every side, leaving a border for the frame
            // strip drawn over it.
            DrawPicture(graphics, m_image, 0, m_imageWidth, m_imageHeight, kFrameCorner,
                        kFrameCorner + shift, width - 2 * kFrameCorner, height - 2 * kFrameCorner);
            if (m_frameImage != nullptr) {
                // A disabled control always shows strip cell 3, whatever the pointer does.
                const int state = m_enabled ? m_mouseState : 3;
                const StripRect frame =
                    StripFrameRect(m_frameWidth * m_frameCount, m_frameHeight, m_frameCount, state);
                MRender::DrawImageFrame(&graphics, m_frameImage, CRect(0, 0, width, height),
                                        frame.x, frame.y, frame.width, frame.height, kFrameCorner);
            }
        });
}

CSliderPicture::CSliderPicture(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MPicture(parent, id, rect, visible, enabled) {}

void CSliderPicture::InitControl(PaintManager* manager) {
    MPicture::InitControl(manager);
    // The timer is registered once the base initialisation has run.
    AddMTimer();
}

int CSliderPicture::Span() const {
    // Vertical slides travel the control's height; every other mode travels its width.
    return m_mode == kSlideFromTop || m_mode == kSlideFromBottom ? m_rect.Height() : m_rect.Width();
}

void CSliderPicture::SetRun(int run, int mode) {
    if (run) {
        m_mode = mode;
        // Starting at the full span places the picture just outside the control. Stopping keeps
        // the current offset, so the slide freezes where it is; the mode changes only when a run
        // starts.
        m_offset = Span();
        m_running = 1;
        AddMTimer();
    } else {
        m_running = 0;
    }
    SetRunTimer(m_running);
    UpdateControl(TRUE);
}

int CSliderPicture::OnControlTimer() {
    if (!m_running || !m_visible) {
        return 0;
    }
    // At least one pixel per tick, so a span smaller than kSteps still finishes. Once the offset
    // reaches 0 the timer is switched off. A hidden or stopped control returns 0 and does not
    // move.
    const int step = std::max(1, Span() / kSteps);
    m_offset = std::max(0, m_offset - step);
    if (m_offset == 0) {
        m_running = 0;
        SetRunTimer(0);
    }
    UpdateControl(TRUE);
    return 1;
}

void CSliderPicture::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            int dx = 0;
            int dy = 0;
            switch (m_mode) {
                case kSlideFromRight:
                    // Each case shifts the picture to the side named by the mode, so shrinking
                    // m_offset moves it toward 0. Left slides and any unknown mode fall to the
                    // default.
                    dx = m_offset;
                    break;
                case kSlideFromTop:
                    dy = -m_offset;
                    break;
                case kSlideFromBottom:
                    dy = m_offset;
                    break;
                default:
                    dx = -m_offset;
                    break;
            }
            // The clip keeps the shifted picture from painting outside the control.
            graphics.SetClip(Gdiplus::Rect(0, 0, width, height));
            DrawPicture(graphics, m_image, 0, m_imageWidth, m_imageHeight, dx, dy, width, height);
            graphics.ResetClip();
        });
}

CGifPicture::CGifPicture(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    SetImageCount(1);
}

void CGifPicture::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    AddMTimer();
}

// The second argument is ignored and one image is always loaded. Frames are re-read after every
// load, so a failed load leaves a still, single-frame state.
int CGifPicture::SetImage(const wchar_t* fileName, int) {
    const int loaded = MControlFont::SetImage(fileName, 1);
    ReadFrames();
    return loaded;
}

void CGifPicture::ReadFrames() {
    // State is reset before reading, so any early return below leaves a valid animation with
    // default delays.
    m_frameCount = 1;
    m_currentFrame = 0;
    m_shownFor = 0;
    m_delays.assign(1, kDefaultDelayMs);
    if (m_image == nullptr) {
        return;
    }
    GUID time = Gdiplus::FrameDimensionTime;
    const UINT frames = m_image->GetFrameCount(&time);
    if (frames <= 1) {
        return;
    }
    m_frameCount = static_cast<int>(frames);
    m_delays.assign(frames, kDefaultDelayMs);
    const UINT size = m_image->GetPropertyItemSize(PropertyTagFrameDelay);
    // A missing or empty delay property leaves every frame at the default delay.
    if (size < sizeof(Gdiplus::PropertyItem)) {
        return;
    }
    // The buffer holds the item header followed by its value data, which item->value points into.
    std::vector<BYTE> buffer(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
    if (m_image->GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok ||
        item->value == nullptr) {
        return;
    }
    // One 32-bit delay in hundredths of a second per frame; a file may carry fewer.
    const UINT count = std::min<UINT>(frames, item->length / 4);
    for (UINT i = 0; i < count; ++i) {
        LONG hundredths = 0;
        // memcpy reads each value without assuming its alignment. For example, 5 hundredths
        // becomes 50 ms; zero or negative delays keep the default.
        std::memcpy(&hundredths, static_cast<const BYTE*>(item->value) + i * 4, 4);
        if (hundredths > 0) {
            m_delays[i] = static_cast<int>(hundredths) * 10;
        }
    }
}

int CGifPicture::GetFrameDelay(int frame) const {
    // Any out-of-range frame gets the default delay.
    if (frame < 0 || frame >= static_cast<int>(m_delays.size())) {
        return kDefaultDelayMs;
    }
    return m_delays[static_cast<size_t>(frame)];
}

void CGifPicture::SetRunState(int run, int frame) {
    if (m_frameCount <= 1) {
        return;
    }
    m_running = run ? 1 : 0;
    // The frame is wrapped into range, negatives included: frame -1 with 5 frames gives ((-1 % 5)
    // + 5) % 5 = 4.
    m_currentFrame = ((frame % m_frameCount) + m_frameCount) % m_frameCount;
    m_shownFor = 0;
    // Restarting the clock here keeps the first tick from counting time that passed before the run
    // began.
    m_lastTick = ::GetTickCount();
    AddMTimer();
    SetRunTimer(m_running);
    UpdateControl(TRUE);
}

bool CGifPicture::Advance(DWORD elapsedMs) {
    if (!m_running || m_frameCount <= 1) {
        return false;
    }
    m_shownFor += elapsedMs;
    bool changed = false;
    // A long pause skips frames rather than replaying them one tick at a time.
    for (int guard = 0; guard < m_frameCount; ++guard) {
        const DWORD delay = static_cast<DWORD>(GetFrameDelay(m_currentFrame));
        if (m_shownFor < delay) {
            break;
        }
        m_shownFor -= delay;
        m_currentFrame = (m_currentFrame + 1) % m_frameCount;
        changed = true;
    }
    // After a very long pause (three 100 ms frames and 1000 ms elapsed), 700 ms would remain after
    // three steps; the leftover is dropped so the new frame gets its full delay.
    if (m_shownFor > static_cast<DWORD>(GetFrameDelay(m_currentFrame))) {
        m_shownFor = 0;
    }
    return changed;
}

int CGifPicture::OnControlTimer() {
    const DWORD now = ::GetTickCount();
    // Unsigned subtraction gives the right interval even when the tick count wraps. m_lastTick
    // moves on even while hidden, so hidden time is discarded rather than replayed.
    const DWORD elapsed = now - m_lastTick;
    m_lastTick = now;
    if (!m_visible || !Advance(elapsed)) {
        return 0;
    }
    UpdateControl(TRUE);
    return 1;
}

BOOL CGifPicture::OnControlMouseMove(UINT, POINT point) {
    // Entering the control restarts playback from frame 0; leaving it stops on the current frame.
    // The handler returns FALSE in every case.
    if (!m_playOnHover) {
        return FALSE;
    }
    const bool inside = m_rect.PtInRect(point) != 0;
    if (inside == m_hovered) {
        return FALSE;
    }
    m_hovered = inside;
    if (inside) {
        SetRunState(1, 0);
    } else if (m_running) {
        m_running = 0;
        SetRunTimer(0);
        UpdateControl(TRUE);
    }
    return FALSE;
}

void CGifPicture::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            if (m_image == nullptr) {
                return;
            }
            if (m_frameCount > 1) {
                GUID time = Gdiplus::FrameDimensionTime;
                // The active frame has to be selected before drawing; the whole image is then
                // stretched to the control's size.
                m_image->SelectActiveFrame(&time, static_cast<UINT>(m_currentFrame));
            }
            DrawSmooth(graphics, m_image, Gdiplus::Rect(0, 0, width, height), 0, 0,
                       static_cast<int>(m_image->GetWidth()),
                       static_cast<int>(m_image->GetHeight()));
        });
}

}  // namespace Orvo
