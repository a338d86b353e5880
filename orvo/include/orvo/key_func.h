#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "orvo/control_factory.h"
#include "orvo/orvo_api.h"
#include "orvo/panel.h"

namespace Orvo {

// A vertical list of rows stacked without gaps, each with a caption, a data value and an
// optional two-frame icon. A release over a row sends 2 with the selected row in lParam;
// a press only selects. KeyFuncType and KeyFuncValue differ in row height, icon and indent.
class KeyFuncList : public MPanel {
public:
    KeyFuncList(MObject* parent, UINT id, const RECT& rect, int visible, int enabled, int rowHeight,
                int captionLeft, bool drawsIcons);
    ~KeyFuncList() override;

    // The icon is skin folder + iconFile, loaded only when that file exists. No repaint.
    ORVO_API void AddItem(const wchar_t* caption, int data, const wchar_t* iconFile);
    ORVO_API void ClearList();
    // Selects the first row with that data (the selection stays without one); repaints.
    ORVO_API void SetCurData(int data);
    // Data of the selected row, 0 without one.
    ORVO_API int GetCurData() const;
    // 0 out of range.
    ORVO_API int GetItemData(int index) const;
    ORVO_API void SetSelectItem(int index);
    ORVO_API int GetSelectItem() const;
    // No repaint; 1 for a valid index, else 0.
    ORVO_API int SetItemText(int index, const wchar_t* caption);
    // "" out of range.
    ORVO_API std::wstring GetItemText(int index) const;
    ORVO_API int GetItemCount() const;
    // A row relative to the control (empty out of range).
    ORVO_API CRect GetItemRect(int index) const;
    // Whether a row got its icon.
    ORVO_API bool HasIcon(int index) const;

    BOOL OnControlMouseMove(UINT flags, POINT point) override;
    BOOL OnControlLButtonDown(UINT flags, POINT point) override;
    BOOL OnControlLButtonUp(UINT flags, POINT point) override;
    // Stores the rectangle and keeps the vertical bar at the right edge; rows do not scroll.
    void SetControlRect(const CRect& rect) override;
    void DrawControl(HDC hdc, const RECT& rect) override;

private:
    struct Row {
        std::wstring caption;
        int data = 0;
        std::unique_ptr<Gdiplus::Image> icon;  // owned by the row
        int iconFrameWidth = 0;
        int iconFrameHeight = 0;
    };
    int RowAt(POINT point) const;
    void Paint(HDC cache);

    std::vector<Row> m_rows;
    int m_hover = -1;
    int m_selected = -1;
    int m_rowHeight;
    int m_captionLeft;
    bool m_drawsIcons;
};

// The kinds of function a button can have: 40-pixel rows with an icon and a caption.
class KeyFuncType : public KeyFuncList {
public:
    KeyFuncType(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
        : KeyFuncList(parent, id, rect, visible, enabled, kRowHeight, 50, true) {}
    ORVO_DECLARE_CONTROL(KeyFuncType)

    static constexpr int kRowHeight = 40;
};

// The functions of the chosen kind: 30-pixel rows with a caption (icons are loaded, not drawn).
class KeyFuncValue : public KeyFuncList {
public:
    KeyFuncValue(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
        : KeyFuncList(parent, id, rect, visible, enabled, kRowHeight, 10, false) {}
    ORVO_DECLARE_CONTROL(KeyFuncValue)

    static constexpr int kRowHeight = 30;
};

}  // namespace Orvo
