#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "orvo/colour.h"
#include "orvo/control_factory.h"
#include "orvo/orvo_api.h"
#include "orvo/panel.h"

namespace Orvo {

// What the three pickers share: entries each with its own rectangle (relative to the control)
// and key value, the hovered entry (under the pointer) and the selected one, both -1 for none,
// both drawn lit. A press inside the control selects the hovered entry and sends 1, a release
// sends 2, both with the entry's index; the press rule says what happens between entries.
class PickerList : public MPanel {
public:
    ORVO_API int DeleteAllItems();
    // Never notifies.
    ORVO_API void SetSelectItem(int index);
    ORVO_API int GetSelectItem() const;
    ORVO_API int GetItemCount() const;
    // 0 out of range.
    ORVO_API int GetItemKeyValue(int index) const;
    ORVO_API void SetScaleValue(float scale);
    // An entry's rectangle relative to the control (empty out of range).
    ORVO_API CRect GetItemRect(int index) const;

    BOOL OnControlMouseMove(UINT flags, POINT point) override;
    BOOL OnControlLButtonDown(UINT flags, POINT point) override;
    BOOL OnControlLButtonUp(UINT flags, POINT point) override;
    void SetControlRect(const CRect& rect) override;
    void DrawControl(HDC hdc, const RECT& rect) override;

protected:
    enum class PressRule {
        kOnEntryOnly,    // between entries nothing is selected or sent
        kInsideControl,  // a press between entries selects none and sends -1; its release nothing
    };
    PickerList(MObject* parent, UINT id, const RECT& rect, int visible, PressRule pressRule);

    virtual size_t EntryCount() const = 0;
    virtual CRect EntryRect(size_t index) const = 0;
    virtual int EntryKeyValue(size_t index) const = 0;
    virtual void ClearEntries() = 0;
    // Places the entries' rectangles for the control's size and the scale.
    virtual void Layout() = 0;
    // Draws every entry into the control's cache (0, 0 at its top-left).
    virtual void Paint(HDC cache) = 0;

    // Lays out and repaints after an entry was appended; returns its index.
    int EntryAdded();
    bool IsLit(size_t index) const;

    int m_hover = -1;
    int m_selected = -1;
    float m_scale = 1.0f;

private:
    // The hovered entry stays while the point is in it, otherwise the first entry under the
    // point; -1 outside the control or between entries.
    int EntryAt(POINT point) const;

    PressRule m_pressRule;
};

// The entries of a picker in their order; Entry has a key value and a rectangle.
template <typename Entry>
class PickerEntries : public PickerList {
protected:
    using PickerList::PickerList;

    size_t EntryCount() const override { return m_entries.size(); }
    CRect EntryRect(size_t index) const override { return m_entries[index].rect; }
    int EntryKeyValue(size_t index) const override { return m_entries[index].keyValue; }
    void ClearEntries() override { m_entries.clear(); }

    std::vector<Entry> m_entries;
};

// A report-rate card: its text, key value, strip colour and card.
struct ReportRateCard {
    std::wstring text;
    int keyValue = 0;
    ColorRef colour;
    CRect rect;
};

// A call-out: its text, key value, side, leader line and label box.
struct MouseCallout {
    std::wstring text;
    int keyValue = 0;
    int side = 0;
    POINT a = {0, 0};
    POINT b = {0, 0};
    CRect rect;
};

// A button row: the button's name, its function, key value and row.
struct MouseKeyRow {
    std::wstring name;
    std::wstring description;
    int keyValue = 0;
    CRect rect;
};

// The report-rate choices as cards side by side, each with a colour strip and its text. A press
// on a card sends 1 and a release 2, both with the card's index.
class ReporteCtrl : public PickerEntries<ReportRateCard> {
public:
    ReporteCtrl(MObject* parent, UINT id, const RECT& rect, int visible);
    ORVO_DECLARE_CONTROL(ReporteCtrl)

    // Returns the new index.
    ORVO_API int AddItem(const wchar_t* text, int keyValue, ColorRef colour);
    // Selects the first entry with that key value; the selection stays without one.
    ORVO_API void SetSelectItemValue(int keyValue);
    // "" out of range.
    ORVO_API std::wstring GetItemKeyName(int index) const;
    void SetItemText(int index, const wchar_t* text);

    static constexpr int kFirstCardX = 11;
    static constexpr int kCardPitch = 130;

private:
    void Layout() override;
    void Paint(HDC cache) override;
};

// Call-out labels around a mouse picture: each entry is a leader line from point A to point B
// (in the picture's coordinates, times the scale) with a label box right of B (side 1) or
// left of A. A press sends 1 with the label under the pointer (-1 between labels); a release
// over the selection sends 2.
class MouseCtrl : public PickerEntries<MouseCallout> {
public:
    MouseCtrl(MObject* parent, UINT id, const RECT& rect, int visible);
    ORVO_DECLARE_CONTROL(MouseCtrl)

    // Returns the new index.
    ORVO_API int AddItem(const wchar_t* text, int keyValue, int side, POINT pointA, POINT pointB);
    void SetItemText(int index, const wchar_t* text);
    // "" out of range.
    ORVO_API std::wstring GetItemText(int index) const;
    // The text of the first entry with that key value; repaints in any case. Returns 1.
    ORVO_API int SetItemKeyDesc(int keyValue, const wchar_t* text);
    // The width of the call-out labels before scaling (kLabelWidth unless set); a caller
    // that widens them leaves room beside the picture.
    ORVO_API void SetLabelWidth(int width);

    static constexpr int kLabelWidth = 66;
    static constexpr int kLabelHalfHeight = 13;
    static constexpr int kLabelCorner = 6;
    static constexpr int kFontSize = 12;

private:
    void Layout() override;
    void Paint(HDC cache) override;

    int m_labelWidth = kLabelWidth;
};

// The mouse's buttons as rows with the button's name and its current function; the hovered
// row's function shows as a tooltip. Press and release notify like MouseCtrl.
class MouseKeyCtrl : public PickerEntries<MouseKeyRow> {
public:
    MouseKeyCtrl(MObject* parent, UINT id, const RECT& rect, int visible);
    ORVO_DECLARE_CONTROL(MouseKeyCtrl)

    // Returns the new index.
    ORVO_API int AddItem(const wchar_t* name, const wchar_t* description, int keyValue);
    ORVO_API std::wstring GetItemKeyName(int index) const;
    void SetItemText(int index, const wchar_t* name);
    // The description of the first entry with that key value; repaints in any case. Returns 1.
    ORVO_API int SetItemKeyDesc(int keyValue, const wchar_t* description);

    // The hover, and the hovered row's function as a tooltip.
    BOOL OnControlMouseMove(UINT flags, POINT point) override;

    static constexpr int kRowHeight = 27;
    static constexpr int kRowGap = 5;

private:
    void Layout() override;
    void Paint(HDC cache) override;

    int m_tooltipShown = -1;
};

}  // namespace Orvo
