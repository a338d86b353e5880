// Creating controls by class name through both factory tables.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "core_test_support.h"
#include "orvo/control_factory.h"
#include "orvo/paint_manager.h"
#include "orvo/text.h"

namespace {

using Orvo::ConstructorGroup;
using Orvo::ControlFactory;
using Orvo::CRect;
using Orvo::FactoryTable;

// GroupOf is usable in constant expressions, so these mappings are checked at compile time; lookup
// is case-sensitive, as "mtext" yielding kNone shows.
static_assert(Orvo::GroupOf(L"MText") == ConstructorGroup::kStaticText);
static_assert(Orvo::GroupOf(L"CImageButton") == ConstructorGroup::kTextBothFlags);
static_assert(Orvo::GroupOf(L"CDeviceState") == ConstructorGroup::kTextEnabledForced);
static_assert(Orvo::GroupOf(L"MTabLayout") == ConstructorGroup::kVisibleOnly);
static_assert(Orvo::GroupOf(L"mtext") == ConstructorGroup::kNone);
// A class with kNone has no factory constructor, so the factory can never make it.
static_assert(Orvo::GroupOf(L"MPanel") == ConstructorGroup::kNone, "made with its constructor");

class CoreFactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OrvoTest::StartGdiplus(); }
};

// Both tables have fixed sizes (44 and 57) and a fixed order, shown by their first and last names;
// some names belong to only one table.
TEST_F(CoreFactoryTest, TablesHoldTheirNamesInOrder) {
    const auto& dialog = ControlFactory::GetNames(FactoryTable::kDialog);
    const auto& panel = ControlFactory::GetNames(FactoryTable::kPanel);
    ASSERT_EQ(dialog.size(), 44u);
    ASSERT_EQ(panel.size(), 57u);
    EXPECT_STREQ(dialog.front(), L"CArea");
    EXPECT_STREQ(dialog.back(), L"CRoundArea");
    EXPECT_STREQ(panel.back(), L"KeyFuncValue");
    // A listed name mapping to kNone could never be built, so every name in both tables must have
    // a group.
    for (auto* names : {&dialog, &panel}) {
        for (const wchar_t* name : *names) {
            EXPECT_NE(Orvo::GroupOf(name), ConstructorGroup::kNone) << name;
        }
    }
    // MacroList is listed only for panels and BatteryCtrl only for dialogs.
    EXPECT_TRUE(ControlFactory::IsListed(FactoryTable::kPanel, L"MacroList"));
    EXPECT_FALSE(ControlFactory::IsListed(FactoryTable::kDialog, L"MacroList"));
    EXPECT_TRUE(ControlFactory::IsListed(FactoryTable::kDialog, L"BatteryCtrl"));
    EXPECT_FALSE(ControlFactory::IsListed(FactoryTable::kPanel, L"BatteryCtrl"));
}

// Every row of the class table is registered exactly when a factory makes its class, and the
// control made reports the row's name and base.
TEST_F(CoreFactoryTest, EveryFactoryRowGivesThatClassReportingItsBase) {
    OrvoTest::TestDialog parent;
    // Walks the whole class table: rows with kNone must not be registered; every other row must
    // be, and each table that lists it must build a control reporting the row's name, its base
    // name and the id 5 it was given.
    for (const Orvo::ControlClass& entry : Orvo::kControlClasses) {
        const wchar_t* name = entry.name;
        if (entry.group == ConstructorGroup::kNone) {
            EXPECT_FALSE(ControlFactory::IsRegistered(name)) << name;
            continue;
        }
        EXPECT_TRUE(ControlFactory::IsRegistered(name)) << name;
        for (FactoryTable table : {FactoryTable::kDialog, FactoryTable::kPanel}) {
            // A registered class missing from this table is not tried through it.
            if (!ControlFactory::IsListed(table, name)) {
                continue;
            }
            // Judging by the cases below, the first trailing number is the visible flag
            // (CreateArea with 0 gives a hidden control) and the second the enabled flag.
            std::unique_ptr<Orvo::MControl> control =
                ControlFactory::Create(table, name, &parent, 5, CRect(0, 0, 40, 20), L"text", 1, 1);
            ASSERT_NE(control, nullptr) << name;
            ASSERT_NE(control->GetClassNameW(), nullptr) << name;
            EXPECT_STREQ(control->GetClassNameW(), name);
            EXPECT_STREQ(control->BaseObjectClassName(), entry.baseName) << name;
            EXPECT_EQ(control->GetControlID(), 5u);
        }
    }
}

// Name lookup is exact: empty, lower-case, upper-case, unknown and null names all give null, and
// none of these attempts adds anything to the dialog.
TEST_F(CoreFactoryTest, UnknownEmptyAndWronglyCasedNamesGiveNull) {
    OrvoTest::TestDialog dialog;
    ASSERT_NE(dialog.CreateAt(40, 40, 200, 100), nullptr);
    for (const wchar_t* name : {L"", L"mbutton", L"MBUTTON", L"NoSuchControl"}) {
        EXPECT_EQ(dialog.CreateControl(name, 1, CRect(0, 0, 10, 10), L"", 1, 1), nullptr) << name;
    }
    EXPECT_EQ(dialog.CreateControl(nullptr, 1, CRect(0, 0, 10, 10), L"", 1, 1), nullptr);
    // Only a panel creates a macro list, whether or not its class exists yet.
    EXPECT_EQ(dialog.CreateControl(L"MacroList", 1, CRect(0, 0, 10, 10), L"", 1, 1), nullptr);
    // Failed creations leave the dialog's control list empty.
    EXPECT_TRUE(dialog.GetControls().empty());
    dialog.DestroyWindow();
}

// Offered to the factory under names it must refuse.
class Refused : public OrvoTest::RecordingControl {
public:
    // Takes the arguments a kStaticText group constructor is given, so CreateControlOf can be
    // instantiated for it and offered to Register.
    Refused(Orvo::MObject* parent, UINT id, const RECT& rect, const wchar_t*, int)
        : RecordingControl(parent, id, rect) {}
};

TEST_F(CoreFactoryTest, CreatedControlsJoinTheListOfTheirKind) {
    const wchar_t* name = L"MText";
    ASSERT_TRUE(ControlFactory::IsRegistered(name));
    // A name takes one class only, and only a factory class takes one.
    EXPECT_FALSE(ControlFactory::Register(
        name, &Orvo::CreateControlOf<Refused, ConstructorGroup::kStaticText>));
    // A name missing from the class table is refused as well, and the refusal leaves it
    // unregistered.
    EXPECT_FALSE(ControlFactory::Register(
        L"NotAFactoryClass", &Orvo::CreateControlOf<Refused, ConstructorGroup::kStaticText>));
    EXPECT_FALSE(ControlFactory::IsRegistered(L"NotAFactoryClass"));

    // Three creation paths for the same class: the dialog's control list, its area list, and the
    // manager called directly, which adds to neither list and leaves ownership with the caller.
    OrvoTest::TestDialog dialog;
    ASSERT_NE(dialog.CreateAt(40, 40, 200, 100), nullptr);
    Orvo::PaintManager& manager = *dialog.GetPaintManager();
    Orvo::MControl* control = dialog.CreateControl(name, 3, CRect(0, 0, 10, 10), L"hello", 1, 1);
    // A null text and a visible flag of 0 give a hidden control with an empty title.
    Orvo::MControl* area = dialog.CreateArea(name, 4, CRect(0, 0, 10, 10), nullptr, 0, 1);
    std::unique_ptr<Orvo::MControl> loose(
        manager.CreateControl(2, &dialog, name, 5, CRect(0, 0, 10, 10), L"", 1, 1));

    ASSERT_NE(control, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_STREQ(control->GetClassNameW(), name);
    EXPECT_EQ(static_cast<Orvo::MText*>(control)->GetControlTitle(), L"hello");
    EXPECT_EQ(static_cast<Orvo::MText*>(area)->GetControlTitle(), L"")
        << "a null text is an empty title";
    EXPECT_FALSE(area->IsVisible());
    EXPECT_TRUE(control->IsVisible());
    EXPECT_EQ(control->GetManager(), &manager);
    EXPECT_EQ(area->GetManager(), &manager);
    EXPECT_EQ(control->GetParantObject(), static_cast<Orvo::MObject*>(&dialog));
    // Each list holds only the one control made through its own path.
    EXPECT_EQ(manager.GetControls(), std::vector<Orvo::MControl*>{control});
    EXPECT_EQ(manager.GetAreaControls(), std::vector<Orvo::MControl*>{area});
    EXPECT_EQ(dialog.GetControl(3), control);
    EXPECT_EQ(dialog.GetControl(4), area);
    // The loose control has id 5 but sits in neither list, so lookup by id misses it.
    EXPECT_EQ(dialog.GetControl(5), nullptr) << "a control of no list is not found";

    // Released while the dialog it names as parent is still alive.
    loose.reset();
    dialog.DestroyWindow();
}

// CRoundArea is creatable through its row alone; its group forces it enabled.
TEST_F(CoreFactoryTest, ARowMakesAClassCreatable) {
    // CRoundArea is the last name of the dialog table.
    ASSERT_TRUE(ControlFactory::IsRegistered(L"CRoundArea"));
    OrvoTest::TestDialog dialog;
    ASSERT_NE(dialog.CreateAt(40, 40, 200, 100), nullptr);
    // The trailing 0 asks for a disabled control; IsEnabled below shows the group overriding it.
    Orvo::MControl* control =
        dialog.CreateControl(L"CRoundArea", 8, CRect(0, 0, 10, 10), L"", 1, 0);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->GetClassNameW(), L"CRoundArea");
    EXPECT_STREQ(control->BaseObjectClassName(), L"MControl");
    EXPECT_TRUE(control->IsEnabled());
    dialog.DestroyWindow();
}

}  // namespace
