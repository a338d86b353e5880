#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/config/macro_page.h"
#include "app/config/raw_input_capture.h"
#include "app/frame/pages/bound_page.h"
#include "app/frame/pages/control_adapters.h"
#include "app/frame/pages/page_controls.h"

namespace Orvo {
class CIconButton;
class CRecordList;
class MacroList;
class MEdit;
class MTabLayout;
class MText;
}  // namespace Orvo

namespace tavik {

class Clock;
class Dialogs;
class PageContext;

// The macros tab: the macro list with its menu and memory meter, the events of the selected
// macro, recording from the keyboard and mouse (capture mode 1), the delay options and the
// insert section (its key field captures in mode 12), bound to the macro page's logic.
class MacroPageBinding : public BoundPage, private MacroView {
public:
    // `enableTabs` enables or disables the window's tab strip; `refreshMacroChoices` refills
    // the button page's macro list after a change; `refreshTextPage` ends every refresh.
    MacroPageBinding(PageContext& context, Dialogs& dialogs, Clock& clock,
                     std::function<void(bool)> enableTabs,
                     std::function<void()> refreshMacroChoices,
                     std::function<void()> refreshTextPage);
    ~MacroPageBinding() override;

    // Makes the controls on the tab; `window` receives the raw input and the menu's message.
    void Create(Orvo::MTabLayout& tab, HWND window);
    // Lists the stored macros again (after a read of the mouse, a reset or a language change);
    // a running recording ends and keeps what it recorded.
    void Refresh();
    // A WM_INPUT message; true when a capture of this page took it.
    bool OnRawInput(LPARAM rawInput);
    // The macro list's menu command (message 1709).
    void OnMacroMenu(int command);
    // Ends a running recording, keeping what it recorded: the device went or changed.
    void EndRecording();
    bool IsRecording() const { return m_logic && m_logic->IsRecording(); }

    std::vector<UINT> ControlIds() const override;
    void OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    void Layout(const Box& pageArea, double scale) override;
    void ApplyTexts() override;
    // Ends the key field's capture; a recording goes on, since it records input meant for
    // other windows too.
    void EndInteraction() override;

private:
    NameListControl& MacroList() override { return m_macroNames; }
    RecordListControl& EventList() override { return m_events; }
    ButtonControl& Button(int controlId) override { return m_buttons.At(controlId); }
    TextControl& Text(int controlId) override { return m_texts.At(controlId); }
    ComboControl& Combo(int controlId) override { return m_combos.At(controlId); }
    void SetEventCounter(const std::wstring& text) override;
    void SetRecordButton(int textNumber, const std::wstring& iconFile) override;
    void SetFixedDelayTip(const std::wstring& text) override;
    void EnablePageControls(bool enabled) override;
    void SetMemoryUse(const std::wstring& text) override;
    void MarkMacrosLeftOut(const std::vector<int>& macroIds) override;
    bool CursorOnRecordButton() override;
    void ShowMacroMenu() override;
    void StartCapture(int mode) override;
    void StopCapture() override;

    Orvo::MControl* At(UINT controlId) const;
    Orvo::MText* AddLabel(Orvo::MTabLayout& tab, UINT labelId, int text, int size,
                          Orvo::Argb colour);
    Orvo::MEdit* AddEdit(Orvo::MTabLayout& tab, UINT editId);
    // The drop-down lists' items in the current language, keeping their selection.
    void FillLists();

    PageContext& m_context;  // not owned
    Dialogs& m_dialogs;      // not owned
    Clock& m_clock;          // not owned
    std::function<void(bool)> m_enableTabs;
    std::function<void()> m_refreshMacroChoices;
    std::function<void()> m_refreshTextPage;
    HWND m_window = nullptr;
    Orvo::MacroList* m_macroList = nullptr;  // not owned, as every control here
    Orvo::CRecordList* m_eventList = nullptr;
    Orvo::CIconButton* m_recordButton = nullptr;
    Orvo::MEdit* m_keyField = nullptr;
    Orvo::MText* m_counter = nullptr;
    Orvo::MText* m_memory = nullptr;
    std::vector<Orvo::MControl*> m_cards;
    NameListAdapter m_macroNames{nullptr};
    RecordListAdapter m_events{nullptr};
    AdapterTable<CheckAdapter> m_buttons;
    AdapterTable<TextAdapter> m_texts;
    AdapterTable<ComboAdapter> m_combos;
    std::map<UINT, Orvo::MControl*> m_controls;
    LanguageLabels m_labels;
    int m_recordText = kRecordText;
    PlatformRawInput m_rawInput;
    std::unique_ptr<RawInputCapture> m_capture;  // while recording or the key field captures
    int m_captureMode = capture_mode::kNone;
    std::unique_ptr<MacroPage> m_logic;
};

}  // namespace tavik
