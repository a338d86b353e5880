// What a repaint touches on screen: a paint under a small update rectangle changes only
// that rectangle (and fills the window's own background there exactly as a full paint
// does), a control inside a panel asks for its own rectangle rather than the panel's, and a
// hover moving across device cards or DPI cards changes pixels of those two cards only.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <ostream>
#include <vector>

#include "core_test_support.h"
#include "orvo/control_factory.h"
#include "orvo/device_list.h"
#include "orvo/dpi_control.h"
#include "orvo/paint_manager.h"
#include "orvo/panel.h"
#include "orvo/render.h"

namespace Orvo {
// Rectangles in failure messages.
inline void PrintTo(const CRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << ")";
}
}  // namespace Orvo

namespace {

using Orvo::CRect;
using OrvoTest::TestDialog;

constexpr DWORD kShownPopup = WS_POPUP | WS_VISIBLE;

// A control filled with one colour that can change without asking for a repaint.
class Swatch : public Orvo::MControl {
public:
    Swatch(Orvo::MObject* parent, UINT id, const RECT& rect)
        : MControl(parent, id, rect, 1, 1, 1) {}
    const wchar_t* GetClassNameW() const override { return L"Swatch"; }
    void DrawControl(HDC hdc, const RECT&) override {
        ++m_draws;
        HBRUSH brush = ::CreateSolidBrush(m_colour);
        ::FillRect(hdc, &m_rect, brush);
        ::DeleteObject(brush);
    }
    COLORREF m_colour = RGB(0, 128, 0);
    int m_draws = 0;
};

// The window's client area as the screen shows it, 0xRRGGBB per pixel, row by row.
class ScreenPicture {
public:
    ScreenPicture(HWND window, int width, int height) : m_width(width) {
        Orvo::MemoryCanvas canvas(width, height);
        HDC screen = ::GetDC(window);
        ::BitBlt(canvas.GetDC(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(window, screen);
        ::GdiFlush();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                m_pixels.push_back(canvas.GetPixel(x, y) & 0x00FFFFFF);
            }
        }
    }
    DWORD At(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    // The bounding box of every pixel that differs from `other` (empty when none does).
    CRect ChangedSince(const ScreenPicture& other) const {
        CRect box;
        bool any = false;
        for (size_t i = 0; i < m_pixels.size(); ++i) {
            if (m_pixels[i] == other.m_pixels[i]) {
                continue;
            }
            const int x = static_cast<int>(i) % m_width;
            const int y = static_cast<int>(i) / m_width;
            if (!any) {
                box = CRect(x, y, x + 1, y + 1);
                any = true;
            } else {
                box = CRect::Union(box, CRect(x, y, x + 1, y + 1));
            }
        }
        return box;
    }

private:
    int m_width;
    std::vector<DWORD> m_pixels;
};

// The window's default background drawn with GDI+ as a full paint of a window without a
// picture would: the border colour over everything, the body colour over all but the edge.
// Returns the pixel at (x, y) of a 4 x 4 window, 0xRRGGBB.
DWORD GdiplusFrame(int x, int y) {
    Orvo::MemoryCanvas canvas(4, 4);
    {
        Gdiplus::Graphics graphics(canvas.GetDC());
        Gdiplus::SolidBrush border{Gdiplus::Color(0xFEFF4B00)};
        graphics.FillRectangle(&border, 0, 0, 4, 4);
        Gdiplus::SolidBrush body{Gdiplus::Color(0xFE060606)};
        graphics.FillRectangle(&body, 1, 1, 2, 2);
    }
    ::GdiFlush();
    return canvas.GetPixel(x, y) & 0x00FFFFFF;
}

class PaintRegionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    // The real pointer stays off the window: a window appearing under it would see it move
    // in, and its hover would mix with the moves the tests make.
    void SetUp() override { ::SetCursorPos(1910, 1070); }
    void TearDown() override { m_dialog.DestroyWindow(); }
    void Paint() {
        OrvoTest::PumpMessages();
        ::UpdateWindow(m_dialog.GetSafeHwnd());
        ::GdiFlush();
    }

    TestDialog m_dialog;
};

TEST_F(PaintRegionsTest, ATightUpdateRectangleChangesOnlyItself) {
    ASSERT_NE(m_dialog.CreateAt(0, 0, 400, 300, kShownPopup), nullptr);
    auto* big = m_dialog.Add<Swatch>(1, CRect(20, 20, 380, 280));
    auto* apart = m_dialog.Add<Swatch>(2, CRect(390, 290, 400, 300));
    m_dialog.InvalidateRect(nullptr, FALSE);
    Paint();
    const ScreenPicture before(m_dialog.GetSafeHwnd(), 400, 300);
    // The window's own border and body, filled without GDI+, look as the GDI+ fill does.
    EXPECT_EQ(before.At(0, 0), GdiplusFrame(0, 0));
    EXPECT_EQ(before.At(399, 150), GdiplusFrame(3, 1));
    EXPECT_EQ(before.At(10, 10), GdiplusFrame(1, 1));
    EXPECT_EQ(before.At(100, 100), 0x008000u);

    big->m_colour = RGB(200, 0, 0);
    const int apartDraws = apart->m_draws;
    const CRect tight(100, 100, 110, 107);
    m_dialog.InvalidateRect(&tight, FALSE);
    Paint();
    const ScreenPicture after(m_dialog.GetSafeHwnd(), 400, 300);
    EXPECT_EQ(after.ChangedSince(before), tight);
    EXPECT_EQ(after.At(105, 103), 0xC80000u);
    EXPECT_EQ(apart->m_draws, apartDraws);

    // A corner of the window: the border and body come back as they were.
    const CRect corner(0, 0, 15, 15);
    m_dialog.InvalidateRect(&corner, FALSE);
    Paint();
    const ScreenPicture cornerPainted(m_dialog.GetSafeHwnd(), 400, 300);
    EXPECT_TRUE(cornerPainted.ChangedSince(after).IsRectEmpty());
}

TEST_F(PaintRegionsTest, AControlInAPanelAsksForItsOwnRectangle) {
    ASSERT_NE(m_dialog.CreateAt(0, 0, 400, 300, kShownPopup), nullptr);
    auto* panel = dynamic_cast<Orvo::MPanel*>(
        m_dialog.CreateControl(L"MTabLayout", 1, CRect(10, 10, 390, 290), L"", 1, 1));
    ASSERT_NE(panel, nullptr);
    Orvo::MControl* inner = panel->CreateControl(L"CArea", 2, CRect(50, 60, 90, 80), L"", 1, 1);
    Orvo::MControl* over = panel->CreateControl(L"CArea", 3, CRect(80, 70, 120, 100), L"", 1, 1);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(over, nullptr);
    Paint();
    const HWND window = m_dialog.GetSafeHwnd();
    ASSERT_FALSE(::GetUpdateRect(window, nullptr, FALSE));

    // The later sibling over it is repainted too; nothing else of the panel is.
    inner->UpdateControl(TRUE);
    RECT pending;
    ASSERT_TRUE(::GetUpdateRect(window, &pending, FALSE));
    EXPECT_EQ(CRect(pending), CRect(50, 60, 120, 100));
    Paint();

    over->UpdateControl(TRUE);
    ASSERT_TRUE(::GetUpdateRect(window, &pending, FALSE));
    EXPECT_EQ(CRect(pending), CRect(80, 70, 120, 100));
    Paint();
}

TEST_F(PaintRegionsTest, AHoverAcrossCardsChangesOnlyThoseCards) {
    ASSERT_NE(m_dialog.CreateAt(0, 0, 1200, 700, kShownPopup), nullptr);
    auto* list = dynamic_cast<Orvo::CDeviceList*>(
        m_dialog.CreateControl(L"CDeviceList", 20, CRect(0, 0, 1100, 600), L"", 1, 1));
    ASSERT_NE(list, nullptr);
    list->AddDevice(L"Tavik Mouse Lite", 101, L"");
    list->AddDevice(L"Tavik Mouse", 102, L"");
    list->SetDeviceState(101, 0, 1);
    list->SetDeviceState(102, 0, 1);
    Paint();
    // A card with the pen of its outline, which straddles the card's edge.
    CRect first = list->GetCardRect(0);
    CRect second = list->GetCardRect(1);
    ASSERT_FALSE(first.IsRectEmpty());
    ASSERT_FALSE(second.IsRectEmpty());
    first.InflateRect(2, 2);
    second.InflateRect(2, 2);
    const ScreenPicture resting(m_dialog.GetSafeHwnd(), 1200, 700);

    const auto centre = [](const CRect& card) {
        return POINT{(card.left + card.right) / 2, (card.top + card.bottom) / 2};
    };
    m_dialog.Mouse(WM_MOUSEMOVE, centre(first).x, centre(first).y);
    Paint();
    const ScreenPicture onFirst(m_dialog.GetSafeHwnd(), 1200, 700);
    const CRect firstChange = onFirst.ChangedSince(resting);
    EXPECT_FALSE(firstChange.IsRectEmpty());
    EXPECT_EQ(CRect::Union(firstChange, first), first);

    m_dialog.Mouse(WM_MOUSEMOVE, centre(second).x, centre(second).y);
    Paint();
    const ScreenPicture onSecond(m_dialog.GetSafeHwnd(), 1200, 700);
    // The first card looks as it did at rest again; only the second shows the hover.
    CRect secondChange = firstChange;
    secondChange.OffsetRect(second.left - first.left, second.top - first.top);
    EXPECT_EQ(onSecond.ChangedSince(resting), secondChange);
    EXPECT_EQ(CRect::Union(onSecond.ChangedSince(onFirst), CRect::Union(first, second)),
              CRect::Union(first, second));
}

TEST_F(PaintRegionsTest, ADpiCardHoverRepaintsOnlyItsOutline) {
    ASSERT_NE(m_dialog.CreateAt(0, 0, 700, 200, kShownPopup), nullptr);
    // Made by a panel's factory, then taken over by the dialog.
    std::unique_ptr<Orvo::MControl> made =
        Orvo::ControlFactory::Create(Orvo::FactoryTable::kPanel, L"DPIControl", &m_dialog, 30,
                                     CRect(10, 20, 660, 170), L"", 1, 1);
    ASSERT_NE(made, nullptr);
    auto* dpi =
        static_cast<Orvo::DPIControl*>(m_dialog.GetPaintManager()->AddControl(std::move(made)));
    for (int dpiValue : {400, 800, 1600, 3200}) {
        dpi->AddItem(dpiValue, Orvo::ColorRef(0x3080F0));
    }
    Paint();
    const HWND window = m_dialog.GetSafeHwnd();
    const ScreenPicture resting(window, 700, 200);
    // A card in the window's coordinates, with the outline's pen around it.
    const auto outlineArea = [&](int index) {
        CRect card = dpi->GetCardRect(index);
        card.OffsetRect(10, 20);
        card.InflateRect(2, 2);
        return card;
    };
    const auto hover = [&](int index) {
        const CRect card = outlineArea(index);
        m_dialog.Mouse(WM_MOUSEMOVE, (card.left + card.right) / 2, card.bottom - 20);
    };

    hover(2);
    RECT pending;
    ASSERT_TRUE(::GetUpdateRect(window, &pending, FALSE));
    EXPECT_EQ(CRect::Union(CRect(pending), outlineArea(2)), outlineArea(2));
    Paint();
    const ScreenPicture onThird(window, 700, 200);
    const CRect thirdChange = onThird.ChangedSince(resting);
    EXPECT_FALSE(thirdChange.IsRectEmpty());
    EXPECT_EQ(CRect::Union(thirdChange, outlineArea(2)), outlineArea(2));

    // Moving on repaints the two outlines; the third card is as it was at rest again.
    hover(3);
    ASSERT_TRUE(::GetUpdateRect(window, &pending, FALSE));
    const CRect both = CRect::Union(outlineArea(2), outlineArea(3));
    EXPECT_EQ(CRect::Union(CRect(pending), both), both);
    Paint();
    CRect fourthChange = thirdChange;
    fourthChange.OffsetRect(Orvo::DPIControl::kCardPitch, 0);
    EXPECT_EQ(ScreenPicture(window, 700, 200).ChangedSince(resting), fourthChange);

    // The selected card keeps its outline when the pointer leaves.
    m_dialog.Mouse(WM_MOUSEMOVE, 680, 190);
    Paint();
    EXPECT_TRUE(ScreenPicture(window, 700, 200).ChangedSince(resting).IsRectEmpty());
}

}  // namespace
