/*
 * MControlFont adds a title, text alignment, font settings, a text brush and image frames on top
 * of MControl. Fonts are built on demand and cached: one GDI font, one cloned GDI+ font family
 * keyed by name, GDI+ fonts keyed by family, size and style, and string formats keyed by alignment
 * and flags. Each setter that changes the font drops the GDI font and the paint fonts through
 * ClearGDIFont, so the next Get call rebuilds them from the current settings. The font family and
 * string formats are not dropped there; they are matched by their own keys.
 */
#include "orvo/control_font.h"

#include <cwchar>

#include "control_setters.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"

namespace Orvo {

// The text brush is built from m_textColor's initial value, so m_textColor must be declared before
// m_textBrush. The font name and size come from Manager's defaults.
MControlFont::MControlFont(MObject* parent, UINT id, const RECT& rect, const wchar_t* title,
                           int visible, int enabled, int responsive)
    : MControl(parent, id, rect, visible, enabled, responsive),
      m_title(title != nullptr ? title : L""),
      m_fontName(Manager::GetFontName()),
      m_fontSize(Manager::GetFontWidth()),
      m_textBrush(std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(m_textColor.Value()))) {}

MControlFont::~MControlFont() {
    ClearGDIFont();
}

void MControlFont::SetTextFont(const wchar_t* name) {
    SetFontName(name);
}

void MControlFont::SetTextColor(Argb colour) {
    m_textColor = colour;
    // Each colour change replaces the brush, so a pointer taken from the old brush is no longer
    // valid.
    m_textBrush = std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(colour.Value()));
}

int MControlFont::SetImage(UINT resourceId, const wchar_t* resourceType, int count) {
    if (m_manager == nullptr || count <= 0) {
        return 0;
    }
    // The manager keeps the image, and m_image only points into the manager's entry. The frame
    // size comes from that entry. A missing manager, a count of zero or less, or a failed load
    // returns 0 and leaves the fields as they were.
    ImgResInfo* info = m_manager->AddImgResInfo(resourceId, resourceType, count, 1);
    if (info == nullptr || info->image == nullptr) {
        return 0;
    }
    m_image = info->image.get();
    m_imageWidth = info->frameWidth;
    m_imageHeight = info->frameHeight;
    m_imageCount = count;
    m_imagePath = info->key;
    if (m_visible) {
        UpdateControl(TRUE);
    }
    return 1;
}

int MControlFont::SetImage(const wchar_t* fileName, int count) {
    // On success, LoadSkinFrames fills in the image and frame size. On failure, count and path
    // stay as they were and 0 is returned.
    if (!LoadSkinFrames(m_manager, fileName, count, m_image, m_imageWidth, m_imageHeight)) {
        return 0;
    }
    m_imageCount = count;
    m_imagePath = fileName;
    if (m_visible) {
        UpdateControl(TRUE);
    }
    return 1;
}

void MControlFont::SetControlTitle(const wchar_t* text) {
    SetTitle(text);
}

std::wstring MControlFont::GetControlTitle() const {
    return m_title;
}

void MControlFont::SetTitle(const wchar_t* text) {
    m_title = text != nullptr ? text : L"";
}

void MControlFont::SetAlignment(int horizontal) {
    m_hAlign = horizontal;
}

void MControlFont::SetVAlignment(int vertical) {
    m_vAlign = vertical;
}

void MControlFont::SetAlignment(int horizontal, int vertical) {
    m_hAlign = horizontal;
    m_vAlign = vertical;
}

void MControlFont::GetAlignment(int& horizontal, int& vertical) const {
    horizontal = m_hAlign;
    vertical = m_vAlign;
}

// A null family or a size of zero or less keeps the current value. The style is always replaced.
void MControlFont::SetFont(const wchar_t* family, int size, int style) {
    if (family != nullptr) {
        m_fontName = family;
    }
    if (size > 0) {
        m_fontSize = size;
    }
    m_fontStyle = style;
    ClearGDIFont();
}

void MControlFont::SetFontName(const wchar_t* family) {
    if (family == nullptr) {
        return;
    }
    m_fontName = family;
    ClearGDIFont();
}

void MControlFont::SetFontWidth(int size) {
    if (size <= 0) {
        return;
    }
    m_fontSize = size;
    ClearGDIFont();
}

void MControlFont::SetFontStyle(int style) {
    m_fontStyle = style;
    ClearGDIFont();
}

Gdiplus::FontFamily* MControlFont::GetFontFamily(const wchar_t* name) {
    const std::wstring wanted = name != nullptr ? name : m_fontName;
    // A cache hit needs the same name. On a miss, the old family is dropped even if the new lookup
    // fails, so a failure leaves nothing cached.
    if (m_fontFamily != nullptr && m_fontFamilyName == wanted) {
        return m_fontFamily.get();
    }
    m_fontFamily.reset();
    m_fontFamilyName.clear();
    if (m_manager == nullptr) {
        return nullptr;
    }
    Gdiplus::FontFamily* cached = m_manager->FindTempFont(wanted.c_str());
    if (cached == nullptr) {
        return nullptr;
    }
    // The manager's family is cloned, so this control owns its copy apart from the manager's
    // cache.
    m_fontFamily.reset(cached->Clone());
    m_fontFamilyName = wanted;
    return m_fontFamily.get();
}

HFONT MControlFont::GetGDIFont() {
    if (m_gdiFont != nullptr) {
        return m_gdiFont.get();
    }
    // Starts from the stock GUI font's description and then overrides face, size, charset and
    // style. The face name is cut to fit LF_FACESIZE and always ends with a terminator.
    LOGFONTW description = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    std::wcsncpy(description.lfFaceName, m_fontName.c_str(), LF_FACESIZE - 1);
    description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    // A negative height asks GDI for a character height in pixels rather than a cell height.
    description.lfHeight = -m_fontSize;
    description.lfCharSet = DEFAULT_CHARSET;
    if (m_fontStyle & kFontBold) {
        description.lfWeight += 700;
    }
    description.lfItalic = (m_fontStyle & kFontItalic) ? TRUE : FALSE;
    description.lfUnderline = (m_fontStyle & kFontUnderline) ? TRUE : FALSE;
    m_gdiFont.reset(::CreateFontIndirectW(&description));
    return m_gdiFont.get();
}

Gdiplus::Font* MControlFont::GetPaintFont(const wchar_t* name, int size, int style) {
    // A null name, a size of zero or less, or a negative style means the control's own value. For
    // example, GetPaintFont(nullptr, 0, -1) with m_fontSize 12 looks up (m_fontName, 12,
    // m_fontStyle).
    const std::wstring family = name != nullptr ? name : m_fontName;
    const int pixels = size > 0 ? size : m_fontSize;
    const int wantedStyle = style >= 0 ? style : m_fontStyle;
    for (const PaintFont& cached : m_paintFonts) {
        if (cached.size == pixels && cached.style == wantedStyle && cached.family == family) {
            return cached.font.get();
        }
    }
    Gdiplus::FontFamily* found = GetFontFamily(family.c_str());
    if (found == nullptr) {
        return nullptr;
    }
    auto font = std::make_unique<Gdiplus::Font>(found, static_cast<Gdiplus::REAL>(pixels),
                                                wantedStyle, Gdiplus::UnitPixel);
    // A font that failed to build is not cached, so a later call tries again.
    if (font->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    m_paintFonts.push_back(PaintFont{family, pixels, wantedStyle, std::move(font)});
    return m_paintFonts.back().font.get();
}

const Gdiplus::StringFormat* MControlFont::GetStringFormat(int hAlign, int vAlign, int flags) {
    for (const StringFormatEntry& cached : m_stringFormats) {
        if (cached.hAlign == hAlign && cached.vAlign == vAlign && cached.flags == flags) {
            return cached.format.get();
        }
    }
    auto format = std::make_unique<Gdiplus::StringFormat>();
    format->SetFormatFlags(flags);
    // hAlign 1 centres and 2 aligns far; vAlign 4 centres and 8 aligns far. Any other value aligns
    // near. Formats stay cached for the control's lifetime.
    format->SetAlignment(hAlign == 1   ? Gdiplus::StringAlignmentCenter
                         : hAlign == 2 ? Gdiplus::StringAlignmentFar
                                       : Gdiplus::StringAlignmentNear);
    format->SetLineAlignment(vAlign == 4   ? Gdiplus::StringAlignmentCenter
                             : vAlign == 8 ? Gdiplus::StringAlignmentFar
                                           : Gdiplus::StringAlignmentNear);
    m_stringFormats.push_back(StringFormatEntry{hAlign, vAlign, flags, std::move(format)});
    return m_stringFormats.back().format.get();
}

// The font family and string formats are kept, since they do not depend on size or style.
void MControlFont::ClearGDIFont() {
    m_gdiFont.reset();
    m_paintFonts.clear();
}

void MControlFont::SetImageCount(int count) {
    // A count of zero or less is ignored, so m_imageCount keeps its previous value.
    if (count > 0) {
        m_imageCount = count;
    }
}

}  // namespace Orvo
