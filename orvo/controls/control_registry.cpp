/*
 * Builds the control factory's class table when the library loads, by expanding each row of
 * control_classes.inc through ORVO_CONTROL_CLASS into one RegisterRow call. Each row is checked at
 * compile time against its class, and rows with a constructor group other than kNone register a
 * creation function under the class name. The results are ANDed, so one failed registration leaves
 * kEveryClassRegistered false.
 */
#include <type_traits>

#include "orvo/area.h"
#include "orvo/battery.h"
#include "orvo/buttons.h"
#include "orvo/color_palette.h"
#include "orvo/color_select.h"
#include "orvo/combo_box.h"
#include "orvo/combo_popup.h"
#include "orvo/control_factory.h"
#include "orvo/device_list.h"
#include "orvo/dpi_control.h"
#include "orvo/dpi_slider.h"
#include "orvo/edit.h"
#include "orvo/key_func.h"
#include "orvo/lists.h"
#include "orvo/menu_wnd.h"
#include "orvo/mouse_pickers.h"
#include "orvo/number_edit.h"
#include "orvo/palette.h"
#include "orvo/panel.h"
#include "orvo/picture.h"
#include "orvo/progress.h"
#include "orvo/rich_edit.h"
#include "orvo/scroll.h"
#include "orvo/slider.h"
#include "orvo/spin_button.h"
#include "orvo/tab_ctrl.h"
#include "orvo/text.h"

namespace Orvo {
namespace {

// Checks a row of the class table against the class and registers the factory classes.
template <typename T, typename Base, ConstructorGroup Group>
bool RegisterRow(const wchar_t* name) {
    // Fails the build when a row's base is not a proper base of its class; naming the class itself
    // as its own base also fails.
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                  "a row of control_classes.inc names a base its class does not have");
    // kNone rows get only the compile-time check: nothing is registered and the row counts as a
    // success.
    if constexpr (Group == ConstructorGroup::kNone) {
        return true;
    } else {
        return ControlFactory::Register(name, &CreateControlOf<T, Group>);
    }
}

bool RegisterEveryClass() {
    bool registered = true;
// ORVO_WIDEN turns the stringized class name into the wide name the factory is keyed by;
// DialogPlace and PanelPlace are not used here.
#define ORVO_CONTROL_CLASS(Name, Base, Group, DialogPlace, PanelPlace) \
    registered &= RegisterRow<Name, Base, ConstructorGroup::Group>(ORVO_WIDEN(#Name));
#include "orvo/control_classes.inc"
#undef ORVO_CONTROL_CLASS
    return registered;
}

// Every factory class is creatable as soon as the library is loaded.
const bool kEveryClassRegistered = RegisterEveryClass();

}  // namespace
}  // namespace Orvo
