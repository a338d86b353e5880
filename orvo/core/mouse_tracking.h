#pragma once

#include <windows.h>

namespace Orvo {
namespace MouseTracking {

// While the pointer rests on the window, Wine watches for it leaving by polling at the
// hover time, and each poll costs the UI thread some ten wake-ups: a resting pointer (the
// hover message came) is watched at this slower pace until it moves again.
constexpr DWORD kRestingHoverMs = 3000;

inline void WatchRestingPointer(HWND window) {
    if (window != nullptr) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, window, kRestingHoverMs};
        ::TrackMouseEvent(&track);
    }
}

}  // namespace MouseTracking
}  // namespace Orvo
