/*
 * Maps control class names to creator functions and builds controls by name for two factory
 * tables, dialog and panel. Which names a table may build comes from the dialogPlace and
 * panelPlace fields of kControlClasses. Compile-time checks keep those places gap-free and limit
 * them to classes that have a constructor group. Creators register at run time into one
 * process-wide map guarded by a mutex. Create succeeds only for a name that is listed in the
 * requested table and also registered.
 */
#include "orvo/control_factory.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>

namespace Orvo {
namespace {

// Each factory's places run 0, 1, 2, ... without gaps or repeats.
constexpr bool PlacesAreContiguous(int ControlClass::*place) {
    // The places are counted first, then each value 0..count-1 must occur exactly once. For
    // example, places 0, 1 and 3 give a count of 3; place 2 is then found 0 times, so the check
    // fails.
    int count = 0;
    for (const ControlClass& entry : kControlClasses) {
        count += entry.*place != kNotListed ? 1 : 0;
    }
    for (int expected = 0; expected < count; ++expected) {
        int found = 0;
        for (const ControlClass& entry : kControlClasses) {
            found += entry.*place == expected ? 1 : 0;
        }
        if (found != 1) {
            return false;
        }
    }
    return true;
}
static_assert(PlacesAreContiguous(&ControlClass::dialogPlace), "dialog places have a gap");
static_assert(PlacesAreContiguous(&ControlClass::panelPlace), "panel places have a gap");

// A class no factory makes has no place in either.
constexpr bool OnlyFactoryClassesArePlaced() {
    for (const ControlClass& entry : kControlClasses) {
        if (entry.group == ConstructorGroup::kNone &&
            (entry.dialogPlace != kNotListed || entry.panelPlace != kNotListed)) {
            return false;
        }
    }
    return true;
}
static_assert(OnlyFactoryClassesArePlaced(), "a class without constructor group has a place");

// Unplaced classes are skipped. Sorting by place makes each name's index in the result equal its
// place.
std::vector<const wchar_t*> NamesInPlaceOrder(int ControlClass::*place) {
    std::vector<const ControlClass*> listed;
    for (const ControlClass& entry : kControlClasses) {
        if (entry.*place != kNotListed) {
            listed.push_back(&entry);
        }
    }
    std::sort(listed.begin(), listed.end(), [place](const ControlClass* a, const ControlClass* b) {
        return a->*place < b->*place;
    });
    std::vector<const wchar_t*> names;
    names.reserve(listed.size());
    for (const ControlClass* entry : listed) {
        names.push_back(entry->name);
    }
    return names;
}

struct Registry {
    std::mutex lock;  // guards creators
    std::map<std::wstring, ControlCreator> creators;
};

// Built on first use: registrations run while the library is loaded, in no fixed order.
Registry& GetRegistry() {
    // A function-local static is built on the first call from any registration, so the map exists
    // before its first use wherever that happens.
    static Registry registry;
    return registry;
}

}  // namespace

const std::vector<const wchar_t*>& ControlFactory::GetNames(FactoryTable table) {
    // Each table is built once, on the first call, and the same vector is returned afterwards.
    static const std::vector<const wchar_t*> dialog = NamesInPlaceOrder(&ControlClass::dialogPlace);
    static const std::vector<const wchar_t*> panel = NamesInPlaceOrder(&ControlClass::panelPlace);
    return table == FactoryTable::kDialog ? dialog : panel;
}

bool ControlFactory::IsListed(FactoryTable table, const wchar_t* className) {
    if (className == nullptr || *className == L'\0') {
        return false;
    }
    for (const wchar_t* name : GetNames(table)) {
        if (std::wcscmp(name, className) == 0) {
            return true;
        }
    }
    return false;
}

// Classes without a constructor group are refused. emplace never overwrites, so a second
// registration of the same name returns false and the first creator stays.
bool ControlFactory::Register(const wchar_t* className, ControlCreator creator) {
    if (className == nullptr || creator == nullptr ||
        GroupOf(className) == ConstructorGroup::kNone) {
        return false;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    return registry.creators.emplace(className, creator).second;
}

void ControlFactory::Unregister(const wchar_t* className) {
    if (className == nullptr) {
        return;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.creators.erase(className);
}

bool ControlFactory::IsRegistered(const wchar_t* className) {
    if (className == nullptr) {
        return false;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    return registry.creators.count(className) != 0;
}

std::unique_ptr<MControl> ControlFactory::Create(FactoryTable table, const wchar_t* className,
                                                 MObject* parent, UINT id, const RECT& rect,
                                                 const wchar_t* text, int visible, int enabled) {
    if (!IsListed(table, className)) {
        return nullptr;
    }
    // The creator is copied under the lock and called after the lock is released, so the lock is
    // not held while the control is built.
    ControlCreator creator = nullptr;
    {
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> lock(registry.lock);
        const auto found = registry.creators.find(className);
        if (found == registry.creators.end()) {
            return nullptr;
        }
        creator = found->second;
    }
    // A null title is passed on as an empty string, and the creator's raw pointer is taken over by
    // the returned unique_ptr.
    return std::unique_ptr<MControl>(
        creator(parent, id, rect, text != nullptr ? text : L"", visible, enabled));
}

}  // namespace Orvo
