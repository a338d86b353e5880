/*
 * Shows and edits the lighting modes of the current profile. RefreshLightPage lists the stored
 * modes and selects the active one. ShowLightMode then lets the mode's configFunc bits decide
 * which sliders, colour slots, buttons and settings-area size appear. Each edit handler follows
 * the same steps: it reads the mode's record from the store, changes one field, writes it back
 * with UpdateLight, and queues the light job only when ReportIfNotSaved accepts the result. The
 * colour fields, palette, presets and slot buttons meet in ApplyLightColour, which keeps the view
 * and the stored colours in step.
 */
#include "app/config/light_page.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/config/dialogs.h"
#include "app/config/page_context.h"
#include "app/config/performance_page.h"
#include "app/device/job_queue.h"
#include "app/store/settings_database.h"

namespace tavik {

namespace {

namespace id = light_control;

// Language text numbers of the restore question.
constexpr int kRestoreTitle = 276;
constexpr int kRestoreMessage = 275;
// The mode without lights and the mode that shows the colour editor beside its slots.
constexpr int kLightOffMode = 0;
constexpr int kSingleColourMode = 3;
namespace area = light_settings_area;
// Number of slot buttons and of colorValues entries used, indexes 0 to 7.
constexpr int kSlotCount = 8;

// Truncates toward zero, so 301 pixels at scale 1.5 gives 451.
int Scaled(int pixels, double scale) {
    return static_cast<int>(pixels * scale);
}

// Packs the colour as 0x00BBGGRR: red 255, green 128 and blue 0 give 0x0080FF.
std::uint32_t Components(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}

}  // namespace

LightPage::LightPage(PageContext& context, LightView& view, Dialogs& dialogs)
    : m_context(context), m_view(view), m_dialogs(dialogs) {}

void LightPage::EnsureDefaultLights() {
    m_context.Store().EnsureDefaultLights(m_context.CurrentProfile());
}

// Default lights are ensured before listing. Each mode is named by the text number in its reserved
// field, carries its mode as data, and the stored active mode is selected.
void LightPage::RefreshLightPage() {
    EnsureDefaultLights();
    ComboControl& modes = m_view.Modes();
    modes.DelAllItems();
    std::vector<LightRecord> lights;
    m_context.Store().ListLights(m_context.CurrentProfile(), lights);
    for (const LightRecord& light : lights) {
        modes.AddItem(m_context.Text(light.reserved), light.mode);
    }
    modes.SelectData(m_context.Store().GetActiveLightMode(m_context.CurrentProfile()));
    ShowLightMode();
}

int LightPage::ActiveMode() {
    return m_view.Modes().GetCurData();
}

// Returns false without touching the view when the mode has no record. Otherwise it refreshes
// every control and returns whether the active mode was stored.
bool LightPage::ShowLightMode() {
    const int profile = m_context.CurrentProfile();
    const int mode = ActiveMode();
    LightRecord record;
    if (!m_context.Store().GetLight(profile, mode, record)) {
        return false;
    }
    const bool stored = m_context.Store().SetActiveLightMode(profile, mode);
    m_configFunc = record.configFunc;

    SliderControl& brightness = m_view.Slider(id::kBrightness);
    const bool showsBrightness = (record.configFunc & kLightShowsBrightness) != 0;
    brightness.SetVisible(showsBrightness);
    if (showsBrightness) {
        brightness.SetProgress(record.brightness);
    }
    m_view.Button(id::kCloseLight).SetVisible(mode != kLightOffMode);

    SliderControl& speed = m_view.Slider(id::kSpeed);
    const bool showsSpeed = (record.configFunc & kLightShowsSpeed) != 0;
    speed.SetVisible(showsSpeed);
    if (showsSpeed) {
        speed.SetProgress(record.speed);
    }

    const bool showsSlots = (record.configFunc & kLightShowsColourSlots) != 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ButtonControl& button = m_view.Button(id::kFirstSlot + slot);
        button.SetVisible(showsSlots);
        if (showsSlots) {
            button.SetColor(static_cast<std::uint32_t>(record.colorValues[slot]));
            // A slot is checked only in single-colour use (colorful other than 1), and only the
            // slot at colorIndex.
            button.SetCheck(record.colorful != 1 && record.colorIndex == slot);
        }
    }
    ButtonControl& multicolour = m_view.Button(id::kMulticolour);
    multicolour.SetVisible(showsSlots && mode != kSingleColourMode);
    if (showsSlots) {
        multicolour.SetCheck(record.colorful == 1);
    }
    ShowSettingsArea(record);
    return stored;
}

// The height is chosen in order: the colour editor first, then the brightness slider, then the
// bare area. The editor itself shows for mode 3 or whenever multicolour is off.
void LightPage::ShowSettingsArea(const LightRecord& record) {
    const double scale = m_context.ScaleFactor();
    const int width = Scaled(area::kWidth, scale);
    if ((record.configFunc & kLightShowsColourEditor) != 0) {
        m_view.SetSettingsArea(area::kLeft, area::kTop, width,
                               Scaled(area::kHeightWithEditor, scale));
        m_view.ShowColourEditor(record.mode == kSingleColourMode || record.colorful != 1);
        return;
    }
    const bool brightness = (record.configFunc & kLightShowsBrightness) != 0;
    m_view.SetSettingsArea(
        area::kLeft, area::kTop, width,
        Scaled(brightness ? area::kHeightWithBrightness : area::kHeightBare, scale));
    m_view.ShowColourEditor(false);
}

// The preview changes even when the record is missing. With slots, every checked slot is painted
// and then all eight slot colours are copied back, so colorValues[0] ends up holding slot 0's
// button colour; without slots, only colorValues[0] changes.
void LightPage::ApplyLightColour(std::uint32_t colour) {
    colour &= 0xFFFFFF;
    m_view.Colour(id::kPreview).SetColor(colour);
    LightRecord record;
    if (!m_context.Store().GetLight(m_context.CurrentProfile(), ActiveMode(), record)) {
        return;
    }
    record.colorValues[0] = static_cast<int>(colour);
    if ((record.configFunc & kLightShowsColourSlots) != 0) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            ButtonControl& button = m_view.Button(id::kFirstSlot + slot);
            if (button.GetCheck()) {
                button.SetColor(colour);
            }
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            record.colorValues[slot] =
                static_cast<int>(m_view.Button(id::kFirstSlot + slot).GetColor() & 0xFFFFFF);
        }
    }
    if (ReportIfNotSaved(m_context.Store().UpdateLight(record.mode, record), m_dialogs)) {
        m_context.QueueJob(job::kSendLight);
    }
}

// Colour fields react to text changes, the palette to any notification, and sliders both while
// moving and on click. Every other control acts only on a click.
void LightPage::OnControlNotify(int controlId, int code) {
    if (controlId >= id::kRed && controlId <= id::kBlue) {
        if (code == notify_code::kEditTextChanged) {
            OnColourField(controlId);
        }
        return;
    }
    // A palette colour unchecks every preset, shows the colour's components and applies it.
    if (controlId == id::kPalette) {
        for (int preset = id::kFirstPreset; preset <= id::kLastPreset; ++preset) {
            m_view.Button(preset).SetCheck(false);
        }
        const std::uint32_t colour = m_view.Colour(id::kPalette).GetColor() & 0xFFFFFF;
        ShowComponents(colour);
        ApplyLightColour(colour);
        return;
    }
    if (code == notify_code::kSliderMoved &&
        (controlId == id::kBrightness || controlId == id::kSpeed)) {
        OnSliderMoved(controlId, false);
        return;
    }
    if (code != notify_code::kClicked) {
        return;
    }
    if (controlId >= id::kFirstSlot && controlId <= id::kMulticolour) {
        OnSlotChosen(controlId);
        return;
    }
    if (controlId >= id::kFirstPreset && controlId <= id::kLastPreset) {
        const std::uint32_t colour = m_view.Button(controlId).GetColor() & 0xFFFFFF;
        ShowComponents(colour);
        ApplyLightColour(colour);
        return;
    }
    switch (controlId) {
        case id::kModes:
            if (ReportIfNotSaved(ShowLightMode(), m_dialogs)) {
                m_context.QueueJob(job::kSendLight);
            }
            break;
        case id::kBrightness:
        case id::kSpeed:
            OnSliderMoved(controlId, true);
            break;
        case id::kRestore:
            RestoreLighting();
            break;
        case id::kCloseLight:
            // A checked close-light button stores "0", an unchecked one "1"; RestoreLighting
            // stores "1" and unchecks the button to match.
            if (ReportIfNotSaved(
                    m_context.SetConfig(L"move_closelight",
                                        m_view.Button(id::kCloseLight).GetCheck() ? L"0" : L"1"),
                    m_dialogs)) {
                m_context.QueueJob(job::kSendMoveCloseLight);
            }
            break;
        default:
            break;
    }
}

// The slider value is clamped to 1 to 255 and written into brightness or speed, whichever control
// moved.
void LightPage::OnSliderMoved(int controlId, bool released) {
    LightRecord record;
    if (!m_context.Store().GetLight(m_context.CurrentProfile(), ActiveMode(), record)) {
        return;
    }
    const int value = std::clamp(m_view.Slider(controlId).GetProgress(), 1, 255);
    int& field = controlId == id::kBrightness ? record.brightness : record.speed;
    // During a drag only a new value is worth a report; the release always sends.
    if (!released && field == value) {
        return;
    }
    field = value;
    if (ReportIfNotSaved(m_context.Store().UpdateLight(record.mode, record), m_dialogs)) {
        m_context.QueueJob(job::kSendLight);
    }
}

// The slot index is computed for every control and used only for slot buttons.
void LightPage::OnSlotChosen(int controlId) {
    LightRecord record;
    if (!m_context.Store().GetLight(m_context.CurrentProfile(), ActiveMode(), record)) {
        return;
    }
    const int slot = controlId - id::kFirstSlot;
    if (controlId != id::kMulticolour && record.colorful != 1 && record.colorIndex == slot) {
        // The slot already chosen: a second click edits its colour in the colour dialog.
        const std::optional<std::uint32_t> picked =
            m_dialogs.PickColour(static_cast<std::uint32_t>(record.colorValues[slot]) & 0xFFFFFF);
        if (picked) {
            ShowComponents(*picked & 0xFFFFFF);
            ApplyLightColour(*picked);
        }
        return;
    }
    // Multicolour hides the colour editor. Choosing a slot makes it the single colour and shows
    // the editor only if the mode's configFunc includes it.
    if (controlId == id::kMulticolour) {
        record.colorful = 1;
        m_view.ShowColourEditor(false);
    } else {
        record.colorful = 0;
        record.colorIndex = slot;
        m_view.ShowColourEditor((record.configFunc & kLightShowsColourEditor) != 0);
    }
    // The slot buttons form one group: only the chosen one stays checked.
    for (int slot = id::kFirstSlot; slot <= id::kMulticolour; ++slot) {
        m_view.Button(slot).SetCheck(slot == controlId);
    }
    if (ReportIfNotSaved(m_context.Store().UpdateLight(record.mode, record), m_dialogs)) {
        m_context.QueueJob(job::kSendLight);
    }
}

// Clamps the edited field to 0 to 255 and rewrites it only when the text differs: "300" becomes
// "255". It then applies the colour built from all three fields.
void LightPage::OnColourField(int controlId) {
    TextControl& field = m_view.Text(controlId);
    const std::wstring text = field.GetText();
    const int value = std::clamp(ReadDecimal(text), 0, 255);
    if (DecimalText(value) != text) {
        field.SetText(DecimalText(value));
    }
    const auto component = [this](int control) {
        return std::clamp(ReadDecimal(m_view.Text(control).GetText()), 0, 255);
    };
    ApplyLightColour(Components(component(id::kRed), component(id::kGreen), component(id::kBlue)));
}

// The reverse of Components: 0x0080FF shows red 255, green 128 and blue 0.
void LightPage::ShowComponents(std::uint32_t colour) {
    m_view.Text(id::kRed).SetText(DecimalText(static_cast<int>(colour & 0xFF)));
    m_view.Text(id::kGreen).SetText(DecimalText(static_cast<int>((colour >> 8) & 0xFF)));
    m_view.Text(id::kBlue).SetText(DecimalText(static_cast<int>((colour >> 16) & 0xFF)));
}

// Every answer except kAnswerDeclined goes ahead.
void LightPage::RestoreLighting() {
    if (m_dialogs.Confirm(kRestoreTitle, kRestoreMessage, kMessageStyleTwoAnswers) ==
        kAnswerDeclined) {
        return;
    }
    const int profile = m_context.CurrentProfile();
    SettingsDatabase& store = m_context.Store();
    // The defaults replace the profile's lights as one change: a file that takes the delete
    // but not the new rows would otherwise lose every light of the profile.
    const bool restored = store.RunInTransaction([&store, profile] {
        return store.DeleteProfileLights(profile) && store.EnsureDefaultLights(profile) &&
               store.SetConfigValue(profile, L"move_closelight", L"1");
    });
    // The page is refreshed even when the restore failed, so it shows what the store now holds.
    // The jobs and the button reset follow only a successful restore.
    RefreshLightPage();
    if (!ReportIfNotSaved(restored, m_dialogs)) {
        return;
    }
    m_context.QueueJob(job::kSendLight);
    m_view.Button(id::kCloseLight).SetCheck(false);
    m_context.QueueJob(job::kSendMoveCloseLight);
}

}  // namespace tavik
