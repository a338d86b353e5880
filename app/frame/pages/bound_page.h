#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "app/frame/main_window_geometry.h"

namespace tavik {

// A page of the main window bound to its logic: it made its controls, lays them out, sets
// their texts and passes their notifications on. UI thread only.
class BoundPage {
public:
    virtual ~BoundPage() = default;
    // The ids of the controls whose notifications this page takes.
    virtual std::vector<UINT> ControlIds() const = 0;
    virtual void OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) = 0;
    // Places the controls inside the page area, `scale` being the window height / 780.
    virtual void Layout(const Box& pageArea, double scale) = 0;
    // Sets every text again in the current language.
    virtual void ApplyTexts() = 0;
    // The page is hidden, the window lost the focus or the device went: anything the page
    // holds open (a key capture, an edit) ends.
    virtual void EndInteraction() {}
};

// The one table from control id to the page that owns the control: the window routes every
// notification it does not handle itself through it.
class PageRouter {
public:
    // The page's ids are added; an id another page holds already stays with that page.
    void Add(BoundPage& page);
    // Passes the notification to the owning page; false when no page owns the id.
    bool Route(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam);
    // Every page, in the order they were added.
    const std::vector<BoundPage*>& Pages() const { return m_pages; }

private:
    std::map<UINT, BoundPage*> m_owners;  // pages not owned
    std::vector<BoundPage*> m_pages;      // not owned
};

}  // namespace tavik
