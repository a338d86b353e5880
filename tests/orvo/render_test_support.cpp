/*
 * Supports the pixel tests. A gtest global environment starts GDI+ once before any test and shuts
 * it down after the last, so every bitmap call below runs inside that session. Unix build folders
 * are turned into Wine Z: paths, and the skin folder and golden image paths are built from them.
 * CompareWithPicture turns a canvas into an opaque bitmap and then takes one of two paths. With
 * TAVIK_UPDATE_GOLDEN=1 it rewrites the golden; otherwise it compares pixel by pixel through
 * ChannelDistance and, on any problem, writes the actual picture and a diff into the working
 * folder. CountInk, CaptureWindow and LetWindowsPaint serve tests that inspect live windows.
 */
#include "render_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace RenderTest {
namespace {

// Gtest calls SetUp before the first test and TearDown after the last; the startup token is kept
// between the two because shutdown needs it.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

// Exists only so the registration runs during static initialization, before the tests start; gtest
// takes ownership of the environment object.
const ::testing::Environment* const g_gdiplus =
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

// The size query gives the total bytes of the encoder table, which holds the ImageCodecInfo array
// followed by the strings it points to, so the buffer is sized in bytes rather than by count;
// false when there are no encoders or no image/png entry.
bool PngEncoder(CLSID* clsid) {
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) {
        return false;
    }
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, bytes, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(encoders[i].MimeType) == L"image/png") {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

// Checks only the low three bytes and ignores the top (alpha) byte, so an alpha-0 GDI canvas can
// match an opaque golden. Example: 0x00102030 against 0x00152010 gives differences 32, 0 and 5, so
// 32.
int ChannelDistance(DWORD a, DWORD b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, difference < 0 ? -difference : difference);
    }
    return worst;
}

// Each wide character is cast to char on its own, with no code page conversion; used only to put
// paths into messages.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

}  // namespace

// Prefixes Z: and turns every slash into a backslash, widening byte by byte: /src/tree becomes
// Z:\src\tree.
std::wstring WindowsPath(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c != '\0'; ++c) {
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    }
    return path;
}

std::wstring SkinFolder() {
    return WindowsPath(TAVIK_OUTPUT_DIR) + L"\\skins\\theme1\\";
}

std::wstring GoldenPath(const wchar_t* name) {
    return WindowsPath(TAVIK_SOURCE_DIR) + L"\\tests\\data\\orvo\\" + name;
}

bool SavePng(Gdiplus::Bitmap& bitmap, const std::wstring& path) {
    CLSID png;
    // False when no PNG encoder is found or GDI+ fails to write the file.
    return PngEncoder(&png) && bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

std::unique_ptr<Gdiplus::Bitmap> CanvasToBitmap(const Orvo::MemoryCanvas& canvas) {
    auto bitmap =
        std::make_unique<Gdiplus::Bitmap>(canvas.Width(), canvas.Height(), PixelFormat32bppARGB);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            bitmap->SetPixel(x, y, Gdiplus::Color(0xFF000000 | canvas.GetPixel(x, y)));
        }
    }
    return bitmap;
}

std::string CompareWithGolden(const Orvo::MemoryCanvas& canvas, const wchar_t* name,
                              int tolerance) {
    return CompareWithPicture(canvas, GoldenPath(name), tolerance);
}

std::string CompareWithPicture(const Orvo::MemoryCanvas& canvas, const std::wstring& goldenPath,
                               int tolerance) {
    // With no slash or backslash, find_last_of gives npos and npos + 1 wraps to 0, so the whole
    // path is the name.
    const std::wstring name = goldenPath.substr(goldenPath.find_last_of(L"\\/") + 1);
    std::unique_ptr<Gdiplus::Bitmap> actual = CanvasToBitmap(canvas);
    // Update mode skips the comparison entirely: the golden is overwritten, and an empty result
    // means it was written.
    const char* update = std::getenv("TAVIK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        return SavePng(*actual, goldenPath) ? "" : "cannot write " + Narrow(goldenPath);
    }
    std::string problem;
    Gdiplus::Bitmap golden(goldenPath.c_str());
    const bool loaded = golden.GetLastStatus() == Gdiplus::Ok;
    if (!loaded) {
        problem = "no golden image " + Narrow(goldenPath);
    } else if (static_cast<int>(golden.GetWidth()) != canvas.Width() ||
               static_cast<int>(golden.GetHeight()) != canvas.Height()) {
        problem = "golden image has another size";
    }
    // Matching pixels are painted dark grey and differing ones magenta.
    Gdiplus::Bitmap diff(canvas.Width(), canvas.Height(), PixelFormat32bppARGB);
    int differing = 0;
    if (problem.empty()) {
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                Gdiplus::Color expected;
                golden.GetPixel(x, y, &expected);
                const DWORD got = canvas.GetPixel(x, y);
                // A pixel differs when any colour channel is off by more than tolerance: with
                // tolerance 8, 0x80 against 0x89 is 9 and counts.
                const bool same = ChannelDistance(expected.GetValue(), got) <= tolerance;
                differing += same ? 0 : 1;
                diff.SetPixel(x, y, Gdiplus::Color(same ? 0xFF202020 : 0xFFFF00FF));
            }
        }
        if (differing > 0) {
            problem =
                std::to_string(differing) + " pixels differ beyond " + std::to_string(tolerance);
        }
    }
    if (!problem.empty()) {
        // Drops the last four characters: button.png gives button, so the files become
        // button.actual.png and button.diff.png, written relative to the working folder.
        const std::wstring stem = name.substr(0, name.size() - 4);
        SavePng(*actual, stem + L".actual.png");
        // Without a loaded golden there is nothing to diff against, so only the actual picture is
        // written.
        if (loaded) {
            SavePng(diff, stem + L".diff.png");
        }
        problem += " (see " + Narrow(stem) + ".actual.png and .diff.png in the test folder)";
    }
    return problem;
}

// Scans the half-open rect without clipping it to the canvas; a pixel is ink when any channel is
// more than 60 away from the background.
int CountInk(const Orvo::MemoryCanvas& canvas, const RECT& rect, Orvo::Argb background) {
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (ChannelDistance(canvas.GetPixel(x, y), background.Value()) > 60) {
                ++ink;
            }
        }
    }
    return ink;
}

bool CaptureWindow(HWND window, Orvo::MemoryCanvas& canvas) {
    RECT bounds;
    if (!::GetWindowRect(window, &bounds) || !canvas.IsValid() ||
        canvas.Width() != bounds.right - bounds.left ||
        canvas.Height() != bounds.bottom - bounds.top) {
        return false;
    }
    // Copies from the screen rather than the window, so whatever covers the window at that moment
    // lands in the canvas too.
    HDC screen = ::GetDC(nullptr);
    const BOOL copied = ::BitBlt(canvas.GetDC(), 0, 0, canvas.Width(), canvas.Height(), screen,
                                 bounds.left, bounds.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    // The flush before returning makes pending GDI work finish, so the caller reads the copied
    // pixels.
    return copied != FALSE;
}

// Each of 30 rounds drains this thread's queue and then sleeps 10 ms, so timers and paints that
// fall due during a sleep are dispatched in the next round.
void LetWindowsPaint() {
    for (int round = 0; round < 30; ++round) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

}  // namespace RenderTest
