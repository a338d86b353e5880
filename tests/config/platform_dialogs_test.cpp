/*
 * Tests the platform's real dialogs and the skinned palette dialog. Each modal call runs on the
 * test thread while a DialogUser thread finds the window by class and drives it with posted or
 * sent messages. The DialogUser is always built before the blocking call, so the helper is already
 * searching when the modal loop starts. Its destructor joins the helper, so values the helper
 * wrote (title, offered filter) are read only after the scope closes. The layout test instead
 * creates the palette dialog directly and inspects its controls without a modal loop.
 */
#include "app/config/platform_dialogs_win.h"

#include "app/config/mouse_palette_dlg.h"
#include "app/services/ui_message_box.h"
#include "orvo/buttons.h"
#include "orvo/edit.h"
#include "orvo/palette.h"
#include "orvo/dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace tavik::test {
namespace {

// The control ids of the common dialogs: the file name edit and combo box, the file type
// combo box.
constexpr int kFileNameEdit = 0x480;
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileTypeCombo = 0x470;

// Text lookup handed to PlatformDialogs: any number gives "Text " plus the number, for example 253
// gives "Text 253".
std::wstring TextOf(int number) {
    return L"Text " + std::to_wstring(number);
}

// Plays the user of one modal dialog of this thread: a helper thread waits for the dialog
// window, lets `act` work on it (read it, fill it, press a button) and remembers what it read.
class DialogUser {
public:
    // The common dialogs are of class "#32770"; the skinned message box is "MWindow".
    explicit DialogUser(std::function<void(HWND)> act, std::wstring windowClass = L"#32770")
        : m_owner(GetCurrentThreadId()),
          m_class(std::move(windowClass)),
          m_act(std::move(act)),
          m_thread([this] { Run(); }) {}
    // The helper ends when `act` returns or after the 30 second watchdog. Joining here keeps the
    // references captured by `act` alive until then, and publishes what it wrote.
    ~DialogUser() { m_thread.join(); }
    // Reports whether a matching window was ever seen; it is meant to be read after the modal call
    // has returned.
    bool Found() const { return m_found; }

private:
    // Polls every 20 ms for the first visible window of the wanted class, runs `act` on it once,
    // and stops.
    void Run() {
        // A watchdog against a dialog that never appears, not a measure of speed.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp) {
            struct Search {
                const std::wstring* windowClass;
                HWND found;
            } search = {&m_class, nullptr};
            // Enumerates the owner thread's non-child windows. The callback returns FALSE at the
            // first match to end the enumeration early.
            EnumThreadWindows(
                m_owner,
                [](HWND window, LPARAM context) {
                    auto* wanted = reinterpret_cast<Search*>(context);
                    // The 16-character buffer cuts longer class names, so only a wanted class
                    // shorter than 16 characters can ever compare equal.
                    wchar_t name[16] = {};
                    GetClassNameW(window, name, 16);
                    // A window that exists but is not yet shown is skipped, so `act` only works on
                    // a dialog that is already up.
                    if (std::wstring(name) == *wanted->windowClass && IsWindowVisible(window)) {
                        wanted->found = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            HWND dialog = search.found;
            if (dialog != nullptr) {
                m_found = true;
                // `act` runs on the helper thread. A SendMessage it makes to the dialog waits
                // until the test thread's modal loop has handled the message.
                m_act(dialog);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Id of the thread that built this object, which is the thread that then runs the modal
    // dialog.
    DWORD m_owner;
    std::wstring m_class;
    std::function<void(HWND)> m_act;
    std::atomic<bool> m_found{false};
    // Declared last so the thread starts only after the other members are initialised, because Run
    // reads them at once.
    std::thread m_thread;
};

// Titles longer than 511 characters come back cut.
std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Posts the WM_COMMAND a clicked button would send, so the helper does not wait for the dialog to
// handle it.
void Press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

struct ConfirmCase {
    int style;
    UINT closeResult;  // what the box's button, or the system's close, closes it with
    // What Confirm is expected to return for that close result.
    int answer;
};

TEST(PlatformDialogsTest, ConfirmShowsTheSkinnedBoxAndGivesItsAnswer) {
    const ConfirmCase cases[] = {
        {kMessageStyleTwoAnswers, kMessageBoxAccepted, kAnswerAccepted},
        {kMessageStyleTwoAnswers, kMessageBoxDeclined, kAnswerDeclined},
        {kMessageStyleOneButton, kMessageBoxAccepted, kAnswerAccepted},
        // Alt+F4 closes with 0: neither an acceptance nor a refusal.
        {kMessageStyleTwoAnswers, 0, 0},
    };
    // No owner window; texts are resolved through TextOf.
    PlatformDialogs dialogs(nullptr, TextOf);
    for (const ConfirmCase& test : cases) {
        SCOPED_TRACE(test.closeResult);
        std::wstring title;
        // Starts at -1, a value that none of the cases expects.
        int answer = -1;
        {
            DialogUser user(
                [&](HWND box) {
                    title = WindowText(box);
                    // The close result travels in wParam of the skinned dialog's close message.
                    PostMessageW(box, Orvo::kCloseDialogMessage, test.closeResult, 0);
                },
                kMessageBoxWindowClass);
            answer = dialogs.Confirm(253, 258, test.style);
            EXPECT_TRUE(user.Found());
        }
        // Checked after the scope, once the helper has been joined and `title` is written.
        EXPECT_EQ(answer, test.answer);
        // The box is found by other code through its window title.
        EXPECT_EQ(title, kMessageBoxWindowTitle);
    }
}

// A press and release in the middle of a client rectangle of a skinned dialog, as the
// pointer gives them (the move first: the controls take hover before a press).
void ClickAt(HWND dialog, const RECT& rect) {
    // The midpoint of the rectangle; for the close rectangle {280, 15, 310, 45} that is (295, 30).
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageW(dialog, WM_MOUSEMOVE, 0, point);
    PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(dialog, WM_LBUTTONUP, 0, point);
}

// Where the palette dialog's controls lie (client coordinates of the 330 x 320 dialog).
constexpr RECT kPaletteCloseRect{280, 15, 310, 45};
constexpr RECT kPaletteOkRect{210, 270, 310, 300};
// Presets are 26 pixels square and 35 pixels apart from x = 30. Index 7 gives {275, 230, 301,
// 256}, the rectangle the layout test expects for control 47.
RECT PresetRect(int index) {
    const int left = 30 + 35 * index;
    return RECT{left, 230, left + 26, 256};
}

struct PaletteCase {
    const char* what;
    std::function<void(HWND)> act;
    // std::nullopt means PickColour is expected to give no colour at all.
    std::optional<std::uint32_t> colour;
};

TEST(PlatformDialogsTest, PaletteDialogGivesAColourOnlyThroughItsOkButton) {
    const PaletteCase cases[] = {
        {"OK keeps the starting colour", [](HWND d) { ClickAt(d, kPaletteOkRect); }, 0x123456},
        {"a preset, then OK",
         [](HWND d) {
             ClickAt(d, PresetRect(1));
             ClickAt(d, kPaletteOkRect);
         },
         0xFF0000},
        {"the last preset, then OK",
         [](HWND d) {
             ClickAt(d, PresetRect(7));
             ClickAt(d, kPaletteOkRect);
         },
         0xFFFFFF},
        {"a preset, then the close button",
         [](HWND d) {
             ClickAt(d, PresetRect(1));
             ClickAt(d, kPaletteCloseRect);
         },
         std::nullopt},
        {"closed by the system (Alt+F4)",
         [](HWND d) { PostMessageW(d, Orvo::kCloseDialogMessage, 0, 0); }, std::nullopt},
    };
    PlatformDialogs dialogs(nullptr, TextOf);
    for (const PaletteCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts at a value no case expects, so a colour that was never returned cannot pass.
        std::optional<std::uint32_t> colour = 0xABCDEF;
        std::wstring title;
        {
            DialogUser user(
                [&](HWND dialog) {
                    title = WindowText(dialog);
                    test.act(dialog);
                },
                L"PaletteDlg");
            // 0x123456 is the starting colour that the plain OK case expects back unchanged.
            colour = dialogs.PickColour(0x123456);
            EXPECT_TRUE(user.Found());
        }
        EXPECT_EQ(colour, test.colour);
        EXPECT_EQ(title, L"PaletteDlg");
    }
}

TEST(PlatformDialogsTest, PaletteDialogLaysOutItsControlsAndStartsAtTheColour) {
    // Created directly rather than through PickColour, so its controls can be inspected without a
    // modal loop.
    MousePaletteDlg dialog(0x00FF0080);
    ASSERT_NE(dialog.Create(nullptr, L"PaletteDlg", WS_POPUP, WS_EX_TOOLWINDOW,
                            Orvo::CRect(0, 0, 330, 320)),
              nullptr);
    // Control ids with their expected client rectangles. 31 and 48 match kPaletteCloseRect and
    // kPaletteOkRect, and 40 and 47 are the first and last preset.
    const struct {
        UINT id;
        RECT rect;
    } places[] = {
        {31, {280, 15, 310, 45}},   {32, {30, 60, 200, 220}},   {33, {210, 60, 300, 110}},
        {37, {234, 120, 300, 145}}, {38, {234, 152, 300, 177}}, {39, {234, 184, 300, 209}},
        {40, {30, 230, 56, 256}},   {47, {275, 230, 301, 256}}, {48, {210, 270, 310, 300}}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.id);
        Orvo::MControl* control = dialog.GetControl(place.id);
        ASSERT_NE(control, nullptr);
        const Orvo::CRect& rect = control->GetRect();
        EXPECT_EQ(rect.left, place.rect.left);
        EXPECT_EQ(rect.top, place.rect.top);
        EXPECT_EQ(rect.right, place.rect.right);
        EXPECT_EQ(rect.bottom, place.rect.bottom);
    }
    // Ids 40 to 47 are the eight presets, in the order of kPalettePresets.
    for (int i = 0; i < 8; ++i) {
        auto* preset = dynamic_cast<Orvo::CColorButton*>(dialog.GetControl(40 + i));
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->GetColor().Value(), kPalettePresets[i]);
    }
    // The fields show the starting colour's components, red first.
    const std::wstring components[] = {L"128", L"0", L"255"};
    // 0x00FF0080 reads low byte first as red: 0x80 gives 128, then 0x00 gives 0, then 0xFF gives
    // 255, shown in edits 37 to 39.
    for (int i = 0; i < 3; ++i) {
        auto* field = dynamic_cast<Orvo::MEdit*>(dialog.GetControl(37 + i));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetEditText(), components[i]);
    }
    auto* palette = dynamic_cast<Orvo::MPalette*>(dialog.GetControl(32));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetSelectColor().Value(), 0x00FF0080u);
    // The dialog was never run modally, so it has to be destroyed here.
    dialog.DestroyWindow();
}

// Returns the selected entry's text. The result is empty when nothing is selected or the entry
// needs 255 or more characters, which would not fit the buffer.
std::wstring ComboText(HWND dialog, int id) {
    HWND combo = GetDlgItem(dialog, id);
    const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    wchar_t text[256] = {};
    if (selected >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0) < 255) {
        SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
    }
    return text;
}

// The file name control is an edit in some dialog layouts and a combo box in others, so the edit
// id is tried first.
void TypeFileName(HWND dialog, const std::wstring& name) {
    HWND edit = GetDlgItem(dialog, kFileNameEdit);
    if (edit == nullptr) {
        edit = GetDlgItem(dialog, kFileNameCombo);
    }
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

TEST(PlatformDialogsTest, SaveDialogOffersTheFilterAndAddsItsExtension) {
    // A per-process folder keeps parallel test runs apart.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tavik-dialogs-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    PlatformDialogs dialogs(nullptr, TextOf);
    std::wstring offered;
    std::optional<std::wstring> path;
    {
        DialogUser user([&](HWND dialog) {
            offered = ComboText(dialog, kFileTypeCombo);
            // The name is typed without an extension; the dialog adds .xml from the offered
            // filter.
            TypeFileName(dialog, (folder / L"backup").wstring());
            Press(dialog, IDOK);
        });
        path = dialogs.ChooseFileToSave(file_filter::MacroExport());
    }
    EXPECT_EQ(offered, L"Profile (*.xml)");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(std::filesystem::path(*path).filename().wstring(), L"backup.xml");

    {
        // Cancel must leave `path` empty even though it held a value from the first run.
        DialogUser user([](HWND dialog) { Press(dialog, IDCANCEL); });
        path = dialogs.ChooseFileToSave(file_filter::ProfileExport());
    }
    EXPECT_FALSE(path.has_value());
    std::filesystem::remove_all(folder);
}

TEST(PlatformDialogsTest, OpenDialogGivesTheChosenFile) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tavik-open-" + std::to_string(GetCurrentProcessId()) + ".xml");
    // The file is created first, so the open dialog accepts it as an existing file.
    std::ofstream(file) << "<macro/>";
    PlatformDialogs dialogs(nullptr, TextOf);
    std::wstring offered;
    std::optional<std::wstring> path;
    {
        DialogUser user([&](HWND dialog) {
            offered = ComboText(dialog, kFileTypeCombo);
            TypeFileName(dialog, file.wstring());
            Press(dialog, IDOK);
        });
        path = dialogs.ChooseFileToOpen(file_filter::ProfileImport());
    }
    EXPECT_EQ(offered, L"MouseKey (*.xml)");
    ASSERT_TRUE(path.has_value());
    // equivalent compares file identity, so a differently spelled path to the same file still
    // passes.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(*path), file));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tavik::test
