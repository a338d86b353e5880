/*
 * Builds the lighting tab's controls, hands them to the LightPage logic through adapters, and
 * places them in rows inside a settings card. Create makes every control, records it by id in
 * m_controls and in the adapter tables, then makes the logic over this object as its LightView, so
 * Refresh and notifications do nothing before Create. Notifications go straight to the logic,
 * except slider moves during a drag, which are throttled with a window timer and OnDragTimer.
 * SetSettingsArea keeps the card's size in design pixels, and PlaceCardRows stacks the rows from
 * the card's top, skipping hidden rows, at the scale last given to Layout.
 */
#include "app/frame/pages/light_page_binding.h"

#include <cmath>

#include "app/config/page_context.h"
#include "app/config/performance_page.h"
#include "app/services/language_text.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/combo_box.h"
#include "orvo/edit.h"
#include "orvo/palette.h"
#include "orvo/panel.h"
#include "orvo/slider.h"
#include "orvo/text.h"

namespace tavik {
namespace {

namespace id = light_control;

// Labels that only the layout knows.
constexpr UINT kModeLabel = 1201;
constexpr UINT kBrightnessLabel = 1202;
constexpr UINT kSpeedLabel = 1203;
constexpr UINT kSlotsLabel = 1204;
constexpr UINT kPresetsLabel = 1205;
constexpr UINT kFirstComponentLabel = 1206;  // "R", "G" and "B" take 1206 … 1208

// Language texts.
constexpr int kModeText = 268;
constexpr int kBrightnessText = 269;
constexpr int kSpeedText = 270;
constexpr int kSlotsText = 271;
constexpr int kPresetsText = 272;
constexpr int kRestoreTip = 276;
constexpr int kCloseLightText = 920;

// One colour per preset swatch, indexed by preset id minus kFirstPreset, so there must be an entry
// for every id from kFirstPreset to kLastPreset.
constexpr std::uint32_t kPresetColours[] = {255,    16711920, 16714752, 16580352,
                                            458496, 57087,    18687,    16777215};
// Every slot swatch and the multicolour swatch share one group name, and the presets share
// another.
constexpr const wchar_t* kPresetGroup = L"DEFAULTCOLOR";
constexpr const wchar_t* kSlotGroup = L"COLORVALUE";
constexpr int kLightMinimum = 1;
constexpr int kLightMaximum = 255;
// Both sliders start at this position until the logic sets them.
constexpr int kSliderStart = 200;
constexpr std::uint32_t kWhite = 0xFFFFFF;

constexpr Orvo::Argb kCardColour{0xFF1C2027};

// Design pixels inside the settings card (510 wide at 1280 x 780).
constexpr int kPadding = 16;
constexpr int kCardWidth = light_settings_area::kWidth;
constexpr int kRowHeight = 32;
constexpr int kRowStep = 44;
constexpr int kLabelWidth = 128;
// With a padding of 16 and labels 128 wide, the controls of each row start 152 design pixels from
// the card's left edge.
constexpr int kControlsLeft = kPadding + kLabelWidth + 8;
constexpr int kSwatchSize = 28;
constexpr int kSwatchStep = 36;
constexpr int kPaletteWidth = 300;
constexpr int kPaletteHeight = 150;
constexpr int kEditorRight = kCardWidth - kPadding;
// The preview and the R, G and B fields start right of the palette: 16 + 300 + 16 = 332.
constexpr int kFieldsLeft = kPadding + kPaletteWidth + 16;

}  // namespace

// Only the references are stored; the controls are made in Create.
LightPageBinding::LightPageBinding(PageContext& context, Dialogs& dialogs)
    : m_context(context), m_dialogs(dialogs) {}

// Kills a running drag timer so it does not keep firing for a destroyed page.
LightPageBinding::~LightPageBinding() {
    StopDragTimer();
}

// Answers nullptr both for ids never made and for ids whose control could not be made, since
// Create records those as null.
Orvo::MControl* LightPageBinding::At(UINT controlId) const {
    const auto found = m_controls.find(controlId);
    return found != m_controls.end() ? found->second : nullptr;
}

// A text of 0 leaves the label out of the language labels, for labels whose text is set directly;
// the label is recorded even when it could not be made.
Orvo::MText* LightPageBinding::AddLabel(Orvo::MTabLayout& tab, UINT labelId, int text) {
    Orvo::MText* label =
        StyleText(MakeControl<Orvo::MText>(tab, L"MText", labelId), page_style::kBodySize,
                  page_style::kSecondaryText, page_style::kLeft, false);
    if (text != 0) {
        m_labels.Add(label, text);
    }
    m_controls[labelId] = label;
    return label;
}

// The adapter is stored even when the swatch could not be made, so the logic then meets an adapter
// that does nothing.
void LightPageBinding::AddSwatch(Orvo::MTabLayout& tab, UINT swatchId, const wchar_t* group) {
    auto* swatch = MakeControl<Orvo::CColorButton>(tab, L"CColorButton", swatchId);
    if (swatch != nullptr) {
        swatch->SetGroupName(group);
    }
    m_buttons.Set(static_cast<int>(swatchId), CheckAdapter(swatch));
    m_controls[swatchId] = swatch;
}

void LightPageBinding::Create(Orvo::MTabLayout& tab, HWND window) {
    m_window = window;
    m_cardControl = MakeControl<Orvo::CRoundArea>(tab, L"CRoundArea", 0);
    if (m_cardControl != nullptr) {
        m_cardControl->SetColor(kCardColour);
    }

    AddLabel(tab, kModeLabel, kModeText);
    auto* modes = StyleCombo(MakeControl<Orvo::MComboBox>(tab, L"MComboBox", id::kModes));
    m_modes = ComboAdapter(modes);
    m_controls[id::kModes] = modes;
    auto* restore = MakeControl<Orvo::CImageButton>(tab, L"CImageButton", id::kRestore);
    if (restore != nullptr) {
        restore->SetImage(L"btn_reset.png", 4);
    }
    m_controls[id::kRestore] = restore;

    auto* closeLight = MakeControl<Orvo::CCheckButton>(tab, L"CCheckButton", id::kCloseLight);
    if (closeLight != nullptr) {
        UseLanguageFont(*closeLight);
        closeLight->SetFontWidth(page_style::kBodySize);
        closeLight->SetTextColor(page_style::kWhite);
        closeLight->SetImage(L"btn_checkbox.png", 8);
        m_labels.Add(closeLight, kCloseLightText);
    }
    m_buttons.Set(id::kCloseLight, CheckAdapter(closeLight));
    m_controls[id::kCloseLight] = closeLight;

    AddLabel(tab, kBrightnessLabel, kBrightnessText);
    AddLabel(tab, kSpeedLabel, kSpeedText);
    for (const UINT sliderId : {id::kBrightness, id::kSpeed}) {
        auto* slider = MakeControl<Orvo::MSlider>(tab, L"MSlider", sliderId);
        if (slider != nullptr) {
            slider->SetThumbImage(L"img_slider_bar.png");
            slider->SetMinProgress(kLightMinimum);
            // The minimum is 1 and the maximum is 255 - 1 = 254.
            slider->SetMaxProgress(kLightMaximum - kLightMinimum);
            slider->SetProgress(kSliderStart);
        }
        (sliderId == id::kBrightness ? m_brightness : m_speed) = SliderAdapter(slider);
        m_controls[sliderId] = slider;
    }

    AddLabel(tab, kSlotsLabel, kSlotsText);
    // PlaceCardRows puts each swatch at its id's distance from kFirstSlot, the multicolour one
    // included, so it sits after the slots.
    for (int slot = id::kFirstSlot; slot <= id::kLastSlot; ++slot) {
        AddSwatch(tab, static_cast<UINT>(slot), kSlotGroup);
    }
    AddSwatch(tab, id::kMulticolour, kSlotGroup);
    if (auto* multicolour = dynamic_cast<Orvo::CColorButton*>(At(id::kMulticolour))) {
        multicolour->SetImage(L"btn_colorful.png", 4);
    }

    AddLabel(tab, kPresetsLabel, kPresetsText);
    for (int preset = id::kFirstPreset; preset <= id::kLastPreset; ++preset) {
        AddSwatch(tab, static_cast<UINT>(preset), kPresetGroup);
        // Goes through the adapter, which also repaints the swatch.
        m_buttons.At(preset).SetColor(kPresetColours[preset - id::kFirstPreset]);
    }
    auto* palette = MakeControl<Orvo::MPalette>(tab, L"MPalette", id::kPalette);
    if (palette != nullptr) {
        palette->SetThumbImage(L"img_palette_thumb.png");
    }
    m_palette = ColourAdapter(palette);
    m_controls[id::kPalette] = palette;
    auto* preview = MakeControl<Orvo::CArea>(tab, L"CArea", id::kPreview);
    m_preview = ColourAdapter(preview);
    // The fields start at "255" each: the preview shows the same white.
    m_preview.SetColor(kWhite);
    m_controls[id::kPreview] = preview;
    // The R, G and B labels are not language texts, so they are made with text 0 and given their
    // letters directly.
    const wchar_t* components[] = {L"R", L"G", L"B"};
    for (int i = 0; i < 3; ++i) {
        if (Orvo::MText* label = AddLabel(tab, kFirstComponentLabel + i, 0)) {
            ShowText(label, components[i]);
        }
        // The fields take the ids kRed, kRed + 1 and kRed + 2, so kGreen and kBlue, named
        // elsewhere, must follow kRed in that order.
        auto* field = MakeControl<Orvo::MEdit>(tab, L"MEdit", id::kRed + i, L"255");
        if (field != nullptr) {
            field->SetImage(L"img_edit.png", 4);
            UseLanguageFont(*field);
            field->SetFontWidth(page_style::kBodySize);
            field->SetTextColor(page_style::kWhite);
            field->SetNumberOnly(true);
            // Digits only, at most three, as in "255".
            field->SetLimitText(3);
            field->SetEditBKColor(Orvo::ColorRef::FromRgb(28, 32, 39));
        }
        m_texts.Set(id::kRed + i, TextAdapter(field));
        m_controls[id::kRed + i] = field;
    }

    // Made after every control and adapter, so the logic finds them all from its first call.
    m_logic = std::make_unique<LightPage>(m_context, static_cast<LightView&>(*this), m_dialogs);
    // Until a mouse is read the page shows the bare card.
    SetSettingsArea(light_settings_area::kLeft, light_settings_area::kTop,
                    light_settings_area::kWidth, light_settings_area::kHeightBare);
    ShowColourEditor(false);
}

// Does nothing before Create or while the current profile is not above 0.
void LightPageBinding::Refresh() {
    if (m_logic && m_context.CurrentProfile() > 0) {
        m_logic->RefreshLightPage();
    }
}

// Every interactive control made in Create; the labels, the preview and the card are not listed.
std::vector<UINT> LightPageBinding::ControlIds() const {
    std::vector<UINT> ids = {id::kModes, id::kCloseLight,  id::kRestore, id::kBrightness,
                             id::kSpeed, id::kMulticolour, id::kPalette, id::kRed,
                             id::kGreen, id::kBlue};
    for (int preset = id::kFirstPreset; preset <= id::kLastPreset; ++preset) {
        ids.push_back(static_cast<UINT>(preset));
    }
    for (int slot = id::kFirstSlot; slot <= id::kLastSlot; ++slot) {
        ids.push_back(static_cast<UINT>(slot));
    }
    return ids;
}

// When the timer cannot be started, or there is no window, m_dragTimerRunning stays false and
// every move goes to the logic at once. With moves A, B and C inside one tick, A goes at once, C
// overwrites B as pending and C goes with the tick.
void LightPageBinding::OnControlNotify(UINT controlId, UINT code, WPARAM, LPARAM) {
    if (!m_logic) {
        return;
    }
    const bool slider = controlId == id::kBrightness || controlId == id::kSpeed;
    if (slider && code == notify_code::kSliderMoved) {
        // A drag moves the thumb once per pixel: the first move goes at once, the newest of
        // those that follow goes with the timer's next tick.
        if (m_dragTimerRunning) {
            m_pendingDrag = controlId;
            return;
        }
        m_logic->OnControlNotify(static_cast<int>(controlId), notify_code::kSliderMoved);
        m_dragTimerRunning =
            m_window != nullptr && ::SetTimer(m_window, kDragTimer, kDragStepMs, nullptr) != 0;
        return;
    }
    // Stopping the timer also drops any move still pending.
    if (slider && code == notify_code::kClicked) {
        // The release sends the final value itself.
        StopDragTimer();
    }
    m_logic->OnControlNotify(static_cast<int>(controlId), static_cast<int>(code));
}

// A tick with nothing pending stops the timer, so the next move after a pause is sent at once
// again.
void LightPageBinding::OnDragTimer() {
    if (m_pendingDrag == 0 || !m_logic) {
        StopDragTimer();
        return;
    }
    const UINT sliderId = m_pendingDrag;
    m_pendingDrag = 0;
    m_logic->OnControlNotify(static_cast<int>(sliderId), notify_code::kSliderMoved);
}

// Clears the pending slider too, so a value waiting when the timer stops is lost unless it was
// sent first.
void LightPageBinding::StopDragTimer() {
    if (m_dragTimerRunning && m_window != nullptr) {
        ::KillTimer(m_window, kDragTimer);
    }
    m_dragTimerRunning = false;
    m_pendingDrag = 0;
}

// Any id other than the speed slider answers the brightness slider.
SliderControl& LightPageBinding::Slider(int controlId) {
    return controlId == id::kSpeed ? m_speed : m_brightness;
}

// Any id other than the preview answers the palette.
ColourControl& LightPageBinding::Colour(int controlId) {
    return controlId == id::kPreview ? m_preview : m_palette;
}

// The width and height are divided by the current scale while left and top are kept as given: at
// scale 1.5 a width of 765 is stored as 510, and PlaceCardRows scales it back to 765.
void LightPageBinding::SetSettingsArea(int left, int top, int width, int height) {
    // Kept in design pixels, so a later change of the window's size scales it again.
    const double scale = m_context.ScaleFactor() > 0 ? m_context.ScaleFactor() : 1.0;
    m_card = Box{left, top, left + static_cast<int>(std::lround(width / scale)),
                 top + static_cast<int>(std::lround(height / scale))};
    PlaceCardRows();
}

// The editor's rows are placed whether shown or not, so hiding them moves no other control.
void LightPageBinding::ShowColourEditor(bool visible) {
    m_editorShown = visible;
    for (const UINT control : {static_cast<UINT>(id::kPalette), static_cast<UINT>(id::kPreview),
                               static_cast<UINT>(id::kRed), static_cast<UINT>(id::kGreen),
                               static_cast<UINT>(id::kBlue), kPresetsLabel, kFirstComponentLabel,
                               kFirstComponentLabel + 1, kFirstComponentLabel + 2}) {
        if (Orvo::MControl* shown = At(control)) {
            shown->SetVisible(visible ? 1 : 0);
        }
    }
    for (int preset = id::kFirstPreset; preset <= id::kLastPreset; ++preset) {
        m_buttons.At(preset).SetVisible(visible);
    }
}

// Uses the scale stored by Layout, and offsets every control from the card's unscaled left and
// top. Rows stack from y = 16: the mode row moves y to 64, a shown close-light row to 106, and
// each shown slider or slot row adds 44.
void LightPageBinding::PlaceCardRows() {
    const double scale = m_scale;
    const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    const int cardLeft = m_card.left;
    const int cardTop = m_card.top;
    const auto put = [&](UINT controlId, int x, int y, int width, int height) {
        if (Orvo::MControl* control = At(controlId)) {
            const int left = cardLeft + scaled(x);
            const int top = cardTop + scaled(y);
            control->SetRect(Orvo::CRect(left, top, left + scaled(width), top + scaled(height)));
        }
    };
    const auto shown = [this](UINT controlId) {
        Orvo::MControl* control = At(controlId);
        return control != nullptr && control->IsVisible();
    };
    if (m_cardControl != nullptr) {
        m_cardControl->SetRect(Orvo::CRect(cardLeft, cardTop, cardLeft + scaled(m_card.Width()),
                                           cardTop + scaled(m_card.Height())));
    }

    int y = kPadding;
    put(kModeLabel, kPadding, y, kLabelWidth, kRowHeight);
    put(id::kModes, kControlsLeft, y, 200, kRowHeight);
    // The 30-pixel button sits flush with the right padding, one pixel below the row's top.
    put(id::kRestore, kCardWidth - kPadding - 30, y + 1, 30, 30);
    y += kRowStep + 4;
    if (shown(id::kCloseLight)) {
        put(id::kCloseLight, kPadding, y, kCardWidth - 2 * kPadding, 30);
        y += kRowStep - 2;
    }
    // A label shows with its control.
    const struct {
        UINT control;
        UINT label;
    } sliders[] = {{id::kBrightness, kBrightnessLabel}, {id::kSpeed, kSpeedLabel}};
    for (const auto& row : sliders) {
        const bool visible = shown(row.control);
        if (Orvo::MControl* label = At(row.label)) {
            label->SetVisible(visible ? 1 : 0);
        }
        if (visible) {
            put(row.label, kPadding, y, kLabelWidth, kRowHeight);
            put(row.control, kControlsLeft, y + 1, kEditorRight - kControlsLeft, 30);
            y += kRowStep;
        }
    }
    // The slots row and its label show only when the first slot does.
    const bool slots = shown(id::kFirstSlot);
    if (Orvo::MControl* label = At(kSlotsLabel)) {
        label->SetVisible(slots ? 1 : 0);
    }
    if (slots) {
        put(kSlotsLabel, kPadding, y, kLabelWidth, kRowHeight);
        for (int slot = id::kFirstSlot; slot <= id::kMulticolour; ++slot) {
            // The third slot, with offset 2, starts at 152 + 2 × 36 = 224; the swatches sit 2
            // pixels down to centre 28 in the 32-pixel row.
            put(static_cast<UINT>(slot), kControlsLeft + (slot - id::kFirstSlot) * kSwatchStep,
                y + 2, kSwatchSize, kSwatchSize);
        }
        y += kRowStep;
    }

    // The colour editor comes last: its visibility moves nothing above it.
    put(kPresetsLabel, kPadding, y, kLabelWidth, kRowHeight);
    for (int preset = id::kFirstPreset; preset <= id::kLastPreset; ++preset) {
        put(static_cast<UINT>(preset), kControlsLeft + (preset - id::kFirstPreset) * kSwatchStep,
            y + 2, kSwatchSize, kSwatchSize);
    }
    y += kRowStep;
    put(id::kPalette, kPadding, y, kPaletteWidth, kPaletteHeight);
    put(id::kPreview, kFieldsLeft, y, kEditorRight - kFieldsLeft, 34);
    for (int i = 0; i < 3; ++i) {
        // The fields sit 42, 80 and 118 design pixels below the palette's top, under the 34-pixel
        // preview.
        const int top = y + 42 + i * 38;
        put(kFirstComponentLabel + i, kFieldsLeft, top, 24, 30);
        put(static_cast<UINT>(id::kRed + i), kFieldsLeft + 28, top, kEditorRight - kFieldsLeft - 28,
            30);
    }
}

// The page area is not used; the scale is stored here and in the context, so a later
// SetSettingsArea divides by the same factor PlaceCardRows multiplies by.
void LightPageBinding::Layout(const Box&, double scale) {
    m_scale = scale;
    m_context.SetScaleFactor(scale);
    PlaceCardRows();
}

// The tooltip and the combo's font are set again on each call.
void LightPageBinding::ApplyTexts() {
    m_labels.Apply();
    if (Orvo::MControl* restore = At(id::kRestore)) {
        restore->SetTooltip(GetLanguageText(kRestoreTip).c_str());
    }
    if (auto* modes = dynamic_cast<Orvo::MControlFont*>(At(id::kModes))) {
        UseLanguageFont(*modes);
    }
    // The mode names are language texts: a page already filled is filled again.
    if (m_modes.GetItemCount() > 0) {
        Refresh();
    }
}

// The flush comes first because StopDragTimer clears the pending slider.
void LightPageBinding::EndInteraction() {
    // A value still waiting is sent before the drag ends.
    if (m_pendingDrag != 0) {
        OnDragTimer();
    }
    StopDragTimer();
}

}  // namespace tavik
