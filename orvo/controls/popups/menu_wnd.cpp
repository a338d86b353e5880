/*
 * Builds popup menus out of MenuItem controls hosted in a MenuWnd popup window. AddMenu and
 * AddSeparator create items through the window's paint manager, and SetMenuPoint stacks them top
 * to bottom and sizes the window to fit. SetItemTitle, SetItemVisible, SetItemEnable and
 * SetItemCheck only queue a change per id, and InitUI applies those changes. Hovering an item that
 * has sub-entries opens a child MenuWnd beside it; the child builds its items from the copied
 * entries in its own InitUI. Every item notification is posted to the first menu's owner, and a
 * click closes that first menu, which takes the whole chain down with it.
 */
#include "orvo/menu_wnd.h"

#include "../../core/control_setters.h"
#include "../buttons/button_paint.h"
#include "orvo/paint_manager.h"
#include "orvo/render.h"

namespace Orvo {
namespace {

constexpr Argb kItemText = Argb(0xFF050505);
// Disabled items use this colour for both the title and the submenu chevron, instead of
// m_textColor.
constexpr Argb kItemDisabledText = Argb(0xFF808080);
constexpr Argb kSeparatorLine = Argb(0xFFD2D2D2);
// The style of MWindow::Create(parent), as a popup: an overlapped window whose caption is
// taken away after creation keeps a caption-high input area under Wine's X11 driver, so
// clicks below its first 12 pixels never arrive.
constexpr DWORD kMenuStyle = WS_POPUP | 0x0000080B;
// Marks a PendingChange field that no setter touched. InitUI applies check only when it differs
// from this value, but it acts on visible and enabled only when they are 0, so both 1 and this
// value leave the item as it was built.
constexpr int kNoChange = -1;

}  // namespace

// Three image frames: DrawControl picks frame m_state (0 to 2) while the item is enabled, and the
// last frame (2) while it is disabled.
MenuItem::MenuItem(MObject* parent, UINT id, const RECT& rect, const wchar_t* title, int visible,
                   int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_textColor = kItemText;
    m_imageCount = 3;
}

// Null when the parent is not a MenuWnd; ShowPopupMenu and the hover notification are then
// skipped.
MenuWnd* MenuItem::GetParentMenu() const {
    return dynamic_cast<MenuWnd*>(m_parent);
}

// A null text or icon is stored as an empty string. The entries become real items only when a
// submenu opens, because OpenSubMenu copies them into the child's m_initialEntries.
void MenuItem::AddSubMenu(const wchar_t* text, UINT id, const wchar_t* iconFile) {
    m_subEntries.push_back(SubMenuEntry{text != nullptr ? text : L"", id,
                                        iconFile != nullptr ? iconFile : L"", false});
    UpdateControl(TRUE);
}

void MenuItem::AddSubSeparator(UINT id) {
    m_subEntries.push_back(SubMenuEntry{L"", id, L"", true});
}

// Returns 1 only if the parent menu exists, the item has entries and OpenSubMenu succeeds; a
// submenu already open for this item also counts as success.
int MenuItem::ShowPopupMenu() {
    MenuWnd* menu = GetParentMenu();
    return menu != nullptr && HasSubMenu() && menu->OpenSubMenu(*this) ? 1 : 0;
}

void MenuItem::SetState(int state) {
    SetAndRepaint(*this, m_state, state, TRUE);
}

void MenuItem::SetCheck(int check) {
    SetControlCheck(check);
}

// The check value is normalised to 0 or 1, and the state drops back to RestingState so that a
// hover or press highlight does not stay after the change.
void MenuItem::SetControlCheck(int check) {
    m_check = check != 0 ? 1 : 0;
    m_state = RestingState();
    UpdateControl(TRUE);
}

void MenuItem::UncheckByGroup() {
    SetControlCheck(0);
}

// The image is not owned here; MenuWnd hands over the raw pointer it took from an ImgResInfo held
// by its paint manager.
void MenuItem::SetHoverImage(Gdiplus::Image* image, CSize size) {
    m_hoverImage = image;
    m_hoverImageSize = size;
}

void MenuItem::SetCheckImage(Gdiplus::Image* image, CSize size) {
    m_checkImage = image;
    m_checkImageSize = size;
}

void MenuItem::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    UpdateControl(TRUE);
}

// Moving outside the item restores the resting state. Moving inside shows state 1, except that an
// unchecked item that is pressed (state 2) stays pressed while dragged within it. The parent menu
// is told only on the move that enters the item; leaving just updates m_pointerInside.
BOOL MenuItem::OnControlMouseMove(UINT, POINT point) {
    if (!m_enabled || m_separator) {
        return FALSE;
    }
    const bool inside = PtInRect(point) != FALSE;
    if (!inside) {
        SetState(RestingState());
    } else if (m_state != 2 || m_check) {
        SetState(1);
    }
    if (inside != m_pointerInside) {
        m_pointerInside = inside;
        if (MenuWnd* menu = inside ? GetParentMenu() : nullptr) {
            menu->OnItemHovered(*this);
        }
    }
    return inside ? TRUE : FALSE;
}

// A press inside the item shows state 2 until the button is released or the pointer leaves.
BOOL MenuItem::OnControlLButtonDown(UINT, POINT point) {
    if (!m_enabled || m_separator || !PtInRect(point)) {
        return FALSE;
    }
    SetState(2);
    return TRUE;
}

// A release outside the item cancels the press. An item with sub-entries opens its submenu instead
// of reporting a click. kNotifyClicked is the code on which MenuWnd::OnMessage closes the first
// menu.
BOOL MenuItem::OnControlLButtonUp(UINT, POINT point) {
    if (!m_enabled || m_separator) {
        return FALSE;
    }
    if (!PtInRect(point)) {
        SetState(RestingState());
        return FALSE;
    }
    SetState(1);
    if (HasSubMenu()) {
        ShowPopupMenu();
        return TRUE;
    }
    SendMessageW(kNotifyClicked, 0, 0);
    return TRUE;
}

// A separator draws only its image, stretched, or a flat line. For other items, the hover band is
// inset by m_textInset - 2 on each side: with width 200 and inset 10, it runs from x 8 and is 184
// wide. The icon sits at inset + 4 and pushes the text right by its width + 6; with inset 10 and a
// 16 px icon, the icon is at 14 and the text starts at 36. The text box stops 24 px before the
// right inset, which leaves room for the chevron or the check mark.
void MenuItem::DrawControl(HDC hdc, const RECT&) {
    DrawCachedSlots(
        *this, hdc, 1, 0, [this](Gdiplus::Graphics& graphics, HDC, const RECT& box, int) {
            const int width = box.right - box.left;
            const int height = box.bottom - box.top;
            if (m_separator) {
                if (m_image != nullptr) {
                    MRender::DrawImageExact(&graphics, m_image, Gdiplus::Rect(0, 0, width, height),
                                            0, 0, static_cast<int>(m_image->GetWidth()),
                                            static_cast<int>(m_image->GetHeight()));
                } else {
                    Gdiplus::SolidBrush line{Gdiplus::Color(kSeparatorLine.Value())};
                    graphics.FillRectangle(&line, 0, 0, width, height);
                }
                return;
            }
            if (m_state != 0 && m_enabled) {
                const Gdiplus::Rect hover(m_textInset - 2, 0, width - 2 * (m_textInset - 2),
                                          height);
                if (m_hoverImage != nullptr) {
                    // Stretched as a nine-patch, so that its edges keep their width.
                    const RECT box = {hover.X, hover.Y, hover.X + hover.Width,
                                      hover.Y + hover.Height};
                    MRender::DrawImageFrame(&graphics, m_hoverImage, box, 0, 0, m_hoverImageSize.cx,
                                            m_hoverImageSize.cy, 6);
                } else {
                    Gdiplus::SolidBrush fill{Gdiplus::Color(m_hoverColor.Value())};
                    graphics.FillRectangle(&fill, hover);
                }
            }
            int textLeft = m_textInset + 4;
            if (m_image != nullptr && m_imageWidth > 0) {
                const int frame = m_enabled ? m_state : m_imageCount - 1;
                DrawStateImageFrame(*this, graphics, textLeft, (height - m_imageHeight) / 2, frame);
                textLeft += m_imageWidth + 6;
            }
            const RECT textBox = {textLeft, 0, width - m_textInset - 24, height};
            DrawControlText(*this, graphics, textBox, m_enabled ? m_textColor : kItemDisabledText,
                            m_title, 0, 4);
            if (HasSubMenu()) {
                // A chevron at the right edge says that the entry opens a submenu.
                const Gdiplus::Pen pen(
                    Gdiplus::Color((m_enabled ? m_textColor : kItemDisabledText).Value()), 1.5f);
                // The chevron is 4 px wide and 8 px tall, centred vertically, with its tip 6 px
                // short of the right inset.
                const int x = width - m_textInset - 10;
                const int y = height / 2;
                const Gdiplus::Point chevron[3] = {
                    Gdiplus::Point(x, y - 4), Gdiplus::Point(x + 4, y), Gdiplus::Point(x, y + 4)};
                graphics.DrawLines(&pen, chevron, 3);
            }
            // The check image is drawn only when one was supplied. It is right-aligned 4 px inside
            // the inset and centred vertically.
            if (m_check && m_checkImage != nullptr) {
                const int x = width - m_textInset - 4 - m_checkImageSize.cx;
                MRender::DrawImageExact(&graphics, m_checkImage,
                                        Gdiplus::Rect(x, (height - m_checkImageSize.cy) / 2,
                                                      m_checkImageSize.cx, m_checkImageSize.cy),
                                        0, 0, m_checkImageSize.cx, m_checkImageSize.cy);
            }
        });
}

// The parent object is the target of NotifyParent; the menu background is white.
MenuWnd::MenuWnd(MObject* parent) {
    m_parentObject = parent;
    SetBackColor(ColorRef(0xFFFFFF));
}

bool MenuWnd::Create(HWND owner, POINT point, UINT messageId, int width) {
    return Create(owner, point, messageId, nullptr, width);
}

// A width of 0 or less keeps the current m_width. The square starting rectangle is provisional,
// because SetMenuPoint resizes the window to the items' total height once m_hWnd exists. Only the
// first menu takes the foreground. MPopupWnd closes a popup when it loses activation, so the first
// menu must stay the active window while its submenus are open.
bool MenuWnd::Create(HWND owner, POINT point, UINT messageId, const wchar_t* backgroundImage,
                     int width) {
    m_owner = owner;
    m_messageId = messageId;
    if (width > 0) {
        m_width = width;
    }
    const CRect rect(point.x, point.y, point.x + m_width, point.y + m_width);
    if (MPopupWnd::Create(owner, L"Menu Window", kMenuStyle, 0, rect) == nullptr) {
        return false;
    }
    if (backgroundImage != nullptr) {
        LoadBKImage(backgroundImage);
        SetBackMode(1, 6);
    }
    if (m_parentMenu != nullptr) {
        // A submenu shows without taking the activation from its menu.
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return true;
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
    return true;
}

// The item is created by class name through the paint manager with an empty rectangle;
// SetMenuPoint places it later. Null is returned if the created control is not a MenuItem. The
// menu font applies only to items made after SetMenuFont.
MenuItem* MenuWnd::MakeItem(const wchar_t* text, UINT id) {
    MControl* control = m_PaintManager.CreateControl(this, L"MenuItem", id, CRect(), text, 1, 1);
    auto* item = dynamic_cast<MenuItem*>(control);
    if (item != nullptr) {
        item->SetFont(m_fontFace.c_str(), m_fontSize, m_fontStyle);
    }
    return item;
}

// Returns -1 in every case. An icon is loaded only for a non-empty file name, and each addition
// lays the whole menu out again.
int MenuWnd::AddMenu(const wchar_t* text, UINT id, const wchar_t* iconFile) {
    MenuItem* item = MakeItem(text, id);
    if (item != nullptr && iconFile != nullptr && *iconFile != L'\0') {
        item->SetImage(iconFile, 4);
    }
    SetMenuPoint();
    return -1;
}

// A resource id of -1 means the item has no icon.
int MenuWnd::AddMenu(const wchar_t* text, UINT id, UINT iconResourceId) {
    MenuItem* item = MakeItem(text, id);
    if (item != nullptr && iconResourceId != static_cast<UINT>(-1)) {
        item->SetImage(iconResourceId, L"PNG", 4);
    }
    SetMenuPoint();
    return -1;
}

void MenuWnd::AddSeparator(UINT id, const wchar_t* image) {
    MenuItem* item = MakeItem(L"", id);
    if (item != nullptr) {
        item->SetSeparator(1);
        if (image != nullptr && *image != L'\0') {
            item->SetImage(image, 1);
        }
    }
    SetMenuPoint();
}

// Keeps one pending record per id, so repeated setters merge into the same record. The returned
// reference points into m_pending and stays valid only until the next push_back.
MenuWnd::PendingChange& MenuWnd::ChangeFor(UINT id) {
    for (PendingChange& change : m_pending) {
        if (change.id == id) {
            return change;
        }
    }
    m_pending.push_back(PendingChange{id, L"", kNoChange, kNoChange, kNoChange});
    return m_pending.back();
}

// The title is only recorded here and applied by InitUI. There, an empty title counts as no
// change, so this call cannot clear a title.
void MenuWnd::SetItemTitle(UINT id, const wchar_t* title) {
    ChangeFor(id).title = title != nullptr ? title : L"";
}

void MenuWnd::SetItemVisible(UINT id, int visible) {
    ChangeFor(id).visible = visible;
}

void MenuWnd::SetItemEnable(UINT id, int enabled) {
    ChangeFor(id).enabled = enabled;
}

void MenuWnd::SetItemCheck(UINT id, int check) {
    ChangeFor(id).check = check;
}

// Returns false if the paint manager cannot load the file. The image reaches the items at the next
// SetMenuPoint, and only when set does it replace m_hoverColor.
bool MenuWnd::SetHoverImage(const wchar_t* fileName) {
    ImgResInfo* info = m_PaintManager.AddImgResInfo(fileName, 1);
    if (info == nullptr) {
        return false;
    }
    m_hoverImage = info->image.get();
    m_hoverImageSize = CSize(info->frameWidth, info->frameHeight);
    return true;
}

bool MenuWnd::SetCheckImage(const wchar_t* fileName) {
    ImgResInfo* info = m_PaintManager.AddImgResInfo(fileName, 1);
    if (info == nullptr) {
        return false;
    }
    m_checkImage = info->image.get();
    m_checkImageSize = CSize(info->frameWidth, info->frameHeight);
    return true;
}

// A null face falls back to Segoe UI. Items that already exist keep their font.
void MenuWnd::SetMenuFont(const wchar_t* face, int size, int style) {
    m_fontFace = face != nullptr ? face : L"Segoe UI";
    m_fontSize = size;
    m_fontStyle = style;
}

// Sub-entries are built first, so that the pending changes that follow can also target their ids.
// Clearing the entries keeps a second InitUI from adding them twice. Visible and enabled can only
// be turned off here. A new title drops the item's GDI font and repaints it. The final layout
// collapses any items that were hidden.
void MenuWnd::InitUI(const CRect&) {
    for (const MenuItem::SubMenuEntry& entry : m_initialEntries) {
        if (entry.separator) {
            AddSeparator(entry.id, nullptr);
        } else {
            AddMenu(entry.text.c_str(), entry.id, entry.iconFile.c_str());
        }
    }
    m_initialEntries.clear();
    for (const PendingChange& change : m_pending) {
        auto* item = dynamic_cast<MenuItem*>(m_PaintManager.GetControl(change.id));
        if (item == nullptr) {
            continue;
        }
        if (!change.title.empty()) {
            item->SetTitle(change.title.c_str());
            item->ClearGDIFont();
            item->UpdateControl(TRUE);
        }
        if (change.visible == 0) {
            item->SetVisible(0);
        }
        if (change.enabled == 0) {
            item->SetEnabled(0);
        }
        if (change.check != kNoChange) {
            item->SetCheck(change.check);
        }
    }
    SetMenuPoint();
}

void MenuWnd::UISize(const CRect& clientRect) {
    // A menu made wider or narrower after it was shown lays its items out at the new width
    // (its height stays the items' own).
    if (clientRect.Width() > 0 && clientRect.Width() != m_width) {
        m_width = clientRect.Width();
        SetMenuPoint();
    }
}

// Layout starts at the top margin, or at 2 when the margin is 0. A non-MenuItem control with id -1
// is drawn as a 1 px line and takes 4 px, as a separator does; other foreign controls are left
// alone. Hidden items get an empty rectangle and take no space. Example: margins 0, item height
// 24, item, separator, item gives y 2, 26, 30, 54 and a window height of 56. The window itself is
// resized only after it has been created.
void MenuWnd::SetMenuPoint() {
    int y = m_topMargin != 0 ? m_topMargin : 2;
    for (MControl* control : m_PaintManager.GetControls()) {
        auto* item = dynamic_cast<MenuItem*>(control);
        if (item == nullptr) {
            if (control->GetControlID() == static_cast<UINT>(-1)) {
                control->SetRect(CRect(m_textInset + 4, y + 1, m_width - 9, y + 2));
                y += 4;
            }
            continue;
        }
        if (!item->IsVisible()) {
            item->SetRect(CRect());
        } else if (item->IsSeparator()) {
            item->SetRect(CRect(m_textInset + 1, y + 1, m_width - 1, y + 2));
            y += 4;
        } else {
            // Normal items span the width minus 2 px on each side. They also receive the menu's
            // text inset, its hover image or colour, and its check image on every layout pass.
            item->SetRect(CRect(2, y, m_width - 2, y + m_itemHeight));
            y += m_itemHeight;
            item->SetTextInset(m_textInset);
            if (m_hoverImage != nullptr) {
                item->SetHoverImage(m_hoverImage, m_hoverImageSize);
            } else {
                item->SetHoverColor(m_hoverColor);
            }
            item->SetCheckImage(m_checkImage, m_checkImageSize);
        }
        item->UpdateControl(TRUE);
    }
    const int height = y + (m_bottomMargin != 0 ? m_bottomMargin : 2);
    if (m_hWnd != nullptr) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// Every notification, not only clicks, is posted with the receiving menu's own m_messageId, the
// original wParam and the item id as lParam. Because the message is posted, the owner handles it
// after this call returns.
long MenuWnd::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM) {
    // A submenu's entries speak for the menu it opened from, up to the first one.
    MenuWnd* root = RootMenu();
    if (root->m_owner != nullptr) {
        ::PostMessageW(root->m_owner, root->m_messageId, wParam, static_cast<LPARAM>(controlId));
    }
    if (code == kNotifyClicked) {
        // Closing the first menu destroys its submenus with it (they are owned windows).
        root->CloseWindow();
    }
    return 0;
}

// The menu unlinks itself from its parent only if the parent still points at it. It also orphans
// any open child, so that the child's own PostNcDestroy does not reach back into this deleted
// object. Menus are heap-allocated, as OpenSubMenu shows, so no member may be used after delete
// this.
LRESULT MenuWnd::PostNcDestroy() {
    if (m_parentMenu != nullptr && m_parentMenu->m_openSubMenu == this) {
        m_parentMenu->m_openSubMenu = nullptr;
        m_parentMenu->m_openSubMenuItem = 0;
    }
    if (m_openSubMenu != nullptr) {
        m_openSubMenu->m_parentMenu = nullptr;
    }
    delete this;
    return 0;
}

// If a click on a submenu activated it, the first menu would lose activation, and
// MPopupWnd::OnNcActivate would close it.
LRESULT MenuWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEACTIVATE && m_parentMenu != nullptr) {
        return MA_NOACTIVATE;
    }
    return MPopupWnd::OnWindowMessage(msg, wParam, lParam);
}

// Follows m_parentMenu links upward; the first menu is the one whose m_parentMenu is null.
MenuWnd* MenuWnd::RootMenu() {
    MenuWnd* menu = this;
    while (menu->m_parentMenu != nullptr) {
        menu = menu->m_parentMenu;
    }
    return menu;
}

void MenuWnd::CloseSubMenu() {
    if (m_openSubMenu != nullptr) {
        // Synchronous: its PostNcDestroy clears the pointer and deletes it.
        m_openSubMenu->DestroyWindow();
    }
}

// When the same item's submenu is already open, it is kept and not rebuilt. The corner sits at the
// item's top minus the top margin, so the child's first entry, which SetMenuPoint places at that
// margin, lines up with the item. Example: item top 50 and margin 0 (so 2) gives a client y of 48,
// and the first entry lands at 50. The x value is the right edge of the window in screen
// coordinates.
bool MenuWnd::OpenSubMenu(const MenuItem& item) {
    if (m_openSubMenu != nullptr && m_openSubMenuItem == item.GetControlID()) {
        return true;
    }
    CloseSubMenu();
    if (m_hWnd == nullptr || !item.HasSubMenu()) {
        return false;
    }
    // Beside the menu's right edge, its first entry level with the item.
    RECT window = {};
    ::GetWindowRect(m_hWnd, &window);
    POINT corner = {0, item.GetRect().top - (m_topMargin != 0 ? m_topMargin : 2)};
    ::ClientToScreen(m_hWnd, &corner);
    corner.x = window.right;
    auto* submenu = new MenuWnd(this);
    submenu->m_parentMenu = this;
    // Only the entries, the font, the item height, the margins, the hover colour and the width are
    // passed down; hover images, check images and the text inset are not.
    submenu->m_initialEntries = item.GetSubEntries();
    submenu->m_fontFace = m_fontFace;
    submenu->m_fontSize = m_fontSize;
    submenu->m_fontStyle = m_fontStyle;
    submenu->m_itemHeight = m_itemHeight;
    submenu->m_topMargin = m_topMargin;
    submenu->m_bottomMargin = m_bottomMargin;
    submenu->m_hoverColor = m_hoverColor;
    // Recorded before Create, so that a PostNcDestroy during a failed Create can find this link
    // and clear it.
    m_openSubMenu = submenu;
    m_openSubMenuItem = item.GetControlID();
    // Owned by this menu's window, so that it goes when this menu goes.
    if (!submenu->Create(m_hWnd, corner, m_messageId, m_width)) {
        // A window made and lost on the way deleted the submenu already (and said so).
        if (m_openSubMenu == submenu) {
            delete submenu;
        }
        m_openSubMenu = nullptr;
        m_openSubMenuItem = 0;
        return false;
    }
    return true;
}

// Hovering any other item closes the open submenu. Hovering the item whose submenu is already open
// leaves it open, because OpenSubMenu returns early.
void MenuWnd::OnItemHovered(const MenuItem& item) {
    if (m_openSubMenu != nullptr && m_openSubMenuItem != item.GetControlID()) {
        CloseSubMenu();
    }
    if (item.HasSubMenu()) {
        OpenSubMenu(item);
    }
}

}  // namespace Orvo
