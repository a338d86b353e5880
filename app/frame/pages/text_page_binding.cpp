/*
 * Builds the text tab's controls on a tab layout, keeps each one by id and connects them to a
 * TextPage object through the TextPageView this class implements. Create must run first: it makes
 * the controls, records each label's language text and each font user's design size, and only then
 * constructs the logic. Until then, Refresh and OnControlNotify do nothing. OnControlNotify turns
 * list, edit and button notifications into logic calls. Layout places every control from the page
 * area and scale, and ApplyTexts reapplies texts and fonts, refreshing the logic only after a
 * first Refresh has run.
 */
#include "app/frame/pages/text_page_binding.h"

#include "app/config/page_context.h"
#include "app/services/language_text.h"
#include "orvo/buttons.h"
#include "orvo/edit.h"
#include "orvo/lists.h"
#include "orvo/panel.h"
#include "orvo/picture.h"
#include "orvo/text.h"

namespace tavik {
namespace {

// Controls of the text tab.
constexpr UINT kBackground = 156;
constexpr UINT kCaption = 158;
constexpr UINT kListFrame = 159;
constexpr UINT kListHeading = 160;
constexpr UINT kListBackground = 161;
constexpr UINT kTextList = 162;
constexpr UINT kNewButton = 163;
constexpr UINT kDeleteButton = 164;
constexpr UINT kContentFrame = 165;
constexpr UINT kContentHeading = 166;
constexpr UINT kContentBackground = 167;
constexpr UINT kContentEdit = 168;
constexpr UINT kCharacterMapButton = 169;
constexpr UINT kClearButton = 170;
constexpr UINT kSaveButton = 171;
constexpr UINT kCounter = 172;

// Language texts.
constexpr int kSaveText = 38;
constexpr int kNewText = 353;
constexpr int kDeleteText = 354;
constexpr int kClearText = 404;
constexpr int kCaptionText = 450;
constexpr int kListHeadingText = 451;
constexpr int kContentHeadingText = 452;
constexpr int kCharacterMapTip = 453;

// Only the caption uses this size, and label() picks white text for it; every other label gets the
// secondary text colour.
constexpr int kCaptionSize = 18;
// The content edit's own background behind the typed text, and its text colour.
constexpr Orvo::ColorRef kEditBackground{0x0A0A0A};
constexpr Orvo::Argb kEditText{0xFFFFFFFF};
// Rounded corners of the page's framed areas, in pixels of the pictures.
constexpr int kAreaCorner = 10;

// The page's geometry is given from this point of the window, 30 pixels into the page area.
constexpr int kPageInset = 30;
// The list column is this much wider than its 310 design pixels, and the content column moves
// along, so that the English example names fit beside the rows' edit icon.
constexpr int kListWidening = 40;

}  // namespace

// Only stores the context and the callback. No control exists until Create, which passes the
// callback on to the TextPage.
TextPageBinding::TextPageBinding(PageContext& context,
                                 std::function<void()> refreshButtonPageTextChoices)
    : m_context(context), m_refreshButtonPageTextChoices(std::move(refreshButtonPageTextChoices)) {}

TextPageBinding::~TextPageBinding() = default;

void TextPageBinding::Create(Orvo::MTabLayout& tab) {
    // The picture is stored under its id even when creation failed. At then returns nullptr for
    // that id, and Layout skips it. The image is drawn as a nine-patch with kAreaCorner as its
    // corner size.
    const auto picture = [&](UINT pictureId, const wchar_t* image) {
        auto* made = MakeControl<Orvo::MPicture>(tab, L"MPicture", pictureId);
        if (made != nullptr) {
            made->SetImage(image, 1);
            made->SetShowMode(Orvo::kShowNinePatch, kAreaCorner);
        }
        m_controls[pictureId] = made;
    };
    // Each label is registered three times: with m_labels for its language text, in m_fontSizes so
    // Layout can scale its font, and in m_controls so Layout can place it.
    const auto label = [&](UINT labelId, int text, int size) {
        Orvo::MText* made =
            StyleText(MakeControl<Orvo::MText>(tab, L"MText", labelId), size,
                      size == kCaptionSize ? page_style::kWhite : page_style::kSecondaryText,
                      page_style::kLeft, false);
        m_labels.Add(made, text);
        m_fontSizes.emplace_back(made, size);
        m_controls[labelId] = made;
        return made;
    };
    // Buttons are registered like labels, but always at the body size and with the standard button
    // style.
    const auto button = [&](UINT buttonId, int text) {
        Orvo::MButton* made = StyleButton(MakeControl<Orvo::MButton>(tab, L"MButton", buttonId));
        m_labels.Add(made, text);
        m_fontSizes.emplace_back(made, page_style::kBodySize);
        m_controls[buttonId] = made;
    };

    picture(kBackground, L"img_area_bkg.png");
    label(kCaption, kCaptionText, kCaptionSize);
    picture(kListFrame, L"img_area_content.png");
    label(kListHeading, kListHeadingText, page_style::kHeadingSize);
    picture(kListBackground, L"img_area2.png");
    // The list is also kept in m_listControl because Layout sets its scale and EndInteraction
    // closes its row editor. The adapter at the next step wraps it even when creation failed.
    m_listControl = MakeControl<Orvo::MacroList>(tab, L"MacroList", kTextList);
    if (m_listControl != nullptr) {
        UseLanguageFont(*m_listControl);
        m_listControl->SetImage(L"img_list_bkg.png", 2);
        m_listControl->SetEditImage(L"btn_more.png", 4);
        m_listControl->EnableShowEdit(1);
        m_listControl->SetTextColor(page_style::kWhite);
        m_fontSizes.emplace_back(m_listControl, page_style::kBodySize);
    }
    m_list = NameListAdapter(m_listControl);
    m_controls[kTextList] = m_listControl;
    button(kNewButton, kNewText);
    button(kDeleteButton, kDeleteText);

    picture(kContentFrame, L"img_area_content.png");
    label(kContentHeading, kContentHeadingText, page_style::kHeadingSize);
    picture(kContentBackground, L"img_area2.png");
    // The edit accepts at most kSnippetLengthLimit characters. SetContentText and GetContentText
    // reach it only through the m_content adapter, while At finds it by id.
    auto* content = MakeControl<Orvo::MEdit>(tab, L"MEdit", kContentEdit);
    if (content != nullptr) {
        UseLanguageFont(*content);
        content->SetMultLineMode(true);
        content->SetLimitText(kSnippetLengthLimit);
        content->SetEditBKColor(kEditBackground);
        content->SetTextColor(kEditText);
        m_fontSizes.emplace_back(content, page_style::kBodySize);
    }
    m_content = TextAdapter(content);
    m_controls[kContentEdit] = content;
    auto* characterMap = MakeControl<Orvo::CImageButton>(tab, L"CImageButton", kCharacterMapButton);
    if (characterMap != nullptr) {
        characterMap->SetImage(L"img_btn_abc.png", 4);
    }
    m_controls[kCharacterMapButton] = characterMap;
    button(kClearButton, kClearText);
    button(kSaveButton, kSaveText);
    // The counter shows "0/0" until the logic writes a count. SetCounterText reaches it by id
    // rather than through m_counter.
    auto* counter =
        StyleText(MakeControl<Orvo::MText>(tab, L"MText", kCounter, L"0/0"), page_style::kBodySize,
                  page_style::kMutedText, page_style::kLeft, false);
    m_fontSizes.emplace_back(counter, page_style::kBodySize);
    m_counter = TextAdapter(counter);
    m_controls[kCounter] = counter;

    // The logic is made last, after every adapter points at its control, because it works on the
    // controls through this object's TextPageView. Until this line runs, OnControlNotify and
    // Refresh return without acting.
    m_logic = std::make_unique<TextPage>(m_context, m_shell, static_cast<TextPageView&>(*this),
                                         m_refreshButtonPageTextChoices);
}

// Setting m_refreshed here is what makes ApplyTexts repeat the refresh on each later language
// change.
void TextPageBinding::Refresh() {
    if (m_logic) {
        m_logic->RefreshTextPage();
        m_refreshed = true;
    }
}

void TextPageBinding::SetContentText(const std::wstring& text) {
    m_content.SetText(text);
}

std::wstring TextPageBinding::GetContentText() const {
    return m_content.GetText();
}

// The counter is looked up by id and cast to MControlFont; an id that was never created gives a
// null pointer to ShowText.
void TextPageBinding::SetCounterText(const std::wstring& text) {
    ShowText(dynamic_cast<Orvo::MControlFont*>(At(kCounter)), text);
}

// Returns nullptr for an id that was never stored, so callers test the result before using it.
Orvo::MControl* TextPageBinding::At(UINT controlId) const {
    const auto found = m_controls.find(controlId);
    return found != m_controls.end() ? found->second : nullptr;
}

// These are the ids OnControlNotify acts on; the pictures, labels and counter are not listed.
std::vector<UINT> TextPageBinding::ControlIds() const {
    return {kTextList,           kNewButton,   kDeleteButton, kContentEdit,
            kCharacterMapButton, kClearButton, kSaveButton};
}

// List and edit notifications return after their own codes. Every other control acts only on a
// click, which is dispatched to the matching logic handler.
void TextPageBinding::OnControlNotify(UINT controlId, UINT code, WPARAM, LPARAM lParam) {
    if (!m_logic) {
        return;
    }
    if (controlId == kTextList) {
        if (code == Orvo::kNotifyClicked) {
            m_logic->OnTextListClicked();
        } else if (code == Orvo::kNotifyEditClosed) {
            // lParam is the row whose editor closed.
            m_logic->OnTextListRenamed(static_cast<int>(lParam));
        }
        return;
    }
    if (controlId == kContentEdit) {
        if (code == Orvo::kNotifyEditAccepted) {
            m_logic->OnContentChanged();
        }
        return;
    }
    // Only the buttons remain past this point, and any code other than a click is ignored for
    // them.
    if (code != Orvo::kNotifyClicked) {
        return;
    }
    switch (controlId) {
        case kNewButton:
            m_logic->OnNewText();
            break;
        case kDeleteButton:
            m_logic->OnDeleteText();
            break;
        case kCharacterMapButton:
            m_logic->OnCharacterMap();
            break;
        case kClearButton:
            m_logic->OnClearText();
            break;
        case kSaveButton:
            m_logic->OnSaveText();
            break;
        default:
            break;
    }
}

// Every coordinate is the page origin plus truncated scaled design pixels. For example, at scale
// 1.25 t(50) is 62, so y1 is 62 below the top. y4 equals y2 and y5 equals y3, so the two columns
// line up.
void TextPageBinding::Layout(const Box& pageArea, double scale) {
    // t(n): design pixels at the window's scale, truncated.
    const auto t = [scale](int value) { return static_cast<int>(value * scale); };
    const int left = pageArea.left + kPageInset;
    const int top = pageArea.top;
    const int y1 = top + t(50);
    const int x1 = left + t(35);
    const int y2 = y1 + t(36);
    const int y3 = y2 + t(505);
    // The content column starts after the widened list column. With pageArea.left 0 and scale 1.0,
    // left is 30, x2 = 30 + 360 = 390 and x3 = 410.
    const int x2 = left + t(320 + kListWidening);
    const int x3 = x2 + t(20);
    const int y4 = y1 + t(36);
    const int y5 = y4 + t(505);
    // Save is the last 80 design pixels of the 360-wide content area, and clear is the same box
    // moved 90 to the left. At scale 1.0, save spans x3+280 to x3+360, clear spans x3+190 to
    // x3+270, and the counter spans x3+50 to x3+180.
    const Orvo::CRect save(x3 + t(280), y5, x3 + t(360), y5 + t(30));
    const Orvo::CRect clear(save.left - t(90), save.top, save.right - t(90), save.bottom);
    // Each entry pairs an id with its rectangle. The list's inner edge is offset by an unscaled 2
    // pixels from its background picture.
    const struct {
        UINT id;
        Orvo::CRect rect;
    } placed[] = {
        {kBackground, {left, top, left + t(1030), top + t(650)}},
        {kCaption, {left + t(15), top, left + t(200), top + t(40)}},
        {kListFrame, {left + t(15), y1, left + t(310 + kListWidening), y1 + t(590)}},
        {kListHeading, {x1, y1, x1 + t(150), y1 + t(36)}},
        {kListBackground, {x1, y2, x1 + t(255 + kListWidening), y2 + t(490)}},
        {kTextList, {x1 + 2, y2 + 2, x1 + t(253 + kListWidening), y2 + t(488)}},
        {kNewButton, {x1, y3, x1 + t(80), y3 + t(30)}},
        {kDeleteButton, {x1 + t(90), y3, x1 + t(90) + t(80), y3 + t(30)}},
        {kContentFrame, {x2, y1, x2 + t(400), y1 + t(590)}},
        {kContentHeading, {x2 + t(10), y1, x2 + t(150), y1 + t(36)}},
        {kContentBackground, {x3, y4, x3 + t(360), y4 + t(490)}},
        {kContentEdit, {x3 + t(10), y4, x3 + t(358), y4 + t(488)}},
        {kCharacterMapButton, {x3, y5, x3 + t(30), y5 + t(30)}},
        {kClearButton, clear},
        {kSaveButton, save},
        // The counter ends a gap before the clear button instead of running under it.
        {kCounter, {x3 + t(50), y5, clear.left - t(10), y5 + t(30)}},
    };
    // Ids whose control was not made give nullptr from At and are left unplaced.
    for (const auto& item : placed) {
        if (Orvo::MControl* control = At(item.id)) {
            control->SetRect(item.rect);
        }
    }
    // Font sizes use the same truncation; for example, the caption's 18 becomes 27 at scale 1.5.
    for (const auto& [control, size] : m_fontSizes) {
        if (control != nullptr) {
            control->SetFontWidth(t(size));
        }
    }
    if (m_listControl != nullptr) {
        m_listControl->SetScaleValue(static_cast<float>(scale));
    }
}

// The list, edit and counter carry no language text, so only their language font is reapplied
// here.
void TextPageBinding::ApplyTexts() {
    m_labels.Apply();
    for (const UINT fontUser : {kTextList, kContentEdit, kCounter}) {
        if (auto* control = dynamic_cast<Orvo::MControlFont*>(At(fontUser))) {
            UseLanguageFont(*control);
        }
    }
    if (Orvo::MControl* characterMap = At(kCharacterMapButton)) {
        // The tooltip is read again from the language texts so that it follows a language change.
        characterMap->SetTooltip(GetLanguageText(kCharacterMapTip).c_str());
    }
    // The examples are shown in the new language; before the first read of a mouse there is
    // no snippet store to show.
    if (m_refreshed) {
        Refresh();
    }
}

// Both editors are looked up first, and a missing control is skipped.
void TextPageBinding::EndInteraction() {
    if (m_listControl != nullptr) {
        m_listControl->HideEdit(1);
    }
    if (auto* content = dynamic_cast<Orvo::MEdit*>(At(kContentEdit))) {
        content->HideEdit();
    }
}

}  // namespace tavik
