/*
 * Paints the window through an off-screen frame and keeps the state the paint draws: background
 * image or colours, overlay message with progress bar, and caret. OnPaint picks one of two paths.
 * A layered window gets a fresh canvas on each paint, drawn over the whole client area and pushed
 * with UpdateLayeredWindow. A plain window reuses m_paintBuffer, clipped to the update rectangle
 * and copied out with BitBlt. Drawing runs background, controls, caret, then overlay, so each
 * later item covers the earlier ones. The setters only change state, start or stop timers by id,
 * and invalidate the whole window (layered) or just the rectangle affected, leaving the drawing to
 * the next paint.
 */
#include <cwchar>

#include "control_list.h"
#include "core_math.h"
#include "orvo/control_font.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

// Colours for the overlay box and its outline; WithAlpha swaps in the overlay opacity as the alpha
// byte.
constexpr Argb kOverlayFill = Argb(0xFF141414);
constexpr Argb kOverlayOutline = Argb(0xFF6D6D6D);

// Keeps a loaded picture as the window's background with its size; false without one.
bool AdoptBackImage(std::unique_ptr<Gdiplus::Image> image, std::unique_ptr<Gdiplus::Image>& back,
                    int& width, int& height) {
    // A failed load leaves back, width and height untouched, so the previous background stays in
    // use.
    if (image == nullptr) {
        return false;
    }
    width = static_cast<int>(image->GetWidth());
    height = static_cast<int>(image->GetHeight());
    back = std::move(image);
    return true;
}

CoreMath::Box ToBox(const RECT& rect) {
    return CoreMath::Box{rect.left, rect.top, rect.right, rect.bottom};
}

// The cast keeps only the low byte, so callers pass 0..255; DrawOverlay clamps its opacity before
// calling.
Gdiplus::Color WithAlpha(int alpha, Argb colour) {
    return Gdiplus::Color(colour.WithAlpha(static_cast<uint8_t>(alpha)).Value());
}

}  // namespace

LRESULT PaintManager::OnPaint() {
    // With no window or a minimised one there is nothing to show.
    if (m_hWnd == nullptr || ::IsIconic(m_hWnd)) {
        return 0;
    }
    RECT update;
    // False means no part of the window needs repainting.
    if (!::GetUpdateRect(m_hWnd, &update, FALSE)) {
        return 0;
    }
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    PAINTSTRUCT paint;
    HDC paintDC = ::BeginPaint(m_hWnd, &paint);
    // EndPaint must still pair with BeginPaint; a zero-sized client area leaves no frame to build.
    if (paintDC == nullptr || width <= 0 || height <= 0) {
        ::EndPaint(m_hWnd, &paint);
        return 1;
    }
    // The rectangle BeginPaint reports serves as the clip, the area cleared and the area copied
    // out.
    const CRect updateRect = paint.rcPaint;
    const CRect client(0, 0, width, height);
    {
        // A layered window is drawn whole into a clear frame each time; a plain one reuses
        // its frame, since only the update rectangle is drawn and shown.
        std::unique_ptr<MemoryCanvas> fresh;
        HDC memoryDC = nullptr;
        uint32_t* bits = nullptr;
        if (m_layered) {
            // If the canvas cannot be made, memoryDC stays null: nothing is drawn, but EndPaint
            // still runs.
            fresh = std::make_unique<MemoryCanvas>(width, height);
            if (fresh->IsValid()) {
                memoryDC = fresh->GetDC();
                bits = reinterpret_cast<uint32_t*>(fresh->Bits());
            }
        } else {
            // Gives the DC of the kept buffer sized to the client area; a null DC skips drawing.
            memoryDC = m_paintBuffer.Ensure(paintDC, width, height);
        }
        if (memoryDC != nullptr) {
            // Clip and selections made while drawing are undone by RestoreDC before the frame is
            // copied out or pushed.
            const int saved = ::SaveDC(memoryDC);
            if (m_layered) {
                CoreMath::ClearPixels(bits, width, height, ToBox(updateRect));
                Gdiplus::Graphics graphics(memoryDC);
                DrawBackground(graphics, width, height);
            } else {
                // Only the update rectangle reaches the screen: nothing outside it is drawn
                // or copied (GDI and GDI+ both honour the clip of the DC).
                ::IntersectClipRect(memoryDC, updateRect.left, updateRect.top, updateRect.right,
                                    updateRect.bottom);
                DrawPlainBackground(memoryDC, width, height, updateRect);
            }
            // The layered path pushes the whole frame, so everything is drawn; the plain path
            // needs only the update rectangle.
            const CRect drawRect = m_layered ? client : updateRect;
            DrawControl(memoryDC, drawRect);
            DrawCaret(memoryDC, drawRect);
            if (!m_overlayText.empty()) {
                DrawOverlay(memoryDC);
            }
            ::GdiFlush();
            if (m_layered) {
                // GDI leaves alpha 0 where it drew; those pixels are meant to be opaque.
                CoreMath::MakeDrawnPixelsOpaque(bits, width, height, ToBox(updateRect));
            }
            ::RestoreDC(memoryDC, saved);
            if (m_layered) {
                // UpdateLayeredWindow needs WS_EX_LAYERED, so the style is added if it is missing.
                const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
                if ((exStyle & WS_EX_LAYERED) == 0) {
                    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
                }
                SIZE size = {width, height};
                POINT source = {0, 0};
                // Constant alpha 255 with AC_SRC_ALPHA lets each pixel's own alpha decide how it
                // blends with what lies under the window.
                BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
                ::UpdateLayeredWindow(m_hWnd, nullptr, nullptr, &size, memoryDC, &source, 0, &blend,
                                      ULW_ALPHA);
            } else {
                ::BitBlt(paintDC, updateRect.left, updateRect.top, updateRect.Width(),
                         updateRect.Height(), memoryDC, updateRect.left, updateRect.top, SRCCOPY);
            }
        }
    }
    ::EndPaint(m_hWnd, &paint);
    return 1;
}

// With an image, mode 1 hands the whole client rectangle and m_backModeValue as the corner to
// MRender::DrawImageFrame. Any other mode draws the image once at its own size at the top-left.
// Without an image, a one-pixel border is left around a fill; for 100x40 the border colour covers
// 100x40 and the fill covers 98x38 from (1,1).
void PaintManager::DrawBackground(Gdiplus::Graphics& graphics, int width, int height) {
    if (m_backImage != nullptr) {
        if (m_backMode == 1) {
            const int corner = m_backModeValue;
            MRender::DrawImageFrame(&graphics, m_backImage.get(), CRect(0, 0, width, height), 0, 0,
                                    m_backImageWidth, m_backImageHeight, corner);
        } else {
            graphics.DrawImage(m_backImage.get(), 0, 0, m_backImageWidth, m_backImageHeight);
        }
        return;
    }
    Gdiplus::SolidBrush border(Gdiplus::Color(m_borderColor.ToArgb(254).Value()));
    graphics.FillRectangle(&border, 0, 0, width, height);
    Gdiplus::SolidBrush fill(Gdiplus::Color(m_fillColor.ToArgb(254).Value()));
    graphics.FillRectangle(&fill, 1, 1, width - 2, height - 2);
}

// A background image always goes through GDI+. Colours go through the cached pixel values instead.
void PaintManager::DrawPlainBackground(HDC hdc, int width, int height, const CRect& update) {
    if (m_backImage != nullptr) {
        Gdiplus::Graphics graphics(hdc);
        DrawBackground(graphics, width, height);
        return;
    }
    // GDI+ under Wine pays for the whole surface of an alpha fill whatever the clip, which
    // made the fill most of every paint; the frame's pixels are written directly instead,
    // with the values the GDI+ fill gives, taken once from a fill of a small bitmap.
    if (!m_backgroundPixelsKnown) {
        // On a 3x3 fill, pixel 0 is a border corner and pixel 4 is the centre, which is the fill;
        // these are the two values sampled.
        MemoryCanvas sample(3, 3);
        // The GDI+ fill is used instead and the cache stays unset, so sampling is tried again on
        // the next paint.
        if (!sample.IsValid()) {
            Gdiplus::Graphics graphics(hdc);
            DrawBackground(graphics, width, height);
            return;
        }
        {
            Gdiplus::Graphics graphics(sample.GetDC());
            DrawBackground(graphics, 3, 3);
        }
        ::GdiFlush();
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(sample.Bits());
        m_backgroundBorderPixel = pixels[0];
        m_backgroundFillPixel = pixels[4];
        // The cached values hold until SetBackColor clears the flag.
        m_backgroundPixelsKnown = true;
    }
    ::GdiFlush();
    // The GdiFlush above completes pending GDI work on the buffer before its pixels are written
    // directly. Direct writes ignore the DC clip, so the update box is what bounds them.
    CoreMath::FillFrame(reinterpret_cast<uint32_t*>(m_paintBuffer.GetBits()), width, height,
                        ToBox(update), m_backgroundBorderPixel, m_backgroundFillPixel);
}

// Area controls are drawn first so m_controls paint over them. ControlList::At returns null past
// the end, which ends each loop; hidden controls are skipped without stopping it.
void PaintManager::DrawControl(HDC hdc, const RECT& rect) {
    for (auto* list : {&m_areaControls, &m_controls}) {
        for (size_t i = 0;; ++i) {
            MControl* control = ControlList::At(*list, i);
            if (control == nullptr) {
                break;
            }
            if (control->IsVisible()) {
                control->Draw(hdc, rect);
            }
        }
    }
}

void PaintManager::DrawOverlay(HDC hdc) {
    const CRect rect = m_overlayRect;
    if (rect.IsRectEmpty()) {
        return;
    }
    // The opacity is clamped to 0..255 so it fits the alpha byte.
    const int alpha = m_overlayOpacity < 0 ? 0 : (m_overlayOpacity > 255 ? 255 : m_overlayOpacity);
    {
        Gdiplus::Graphics graphics(hdc);
        Gdiplus::SolidBrush fill(WithAlpha(alpha, kOverlayFill));
        graphics.FillRectangle(&fill, rect.left, rect.top, rect.Width(), rect.Height());
        // A 2-pixel pen is centred on the rectangle's edge, so it reaches one pixel outside the
        // box; InvalidateOverlay allows for this.
        Gdiplus::Pen outline(WithAlpha(alpha, kOverlayOutline), 2);
        graphics.DrawRectangle(&outline, rect.left, rect.top, rect.Width(), rect.Height());
        if (m_progressTarget > 0 && m_overlayProgress > 0) {
            // Progress is capped at 100 and spread over the width less 4 pixels. For a 204-wide
            // box at 50 that is 100 pixels of bar, 3 pixels tall, starting 2 pixels in and 5
            // pixels above the bottom.
            const int filled =
                (rect.Width() - 4) * (m_overlayProgress > 100 ? 100 : m_overlayProgress) / 100;
            Gdiplus::SolidBrush bar(WithAlpha(alpha, kAccentColor));
            graphics.FillRectangle(&bar, rect.left + 2, rect.bottom - 5, filled, 3);
        }
    }
    // The font is made once and cached until SetMessage drops it. The face name is truncated to
    // fit lfFaceName and terminated. A negative lfHeight asks for a character height of that many
    // pixels.
    if (m_overlayFont == nullptr) {
        LOGFONTW description = {};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
        std::wcsncpy(description.lfFaceName, Manager::GetFontName().c_str(), LF_FACESIZE - 1);
        description.lfFaceName[LF_FACESIZE - 1] = L'\0';
        description.lfHeight = -m_overlayFontSize;
        m_overlayFont.reset(::CreateFontIndirectW(&description));
    }
    ScopedSelectObject font(hdc, m_overlayFont.get());
    // Measuring at the box's width makes the word wrap match the real draw. The text is then
    // centred vertically: with a box 58 high and text 16 high, it starts 21 pixels below the top.
    CRect measured(rect.left, 0, rect.right, 0);
    ::DrawTextW(hdc, m_overlayText.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    CRect textRect(rect.left, rect.top + (rect.Height() - measured.Height()) / 2, rect.right, 0);
    textRect.bottom = textRect.top + measured.Height();
    // The text is drawn white with no background box, and the DC's previous mode and colour are
    // restored afterwards.
    const int previousMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF previousColour = ::SetTextColor(hdc, RGB(255, 255, 255));
    ::DrawTextW(hdc, m_overlayText.c_str(), -1, &textRect, DT_WORDBREAK | DT_CENTER);
    ::SetTextColor(hdc, previousColour);
    ::SetBkMode(hdc, previousMode);
}

// The layered path redraws and erases the whole window; the plain path grows the box by 2 pixels
// so the outline is included.
void PaintManager::InvalidateOverlay() {
    if (m_layered) {
        InvalidateRect(nullptr, TRUE);
        return;
    }
    CRect area = m_overlayRect;
    area.InflateRect(2, 2);
    InvalidateRect(&area, FALSE);
}

// Resets the overlay to a new message at full opacity with no progress bar. A null text clears the
// message, which stops OnPaint drawing the overlay. A size of 0 or less falls back to 16.
void PaintManager::SetMessage(const wchar_t* text, const RECT& rect, int fontSize) {
    m_overlayFont.reset();
    // A fade or count-up still running belongs to the previous overlay.
    if (m_hWnd != nullptr) {
        ::KillTimer(m_hWnd, kOverlayFadeTimerId);
        ::KillTimer(m_hWnd, kOverlayProgressTimerId);
    }
    m_overlayOpacity = 255;
    m_overlayProgress = 0;
    m_progressTarget = 0;
    m_overlayText = text != nullptr ? text : L"";
    m_overlayRect = rect;
    m_overlayFontSize = fontSize > 0 ? fontSize : 16;
    InvalidateRect(nullptr, m_layered ? TRUE : FALSE);
}

// A repeated percent does nothing. With an empty rect the overlay becomes a strip 58 pixels high
// ending 2 pixels above the client bottom; for a client 400 high it spans 340..398.
void PaintManager::SetProgress(int percent, const wchar_t* text, const RECT& rect) {
    if (percent == m_progressTarget) {
        return;
    }
    // A value under 5 stops any fade still running.
    if (percent < 5 && m_hWnd != nullptr) {
        ::KillTimer(m_hWnd, kOverlayFadeTimerId);
    }
    m_overlayOpacity = 255;
    m_overlayText = text != nullptr ? text : L"";
    m_progressTarget = percent;
    if (!CRect(rect).IsRectEmpty()) {
        m_overlayRect = rect;
    } else {
        const CRect client = GetClientRect();
        m_overlayRect = CRect(client.left, client.bottom - 60, client.right, client.bottom - 2);
    }
    // A step under 6, or any step downward (such as 80 to 10), is applied at once. A full value
    // over 99 then starts the 50 ms fade timer. Larger rises such as 40 to 70 leave
    // m_overlayProgress alone and start the 10 ms progress timer.
    if (m_progressTarget - m_overlayProgress < 6) {
        m_overlayProgress = m_progressTarget;
        InvalidateOverlay();
        if (m_progressTarget > 99 && m_hWnd != nullptr) {
            ::SetTimer(m_hWnd, kOverlayFadeTimerId, 50, nullptr);
        }
    } else if (m_hWnd != nullptr) {
        ::SetTimer(m_hWnd, kOverlayProgressTimerId, 10, nullptr);
    }
}

// The path is the skin directory with fileName appended directly. Returns false and keeps the old
// image if loading fails.
bool PaintManager::LoadBKImage(const wchar_t* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    const std::wstring path = Manager::GetSkinDirectory() + fileName;
    std::unique_ptr<Gdiplus::Image> image = MRender::LoadImageFromFile(path.c_str());
    return AdoptBackImage(std::move(image), m_backImage, m_backImageWidth, m_backImageHeight);
}

// The image is loaded from the module that Manager::GetInstance returns.
bool PaintManager::LoadBKImage(UINT resourceId, const wchar_t* resourceType) {
    std::unique_ptr<Gdiplus::Image> image =
        MRender::LoadImageFromIDResource(resourceId, resourceType, Manager::GetInstance());
    return AdoptBackImage(std::move(image), m_backImage, m_backImageWidth, m_backImageHeight);
}

// Nothing is invalidated here; the new mode shows on the next paint.
void PaintManager::SetBackMode(int mode, int value) {
    m_backMode = mode;
    m_backModeValue = value;
}

// Clearing the flag makes the next plain paint sample the new colours.
void PaintManager::SetBackColor(ColorRef fill, ColorRef border) {
    m_fillColor = fill;
    m_borderColor = border;
    m_backgroundPixelsKnown = false;
}

// Setting the same state again does nothing. With no window only the flag changes and no timer is
// touched. Turning the caret on starts the blink timer at the system blink time in its visible
// phase.
void PaintManager::ShowCaret(bool on) {
    if (on == m_caretVisible) {
        return;
    }
    m_caretVisible = on;
    if (m_hWnd == nullptr) {
        return;
    }
    if (on) {
        ::SetTimer(m_hWnd, kCaretTimerId, ::GetCaretBlinkTime(), nullptr);
        m_caretOn = true;
    } else {
        ::KillTimer(m_hWnd, kCaretTimerId);
        m_caretOn = false;
    }
    if (m_layered) {
        InvalidateRect(nullptr, FALSE);
    } else {
        InvalidateRect(&m_caretRect, FALSE);
    }
}

// The caret keeps its size and moves to (x, y). On the plain path both the old and new rectangles
// are invalidated, so the old image is erased.
void PaintManager::SetCaretPos(MControl* edit, int x, int y) {
    ::SetCaretPos(x, y);
    const CRect old = m_caretRect;
    m_caretRect = CRect(x, y, x + old.Width(), y + old.Height());
    m_caretOwner = edit;
    if (m_layered) {
        InvalidateRect(nullptr, FALSE);
    } else {
        InvalidateRect(&old, FALSE);
        InvalidateRect(&m_caretRect, FALSE);
    }
}

// The caret rectangle keeps its position and takes the new size, even when creation fails.
BOOL PaintManager::CreateCaret(HBITMAP bitmap, int width, int height) {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const BOOL created = ::CreateCaret(m_hWnd, bitmap, width, height);
    m_caretRect = CRect(m_caretRect.left, m_caretRect.top, m_caretRect.left + width,
                        m_caretRect.top + height);
    return created;
}

// The caret is filled only when its owner has focus and the window holds keyboard focus, and only
// within the rectangle being drawn. The colour is the owner's text colour if it is an
// MControlFont, or white otherwise, at alpha 254.
void PaintManager::DrawCaret(HDC hdc, const RECT& rect) {
    MControl* owner = m_caretOwner;
    if (owner != nullptr && owner->IsFocused() && m_hWnd != nullptr && ::GetFocus() == m_hWnd) {
        if (!m_caretOn || !m_caretVisible) {
            return;
        }
        const CRect part = CRect::Intersection(m_caretRect, rect);
        if (part.IsRectEmpty()) {
            return;
        }
        const auto* textOwner = dynamic_cast<const MControlFont*>(owner);
        const Argb colour = textOwner != nullptr ? textOwner->GetTextColor() : Argb(0xFFFFFFFF);
        Gdiplus::Graphics graphics(hdc);
        Gdiplus::SolidBrush brush(WithAlpha(254, colour));
        graphics.FillRectangle(&brush, part.left, part.top, part.Width(), part.Height());
        return;
    }
    // Without a focused owner the caret stops blinking; ShowCaret can start it again.
    if (m_hWnd != nullptr) {
        ::KillTimer(m_hWnd, kCaretTimerId);
    }
    // If the caret was showing, its rectangle is invalidated so the next paint erases it.
    if (m_caretOn) {
        InvalidateRect(&m_caretRect, FALSE);
    }
    m_caretOn = false;
    m_caretVisible = false;
}

}  // namespace Orvo
