// Pictures on a real dialog: the six show modes as painted, the photo frame's button
// codes, the slide on the animation tick, the GIF's frames kept for their own delays, and a
// window-sized opaque picture copied from the image cache.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "orvo/paint_manager.h"
#include "orvo/picture.h"
#include "render_test_support.h"
#include "values_test_support.h"

namespace {

using Orvo::CRect;
using OrvoTest::TestDialog;
using ValuesTest::Rgb;
using ValuesTest::SkinPicture;

// Each test gets a 400 x 300 dialog at (80, 80) and the saved 20 x 10 red skin picture; TearDown
// destroys the dialog and with it every control the test made.
class PictureControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
    void SetUp() override {
        ASSERT_NE(m_dialog.CreateAt(80, 80, 400, 300), nullptr);
        // Tests load the square by name through SetImage, so a failed save stops the test here,
        // before a missing file could look like a painting fault.
        ASSERT_TRUE(m_square.Saved());
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // Every control made here gets id 50. The dynamic_cast gives null for a class that does not
    // make an MPicture; EXPECT records that, and callers still ASSERT before using the pointer.
    Orvo::MPicture* Create(const wchar_t* className, const RECT& rect) {
        auto* picture =
            dynamic_cast<Orvo::MPicture*>(m_dialog.CreateControl(className, 50, rect, L"", 1, 1));
        EXPECT_NE(picture, nullptr);
        return picture;
    }

    TestDialog m_dialog;
    // 20 x 10, red.
    SkinPicture m_square{L"pictures_square", 20, 10, {0xFFFF0000}};
};

TEST_F(PictureControlsTest, ShowModesFillTheControlAsTheySay) {
    struct Case {
        int mode;
        POINT inside;   // red
        POINT outside;  // black (nothing drawn)
    };
    // Controls of 60 x 40 at (10, 10); the picture is 20 x 10.
    const Case cases[] = {
        {Orvo::kShowOwnSize, {30 + 9, 25}, {12, 12}},  // centred by the alignments below
        {Orvo::kShowTiled, {65, 45}, {-1, -1}},        // tiles to the last pixel
        {Orvo::kShowStretched, {68, 48}, {-1, -1}},
        {Orvo::kShowNinePatch, {40, 30}, {-1, -1}},
    };
    // Each case makes a fresh picture on the same rectangle and removes it at the end, so only one
    // picture is ever painted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Orvo::MPicture* picture = Create(L"MPicture", CRect(10, 10, 70, 50));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->SetImage(m_square.Name(), 1), 1);
        picture->SetAlignment(1, 4);
        picture->SetShowMode(c.mode, 3);
        auto canvas = ValuesTest::PaintControls(m_dialog);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(Rgb(canvas->GetPixel(c.inside.x, c.inside.y)), 0xFF0000u);
        // An outside x of -1 marks modes that cover the whole control and leave no blank pixel to
        // check.
        if (c.outside.x >= 0) {
            EXPECT_EQ(Rgb(canvas->GetPixel(c.outside.x, c.outside.y)), 0u);
        }
        // The control's right edge is x 70, so (71, 30) lies just past it and must stay black in
        // every mode.
        EXPECT_EQ(Rgb(canvas->GetPixel(71, 30)), 0u) << "nothing past the control";
        m_dialog.GetPaintManager()->RemoveControl(picture);
    }
}

// The pointer moving in sets mouse state 1 and the press sets 2. The release inside gives exactly
// two notifications, pressed first and then clicked.
TEST_F(PictureControlsTest, PhotoFramePressesLikeAButton) {
    Orvo::MPicture* picture = Create(L"CPhotoFrame", CRect(10, 10, 110, 70));
    ASSERT_NE(picture, nullptr);
    auto* photo = static_cast<Orvo::CPhotoFrame*>(picture);
    m_dialog.Mouse(WM_MOUSEMOVE, 50, 40);
    EXPECT_EQ(photo->GetMouseState(), 1);
    m_dialog.Mouse(WM_LBUTTONDOWN, 50, 40, MK_LBUTTON);
    EXPECT_EQ(photo->GetMouseState(), 2);
    m_dialog.Mouse(WM_LBUTTONUP, 50, 40);
    ASSERT_EQ(m_dialog.m_messages.size(), 2u);
    EXPECT_EQ(m_dialog.m_messages[0].code, Orvo::kNotifyPressed);
    EXPECT_EQ(m_dialog.m_messages[1].code, Orvo::kNotifyClicked);
}

// The control is 100 wide, so the slide starts 100 pixels off and must still be off before each of
// the ten ticks. It must then sit at 0 with both the run and its timer stopped.
TEST_F(PictureControlsTest, SlidingPictureArrivesInTenTicksAndStops) {
    Orvo::MPicture* picture = Create(L"CSliderPicture", CRect(10, 10, 110, 70));
    ASSERT_NE(picture, nullptr);
    auto* sliding = static_cast<Orvo::CSliderPicture*>(picture);
    sliding->SetRun(1, Orvo::kSlideFromLeft);
    EXPECT_EQ(sliding->GetOffset(), 100);
    EXPECT_EQ(sliding->IsRunTimer(), 1);
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_GT(sliding->GetOffset(), 0) << tick;
        sliding->OnTimer();
    }
    EXPECT_EQ(sliding->GetOffset(), 0);
    EXPECT_EQ(sliding->IsRun(), 0);
    EXPECT_EQ(sliding->IsRunTimer(), 0) << "an arrived slide lets the tick rest";
}

TEST_F(PictureControlsTest, GifFramesStayForTheirOwnDelays) {
    ::CreateDirectoryW((Orvo::Manager::GetProgramDirectory() + L"skins").c_str(), nullptr);
    ::CreateDirectoryW(Orvo::Manager::GetSkinDirectory().c_str(), nullptr);
    const std::wstring built = RenderTest::SkinFolder() + L"loading\\loading.gif";
    const std::wstring name =
        L"pictures_loading_" + std::to_wstring(::GetCurrentProcessId()) + L".gif";
    // The file name carries the process id so runs in parallel do not share a file. When the built
    // spinner cannot be copied, the test is skipped rather than failed.
    if (!::CopyFileW(built.c_str(), (Orvo::Manager::GetSkinDirectory() + name).c_str(), FALSE)) {
        GTEST_SKIP() << "the skin set is not built";
    }
    auto* gif = dynamic_cast<Orvo::CGifPicture*>(
        m_dialog.CreateControl(L"CGifPicture", 51, CRect(10, 10, 74, 74), L"", 1, 1));
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->SetImage(name.c_str(), 1), 1);
    // The skin's spinner: 12 frames of 80 ms (8 hundredths in the file).
    ASSERT_EQ(gif->GetFrameCount(), 12);
    EXPECT_EQ(gif->GetFrameDelay(0), 80);
    EXPECT_FALSE(gif->Advance(200)) << "not running yet";
    // Worked delays: from frame 11, 79 ms is not enough and the 80th wraps to 0. After that, 170
    // ms passes 80 (frame 1) and 160 (frame 2), leaving 10 ms toward frame 3.
    gif->SetRunState(1, 11);
    EXPECT_EQ(gif->GetCurrentFrame(), 11);
    EXPECT_FALSE(gif->Advance(79));
    EXPECT_TRUE(gif->Advance(1));
    EXPECT_EQ(gif->GetCurrentFrame(), 0) << "wraps to the first";
    EXPECT_TRUE(gif->Advance(170));
    EXPECT_EQ(gif->GetCurrentFrame(), 2);
    // Stopping on frame 5 freezes it there; a later Advance reports no change, however long.
    gif->SetRunState(0, 5);
    EXPECT_FALSE(gif->Advance(1000));
    EXPECT_EQ(gif->GetCurrentFrame(), 5);
    m_dialog.GetPaintManager()->RemoveControl(gif);
    ::DeleteFileW((Orvo::Manager::GetSkinDirectory() + name).c_str());

    // A still picture has one frame and ignores SetRunState.
    auto* still = dynamic_cast<Orvo::CGifPicture*>(
        m_dialog.CreateControl(L"CGifPicture", 52, CRect(10, 10, 74, 74), L"", 1, 1));
    ASSERT_NE(still, nullptr);
    ASSERT_EQ(still->SetImage(m_square.Name(), 1), 1);
    EXPECT_EQ(still->GetFrameCount(), 1);
    still->SetRunState(1, 0);
    EXPECT_EQ(still->IsRun(), 0);
}

TEST(OpaqueBackgroundPictureTest, IsCopiedPixelForPixelWithoutACacheOfItsOwn) {
    OrvoTest::StartGdiplus();
    // A window-sized picture without alpha, as the window's background is.
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    // Each pixel gets a colour from its own x and y, each channel masked to a byte. A shifted or
    // scaled copy would therefore mismatch at the sampled points.
    const auto pattern = [](int x, int y) -> DWORD {
        return static_cast<DWORD>(((x * 3) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 |
                                  ((x + y) & 0xFF));
    };
    const std::wstring name =
        L"pictures_background_" + std::to_wstring(::GetCurrentProcessId()) + L".png";
    {
        // The bitmap is 24-bit and is written through a 32-bit ARGB lock with full alpha, so the
        // saved PNG has no alpha channel.
        Gdiplus::Bitmap bitmap(kWidth, kHeight, PixelFormat24bppRGB);
        Gdiplus::Rect whole(0, 0, kWidth, kHeight);
        Gdiplus::BitmapData data{};
        ASSERT_EQ(bitmap.LockBits(&whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data),
                  Gdiplus::Ok);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(data.Scan0) + y * data.Stride);
            for (int x = 0; x < kWidth; ++x) {
                row[x] = 0xFF000000u | pattern(x, y);
            }
        }
        bitmap.UnlockBits(&data);
        ::CreateDirectoryW((Orvo::Manager::GetProgramDirectory() + L"skins").c_str(), nullptr);
        ::CreateDirectoryW(Orvo::Manager::GetSkinDirectory().c_str(), nullptr);
        ASSERT_TRUE(ValuesTest::SavePng(bitmap, Orvo::Manager::GetSkinDirectory() + name));
    }
    TestDialog dialog;
    // The dialog is 20 pixels larger than the picture, which sits at (10, 10), so a 10-pixel
    // margin is left to check for stray drawing.
    ASSERT_NE(dialog.CreateAt(0, 0, kWidth + 20, kHeight + 20), nullptr);
    auto* picture = dynamic_cast<Orvo::MPicture*>(
        dialog.CreateControl(L"MPicture", 50, CRect(10, 10, 10 + kWidth, 10 + kHeight), L"", 1, 1));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->SetImage(name.c_str(), 1), 1);
    picture->SetShowMode(Orvo::kShowNinePatch, 8);

    auto canvas = ValuesTest::PaintControls(dialog);
    ASSERT_NE(canvas, nullptr);
    // The four corners and two inner points are compared against the pattern shifted by the
    // control's (10, 10) origin.
    for (const POINT at : {POINT{0, 0}, POINT{kWidth - 1, 0}, POINT{0, kHeight - 1},
                           POINT{kWidth - 1, kHeight - 1}, POINT{123, 321}, POINT{400, 17}}) {
        EXPECT_EQ(Rgb(canvas->GetPixel(10 + at.x, 10 + at.y)), pattern(at.x, at.y))
            << at.x << ", " << at.y;
    }
    EXPECT_EQ(Rgb(canvas->GetPixel(5, 5)), 0u) << "nothing outside the picture";
    // The control must hold no memory DC of its own, so what was painted came from the image
    // cache.
    EXPECT_EQ(picture->GetMemDC(), nullptr) << "the image cache's pixels are the only copy";
    dialog.DestroyWindow();
    ::DeleteFileW((Orvo::Manager::GetSkinDirectory() + name).c_str());
}

}  // namespace
