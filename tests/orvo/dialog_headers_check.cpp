// An application dialog includes the dialog and popup headers only: they must not drag GDI+,
// the paint manager or the tip bubble into every application file. Checked when this file
// compiles; it includes nothing else first.
#include "orvo/dialog.h"
#include "orvo/popup_wnd.h"

#include <type_traits>

#ifdef __GDIPLUS_H
#error "orvo/dialog.h or orvo/popup_wnd.h includes GDI+"
#endif

namespace {

template <typename T, typename = void>
struct IsComplete : std::false_type {};
template <typename T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

static_assert(!IsComplete<Orvo::PaintManager>::value,
              "orvo/dialog.h or orvo/popup_wnd.h includes the paint manager");

}  // namespace
