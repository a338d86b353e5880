/*
 * Draws battery gauges and two device controls on top of the paint manager and GDI+.
 * BatteryIcons::Load resolves the level and charging images through the manager, and
 * DrawBatteryGauge paints a background, segments cut from the level image, and a red low mark kept
 * inside the background's outline. BatteryCtrl stores level and charging under m_itemLock so that
 * another thread can set them; its DrawControl, on the window's thread, starts or stops a timer
 * whose ticks advance m_chargePhase for the charging animation. CDeviceState stretches a picture
 * under its title, and CDeviceCtrl shows one frame of a picture strip, chosen by status and mouse
 * state, in one of two layouts.
 */
#include "orvo/battery.h"

#include "item_fields.h"
#include "../core/control_setters.h"
#include "battery_gauge.h"
#include "control_paint.h"
#include "device_geometry.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

constexpr Argb kLowMarkColour{0xFFFF0000};
constexpr Argb kDeviceOffTextColour{0xFF808080};
constexpr Argb kDeviceOffTextColourWide{0xFFC8C8C8};
// The fixed strip of the level image the device list copies its segments from.
constexpr int kFixedStripX = 10;
// The background picture's outline: the red mark stays inside it.
constexpr int kGaugeOutline = 3;

}  // namespace

// Returns false and leaves every field as it was when the manager or either file name is null, or
// either image fails to load. Fields are assigned only after both images succeed, and the raw
// pointers come from get(), so they stay valid only while the manager's records hold those images.
bool BatteryIcons::Load(PaintManager* manager, const wchar_t* levelFile,
                        const wchar_t* chargingFile) {
    if (manager == nullptr || levelFile == nullptr || chargingFile == nullptr) {
        return false;
    }
    ImgResInfo* levelInfo = manager->AddImgResInfo(levelFile, 1);
    ImgResInfo* chargingInfo = manager->AddImgResInfo(chargingFile, 1);
    if (levelInfo == nullptr || levelInfo->image == nullptr || chargingInfo == nullptr ||
        chargingInfo->image == nullptr) {
        return false;
    }
    level = levelInfo->image.get();
    levelWidth = levelInfo->frameWidth;
    levelHeight = levelInfo->frameHeight;
    charging = chargingInfo->image.get();
    chargingWidth = chargingInfo->frameWidth;
    chargingHeight = chargingInfo->frameHeight;
    return true;
}

// The background is drawn at its own size at (x, y). With no level image, or a segment width that
// is not positive, the function stops after the background.
void DrawBatteryGauge(Gdiplus::Graphics& graphics, Gdiplus::Image* background, int backgroundWidth,
                      int backgroundHeight, const BatteryIcons& icons, int x, int y, int segments,
                      bool lowMark, int lowMarkDrop, SegmentSource source) {
    if (background != nullptr) {
        MRender::DrawImageExact(&graphics, background,
                                Gdiplus::Rect(x, y, backgroundWidth, backgroundHeight), 0, 0,
                                backgroundWidth, backgroundHeight);
    }
    if (icons.level == nullptr) {
        return;
    }
    const int width = DeviceGeometry::SegmentWidth(icons.levelWidth);
    if (width <= 0) {
        return;
    }
    // Segments are capped at kSegments, and a segment count of zero or less draws none.
    for (int i = 0; i < segments && i < DeviceGeometry::kSegments; ++i) {
        const int left = DeviceGeometry::SegmentLeft(i, width);
        // With kOwnPlace each segment is copied from its own position in the level image, except
        // the last of four or more: with segments 4 and i 3 it is taken from left - 5.
        int sourceX = kFixedStripX;
        if (source == SegmentSource::kOwnPlace) {
            // The last segment of a nearly full gauge lies past the level image's end.
            sourceX = (i == segments - 1 && i >= 3) ? left - 5 : left;
        }
        // The source is clamped to the image's right edge: with levelWidth 40, width 8 and sourceX
        // 36, it becomes 32.
        if (sourceX + width > icons.levelWidth) {
            sourceX = icons.levelWidth - width;
        }
        MRender::DrawImageExact(&graphics, icons.level,
                                Gdiplus::Rect(x + left, y, width, icons.levelHeight), sourceX, 0,
                                width, icons.levelHeight);
    }
    // The mark is one segment wide, sits at the first segment's left, and is dropped by
    // lowMarkDrop. With a background, it is clipped to the background shrunk by kGaugeOutline on
    // each side: a 30×12 background at (0,0) leaves (3,3)-(27,9). A mark clipped to nothing is not
    // drawn.
    if (lowMark) {
        const int left = DeviceGeometry::SegmentLeft(0, width);
        CRect mark(x + left, y + lowMarkDrop, x + left + width,
                   y + lowMarkDrop + icons.levelHeight);
        if (background != nullptr) {
            CRect inside(x, y, x + backgroundWidth, y + backgroundHeight);
            inside.DeflateRect(kGaugeOutline, kGaugeOutline);
            mark = CRect::Intersection(mark, inside);
        }
        if (!mark.IsRectEmpty()) {
            Gdiplus::SolidBrush red{ControlPaint::GdiColor(kLowMarkColour)};
            graphics.FillRectangle(&red, mark.left, mark.top, mark.Width(), mark.Height());
        }
    }
}

BatteryCtrl::BatteryCtrl(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 0) {
    SetImageCount(1);
}

// The timer is killed only if it was started, which needs both a manager and a successful
// SetTimer.
BatteryCtrl::~BatteryCtrl() {
    if (m_manager != nullptr && m_animating) {
        m_manager->KillTimer(this, kChargeTimerKey);
    }
}

// The compare and the store happen under one lock; an unchanged pair returns without a repaint,
// and the repaint is requested after the lock is released.
void BatteryCtrl::SetBatteryInfo(int level, int charging) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        if (level == m_level && charging == m_charging) {
            return;
        }
        m_level = level;
        m_charging = charging;
    }
    // From the worker the request is queued for the window's thread, which paints.
    UpdateControl(TRUE);
}

int BatteryCtrl::GetBatteryLevel() const {
    return ReadUnder(m_itemLock, m_level);
}

int BatteryCtrl::GetCharging() const {
    return ReadUnder(m_itemLock, m_charging);
}

// Returns 1 or 0. On failure the icons keep their previous images, because Load assigns nothing
// unless both images load.
int BatteryCtrl::SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile) {
    if (!m_icons.Load(m_manager, levelFile, chargingFile)) {
        return 0;
    }
    UpdateControl(TRUE);
    return 1;
}

// The frame count passed in is ignored; the image is always loaded as a single frame.
int BatteryCtrl::SetImage(const wchar_t* fileName, int) {
    return MControlFont::SetImage(fileName, 1);
}

int BatteryCtrl::GetShownSegments() const {
    int level = 0;
    int charging = 0;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        level = m_level;
        charging = m_charging;
    }
    // Only a charging flag of exactly 1 animates; otherwise a negative level shows no segments.
    return charging == 1 ? DeviceGeometry::ChargingSegments(level, m_chargePhase)
                         : (level < 0 ? 0 : DeviceGeometry::SegmentCount(level));
}

// Does nothing if already animating. m_animating becomes true only when SetTimer succeeds, so a
// failed start is tried again on the next paint.
void BatteryCtrl::StartAnimation() {
    if (m_animating || m_manager == nullptr) {
        return;
    }
    m_chargePhase = 0;
    m_animating = m_manager->SetTimer(this, kChargeTimerKey, kChargeStepMs) != FALSE;
}

void BatteryCtrl::StopAnimation() {
    if (!m_animating) {
        return;
    }
    if (m_manager != nullptr) {
        m_manager->KillTimer(this, kChargeTimerKey);
    }
    m_animating = false;
    m_chargePhase = 0;
}

int BatteryCtrl::OnControlTimer() {
    if (!m_animating) {
        return 0;
    }
    // A tick that arrives after charging has ended stops the timer and repaints once more to show
    // the still gauge.
    if (GetCharging() != 1) {
        StopAnimation();
        UpdateControl(TRUE);
        return 1;
    }
    ++m_chargePhase;
    UpdateControl(TRUE);
    return 1;
}

void BatteryCtrl::DrawControl(HDC hdc, const RECT&) {
    // Level and charging are read together under the lock, so the start-or-stop choice and the
    // painted icon use the same pair.
    int level = 0;
    int charging = 0;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        level = m_level;
        charging = m_charging;
    }
    // The animation is started and stopped here, on the window's thread, whichever thread
    // changed the charging flag.
    if (charging == 1) {
        StartAnimation();
    } else {
        StopAnimation();
    }
    ControlPaint::PaintCached(*this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int, int height) {
        const int segments = GetShownSegments();
        // The low mark appears only when ShowsLowMark accepts the level and no segment is shown.
        const bool lowMark = DeviceGeometry::ShowsLowMark(level) && segments == 0;
        DrawBatteryGauge(graphics, m_image, m_imageWidth, m_imageHeight, m_icons, 0, 0, segments,
                         lowMark, 4, SegmentSource::kOwnPlace);
        if (charging == 1 && m_icons.charging != nullptr) {
            // The charging icon sits 1 px right of the background and is centred vertically: a
            // height of 20 and an icon of 10 give a top of 5.
            MRender::DrawImageExact(
                &graphics, m_icons.charging,
                Gdiplus::Rect(m_imageWidth + 1, (height - m_icons.chargingHeight) / 2,
                              m_icons.chargingWidth, m_icons.chargingHeight),
                0, 0, m_icons.chargingWidth, m_icons.chargingHeight);
        }
    });
}

CDeviceState::CDeviceState(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                           int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    SetAlignment(1, 4);
}

void CDeviceState::SetControlTitle(const wchar_t* text) {
    SetTitle(text);
    UpdateControl(TRUE);
}

void CDeviceState::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            // The picture is stretched to the whole control with bicubic interpolation and
            // half-pixel offset.
            if (m_image != nullptr) {
                graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
                graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
                graphics.DrawImage(m_image, Gdiplus::Rect(0, 0, width, height), 0, 0, m_imageWidth,
                                   m_imageHeight, Gdiplus::UnitPixel);
            }
            Gdiplus::Font* font = GetPaintFont();
            graphics.SetTextRenderingHint(
                static_cast<Gdiplus::TextRenderingHint>(GetTextRenderingHint()));
            ControlPaint::DrawLine(*this, graphics, font, m_title.c_str(),
                                   Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(width),
                                                  static_cast<Gdiplus::REAL>(height)),
                                   *GetTextBrush());
        });
}

CDeviceCtrl::CDeviceCtrl(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    SetAlignment(1, 4);
}

CDeviceCtrl::~CDeviceCtrl() = default;

int CDeviceCtrl::SetImage(const wchar_t* path, int count) {
    // Rejects a null path or a frame count of zero or less; on any failure the previous picture
    // and its sizes are kept.
    if (path == nullptr || count <= 0) {
        return 0;
    }
    std::unique_ptr<Gdiplus::Image> picture = MRender::LoadImageFromFile(path);
    if (picture == nullptr) {
        return 0;
    }
    m_pictureFrames = count;
    // The frame width is the image width divided by the count, rounded down: 120 px with 3 frames
    // gives 40.
    m_pictureFrameWidth = static_cast<int>(picture->GetWidth()) / count;
    m_pictureHeight = static_cast<int>(picture->GetHeight());
    m_picture = std::move(picture);
    UpdateControl(TRUE);
    return 1;
}

void CDeviceCtrl::SetDeviceStatus(int status) {
    m_status = status;
    // Status 0 also resets the mouse state, and a repaint is requested even when nothing changed.
    if (status == 0) {
        m_mouseState = 0;
    }
    UpdateControl(TRUE);
}

void CDeviceCtrl::SetShowMode(int mode) {
    SetAndRepaint(*this, m_showMode, mode, TRUE);
}

void CDeviceCtrl::SetMouseState(int state) {
    SetAndRepaint(*this, m_mouseState, state, TRUE);
}

BOOL CDeviceCtrl::OnControlMouseMove(UINT, POINT point) {
    return PressRules::Move(*this, TakesInput(), m_mouseState, point);
}

BOOL CDeviceCtrl::OnControlLButtonDown(UINT, POINT point) {
    return PressRules::Down(*this, TakesInput(), m_mouseState, point);
}

BOOL CDeviceCtrl::OnControlLButtonUp(UINT, POINT point) {
    return PressRules::Up(*this, TakesInput(), m_mouseState, point);
}

void CDeviceCtrl::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            // Mouse state 2 shifts the picture 1 px right and down.
            const int shift = m_mouseState == 2 ? 1 : 0;
            // Status 0 shows the last frame; otherwise the mouse state picks the frame when it is
            // below the frame count, else frame 0. With 3 frames, status 0 gives frame 2 and mouse
            // state 5 gives frame 0.
            const int frame = m_status == 0 ? m_pictureFrames - 1
                                            : (m_mouseState < m_pictureFrames ? m_mouseState : 0);
            Argb textColour = GetTextColor();
            // When the device is off, the text colour depends on the show mode instead of the
            // control's text colour.
            if (m_status == 0) {
                textColour = m_showMode == 0 ? kDeviceOffTextColour : kDeviceOffTextColourWide;
            }
            Gdiplus::SolidBrush textBrush{ControlPaint::GdiColor(textColour)};
            Gdiplus::Font* font = GetPaintFont();
            graphics.SetTextRenderingHint(
                static_cast<Gdiplus::TextRenderingHint>(GetTextRenderingHint()));
            if (m_showMode == 0) {
                // Mode 0 centres the picture in the area above a caption strip of kCaptionHeight
                // at the bottom, where the title goes.
                const int area = height - kCaptionHeight;
                if (m_picture != nullptr) {
                    MRender::DrawImageExact(&graphics, m_picture.get(),
                                            Gdiplus::Rect((width - m_pictureFrameWidth) / 2 + shift,
                                                          (area - m_pictureHeight) / 2 + shift,
                                                          m_pictureFrameWidth, m_pictureHeight),
                                            frame * m_pictureFrameWidth, 0, m_pictureFrameWidth,
                                            m_pictureHeight);
                }
                ControlPaint::DrawLine(
                    *this, graphics, font, m_title.c_str(),
                    Gdiplus::RectF(0, static_cast<Gdiplus::REAL>(area),
                                   static_cast<Gdiplus::REAL>(width), kCaptionHeight),
                    textBrush);
            } else {
                // Other modes fill the back colour, place the picture 5 px from the left and
                // centred vertically, and start the title 8 px after the picture: a 40 px frame
                // puts the title at 53.
                Gdiplus::SolidBrush back{ControlPaint::GdiColor(m_backColour)};
                graphics.FillRectangle(&back, 0, 0, width, height);
                if (m_picture != nullptr) {
                    MRender::DrawImageExact(
                        &graphics, m_picture.get(),
                        Gdiplus::Rect(5 + shift, (height - m_pictureHeight) / 2 + shift,
                                      m_pictureFrameWidth, m_pictureHeight),
                        frame * m_pictureFrameWidth, 0, m_pictureFrameWidth, m_pictureHeight);
                }
                ControlPaint::DrawLine(
                    *this, graphics, font, m_title.c_str(),
                    Gdiplus::RectF(static_cast<Gdiplus::REAL>(5 + m_pictureFrameWidth + 8),
                                   static_cast<Gdiplus::REAL>((height - kCaptionHeight) / 2), 190,
                                   kCaptionHeight),
                    textBrush, Gdiplus::StringAlignmentNear);
            }
        });
}

}  // namespace Orvo
