/*
 * Draws value controls. MProgress fills a bar in proportion to m_progress out of m_maximum, using
 * three-part foreground and background images, a two-frame state image, or a plain line with a 3
 * px fill, in that order of preference. It can also show text. In running mode, the control timer
 * advances the value and wraps it, which gives a looping animation. MLevelCtrl draws the row of
 * boxes that ValueGeometry lays out and fills those up to the level. A click selects a box and
 * notifies the parent with the new level.
 */
#include "orvo/progress.h"

#include "control_paint.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"
#include "value_geometry.h"

namespace Orvo {

namespace {

constexpr Argb kProgressTextColour{0xFF808080};
constexpr Argb kLevelBoxColour{0xFEA0A0A0};
constexpr Argb kLevelFillColour{0xFEFFE100};
constexpr int kStateImageCorner = 2;

// Zero or negative sizes draw nothing, so an empty fill needs no check at the call site.
void FillRect(Gdiplus::Graphics& graphics, Argb colour, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    Gdiplus::SolidBrush brush{ControlPaint::GdiColor(colour)};
    graphics.FillRectangle(&brush, x, y, width, height);
}

}  // namespace

// Frame 0 of the state image is the track and frame 1 is the fill; the fill colour comes from
// Manager's selection colour.
MProgress::MProgress(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_fillColour(Manager::GetSelectColor()) {
    SetTextColor(kProgressTextColour);
    SetAlignment(1, 4);
    SetImageCount(2);
}

// Ignored while disabled. Values above the maximum are clamped, so with a maximum of 100, 150
// becomes 100. Negative or unchanged values return without a repaint.
void MProgress::SetProgress(int progress) {
    if (!m_enabled) {
        return;
    }
    if (progress > m_maximum) {
        progress = m_maximum;
    }
    if (progress < 0 || progress == m_progress) {
        return;
    }
    m_progress = progress;
    UpdateControl(TRUE);
}

// Returns the resulting run flag. A progress outside 0 to m_maximum is ignored here rather than
// clamped, and the bar repaints only if something changed.
int MProgress::SetRun(int run, int progress) {
    if (!m_enabled) {
        return m_run;
    }
    bool changed = (run != 0) != (m_run != 0);
    m_run = run != 0 ? 1 : 0;
    if (progress >= 0 && progress <= m_maximum && progress != m_progress) {
        m_progress = progress;
        changed = true;
    }
    if (m_run) {
        // The animation needs the tick; registering twice is harmless.
        AddMTimer();
    }
    // Only a running bar keeps the tick awake.
    SetRunTimer(m_run);
    if (changed) {
        UpdateControl(TRUE);
    }
    return m_run;
}

void MProgress::EnableShowText(int on) {
    m_showText = on;
    UpdateControl(TRUE);
}

// The image is borrowed from the ImgResInfo; the frame size comes from the same record.
bool MProgress::LoadPicture(Picture& picture, ImgResInfo* info) {
    if (info == nullptr || info->image == nullptr) {
        return false;
    }
    picture.image = info->image.get();
    picture.width = info->frameWidth;
    picture.height = info->frameHeight;
    UpdateControl(TRUE);
    return true;
}

bool MProgress::SetBackGroundImage(const wchar_t* fileName) {
    return m_manager != nullptr && fileName != nullptr &&
           LoadPicture(m_background, m_manager->AddImgResInfo(fileName, 1));
}

bool MProgress::SetBackGroundImage(UINT resourceId) {
    return m_manager != nullptr &&
           LoadPicture(m_background, m_manager->AddImgResInfo(resourceId, L"PNG", 1, 1));
}

bool MProgress::SetForeGroundImage(const wchar_t* fileName) {
    return m_manager != nullptr && fileName != nullptr &&
           LoadPicture(m_foreground, m_manager->AddImgResInfo(fileName, 1));
}

bool MProgress::SetForeGroundImage(UINT resourceId) {
    return m_manager != nullptr &&
           LoadPicture(m_foreground, m_manager->AddImgResInfo(resourceId, L"PNG", 1, 1));
}

// Returns 1 only on ticks that change the value and repaint. Every kTicksPerStep-th tick adds one,
// and reaching the maximum wraps to 0; with a maximum of 100, 99 steps to 0.
int MProgress::OnControlTimer() {
    if (!m_run || !m_visible) {
        return 0;
    }
    if (++m_tickCount < kTicksPerStep) {
        return 0;
    }
    m_tickCount = 0;
    ++m_progress;
    if (m_progress >= m_maximum) {
        m_progress = 0;
    }
    UpdateControl(TRUE);
    return 1;
}

// The two sides keep kSideWidth pixels each and only the middle stretches.
void MProgress::DrawThreeParts(Gdiplus::Graphics& graphics, const Picture& picture, int width,
                               int height) const {
    MRender::DrawImageFrameMID(&graphics, picture.image, CRect(0, 0, width, height), 0, 0,
                               picture.width, picture.height, kSideWidth, 0, kSideWidth, 0);
}

// A fill narrower than kSideWidth cannot hold the stretched sides, so its leftmost columns are
// copied unscaled, limited to the image width. In state-image mode, both frames are kBarHeight
// tall. The text is centred in a 60 by 20 box at the top.
void MProgress::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            const int filled = ValueGeometry::FilledWidth(width, m_progress, m_maximum);
            if (m_foreground.image != nullptr) {
                if (m_background.image != nullptr) {
                    DrawThreeParts(graphics, m_background, width, height);
                }
                if (filled > 0 && filled < kSideWidth) {
                    const int columns = filled < m_foreground.width ? filled : m_foreground.width;
                    MRender::DrawImageExact(&graphics, m_foreground.image,
                                            Gdiplus::Rect(0, 0, columns, height), 0, 0, columns,
                                            m_foreground.height);
                } else if (filled > 0) {
                    DrawThreeParts(graphics, m_foreground, filled, height);
                }
            } else if (m_image != nullptr) {
                const int frameWidth = m_imageWidth;
                MRender::DrawImageFrame(&graphics, m_image, CRect(0, 0, width, kBarHeight), 0, 0,
                                        frameWidth, m_imageHeight, kStateImageCorner);
                if (m_progress > 0 && filled > 0) {
                    MRender::DrawImageFrame(&graphics, m_image, CRect(0, 0, filled, kBarHeight),
                                            frameWidth, 0, frameWidth, m_imageHeight,
                                            kStateImageCorner);
                }
            } else {
                Gdiplus::Pen line{ControlPaint::GdiColor(m_lineColour), 1};
                graphics.DrawLine(&line, 1, height - 2, width, height - 2);
                if (m_progress > 0) {
                    FillRect(graphics, m_fillColour, 0, height - 3, filled, 3);
                }
            }
            if (m_showText) {
                const std::wstring text = ControlPaint::ValueText(m_title, m_progress, m_maximum);
                Gdiplus::Font* font = GetPaintFont();
                graphics.SetTextRenderingHint(
                    static_cast<Gdiplus::TextRenderingHint>(GetTextRenderingHint()));
                ControlPaint::DrawLine(
                    *this, graphics, font, text.c_str(),
                    Gdiplus::RectF(static_cast<Gdiplus::REAL>((width - 60) / 2), 0, 60, 20),
                    *GetTextBrush());
            }
        });
}

MLevelCtrl::MLevelCtrl(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    SetAlignment(1, 4);
}

// The level is clamped to the range, and a maximum below the minimum counts as the minimum: with a
// range of 5 to 3, every value becomes 5. An unchanged level skips the repaint.
void MLevelCtrl::SetLevelValue(int level) {
    level = ValueGeometry::Clamp(level, m_minimum, m_maximum < m_minimum ? m_minimum : m_maximum);
    if (level == m_level) {
        return;
    }
    m_level = level;
    UpdateControl(TRUE);
}

// Stores the range without clamping the current level or repainting.
void MLevelCtrl::SetRangeValue(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

// A click inside the control but off every box, or below the box row, is claimed but changes
// nothing. Otherwise the level is the minimum plus the box index; with a minimum of 1, box 2 gives
// 3. The parent is notified only on a change, with the level in wParam.
BOOL MLevelCtrl::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled || !m_rect.PtInRect(point)) {
        return FALSE;
    }
    const ValueGeometry::LevelBoxes boxes =
        ValueGeometry::ComputeLevelBoxes(m_rect.Width(), m_minimum, m_maximum);
    const int box = boxes.BoxAt(point.x - m_rect.left);
    if (box < 0 || point.y - m_rect.top >= kBoxHeight) {
        return TRUE;
    }
    const int level = m_minimum + box;
    if (level != m_level) {
        m_level = level;
        UpdateControl(TRUE);
        SendMessageW(kNotifyClicked, static_cast<WPARAM>(level), 0);
    }
    return TRUE;
}

// Each box is filled with the outline colour, and its 1 px inset is filled when the level reaches
// the minimum plus its index; with a minimum of 1 and a level of 3, boxes 0 to 2 are filled. Text
// goes in the area below the boxes, and only when the control is taller than they are.
void MLevelCtrl::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(
        *this, hdc, [&](Gdiplus::Graphics& graphics, HDC, int width, int height) {
            const ValueGeometry::LevelBoxes boxes =
                ValueGeometry::ComputeLevelBoxes(width, m_minimum, m_maximum);
            for (int k = 0; k < boxes.count && boxes.width > 0; ++k) {
                const int x = boxes.Left(k);
                FillRect(graphics, kLevelBoxColour, x, 0, boxes.width, kBoxHeight);
                if (m_level >= m_minimum + k) {
                    FillRect(graphics, kLevelFillColour, x + 1, 1, boxes.width - 2, kBoxHeight - 2);
                }
            }
            if (m_showText && height > kBoxHeight) {
                const std::wstring text =
                    ControlPaint::ValueText(m_title, m_level + m_minimum, m_maximum);
                Gdiplus::Font* font = GetPaintFont();
                graphics.SetTextRenderingHint(
                    static_cast<Gdiplus::TextRenderingHint>(GetTextRenderingHint()));
                ControlPaint::DrawLine(
                    *this, graphics, font, text.c_str(),
                    Gdiplus::RectF(0, kBoxHeight, static_cast<Gdiplus::REAL>(width),
                                   static_cast<Gdiplus::REAL>(height - kBoxHeight)),
                    *GetTextBrush());
            }
        });
}

}  // namespace Orvo
