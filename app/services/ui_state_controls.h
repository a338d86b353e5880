#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvo {
class MControl;
class MDialog;
}  // namespace Orvo

namespace tavik {

class UiStateFile;

// Adds what every control with an id under `roots` shows, each key after `prefix`:
//   rect.<id>=l,t,r,b         the control in its window's client coordinates
//   visible.<id>=0|1          shown, with every container above it
//   value.<id>=...            0/1 of checks, radios and switches; the selected index of lists,
//                             combos, tabs and card rows; the text of edits; a slider's position
//   item.<id>.<n>=l,t,r,b     each item of a list-like control, in client coordinates (the rows
//                             of a combo box while its list is open)
//   item_text.<id>.<n>=...    what each item reads, where the control tells
//   text.<id>=...             the text of a labelled control, when it has one
// A control whose id was written already under this prefix (a part of a composite control
// that reuses an id) is left out.
void AddControlStates(UiStateFile& state, const std::vector<Orvo::MControl*>& roots,
                      const std::string& prefix);

// The program's dialogs that are open now, so the main window's state file lists the topmost
// one as `dialog=<window class>`, `dialog.origin=x,y` (its client origin in the main window's
// client coordinates) and its controls with the `dialog.` prefix. UI thread only: dialogs are
// opened, changed and closed on the window's thread.
class OpenDialogs {
public:
    // `windowClass` names the dialog in the state file; empty takes its window class name.
    static void Register(Orvo::MDialog& dialog, const std::wstring& windowClass = {});
    static void Unregister(Orvo::MDialog& dialog);
    // Something a registered dialog shows changed: the state file follows.
    static void NoteChange();
    // Called on every register, unregister and change (the main window's NoteChange).
    static void SetChangeListener(std::function<void()> listener);
    // Adds the topmost open dialog, or `dialog=` when none is open.
    static void AddTo(UiStateFile& state, HWND mainWindow);
};

// Keeps a dialog registered while it is open: made when its window exists, destroyed with it.
class OpenDialogRegistration {
public:
    explicit OpenDialogRegistration(Orvo::MDialog& dialog, const std::wstring& windowClass = {});
    ~OpenDialogRegistration();
    OpenDialogRegistration(const OpenDialogRegistration&) = delete;
    OpenDialogRegistration& operator=(const OpenDialogRegistration&) = delete;

private:
    Orvo::MDialog& m_dialog;  // not owned
};

}  // namespace tavik
