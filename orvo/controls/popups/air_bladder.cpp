/*
 * Shows a popup text bubble pointing at an anchor point. SetAirBladderMsg stores the text, anchor,
 * kind and placement, and AutoFit measures the lines, sizes the bubble relative to the anchor and
 * moves the window topmost without activation. Paint hands DrawBubble to a layered window painter.
 * DrawBubble draws the body from an optional background image or a rounded rectangle, an optional
 * arrow image on the side facing the anchor, and then the text. Except for kind 4, every new
 * message (re)starts a timer whose WM_TIMER hides the window. Images come from the skin directory
 * or the application's resources, and a missing image simply leaves that part undrawn.
 */
#include "orvo/air_bladder.h"

#include "../../core/resource_bytes.h"
#include "layered_paint.h"

#include <algorithm>
#include <vector>

#include "orvo/manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

// The toolkit's own font face, a "TTF" resource of Orvo.dll.
constexpr UINT kOrvoFontResource = 106;

// The file name is appended to the skin directory as it is; a null name yields no image.
std::unique_ptr<Gdiplus::Image> LoadSkinImage(const wchar_t* fileName) {
    if (fileName == nullptr) {
        return nullptr;
    }
    const std::wstring path = Manager::GetSkinDirectory() + fileName;
    return MRender::LoadImageFromFile(path.c_str());
}

std::unique_ptr<Gdiplus::Image> LoadAppImage(UINT id, const wchar_t* type) {
    return MRender::LoadImageFromIDResource(id, type, Manager::GetInstance());
}

}  // namespace

MAirBladder::MAirBladder() = default;

MAirBladder::~MAirBladder() {
    // The window is destroyed with the object, so a bubble never outlives its owner.
    DestroyWindow();
}

bool MAirBladder::LoadBKImage(const wchar_t* fileName) {
    // The stored image is replaced even when loading fails, so a failed load clears any previous
    // background. The arrow loaders below behave the same way.
    m_background = LoadSkinImage(fileName);
    return m_background != nullptr;
}

bool MAirBladder::LoadBKImage(UINT resourceId, const wchar_t* resourceType) {
    m_background = LoadAppImage(resourceId, resourceType);
    return m_background != nullptr;
}

bool MAirBladder::LoadArrowLImage(const wchar_t* fileName) {
    m_arrowLeft = LoadSkinImage(fileName);
    return m_arrowLeft != nullptr;
}

bool MAirBladder::LoadArrowLImage(UINT resourceId, const wchar_t* resourceType) {
    m_arrowLeft = LoadAppImage(resourceId, resourceType);
    return m_arrowLeft != nullptr;
}

bool MAirBladder::LoadArrowRImage(const wchar_t* fileName) {
    m_arrowRight = LoadSkinImage(fileName);
    return m_arrowRight != nullptr;
}

bool MAirBladder::LoadArrowRImage(UINT resourceId, const wchar_t* resourceType) {
    m_arrowRight = LoadAppImage(resourceId, resourceType);
    return m_arrowRight != nullptr;
}

bool MAirBladder::LoadArrowTImage(const wchar_t* fileName) {
    m_arrowTop = LoadSkinImage(fileName);
    return m_arrowTop != nullptr;
}

bool MAirBladder::LoadArrowTImage(UINT resourceId, const wchar_t* resourceType) {
    m_arrowTop = LoadAppImage(resourceId, resourceType);
    return m_arrowTop != nullptr;
}

void MAirBladder::SetBackMode(int mode, int value) {
    // The value serves as the corner size of the background nine-patch (mode 1 only) and as the
    // arrow's clearance from the corners. No repaint happens here; the next Paint uses it.
    m_backMode = mode;
    m_corner = value;
}

int MAirBladder::SetAirBladderMsg(const wchar_t* text, POINT point, int kind, int placement) {
    const std::wstring newText = text != nullptr ? text : L"";
    // An identical call skips measuring and repositioning.
    if (newText == m_text && point.x == m_anchor.x && point.y == m_anchor.y && kind == m_kind &&
        placement == m_placement) {
        // The same bubble again keeps its timer running; once the timer has hidden it, showing
        // it again must not leave it up for good.
        if (kind != 4 && m_hWnd != nullptr && !IsWindowVisible()) {
            SetTimer(kHideTimerId, kHideAfterMs);
            ++m_hideTimerStarts;
        }
        return 1;
    }
    m_text = newText;
    m_anchor = point;
    m_kind = kind;
    m_placement = placement;
    // Refitting measures the text and moves and repaints the window if it exists.
    AutoFit();
    if (kind != 4 && m_hWnd != nullptr) {
        // Setting a timer with an existing id restarts its countdown, so each new message gets the
        // full time. Without a window no timer starts.
        SetTimer(kHideTimerId, kHideAfterMs);
        ++m_hideTimerStarts;
    }
    return 1;
}

LRESULT MAirBladder::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER:
            if (wParam == kHideTimerId) {
                // The timer is killed before hiding so it fires only once.
                KillTimer(kHideTimerId);
                ShowWindow(SW_HIDE);
                return 0;
            }
            break;
        case WM_MOUSEACTIVATE:
            // The bubble never takes the focus from the window it explains.
            return MA_NOACTIVATE;
        case WM_SHOWWINDOW:
            if (wParam) {
                // The bubble is repainted each time it becomes visible.
                Paint();
            }
            break;
        default:
            break;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
}

Gdiplus::FontFamily* MAirBladder::LoadTempFont() {
    // The first family that loads is cached and returned on every later call.
    if (m_family != nullptr) {
        return m_family.get();
    }
    const HMODULE module = Manager::GetOrvoInstance();
    DWORD size = 0;
    const void* bytes = ResourceBytes(module, kOrvoFontResource, L"TTF", size);
    if (bytes != nullptr) {
        // The collection is kept as a member because the family taken from it stays valid only
        // while the collection lives. Only its first family is used.
        m_fonts = std::make_unique<Gdiplus::PrivateFontCollection>();
        if (m_fonts->AddMemoryFont(bytes, static_cast<INT>(size)) == Gdiplus::Ok &&
            m_fonts->GetFamilyCount() > 0) {
            auto family = std::make_unique<Gdiplus::FontFamily>();
            INT foundCount = 0;
            if (m_fonts->GetFamilies(1, family.get(), &foundCount) == Gdiplus::Ok &&
                foundCount == 1) {
                m_family = std::move(family);
                return m_family.get();
            }
        }
    }
    // Without the toolkit's face the default text face stands in.
    auto fallback = std::make_unique<Gdiplus::FontFamily>(Manager::GetFontName().c_str());
    // If even the default face fails, nullptr is returned and the next call tries again.
    if (fallback->GetLastStatus() == Gdiplus::Ok) {
        m_family = std::move(fallback);
    }
    return m_family.get();
}

void MAirBladder::AutoFit() {
    // One line per newline plus one, so empty text still counts as one line.
    m_lines = 1 + static_cast<int>(std::count(m_text.begin(), m_text.end(), L'\n'));
    int w = 0;
    // This height is used when no font is available; the width then stays 0.
    int h = kFontPixels + 4;
    if (Gdiplus::FontFamily* family = LoadTempFont()) {
        Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(kFontPixels),
                           Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        size_t start = 0;
        // The <= bound measures the text after the last newline too, so "ab\n" measures "ab" and
        // then an empty line. Empty lines are measured as a space to get a real height.
        while (start <= m_text.size()) {
            size_t end = m_text.find(L'\n', start);
            if (end == std::wstring::npos) {
                end = m_text.size();
            }
            const std::wstring line = m_text.substr(start, end - start);
            const SIZE size = MRender::GetTextBounds(&font, line.empty() ? L" " : line.c_str());
            w = std::max(w, static_cast<int>(size.cx));
            // h ends up as the height of the last measured line, while w is the widest line.
            h = std::max(1, static_cast<int>(size.cy));
            start = end + 1;
        }
    }
    const int x = m_anchor.x;
    const int y = m_anchor.y;
    const int n = m_lines;
    switch (m_placement) {
        case 1:
            m_bubbleRect = CRect(x, y, x + w + 40, y + n * h + 20);
            break;
        case 2:
            m_bubbleRect = CRect(x - w - 40, y - 27, x, y + n * h - 7);
            break;
        case 4:
            m_bubbleRect = CRect(x - (w + 30) / 2, y - n * h - 20, x + (w + 30) / 2, y);
            break;
        case 5:
            m_bubbleRect = CRect(x, y - 10, x + w + 40, y + n * h - 45);
            break;
        default:
            m_bubbleRect = CRect(x - 25, y, x + w + 15, y + n * h + 30);
            break;
    }
    // Placement 5 with one short line would invert; keep at least the text's own height.
    if (m_bubbleRect.bottom < m_bubbleRect.top + h + 4) {
        m_bubbleRect.bottom = m_bubbleRect.top + h + 4;
    }
    // SWP_NOREDRAW suppresses the move's own repaint; Paint right after draws the new content.
    if (m_hWnd != nullptr) {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_bubbleRect.left, m_bubbleRect.top,
                       m_bubbleRect.Width(), m_bubbleRect.Height(), SWP_NOACTIVATE | SWP_NOREDRAW);
        Paint();
    }
}

void MAirBladder::Paint() {
    PaintLayeredWindow(m_hWnd, m_bubbleRect,
                       [&](Gdiplus::Graphics& graphics, HDC) { DrawBubble(graphics); });
}

MAirBladder::ArrowSide MAirBladder::GetArrowSide() const {
    // Placement 4 reuses the top arrow image, flipped to point down; unknown placements point up.
    // A missing image means no arrow.
    switch (m_placement) {
        case 1:
        case 5:
            return m_arrowLeft != nullptr ? ArrowSide::kLeft : ArrowSide::kNone;
        case 2:
            return m_arrowRight != nullptr ? ArrowSide::kRight : ArrowSide::kNone;
        case 4:
            return m_arrowTop != nullptr ? ArrowSide::kBottom : ArrowSide::kNone;
        default:
            return m_arrowTop != nullptr ? ArrowSide::kTop : ArrowSide::kNone;
    }
}

void MAirBladder::DrawBubble(Gdiplus::Graphics& graphics) {
    const int width = m_bubbleRect.Width();
    const int height = m_bubbleRect.Height();
    // The arrow stands outside the bubble's body on the side facing the anchor, its wide side
    // over the body's outline, its point as near the anchor as the corners allow.
    const ArrowSide side = GetArrowSide();
    Gdiplus::Image* arrow = side == ArrowSide::kLeft    ? m_arrowLeft.get()
                            : side == ArrowSide::kRight ? m_arrowRight.get()
                                                        : m_arrowTop.get();
    const int arrowWidth = arrow != nullptr ? static_cast<int>(arrow->GetWidth()) : 0;
    const int arrowHeight = arrow != nullptr ? static_cast<int>(arrow->GetHeight()) : 0;
    // Where along its edge the arrow starts: its point at the anchor, clear of the corners.
    const bool upright = side == ArrowSide::kLeft || side == ArrowSide::kRight;
    const int anchorOffset =
        upright ? m_anchor.y - m_bubbleRect.top : m_anchor.x - m_bubbleRect.left;
    const int extent = upright ? height : width;
    const int length = upright ? arrowHeight : arrowWidth;
    // For example, on a 60-high side with a 12-high arrow and corner 6: low is 12 and high is 47.
    // Anchor offset 0 is raised to 12 and gives start 6, while offset 30 gives 24. The max with 0
    // keeps the arrow from starting before the edge.
    const int low = m_corner + length / 2;
    const int high = extent - 1 - m_corner - (length + 1) / 2;
    const int start = std::max(0, std::min(std::max(anchorOffset, low), high) - length / 2);
    // The body starts as the whole bubble less one pixel right and bottom. The arrow's side then
    // gives up the arrow's thickness, overlapping it by one pixel so the two join.
    RECT body = {0, 0, width - 1, height - 1};
    int arrowX = upright ? 0 : start;
    int arrowY = upright ? start : 0;
    switch (side) {
        case ArrowSide::kLeft:
            body.left = arrowWidth - 1;
            break;
        case ArrowSide::kRight:
            body.right = width - arrowWidth;
            arrowX = width - 1 - arrowWidth;
            break;
        case ArrowSide::kTop:
            body.top = arrowHeight - 1;
            break;
        case ArrowSide::kBottom:
            body.bottom = height - arrowHeight;
            arrowY = height - 1 - arrowHeight;
            break;
        case ArrowSide::kNone:
            break;
    }
    if (m_background != nullptr) {
        const int imageWidth = static_cast<int>(m_background->GetWidth());
        const int imageHeight = static_cast<int>(m_background->GetHeight());
        // The background corner is kept unscaled only in back mode 1; otherwise the image
        // stretches whole.
        MRender::DrawImageFrame(&graphics, m_background.get(), body, 0, 0, imageWidth, imageHeight,
                                m_backMode == 1 ? m_corner : 0);
    } else {
        MRender::DrawRoundRectange(&graphics, body.left, body.top, body.right - body.left,
                                   body.bottom - body.top, 6, Argb(0xF022272F));
    }
    if (side == ArrowSide::kBottom) {
        // The top arrow turned upside down.
        const Gdiplus::Point corners[3] = {
            Gdiplus::Point(arrowX, arrowY + arrowHeight),
            Gdiplus::Point(arrowX + arrowWidth, arrowY + arrowHeight),
            Gdiplus::Point(arrowX, arrowY)};
        graphics.DrawImage(arrow, corners, 3, 0, 0, arrowWidth, arrowHeight, Gdiplus::UnitPixel);
    } else if (side != ArrowSide::kNone) {
        MRender::DrawImageExact(&graphics, arrow,
                                Gdiplus::Rect(arrowX, arrowY, arrowWidth, arrowHeight), 0, 0,
                                arrowWidth, arrowHeight);
    }
    Gdiplus::FontFamily* family = LoadTempFont();
    // Without any font the bubble and arrow are drawn but no text.
    if (family == nullptr) {
        return;
    }
    Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(kFontPixels), Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    // Single lines and bubbles above the anchor are centred; multi-line text otherwise starts at
    // the left.
    format.SetAlignment(m_lines == 1 || m_placement == 4 ? Gdiplus::StringAlignmentCenter
                                                         : Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    const Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
    // The text box leaves 8 pixels on each side of the body and is vertically centred in it.
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(body.left + 8),
                             static_cast<Gdiplus::REAL>(body.top),
                             static_cast<Gdiplus::REAL>(body.right - body.left - 16),
                             static_cast<Gdiplus::REAL>(body.bottom - body.top));
    graphics.DrawString(m_text.c_str(), static_cast<INT>(m_text.size()), &font, box, &format,
                        &white);
}

}  // namespace Orvo
