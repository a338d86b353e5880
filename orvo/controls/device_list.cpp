/*
 * Draws a panel of device cards, one per added device, keeping each device's info, loaded picture
 * and card rectangle in a record owned by m_devices. Only devices with state above zero get a card
 * slot from DeviceGeometry; the others get an empty rectangle and are skipped by drawing and hit
 * testing. Setters change records under m_itemLock and then ask for a full repaint, which lays the
 * cards out again and draws them into the bitmap cache. Each full repaint also saves the pixels
 * beneath the cards, so a hover change can restore and redraw just the two cards involved.
 * Releasing the button over a connected card selects it and sends kNotifyClicked.
 */
#include "orvo/device_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "item_fields.h"
#include "battery_gauge.h"
#include "control_paint.h"
#include "device_geometry.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {

namespace {

// Passed to DrawRoundRectange in two places; a hovered card has the first of them replaced by the
// manager's select colour.
constexpr Argb kCardColour{0x82050505};
constexpr Argb kWhite{0xFFFFFFFF};
constexpr int kCardRadius = 6;
constexpr int kModeFontSize = 16;
constexpr int kNameFontSize = 20;

// ToBox and ToRect only carry the same four edges between RECT and DeviceGeometry's box.
DeviceGeometry::Box ToBox(const RECT& rect) {
    return DeviceGeometry::Box{rect.left, rect.top, rect.right, rect.bottom};
}

CRect ToRect(const DeviceGeometry::Box& box) {
    return CRect(box.left, box.top, box.right, box.bottom);
}

void SetNamedCursor(const wchar_t* cursor) {
    ::SetCursor(::LoadCursorW(nullptr, cursor));
}

// Whether the face has a glyph for every character of the text. A face standing in for
// the cards' face may carry only Chinese, and GDI+ falls back to no other font.
bool FaceCovers(const wchar_t* face, const std::wstring& text) {
    // Empty text needs no glyphs, so the cards' face is kept for it.
    if (text.empty()) {
        return true;
    }
    // A memory DC is enough for looking up glyphs; if it cannot be made, the text counts as not
    // covered and the control's own font is used.
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        return false;
    }
    HFONT font = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH, face);
    bool covered = false;
    if (font != nullptr) {
        const HGDIOBJ previous = ::SelectObject(dc, font);
        std::vector<WORD> glyphs(text.size());
        // With GGI_MARK_NONEXISTING_GLYPHS a character the face lacks comes back as 0xFFFF; spaces
        // are excused from the check.
        if (::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                               GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR) {
            covered = true;
            for (size_t i = 0; i < text.size(); ++i) {
                if (glyphs[i] == 0xFFFF && text[i] != L' ') {
                    covered = false;
                    break;
                }
            }
        }
        ::SelectObject(dc, previous);
        ::DeleteObject(font);
    }
    ::DeleteDC(dc);
    return covered;
}

}  // namespace

// What callers read of a device, and what drawing it takes.
struct CDeviceList::DeviceRecord : DeviceInfo {
    // Owned by the record and freed with it; its size is read once at load so drawing does not ask
    // the image again.
    std::unique_ptr<Gdiplus::Image> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // In the same coordinates as m_rect; empty while the device is not connected.
    CRect card;
};

// These two labels stay until SetDevModeDesc replaces them.
CDeviceList::CDeviceList(MObject* parent, UINT id, const RECT& rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible),
      m_wiredText(L"\u6709\u7ebf\u6a21\u5f0f"),
      m_wirelessText(L"\u661f\u95ea\u6a21\u5f0f") {
    m_enabled = enabled != 0;
}

CDeviceList::~CDeviceList() = default;

// The image is owned by the manager's resource list and only borrowed here; there is none without
// a manager or with an empty name.
Gdiplus::Image* CDeviceList::SkinPicture(const wchar_t* fileName) {
    if (m_manager == nullptr || fileName == nullptr || *fileName == L'\0') {
        return nullptr;
    }
    ImgResInfo* info = m_manager->AddImgResInfo(fileName, 1);
    return info != nullptr ? info->image.get() : nullptr;
}

// The picture is loaded before the lock is taken, so reading the file never holds up painting or
// other setters. The index returned is the record's position and is no longer valid after
// ClearList.
int CDeviceList::AddDevice(const wchar_t* name, int type, const wchar_t* picturePath) {
    auto record = std::make_unique<DeviceRecord>();
    record->name = name != nullptr ? name : L"";
    record->type = type;
    if (picturePath != nullptr) {
        record->picture = MRender::LoadImageFromFileEx(picturePath, 0, 0);
        if (record->picture != nullptr) {
            record->pictureWidth = static_cast<int>(record->picture->GetWidth());
            record->pictureHeight = static_cast<int>(record->picture->GetHeight());
        }
    }
    int index = 0;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        m_devices.push_back(std::move(record));
        index = static_cast<int>(m_devices.size()) - 1;
    }
    UpdateControl(TRUE);
    return index;
}

void CDeviceList::ClearList() {
    // The records are swapped out under the lock and freed when doomed goes out of scope, after
    // the lock is released. The selection goes back to 0, not -1.
    std::vector<std::unique_ptr<DeviceRecord>> doomed;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        doomed.swap(m_devices);
        m_hover = -1;
        m_selected = 0;
    }
    // The bars are the window thread's; a list emptied elsewhere leaves them to the next
    // rebuild.
    if (m_manager == nullptr || m_manager->IsUiThread()) {
        if (CScrollVertical* vertical = GetScrollVertical()) {
            vertical->SetVisible(0);
        }
        if (CScrollHorizontal* horizontal = GetScrollHorizontal()) {
            horizontal->SetScrollMaxRange(0);
            horizontal->SetScrollCurrentPos(0);
        }
    }
    UpdateControl(TRUE);
}

// Callers must hold m_itemLock. Only the first record of a type is found, so with duplicate types
// the later ones are never updated by the type-based setters.
CDeviceList::DeviceRecord* CDeviceList::FirstOfType(int type) const {
    for (const auto& record : m_devices) {
        if (record->type == type) {
            return record.get();
        }
    }
    return nullptr;
}

void CDeviceList::SetAllDeviceState(int state) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        for (const auto& record : m_devices) {
            record->state = state;
        }
    }
    UpdateControl(TRUE);
}

void CDeviceList::SetDeviceState(int type, int mode, int state) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        DeviceRecord* record = FirstOfType(type);
        // A device whose state is 1 takes only mode 0 updates: SetDeviceState(type, 1, 2) on it
        // returns here, changing nothing and repainting nothing.
        if (record == nullptr || (record->state == 1 && mode != 0)) {
            return;
        }
        record->mode = mode;
        record->state = state;
    }
    UpdateControl(TRUE);
}

void CDeviceList::SetDeviceVersion(int type, int version) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        DeviceRecord* record = FirstOfType(type);
        if (record == nullptr) {
            return;
        }
        record->version = version;
    }
    UpdateControl(TRUE);
}

void CDeviceList::SetDeviceBattery(int type, int charging, int level) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        DeviceRecord* record = FirstOfType(type);
        if (record == nullptr) {
            return;
        }
        record->charging = charging;
        record->level = level;
    }
    UpdateControl(TRUE);
}

// Only connected devices count. The first connected device of the type wins, else the first
// connected device; with none connected the selection becomes -1. States {0, 2, 1} with types {A,
// B, A} and type A give index 2.
void CDeviceList::SetSelectDevice(int type) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        int firstConnected = -1;
        int chosen = -1;
        for (size_t i = 0; i < m_devices.size(); ++i) {
            if (m_devices[i]->state <= 0) {
                continue;
            }
            if (firstConnected < 0) {
                firstConnected = static_cast<int>(i);
            }
            if (m_devices[i]->type == type) {
                chosen = static_cast<int>(i);
                break;
            }
        }
        m_selected = chosen >= 0 ? chosen : firstConnected;
    }
    UpdateControl(TRUE);
}

// An out-of-range selection, such as the -1 left by SetSelectDevice, is reset to 0, so the first
// device's type comes back. An empty list also returns 0, which matches a device of type 0.
int CDeviceList::GetSelectDevice() {
    std::lock_guard<std::mutex> guard(m_itemLock);
    if (m_devices.empty()) {
        return 0;
    }
    if (m_selected < 0 || m_selected >= static_cast<int>(m_devices.size())) {
        m_selected = 0;
    }
    return m_devices[static_cast<size_t>(m_selected)]->type;
}

int CDeviceList::GetDeviceState(int type) const {
    std::lock_guard<std::mutex> guard(m_itemLock);
    const DeviceRecord* record = FirstOfType(type);
    return record != nullptr ? record->state : 0;
}

int CDeviceList::GetOnlineDevCount() const {
    std::lock_guard<std::mutex> guard(m_itemLock);
    int count = 0;
    for (const auto& record : m_devices) {
        count += record->state > 0 ? 1 : 0;
    }
    return count;
}

int CDeviceList::GetItemCount() const {
    std::lock_guard<std::mutex> guard(m_itemLock);
    return static_cast<int>(m_devices.size());
}

CRect CDeviceList::GetCardRect(int index) const {
    std::lock_guard<std::mutex> guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_devices.size())) {
        return CRect();
    }
    return m_devices[static_cast<size_t>(index)]->card;
}

int CDeviceList::GetHoverIndex() const {
    return ReadUnder(m_itemLock, m_hover);
}

int CDeviceList::GetSelectIndex() const {
    return ReadUnder(m_itemLock, m_selected);
}

CDeviceList::DeviceInfo CDeviceList::GetDeviceInfo(int index) const {
    std::lock_guard<std::mutex> guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_devices.size())) {
        return DeviceInfo();
    }
    // Returning DeviceInfo by value copies only the base part, so the picture and card rectangle
    // are left behind.
    return *m_devices[static_cast<size_t>(index)];
}

// The pointer is stored under the lock because DrawCards reads it under the same lock. No repaint
// is asked for here, so the image shows from the next paint on.
void CDeviceList::SetBatteryBkg(const wchar_t* fileName) {
    Gdiplus::Image* picture = SkinPicture(fileName);
    std::lock_guard<std::mutex> guard(m_itemLock);
    m_batteryBackground = picture;
}

void CDeviceList::SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargingFile) {
    Gdiplus::Image* level = SkinPicture(levelFile);
    Gdiplus::Image* charging = SkinPicture(chargingFile);
    std::lock_guard<std::mutex> guard(m_itemLock);
    m_levelImage = level;
    m_chargingImage = charging;
}

void CDeviceList::SetDevModeImage(const wchar_t* fileName) {
    Gdiplus::Image* picture = SkinPicture(fileName);
    std::lock_guard<std::mutex> guard(m_itemLock);
    m_modeImage = picture;
    // Half the image's width is kept as the frame width: a 120-pixel-wide image gives 60.
    m_modeFrameWidth = m_modeImage != nullptr ? static_cast<int>(m_modeImage->GetWidth()) / 2 : 0;
}

void CDeviceList::SetDevModeDesc(const wchar_t* wiredText, const wchar_t* wirelessText) {
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        m_wiredText = wiredText != nullptr ? wiredText : L"";
        m_wirelessText = wirelessText != nullptr ? wirelessText : L"";
    }
    UpdateControl(TRUE);
}

CRect CDeviceList::GetImageRect(int imageWidth, int imageHeight, const RECT& box) const {
    return ToRect(DeviceGeometry::FitPicture(imageWidth, imageHeight, ToBox(box)));
}

// Callers hold m_itemLock. Slots count only connected devices, so cards pack without gaps: states
// {1, 0, 2} put record 0 in slot 0 and record 2 in slot 1, and leave record 1's card empty.
void CDeviceList::LayOutCards() {
    int connected = 0;
    for (const auto& record : m_devices) {
        connected += record->state > 0 ? 1 : 0;
    }
    const DeviceGeometry::CardLayout layout =
        DeviceGeometry::ComputeCardLayout(connected, m_rect.Width(), m_rect.Height());
    int slot = 0;
    for (const auto& record : m_devices) {
        if (record->state <= 0) {
            record->card = CRect();
            continue;
        }
        record->card = ToRect(layout.Card(slot++, m_rect.left, m_rect.top));
    }
}

// Callers hold m_itemLock and must have laid the cards out. An only of -1 draws every card; any
// other value draws just that index, which is how a hover redraws a single card.
void CDeviceList::DrawCards(Gdiplus::Graphics& graphics, int only) {
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    // The cards' face, or the control's own where it lacks a character of the text.
    const auto fontFor = [&](const std::wstring& text, int size, int style) {
        Gdiplus::Font* font = nullptr;
        // FaceCovers makes a DC and a font on each call, so this runs once per text per card on
        // every paint.
        if (FaceCovers(kCardFont, text)) {
            font = GetPaintFont(kCardFont, size, style);
        }
        return font != nullptr ? font : GetPaintFont(nullptr, size, style);
    };
    Gdiplus::SolidBrush white{ControlPaint::GdiColor(kWhite)};
    Gdiplus::Pen frame{ControlPaint::GdiColor(kWhite), 1};

    BatteryIcons icons;
    // The battery gauge is drawn only when both the level and the charging images are set;
    // otherwise icons stays unset.
    if (m_levelImage != nullptr && m_chargingImage != nullptr) {
        icons.level = m_levelImage;
        icons.levelWidth = static_cast<int>(m_levelImage->GetWidth());
        icons.levelHeight = static_cast<int>(m_levelImage->GetHeight());
        icons.charging = m_chargingImage;
        icons.chargingWidth = static_cast<int>(m_chargingImage->GetWidth());
        icons.chargingHeight = static_cast<int>(m_chargingImage->GetHeight());
    }
    const int backgroundWidth =
        m_batteryBackground != nullptr ? static_cast<int>(m_batteryBackground->GetWidth()) : 0;
    const int backgroundHeight =
        m_batteryBackground != nullptr ? static_cast<int>(m_batteryBackground->GetHeight()) : 0;

    for (size_t i = 0; i < m_devices.size(); ++i) {
        const DeviceRecord& record = *m_devices[i];
        if (record.state <= 0 || record.card.IsRectEmpty() ||
            (only >= 0 && static_cast<int>(i) != only)) {
            continue;
        }
        // Control coordinates.
        CRect card = record.card;
        // Cards are stored in the coordinates of m_rect, but the graphics draws into the cache
        // bitmap, whose origin is the control's corner.
        card.OffsetRect(-m_rect.left, -m_rect.top);
        const bool hovered = static_cast<int>(i) == m_hover;
        MRender::DrawRoundRectange(&graphics, card.left, card.top, card.Width(), card.Height(),
                                   kCardRadius, hovered ? Manager::GetSelectColor() : kCardColour,
                                   2, kCardColour);

        if (record.picture != nullptr) {
            const CRect fitted = GetImageRect(record.pictureWidth, record.pictureHeight,
                                              ToRect(DeviceGeometry::PictureBox(ToBox(card))));
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
            graphics.DrawImage(
                record.picture.get(),
                Gdiplus::Rect(fitted.left, fitted.top, fitted.Width(), fitted.Height()), 0, 0,
                record.pictureWidth, record.pictureHeight, Gdiplus::UnitPixel);
            // Set back so the outline and text drawn next keep the default pixel offset.
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeDefault);
        }

        if (icons.IsSet()) {
            // The gauge and the mode box sit at fixed distances from the card's right edge, 230
            // and 150 pixels in, whatever the card's width.
            const int x = card.right - 230;
            const int y = card.top + 20;
            // A negative level draws no segments.
            const int segments = record.level < 0 ? 0 : DeviceGeometry::SegmentCount(record.level);
            DrawBatteryGauge(graphics, m_batteryBackground, backgroundWidth, backgroundHeight,
                             icons, x, y, segments, DeviceGeometry::ShowsLowMark(record.level), 0,
                             SegmentSource::kFixedStrip);
            // The charging icon shows only while charging is 1 in mode 0, placed just right of the
            // gauge background.
            if (record.charging == 1 && record.mode == 0) {
                MRender::DrawImageExact(&graphics, icons.charging,
                                        Gdiplus::Rect(x + backgroundWidth, card.top + 26,
                                                      icons.chargingWidth, icons.chargingHeight),
                                        0, 0, icons.chargingWidth, icons.chargingHeight);
            }
        }

        const Gdiplus::RectF modeBox(static_cast<Gdiplus::REAL>(card.right - 150),
                                     static_cast<Gdiplus::REAL>(card.top + 20), 80, 30);
        graphics.DrawRectangle(&frame, modeBox);
        // Mode 0 takes the wired text; any other mode takes the wireless text.
        const std::wstring& modeText = record.mode == 0 ? m_wiredText : m_wirelessText;
        ControlPaint::DrawLine(*this, graphics, fontFor(modeText, kModeFontSize, 0),
                               modeText.c_str(), modeBox, white);
        ControlPaint::DrawLine(
            *this, graphics, fontFor(record.name, kNameFontSize, kFontBold), record.name.c_str(),
            // At least 200 wide, as far as the card allows: a long name is not cut short.
            Gdiplus::RectF(static_cast<Gdiplus::REAL>(card.left + 20),
                           static_cast<Gdiplus::REAL>(card.bottom - 40),
                           static_cast<Gdiplus::REAL>(std::max(200, card.Width() - 40)), 30),
            white, Gdiplus::StringAlignmentNear);
    }
}

// The lambda runs only when the cache has to be redrawn. The cache bitmap is copied into the
// animate DC before any card is drawn, so that copy holds only what lies beneath the control. The
// layout and drawing then run under the lock.
void CDeviceList::DrawControl(HDC hdc, const RECT&) {
    ControlPaint::PaintCached(*this, hdc,
                              [&](Gdiplus::Graphics& graphics, HDC memory, int width, int height) {
                                  // The pixels under the cards, for a hover that redraws one card.
                                  if (HDC under = UpdateAnimateDC(hdc, width, height)) {
                                      ::BitBlt(under, 0, 0, width, height, memory, 0, 0, SRCCOPY);
                                  }
                                  std::lock_guard<std::mutex> guard(m_itemLock);
                                  LayOutCards();
                                  DrawCards(graphics);
                              });
}

namespace {

// What a card's drawing may touch, in control coordinates: the card, its outline's pen
// around it and the name line, which may run past a narrow card.
CRect CardDrawingArea(const CRect& card) {
    // Given in the card's own coordinates. For a card (0, 0, 150, 100) the name line spans 20 to
    // 220 across, because max(200, 110) is 200; the union is (0, 0, 220, 100), inflated to (-2,
    // -2, 222, 102).
    CRect area = CRect::Union(
        card, CRect(card.left + 20, card.bottom - 40,
                    card.left + 20 + std::max(200, card.Width() - 40), card.bottom - 10));
    area.InflateRect(2, 2);
    return area;
}

}  // namespace

// Returns false when the control needs a full update, a DC is missing or either bitmap no longer
// matches the control's size; the caller then repaints everything. Otherwise each named card's
// area is restored from the saved pixels and that card alone is redrawn under a clip.
bool CDeviceList::RedrawCardsInCache(int first, int second) {
    HDC cache = GetMemDC();
    HDC under = GetAnimateDC();
    const CSize size(m_rect.Width(), m_rect.Height());
    if (!GetUpdate() || cache == nullptr || under == nullptr || m_cache.GetSize() != size ||
        m_animateCache.GetSize() != size) {
        return false;
    }
    CRect repaint;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        std::vector<std::pair<int, CRect>> cards;
        for (int index : {first, second}) {
            if (index < 0 || index >= static_cast<int>(m_devices.size())) {
                continue;
            }
            const DeviceRecord& record = *m_devices[static_cast<size_t>(index)];
            if (record.state <= 0 || record.card.IsRectEmpty()) {
                continue;
            }
            CRect area = CardDrawingArea(record.card);
            area.OffsetRect(-m_rect.left, -m_rect.top);
            // Clipped to the bitmaps, so the blit never reads or writes outside them.
            area = CRect::Intersection(area, CRect(0, 0, size.cx, size.cy));
            ::BitBlt(cache, area.left, area.top, area.Width(), area.Height(), under, area.left,
                     area.top, SRCCOPY);
            cards.emplace_back(index, area);
        }
        Gdiplus::Graphics graphics(cache);
        for (const auto& [index, area] : cards) {
            graphics.SetClip(Gdiplus::Rect(area.left, area.top, area.Width(), area.Height()));
            DrawCards(graphics, index);
            graphics.ResetClip();
            CRect onWindow = area;
            onWindow.OffsetRect(m_rect.left, m_rect.top);
            // Each area goes back to window coordinates, and their union is the only part of the
            // window invalidated, without asking for the cache to be redrawn.
            repaint = CRect::Union(repaint, onWindow);
        }
    }
    if (!repaint.IsRectEmpty()) {
        UpdateControl(repaint, FALSE, FALSE);
    }
    return true;
}

BOOL CDeviceList::OnControlMouseMove(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    bool changed = false;
    bool overCard = false;
    int before = -1;
    int after = -1;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        // If the point is still inside the hovered card, the hover is kept without scanning;
        // otherwise every connected card is tested in order.
        before = m_hover;
        if (!m_rect.PtInRect(point)) {
            m_hover = -1;
        } else if (m_hover >= 0 && m_hover < static_cast<int>(m_devices.size()) &&
                   m_devices[static_cast<size_t>(m_hover)]->card.PtInRect(point)) {
            overCard = true;
        } else {
            m_hover = -1;
            for (size_t i = 0; i < m_devices.size(); ++i) {
                if (m_devices[i]->state > 0 && m_devices[i]->card.PtInRect(point)) {
                    m_hover = static_cast<int>(i);
                    overCard = true;
                    break;
                }
            }
        }
        changed = before != m_hover;
        after = m_hover;
    }
    // The cursor is set on every move, so it follows the card under the pointer.
    SetNamedCursor(overCard ? IDC_HAND : IDC_ARROW);
    // A hover change redraws only the old and new cards in the cache; when that cannot be done,
    // the whole control is repainted.
    if (changed && !RedrawCardsInCache(before, after)) {
        UpdateControl(TRUE);
    }
    return overCard ? TRUE : FALSE;
}

BOOL CDeviceList::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(m_itemLock);
    // The click is taken only over the hovered card; the selection does not change until the
    // button is released.
    if (m_hover >= 0 && m_hover < static_cast<int>(m_devices.size()) &&
        m_devices[static_cast<size_t>(m_hover)]->card.PtInRect(point)) {
        SetNamedCursor(IDC_HAND);
        return TRUE;
    }
    return FALSE;
}

BOOL CDeviceList::OnControlLButtonUp(UINT, POINT) {
    if (!m_enabled) {
        return FALSE;
    }
    bool notify = false;
    bool hadHover = false;
    {
        std::lock_guard<std::mutex> guard(m_itemLock);
        // Any valid hover becomes the selection, wherever the button was released; the
        // notification follows only for a connected device, after the repaint has been asked for.
        if (m_hover >= 0 && m_hover < static_cast<int>(m_devices.size())) {
            hadHover = true;
            m_selected = m_hover;
            notify = m_devices[static_cast<size_t>(m_hover)]->state > 0;
        }
    }
    if (!hadHover) {
        return FALSE;
    }
    SetNamedCursor(IDC_ARROW);
    UpdateControl(TRUE);
    if (notify) {
        SendMessageW(kNotifyClicked, 0, 0);
    }
    return TRUE;
}

long CDeviceList::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    // Scroll notifications from either bar repaint the control and are still passed on to MPanel.
    if (code == kNotifyScroll && (controlId == kVerticalBarId || controlId == kHorizontalBarId)) {
        UpdateControl(TRUE);
    }
    return MPanel::OnMessage(controlId, code, wParam, lParam);
}

// Returning FALSE reports the scroll as not handled.
BOOL CDeviceList::OnControlScroll(int, int, POINT) {
    // The cards stay where they are.
    return FALSE;
}

}  // namespace Orvo
