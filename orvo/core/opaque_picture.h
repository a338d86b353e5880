#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "orvo/render.h"

namespace Orvo {

// A top-down 32-bit DIB selected into its own memory DC.
struct OpaquePixels {
    OpaquePixels(int width, int height);

    UniqueMemoryDC dc;
    UniqueBitmap bitmap;
    std::unique_ptr<ScopedSelectObject> selection;
    DWORD* bits = nullptr;  // not owned: the bitmap's pixels, top row first
};

// A large skin picture without transparency, kept once as a DIB that both GDI+ (this bitmap
// draws from it) and GDI (its DC) read: a picture shown at its own size is copied straight
// from here to the frame, with no decoded copy and no bitmap cache beside it. The pixels
// outlive the bitmap that reads them (bases are destroyed last to first).
class OpaquePicture : private OpaquePixels, public Gdiplus::Bitmap {
public:
    // The pixels of `image` when it has no alpha channel and is at least as large as a
    // window's background (smaller pictures gain little); null otherwise.
    static std::unique_ptr<OpaquePicture> From(Gdiplus::Image& image);

    HDC GetDC() const { return dc.get(); }

private:
    OpaquePicture(int width, int height);
};

}  // namespace Orvo
