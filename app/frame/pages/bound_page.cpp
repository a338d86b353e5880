/*
 * Keeps the id-to-page table: Add registers a page's ids without displacing an earlier owner, and
 * Route sends each notification to that owner.
 */
#include "app/frame/pages/bound_page.h"

namespace tavik {

void PageRouter::Add(BoundPage& page) {
    m_pages.push_back(&page);
    for (const UINT id : page.ControlIds()) {
        m_owners.emplace(id, &page);
    }
}

bool PageRouter::Route(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    const auto owner = m_owners.find(controlId);
    if (owner == m_owners.end()) {
        return false;
    }
    owner->second->OnControlNotify(controlId, code, wParam, lParam);
    return true;
}

}  // namespace tavik
