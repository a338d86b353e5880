// The palette, profile and pairing dialogs as the user sees them, in English and in Chinese,
// compared with the committed pictures in tests/data/config (TAVIK_UPDATE_GOLDEN=1 rewrites
// them). The pairing dialog is shown waiting and, after the mouse linked up, with its done
// button.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../orvo/render_test_support.h"
#include "app/config/mouse_palette_dlg.h"
#include "app/config/profile_dlg.h"
#include "app/device/hid_device_manager.h"
#include "app/device/sim/device_simulator.h"
#include "app/device/sim/sim_identities.h"
#include "app/frame/dongle_pair_dlg.h"
#include "app/services/language_text.h"
#include "app/store/settings_database.h"
#include "orvo/manager.h"
#include "tests/store/store_test_support.h"

namespace tavik::test {
namespace {

constexpr int kTolerance = 24;
constexpr DWORD kShown = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

std::wstring Golden(const std::wstring& name, int language) {
    return RenderTest::WindowsPath(TAVIK_SOURCE_DIR) + L"\\tests\\data\\config\\" + name + L"_" +
           std::to_wstring(language) + L".png";
}

// The shown dialog compared with its golden picture; empty when they match.
std::string Picture(Orvo::MDialog& dialog, const std::wstring& name, int language) {
    RenderTest::LetWindowsPaint();
    RECT bounds;
    ::GetWindowRect(dialog.GetSafeHwnd(), &bounds);
    Orvo::MemoryCanvas canvas(bounds.right - bounds.left, bounds.bottom - bounds.top);
    if (!RenderTest::CaptureWindow(dialog.GetSafeHwnd(), canvas)) {
        return "the dialog could not be read back";
    }
    return RenderTest::CompareWithPicture(canvas, Golden(name, language), kTolerance);
}

class DialogPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Orvo::Manager::InitGdiplus();
        Orvo::Manager::SetInstance(::GetModuleHandleW(nullptr));
    }

    static void UseLanguage(int language) {
        SetCurrentLanguage(language);
        Orvo::Manager::SetLanguage(language);
    }
};

TEST_F(DialogPictureTest, PaletteDialog) {
    for (int language : {1033, 2052}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        MousePaletteDlg dialog(0x0080FF);
        ASSERT_NE(dialog.Create(nullptr, MousePaletteDlg::kWindowClass, kShown, WS_EX_TOOLWINDOW,
                                Orvo::CRect(100, 100, 430, 420)),
                  nullptr);
        const std::string problem = Picture(dialog, L"palette_dialog", language);
        EXPECT_TRUE(problem.empty()) << problem;
        dialog.DestroyWindow();
    }
}

TEST_F(DialogPictureTest, ProfileDialog) {
    TempDirectory folder;
    MakeDataDirectory(folder);
    SettingsDatabase store;
    ASSERT_TRUE(store.OpenForModel(folder.Wide(), L"M700"));
    for (int number = 1; number <= 4; ++number) {
        NamedRecord profile;
        profile.name = L"Profile " + std::to_wstring(number);
        ASSERT_GT(store.AddProfile(profile), 0);
    }
    store.RenameProfile(3, L"Games");
    for (int language : {1033, 2052}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        store.SetInterfaceLanguage(language);
        ProfileDlg dialog(store, 2, nullptr);
        // Above a profile button of 130 x 26 as the main window places it.
        ASSERT_NE(dialog.Create(nullptr, ProfileDlg::kWindowClass, kShown, WS_EX_TOOLWINDOW,
                                Orvo::CRect(100, 100, 230, 305)),
                  nullptr);
        const std::string problem = Picture(dialog, L"profile_dialog", language);
        EXPECT_TRUE(problem.empty()) << problem;
        dialog.DestroyWindow();
    }
}

TEST_F(DialogPictureTest, PairingDialogWaitingAndPaired) {
    // The receiver is plugged and its mouse linked: an arriving receiver interface finds the
    // connected wireless entry, and the done button shows.
    sim::DeviceSimulator simulator(sim::SimulatorSetup{false, true, true, true, false, 1});
    HidDeviceManager manager(simulator.Api());
    manager.AddSupportedId(sim::kVendorId, sim::kReceiverProductId, L"", sim::kMainDeviceType,
                           sim::kWirelessMode);
    manager.SetCurDeviceType(sim::kMainDeviceType);
    for (int language : {1033, 2052}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        DonglePairDlg dialog(manager, [] { return true; });
        ASSERT_NE(dialog.Create(nullptr, DonglePairDlg::kWindowClass, kShown, WS_EX_TOOLWINDOW,
                                Orvo::CRect(0, 0, 1280, 780)),
                  nullptr);
        std::string problem = Picture(dialog, L"pairing_dialog_waiting", language);
        EXPECT_TRUE(problem.empty()) << problem;

        dialog.OnInterfaceArrived(sim::InterfacePath(sim::kReceiverProductId, 1));
        // A watchdog against a pairing that never ends, not a measure of speed.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!dialog.Paired() && std::chrono::steady_clock::now() < giveUp) {
            RenderTest::LetWindowsPaint();
        }
        ASSERT_TRUE(dialog.Paired());
        problem = Picture(dialog, L"pairing_dialog_paired", language);
        EXPECT_TRUE(problem.empty()) << problem;
        dialog.DestroyWindow();
    }
    manager.CloseAll();
}

}  // namespace
}  // namespace tavik::test
