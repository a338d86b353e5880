#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/config/button_page.h"
#include "app/config/raw_input_capture.h"
#include "app/frame/pages/bound_page.h"
#include "app/frame/pages/control_adapters.h"
#include "app/frame/pages/page_controls.h"

namespace Orvo {
class MEdit;
class MouseCtrl;
class MPicture;
class MTabLayout;
}  // namespace Orvo

namespace tavik {

class Dialogs;
class PageContext;

// The buttons tab: the mouse picture with its call-outs and the function chosen for the
// selected button, bound to the button page's logic. The key field captures keys through raw
// input while it is open (capture mode 10).
class ButtonPageBinding : public BoundPage, private ButtonView {
public:
    // `selectTab` selects a tab of the window by its item id.
    ButtonPageBinding(PageContext& context, Dialogs& dialogs, std::function<void(int)> selectTab);
    ~ButtonPageBinding() override;

    // Makes the controls on the tab; `window` receives the raw input of a capture.
    void Create(Orvo::MTabLayout& tab, HWND window);
    // The engine's picture and buttons of the described mouse.
    void ShowMousePicture(const std::wstring& picture);
    void ClearMouseButtons();
    void AddMouseButton(const std::wstring& name, int keyValue, int direction, POINT from,
                        POINT to);
    void SetButtonDefaults(std::vector<ButtonDefault> defaults);
    // Every button's function and the selected one's assignment, from the current profile.
    void Refresh();
    // The snippets changed: the value list shows them again while type 11 is chosen.
    void RefreshTextChoices();
    // A WM_INPUT message; true when the key capture took it.
    bool OnRawInput(LPARAM rawInput);
    int CaptureMode() const { return m_captureMode; }

    std::vector<UINT> ControlIds() const override;
    void OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    void Layout(const Box& pageArea, double scale) override;
    void ApplyTexts() override;
    void EndInteraction() override;

private:
    MouseButtonControl& MouseButtons() override { return m_mouseButtons; }
    FunctionListControl& FunctionTypes() override { return m_types; }
    FunctionListControl& FunctionValues() override { return m_values; }
    ComboControl& Combo(int controlId) override;
    TextControl& Text(int controlId) override;
    ButtonControl& Button(int controlId) override;
    void SelectTab(int itemId) override;
    void StartKeyCapture() override;
    void StopKeyCapture() override;

    Orvo::MControl* At(UINT controlId) const;

    PageContext& m_context;  // not owned
    Dialogs& m_dialogs;      // not owned
    std::function<void(int)> m_selectTab;
    HWND m_window = nullptr;
    Orvo::MPicture* m_picture = nullptr;  // not owned, as every control here
    Orvo::MouseCtrl* m_mouseControl = nullptr;
    Orvo::MEdit* m_keyField = nullptr;
    Orvo::MControl* m_card = nullptr;
    MouseButtonAdapter m_mouseButtons{nullptr};
    FunctionListAdapter m_types{nullptr};
    FunctionListAdapter m_values{nullptr};
    AdapterTable<ComboAdapter> m_combos;
    AdapterTable<TextAdapter> m_texts;
    AdapterTable<CheckAdapter> m_buttons;
    std::map<UINT, Orvo::MControl*> m_controls;
    LanguageLabels m_labels;
    PlatformRawInput m_rawInput;
    std::unique_ptr<RawInputCapture> m_capture;  // while the key field captures
    int m_captureMode = capture_mode::kNone;
    std::unique_ptr<ButtonPage> m_logic;
};

}  // namespace tavik
