#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvo/control.h"
#include "orvo/orvo_api.h"

namespace Orvo {

// The arguments a class's constructor takes after (parent, id, rect).
enum class ConstructorGroup {
    kTextBothFlags,      // (text, visible, enabled)
    kTextEnabledForced,  // (text, visible, 1)
    kBothFlags,          // (visible, enabled)
    kEnabledForced,      // (visible, 1)
    kVisibleOnly,        // (visible)
    kStaticText,         // (text, visible)
    kNone,               // not a factory class
};

// Which factory table a name is looked up in.
enum class FactoryTable {
    kDialog,  // PaintManager::CreateControl
    kPanel,   // MPanel::CreateControl
};

// The place of a class in a factory's table, or kNotListed when that factory refuses it.
inline constexpr int kNotListed = -1;

struct ControlClass {
    const wchar_t* name;
    const wchar_t* baseName;  // what BaseObjectClassName reports
    ConstructorGroup group;   // kNone: no factory makes it
    int dialogPlace;          // in PaintManager::CreateControl's table
    int panelPlace;           // in MPanel::CreateControl's table
};

#define ORVO_WIDEN_IMPL(text) L##text
#define ORVO_WIDEN(text) ORVO_WIDEN_IMPL(text)

// Every control class that reports its name, from "orvo/control_classes.inc": the one table
// of class names.
inline constexpr ControlClass kControlClasses[] = {
#define ORVO_CONTROL_CLASS(Name, Base, Group, DialogPlace, PanelPlace) \
    {ORVO_WIDEN(#Name), ORVO_WIDEN(#Base), ConstructorGroup::Group, DialogPlace, PanelPlace},
#include "orvo/control_classes.inc"
#undef ORVO_CONTROL_CLASS
};

// The row of a class name; null for other names.
constexpr const ControlClass* FindControlClass(std::wstring_view name) {
    for (const ControlClass& entry : kControlClasses) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// The constructor group of a factory class name; kNone for other names.
constexpr ConstructorGroup GroupOf(std::wstring_view name) {
    const ControlClass* entry = FindControlClass(name);
    return entry != nullptr ? entry->group : ConstructorGroup::kNone;
}

// Makes a control; the text is never null.
using ControlCreator = MControl* (*)(MObject* parent, UINT id, const RECT& rect,
                                     const wchar_t* text, int visible, int enabled);

// Creating controls by class name. The table fixes which names each factory accepts and in
// which order; every factory class of the table is registered when the library loads.
class ControlFactory {
public:
    // The names a factory accepts, in table order.
    ORVO_API static const std::vector<const wchar_t*>& GetNames(FactoryTable table);
    // Exact, case-sensitive lookup.
    ORVO_API static bool IsListed(FactoryTable table, const wchar_t* className);
    // Adds a creator; false when the name is not a factory class or already has one.
    ORVO_API static bool Register(const wchar_t* className, ControlCreator creator);
    // Removes a creator (for tests that stand in for a class).
    static void Unregister(const wchar_t* className);
    ORVO_API static bool IsRegistered(const wchar_t* className);
    // A new, unattached control; null for an empty, unlisted or unregistered name.
    ORVO_API static std::unique_ptr<MControl> Create(FactoryTable table, const wchar_t* className,
                                                     MObject* parent, UINT id, const RECT& rect,
                                                     const wchar_t* text, int visible, int enabled);
};

// Calls T's constructor with the arguments of its group.
template <typename T, ConstructorGroup Group>
MControl* CreateControlOf(MObject* parent, UINT id, const RECT& rect, const wchar_t* text,
                          int visible, int enabled) {
    static_assert(Group != ConstructorGroup::kNone, "not a factory class name");
    if constexpr (Group == ConstructorGroup::kTextBothFlags) {
        return new T(parent, id, rect, text, visible, enabled);
    } else if constexpr (Group == ConstructorGroup::kTextEnabledForced) {
        return new T(parent, id, rect, text, visible, 1);
    } else if constexpr (Group == ConstructorGroup::kBothFlags) {
        return new T(parent, id, rect, visible, enabled);
    } else if constexpr (Group == ConstructorGroup::kEnabledForced) {
        return new T(parent, id, rect, visible, 1);
    } else if constexpr (Group == ConstructorGroup::kVisibleOnly) {
        return new T(parent, id, rect, visible);
    } else {
        return new T(parent, id, rect, text, visible);
    }
}

}  // namespace Orvo

// Declares the class-name overrides of a control class: its name and the base its row in
// "orvo/control_classes.inc" gives (a class without a row does not compile).
#define ORVO_DECLARE_CONTROL(ClassName)                                                   \
    const wchar_t* GetClassNameW() const override {                                       \
        return ORVO_WIDEN(#ClassName);                                                    \
    }                                                                                     \
    const wchar_t* GetObjectClass() const override {                                      \
        return ORVO_WIDEN(#ClassName);                                                    \
    }                                                                                     \
    const wchar_t* BaseObjectClassName() const override {                                 \
        constexpr const ::Orvo::ControlClass* entry =                                     \
            ::Orvo::FindControlClass(ORVO_WIDEN(#ClassName));                             \
        static_assert(entry != nullptr, #ClassName " has no row in control_classes.inc"); \
        return entry->baseName;                                                           \
    }
