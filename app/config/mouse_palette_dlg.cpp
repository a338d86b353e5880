/*
 * Builds a colour-picking dialog and connects it to MousePaletteDialogLogic. InitUI creates the
 * controls: a close button, a palette, a preview area, three R/G/B number fields with labels, a
 * row of preset colour buttons and an OK button. Thin adapters wrap these controls in the
 * ColourControl and TextControl interfaces, and a View bundles them so the logic never touches
 * Orvo types. The logic is built only after every adapter is bound. OnMessage then forwards the
 * notifications of these controls to it, and PickColourWithPalette runs the whole dialog modally
 * and returns the logic's result.
 */
#include "app/config/mouse_palette_dlg.h"

#include <string>

#include "app/services/ui_state_controls.h"
#include "app/services/language_text.h"
#include "orvo/area.h"
#include "orvo/buttons.h"
#include "orvo/edit.h"
#include "orvo/paint_manager.h"
#include "orvo/palette.h"
#include "orvo/text.h"

namespace tavik {
namespace {

namespace id = palette_control;

// Language text numbers for the OK button caption and the close button tooltip.
constexpr int kOkText = 20;
constexpr int kCloseTipText = 5;
constexpr int kTextSize = 14;
constexpr Orvo::Argb kWhite{0xFFFFFFFF};
// The labels get their own ids, separate from the field ids kRed + i.
constexpr UINT kFirstLabelId = 34;  // "R:", "G:", "B:" take 34, 35 and 36
constexpr int kFieldTop = 120;
constexpr int kFieldHeight = 25;
// With this step the fields' tops are at 120, 152 and 184, each 25 high.
constexpr int kFieldStep = 32;
constexpr int kPresetLeft = 30;
constexpr int kPresetTop = 230;
constexpr int kPresetSize = 26;
// Preset i starts at 30 + 35 * i, so the third preset (i = 2) spans 100 to 126.
constexpr int kPresetStep = 35;
constexpr const wchar_t* kPresetGroup = L"DEFAULTCOLOR";

// Returns null both when the control is not created and when it is not of type Control, so every
// caller checks the pointer.
template <typename Control>
Control* Make(Orvo::MDialog& dialog, const wchar_t* className, UINT controlId, const RECT& rect,
              const std::wstring& text = std::wstring()) {
    return dynamic_cast<Control*>(
        dialog.CreateControl(className, controlId, rect, text.c_str(), 1, 1));
}

void UseLanguageFont(Orvo::MControlFont& control, int size) {
    const std::wstring family = GetLanguageFontName();
    // An empty language font name keeps the control's default family; only the size and the white
    // colour are always set.
    if (!family.empty()) {
        control.SetFontName(family.c_str());
    }
    control.SetFontWidth(size);
    control.SetTextColor(kWhite);
}

// Every method tolerates an unbound or null palette: setters do nothing and getters report false
// or colour 0.
class PaletteAdapter : public ColourControl {
public:
    void Bind(Orvo::MPalette* palette) { m_palette = palette; }
    void SetVisible(bool visible) override {
        if (m_palette != nullptr) {
            m_palette->SetControlVisible(visible ? 1 : 0);
        }
    }
    bool IsVisible() override { return m_palette != nullptr && m_palette->IsVisible(); }
    void SetEnabled(bool enabled) override {
        if (m_palette != nullptr) {
            m_palette->SetControlEnabled(enabled ? 1 : 0);
        }
    }
    bool IsEnabled() override { return m_palette != nullptr && m_palette->IsEnabled(); }
    // Sets the palette's selected colour and redraws it at once.
    void SetColor(std::uint32_t colour) override {
        if (m_palette != nullptr) {
            m_palette->SetSelectColor(Orvo::ColorRef(colour));
            m_palette->UpdateControl(TRUE);
        }
    }
    std::uint32_t GetColor() override {
        return m_palette != nullptr ? m_palette->GetSelectColor().Value() : 0;
    }

private:
    Orvo::MPalette* m_palette = nullptr;  // not owned
};

// The preview: a solid area in the colour.
class PreviewAdapter : public ColourControl {
public:
    void Bind(Orvo::CArea* area) { m_area = area; }
    void SetVisible(bool visible) override {
        if (m_area != nullptr) {
            m_area->SetControlVisible(visible ? 1 : 0);
        }
    }
    bool IsVisible() override { return m_area != nullptr && m_area->IsVisible(); }
    // The preview cannot be disabled: SetEnabled is ignored and IsEnabled always answers true.
    void SetEnabled(bool) override {}
    bool IsEnabled() override { return true; }
    // Paints the area by passing the colour to SetTransparent and redraws, so GetColor reads the
    // colour back from the fill colour.
    void SetColor(std::uint32_t colour) override {
        if (m_area != nullptr) {
            m_area->SetTransparent(0, 0, Orvo::ColorRef(colour));
            m_area->UpdateControl(TRUE);
        }
    }
    std::uint32_t GetColor() override {
        return m_area != nullptr ? m_area->GetFillColor().Value() : 0;
    }

private:
    Orvo::CArea* m_area = nullptr;  // not owned
};

class EditAdapter : public TextControl {
public:
    void Bind(Orvo::MEdit* edit) { m_edit = edit; }
    void SetVisible(bool visible) override {
        if (m_edit != nullptr) {
            m_edit->SetControlVisible(visible ? 1 : 0);
        }
    }
    bool IsVisible() override { return m_edit != nullptr && m_edit->IsVisible(); }
    void SetEnabled(bool enabled) override {
        if (m_edit != nullptr) {
            m_edit->SetControlEnabled(enabled ? 1 : 0);
        }
    }
    bool IsEnabled() override { return m_edit != nullptr && m_edit->IsEnabled(); }
    void SetText(const std::wstring& text) override {
        // Writes and redraws only when the text actually differs, so repeated sets of the same
        // value leave the field alone.
        if (m_edit != nullptr && m_edit->GetEditText() != text) {
            m_edit->SetControlTitle(text.c_str());
            m_edit->UpdateControl(TRUE);
        }
    }
    std::wstring GetText() override { return m_edit != nullptr ? m_edit->GetEditText() : L""; }

private:
    Orvo::MEdit* m_edit = nullptr;  // not owned
};

}  // namespace

class MousePaletteDlg::View : public PaletteDialogView {
public:
    explicit View(MousePaletteDlg& dialog) : m_dialog(dialog) {}

    ColourControl& Palette() override { return m_palette; }
    ColourControl& Preview() override { return m_preview; }
    // Maps kRed + i to field i, so kRed + 2 gives the third (B) field; an id outside the three
    // falls back to the red field.
    TextControl& Field(int controlId) override {
        const int index = controlId - id::kRed;
        return m_fields[index >= 0 && index < 3 ? index : 0];
    }
    // Ends the dialog through DoOK when accepted and through DoCancel otherwise.
    void Close(bool accepted) override {
        if (accepted) {
            m_dialog.DoOK();
        } else {
            m_dialog.DoCancel();
        }
    }

    PaletteAdapter m_palette;
    PreviewAdapter m_preview;
    EditAdapter m_fields[3];

private:
    MousePaletteDlg& m_dialog;  // not owned: it owns this view
};

// Drops the top byte of the colour, so 0xFF112233 is kept as 0x112233.
MousePaletteDlg::MousePaletteDlg(std::uint32_t initialColour)
    : m_initial(initialColour & 0xFFFFFF) {
    LoadBKImage(L"bk_prompt.png");
    SetBackMode(1, 30);
}

MousePaletteDlg::~MousePaletteDlg() = default;

BOOL MousePaletteDlg::OnInitDialog() {
    const BOOL result = MDialog::OnInitDialog();
    // The registration is created once the base dialog is initialised and is kept until OnDestroy
    // releases it.
    m_registration = std::make_unique<OpenDialogRegistration>(*this, kWindowClass);
    return result;
}

LRESULT MousePaletteDlg::OnDestroy() {
    m_registration.reset();
    return 0;
}

void MousePaletteDlg::InitUI(const Orvo::CRect& clientRect) {
    const int w = clientRect.Width();
    const int h = clientRect.Height();
    // The view must exist before the controls are created, because each adapter is bound to its
    // control as soon as that control is made.
    m_view = std::make_unique<View>(*this);

    if (auto* close = Make<Orvo::CImageButton>(*this, L"CImageButton", id::kClose,
                                               Orvo::CRect(w - 50, 15, w - 20, 45))) {
        close->SetImage(L"sysbtn_close.png", 4);
        close->SetTooltip(GetLanguageText(kCloseTipText).c_str());
    }
    auto* palette =
        Make<Orvo::MPalette>(*this, L"MPalette", id::kPalette, Orvo::CRect(30, 60, 200, 220));
    if (palette != nullptr) {
        palette->SetThumbImage(L"img_palette_thumb.png");
    }
    m_view->m_palette.Bind(palette);
    // The preview is made through the paint manager, not Make, and may be bound as null, which the
    // adapter tolerates.
    m_view->m_preview.Bind(static_cast<Orvo::CArea*>(GetPaintManager()->CreateArea(
        this, L"CArea", id::kPreview, Orvo::CRect(210, 60, 300, 110), L"", 1, 1)));

    const wchar_t* labels[] = {L"R:", L"G:", L"B:"};
    const wchar_t* initialTexts[] = {L"255", L"5", L"5"};
    for (int i = 0; i < 3; ++i) {
        const int top = kFieldTop + i * kFieldStep;
        if (auto* label =
                Make<Orvo::MText>(*this, L"MText", kFirstLabelId + i,
                                  Orvo::CRect(210, top, 232, top + kFieldHeight), labels[i])) {
            UseLanguageFont(*label, kTextSize);
            label->SetAlignment(0, 4);
        }
        auto* field = Make<Orvo::MEdit>(*this, L"MEdit", id::kRed + i,
                                        Orvo::CRect(234, top, 300, top + kFieldHeight));
        if (field != nullptr) {
            field->SetImage(L"img_edit.png", 4);
            UseLanguageFont(*field, kTextSize);
            // Three characters are enough for 255; the fields start with these texts until the
            // logic sets them.
            field->SetNumberOnly(true);
            field->SetLimitText(3);
            field->SetEditBKColor(Orvo::ColorRef::FromRgb(16, 19, 24));
            field->SetEditText(initialTexts[i]);
        }
        m_view->m_fields[i].Bind(field);
    }

    // Creates kLastPreset - kFirstPreset + 1 buttons, so kPalettePresets must hold at least that
    // many colours.
    for (int i = 0; i <= id::kLastPreset - id::kFirstPreset; ++i) {
        const int left = kPresetLeft + i * kPresetStep;
        auto* preset = Make<Orvo::CColorButton>(
            *this, L"CColorButton", id::kFirstPreset + i,
            Orvo::CRect(left, kPresetTop, left + kPresetSize, kPresetTop + kPresetSize));
        if (preset != nullptr) {
            preset->SetGroupName(kPresetGroup);
            preset->SetColor(Orvo::ColorRef(kPalettePresets[i]));
        }
    }

    if (auto* ok = Make<Orvo::MButton>(*this, L"MButton", id::kOk,
                                       Orvo::CRect(w - 120, h - 50, w - 20, h - 20),
                                       GetLanguageText(kOkText))) {
        ok->SetImage(L"img_button.png", 4);
        UseLanguageFont(*ok, kTextSize);
    }

    // The logic is created last, when every adapter is bound, and its InitUI applies the initial
    // colour to the view.
    m_logic = std::make_unique<MousePaletteDialogLogic>(*m_view, m_initial);
    m_logic->InitUI();
}

long MousePaletteDlg::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    // Before InitUI has built the logic, and for any other control, messages go to MDialog
    // unchanged.
    if (m_logic) {
        const int control = static_cast<int>(controlId);
        const bool handled = control == id::kClose || control == id::kPalette ||
                             control == id::kOk || (control >= id::kRed && control <= id::kBlue) ||
                             (control >= id::kFirstPreset && control <= id::kLastPreset);
        // Returning 1 keeps handled notifications away from the base dialog.
        if (handled) {
            m_logic->OnControlNotify(control, static_cast<int>(code));
            return 1;
        }
    }
    return MDialog::OnMessage(controlId, code, wParam, lParam);
}

std::optional<std::uint32_t> MousePaletteDlg::ChosenColour() const {
    // Gives no colour when the dialog never got as far as building its logic.
    return m_logic ? m_logic->ChosenColour() : std::nullopt;
}

std::optional<std::uint32_t> PickColourWithPalette(HWND owner, std::uint32_t initial) {
    MousePaletteDlg dialog(initial);
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // If the window cannot be created, the call returns no colour without showing anything.
    if (dialog.Create(owner, L"PaletteDlg", kStyle, WS_EX_TOOLWINDOW,
                      Orvo::CRect(0, 0, MousePaletteDlg::kWidth, MousePaletteDlg::kHeight)) ==
        nullptr) {
        return std::nullopt;
    }
    dialog.CenterWindow();
    dialog.ShowModal(SW_SHOWNORMAL);
    // Read once ShowModal has returned, so it reflects how the user closed the dialog.
    return dialog.ChosenColour();
}

}  // namespace tavik
