#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "app/config/palette_dialog.h"
#include "orvo/dialog.h"

namespace tavik {

class OpenDialogRegistration;

// The skinned colour dialog (window class "PaletteDlg", 330 × 320): a palette, a preview, the
// R, G, B fields, eight preset colours and an OK button. MousePaletteDialogLogic decides what
// each control does; this class only makes the controls and hands their notifications on.
class MousePaletteDlg : public Orvo::MDialog {
public:
    explicit MousePaletteDlg(std::uint32_t initialColour);
    ~MousePaletteDlg() override;
    MousePaletteDlg(const MousePaletteDlg&) = delete;
    MousePaletteDlg& operator=(const MousePaletteDlg&) = delete;

    const wchar_t* GetWindowClassName() const override { return kWindowClass; }
    BOOL OnInitDialog() override;
    void InitUI(const Orvo::CRect& clientRect) override;
    long OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy() override;

    // The colour the caller applies: only when the dialog was closed with OK.
    std::optional<std::uint32_t> ChosenColour() const;

    static constexpr const wchar_t* kWindowClass = L"PaletteDlg";
    static constexpr int kWidth = 330;
    static constexpr int kHeight = 320;

private:
    class View;

    std::uint32_t m_initial;
    std::unique_ptr<View> m_view;
    std::unique_ptr<MousePaletteDialogLogic> m_logic;
    std::unique_ptr<OpenDialogRegistration> m_registration;  // while the window exists
};

// Shows the colour dialog centred over `owner`, starting at `initial` (0x00BBGGRR), and waits
// until it closes; the chosen colour, or nothing when it was cancelled or closed.
std::optional<std::uint32_t> PickColourWithPalette(HWND owner, std::uint32_t initial);

}  // namespace tavik
