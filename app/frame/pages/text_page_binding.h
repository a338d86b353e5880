#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/config/shell.h"
#include "app/config/text_snippets.h"
#include "app/frame/pages/bound_page.h"
#include "app/frame/pages/control_adapters.h"
#include "app/frame/pages/page_controls.h"

namespace Orvo {
class MacroList;
class MControl;
class MTabLayout;
}  // namespace Orvo

namespace tavik {

class PageContext;

// The text tab: the snippet list, the selected snippet's content with its counter, and the
// buttons that make, delete, clear and save snippets, bound to the text page's logic.
class TextPageBinding : public BoundPage, private TextPageView {
public:
    // `refreshButtonPageTextChoices` refills the button page's snippet choices after a
    // snippet is made, deleted or renamed.
    TextPageBinding(PageContext& context, std::function<void()> refreshButtonPageTextChoices);
    ~TextPageBinding() override;

    void Create(Orvo::MTabLayout& tab);
    // The list and the selected snippet from the store; the examples come back when it holds
    // none.
    void Refresh();

    std::vector<UINT> ControlIds() const override;
    void OnControlNotify(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) override;
    void Layout(const Box& pageArea, double scale) override;
    void ApplyTexts() override;
    void EndInteraction() override;

private:
    NameListControl& TextList() override { return m_list; }
    void SetContentText(const std::wstring& text) override;
    std::wstring GetContentText() const override;
    void SetCounterText(const std::wstring& text) override;

    Orvo::MControl* At(UINT controlId) const;

    PageContext& m_context;  // not owned
    std::function<void()> m_refreshButtonPageTextChoices;
    PlatformShell m_shell;
    Orvo::MacroList* m_listControl = nullptr;  // not owned, as every control here
    NameListAdapter m_list{nullptr};
    mutable TextAdapter m_content{nullptr};
    TextAdapter m_counter{nullptr};
    std::map<UINT, Orvo::MControl*> m_controls;
    std::vector<std::pair<Orvo::MControlFont*, int>> m_fontSizes;  // size in design pixels
    LanguageLabels m_labels;
    bool m_refreshed = false;  // the store was read once: a mouse's settings are open
    std::unique_ptr<TextPage> m_logic;
};

}  // namespace tavik
