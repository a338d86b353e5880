/*
 * Wraps a Win32 window in MWindow: it registers a window class of its own or a superclass of an
 * existing one, creates the window with the object as its creation parameter, and routes messages
 * to the virtual OnWindowMessage. Two static procedures find the object, WndProc through the
 * window's user data and ControlProc through a window property. Both set m_hWnd at WM_NCCREATE and
 * clear it at WM_NCDESTROY, after which OnDestroyMessage runs. Most other members are thin
 * wrappers that first check for a live handle and otherwise return FALSE, 0, null or -1. ShowModal
 * runs its own message loop and keeps the owner disabled while the window lives.
 */
#include "orvo/window.h"

#include "core_math.h"

#include "orvo/manager.h"

namespace Orvo {
namespace {

// Name of the window property under which ControlProc keeps the object pointer of a superclassed
// window.
constexpr wchar_t kControlProperty[] = L"Control";
// Style used by the Create overloads that take no style.
constexpr DWORD kDefaultStyle = 0x0000080B;

// Registering the same class a second time fails with ERROR_CLASS_ALREADY_EXISTS, which counts as
// success so every instance can call Create; GetLastError is read only when registration returned
// 0.
bool RegisterOrExists(const WNDCLASSEXW& windowClass) {
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Takes the remove bits out of a style word and puts the add bits in; false when nothing changed.
// Non-zero swpFlags then apply the frame change.
bool ModifyWindowLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
    // Example: style 0x0F, remove 0x03, add 0x10 gives (0x0F & ~0x03) | 0x10 = 0x1C.
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, index));
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) {
        return false;
    }
    SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(changed));
    // The fixed flags keep size, position, z-order and activation, so only the caller's flags
    // (such as SWP_FRAMECHANGED) take effect.
    if (swpFlags != 0) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

}  // namespace

bool MWindow::HasWindow() const {
    // IsWindow also rejects a stored handle whose window was already destroyed.
    return m_hWnd != nullptr && ::IsWindow(m_hWnd);
}

BOOL MWindow::ShowWindow(int cmd) {
    if (!HasHandle()) {
        return FALSE;
    }
    return ::ShowWindow(m_hWnd, cmd);
}

LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The base handling passes every message to m_oldWndProc, the base class procedure that
    // RegisterSuperClass saved.
    return ::CallWindowProcW(m_oldWndProc, m_hWnd, msg, wParam, lParam);
}

// 0 lets ShowModal translate and dispatch the message; non-zero means the message was consumed.
LRESULT MWindow::PreTranslateMessage(MSG*) {
    return 0;
}

void MWindow::OnDestroyMessage(HWND) {}

bool MWindow::RegisterWindowClass() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // CS_DBLCLKS is what makes the window receive double-click messages; the redraw flags repaint
    // it whole after a resize.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // Every window of the class shares the static WndProc, which looks up the object per window.
    windowClass.lpfnWndProc = &MWindow::WndProc;
    windowClass.hInstance = Manager::GetInstance();
    windowClass.lpszClassName = GetWindowClassName();
    return RegisterOrExists(windowClass);
}

bool MWindow::RegisterSuperClass() {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // System classes such as "EDIT" are found with a null instance; classes of this module are
    // tried next.
    if (!GetClassInfoExW(nullptr, GetSuperClassName(), &windowClass) &&
        !GetClassInfoExW(Manager::GetInstance(), GetSuperClassName(), &windowClass)) {
        return false;
    }
    // The base procedure is kept in the object, and OnWindowMessage forwards unhandled messages
    // through it.
    m_oldWndProc = windowClass.lpfnWndProc;
    windowClass.cbSize = sizeof(windowClass);
    // The copied class keeps the base's styles and brushes; only the procedure, instance and name
    // are replaced.
    windowClass.lpfnWndProc = &MWindow::ControlProc;
    windowClass.hInstance = Manager::GetInstance();
    windowClass.lpszClassName = GetWindowClassName();
    return RegisterOrExists(windowClass);
}

HWND MWindow::Create(HWND parent) {
    return Create(parent, L"MWindow", kDefaultStyle, 0, CRect(0, 0, 800, 600), nullptr);
}

HWND MWindow::Create(HWND parent, const RECT& rect) {
    return Create(parent, L"MWindow", kDefaultStyle, 0, rect, nullptr);
}

HWND MWindow::Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle,
                     const RECT& rect) {
    return Create(parent, title, style, exStyle, rect, nullptr);
}

HWND MWindow::Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle,
                     const RECT& rect, HMENU menu) {
    // A second Create returns the existing handle and ignores the new parent, style and rectangle.
    if (HasWindow()) {
        return m_hWnd;
    }
    m_hParent = parent;
    // A non-null superclass name selects superclassing, otherwise a class of its own is
    // registered.
    const bool registered =
        GetSuperClassName() != nullptr ? RegisterSuperClass() : RegisterWindowClass();
    if (!registered) {
        return nullptr;
    }
    // `this` travels as lpCreateParams and is bound at WM_NCCREATE; rect (10,20,110,70) gives
    // position 10,20 and size 100x50.
    const HWND created = CreateWindowExW(exStyle, GetWindowClassName(), title, style, rect.left,
                                         rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                         parent, menu, Manager::GetInstance(), this);
    // WndProc has stored the handle already; a window destroyed during creation leaves null.
    m_hWnd = created;
    // Runs once CreateWindowExW has returned, after the creation messages were handled.
    OnInitDialog();
    return created;
}

void MWindow::SetIcon(UINT resourceId) {
    if (!HasWindow()) {
        return;
    }
    const HINSTANCE instance = Manager::GetInstance();
    const auto load = [&](int metricX, int metricY) {
        // The same icon resource is loaded at the system's size for each kind, large then small.
        return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                             GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                             LR_DEFAULTCOLOR));
    };
    // An icon that fails to load leaves that slot of the window unchanged.
    if (HICON big = load(SM_CXICON, SM_CYICON)) {
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (HICON smallIcon = load(SM_CXSMICON, SM_CYSMICON)) {
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    }
}

DWORD MWindow::GetStyle() const {
    return HasHandle() ? static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)) : 0;
}

DWORD MWindow::GetExStyle() const {
    return HasHandle() ? static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)) : 0;
}

BOOL MWindow::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    // TRUE only when there is a handle and the style word actually changed.
    return HasHandle() && ModifyWindowLong(m_hWnd, GWL_STYLE, remove, add, swpFlags) ? TRUE : FALSE;
}

BOOL MWindow::ModifyExStyle(DWORD remove, DWORD add, UINT swpFlags) {
    return HasHandle() && ModifyWindowLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags) ? TRUE
                                                                                       : FALSE;
}

BOOL MWindow::GetClientRect(RECT* rect) const {
    return HasWindow() && rect != nullptr ? ::GetClientRect(m_hWnd, rect) : FALSE;
}

BOOL MWindow::GetWindowRect(RECT* rect) const {
    return HasWindow() && rect != nullptr ? ::GetWindowRect(m_hWnd, rect) : FALSE;
}

BOOL MWindow::SetWindowTextW(const wchar_t* text) {
    return HasWindow() ? ::SetWindowTextW(m_hWnd, text) : FALSE;
}

int MWindow::GetWindowTextW(std::wstring& out) const {
    out.clear();
    if (!HasWindow()) {
        return 0;
    }
    // The length excludes the terminator, so the buffer gets one more character for it.
    const int length = ::GetWindowTextLengthW(m_hWnd);
    if (length <= 0) {
        return 0;
    }
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(m_hWnd, text.data(), length + 1);
    // Trimming to the copied count drops the unused tail; "Hello" gives length 5, a buffer of 6
    // and 5 copied.
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    out = text;
    return copied;
}

int MWindow::GetWindowTextLengthW() const {
    // -1 tells "no window" apart from an empty title, which gives 0.
    return HasWindow() ? ::GetWindowTextLengthW(m_hWnd) : -1;
}

BOOL MWindow::EnableWindow(BOOL enable) {
    return HasWindow() ? ::EnableWindow(m_hWnd, enable) : FALSE;
}

BOOL MWindow::IsWindowEnabled() const {
    return HasWindow() ? ::IsWindowEnabled(m_hWnd) : FALSE;
}

BOOL MWindow::IsWindowVisible() const {
    return HasWindow() ? ::IsWindowVisible(m_hWnd) : FALSE;
}

BOOL MWindow::IsIconic() const {
    return HasWindow() ? ::IsIconic(m_hWnd) : FALSE;
}

BOOL MWindow::InvalidateRect(const RECT* rect, BOOL erase) {
    return HasWindow() ? ::InvalidateRect(m_hWnd, rect, erase) : FALSE;
}

HWND MWindow::SetCapture() {
    return HasWindow() ? ::SetCapture(m_hWnd) : nullptr;
}

BOOL MWindow::ReleaseCapture() {
    return HasWindow() ? ::ReleaseCapture() : FALSE;
}

HWND MWindow::SetFocus() {
    return HasWindow() ? ::SetFocus(m_hWnd) : nullptr;
}

UINT_PTR MWindow::SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc) {
    return HasWindow() ? ::SetTimer(m_hWnd, id, ms, proc) : 0;
}

BOOL MWindow::KillTimer(UINT_PTR id) {
    return HasWindow() ? ::KillTimer(m_hWnd, id) : FALSE;
}

BOOL MWindow::ClientToScreen(POINT* point) const {
    return HasWindow() && point != nullptr ? ::ClientToScreen(m_hWnd, point) : FALSE;
}

BOOL MWindow::ClientToScreen(RECT* rect) const {
    if (!HasWindow() || rect == nullptr) {
        return FALSE;
    }
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
    return TRUE;
}

BOOL MWindow::ScreenToClient(POINT* point) const {
    return HasWindow() && point != nullptr ? ::ScreenToClient(m_hWnd, point) : FALSE;
}

BOOL MWindow::ScreenToClient(RECT* rect) const {
    if (!HasWindow() || rect == nullptr) {
        return FALSE;
    }
    // The top-left corner is converted first; when that fails the bottom-right one is left as it
    // was.
    return ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->left)) &&
           ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

BOOL MWindow::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return HasWindow() ? ::SetWindowPos(m_hWnd, insertAfter, x, y, width, height, flags) : FALSE;
}

BOOL MWindow::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    return HasWindow() ? ::MoveWindow(m_hWnd, x, y, width, height, repaint) : FALSE;
}

BOOL MWindow::MoveWindow(const RECT& rect, BOOL repaint) {
    // Converts the corners to size: (10,10,50,30) moves to 10,10 with width 40 and height 20.
    return MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

UINT MWindow::ShowModal(int cmdShow) {
    if (!HasWindow()) {
        // -1 without a window; otherwise the wParam of a WM_CLOSE posted to the window, else 0.
        return static_cast<UINT>(-1);
    }
    const HWND window = m_hWnd;
    // With the owner disabled, input reaches only this window and windows outside the owner.
    const HWND owner = ::GetWindow(window, GW_OWNER);
    ::ShowWindow(window, cmdShow);
    if (owner != nullptr) {
        ::EnableWindow(owner, FALSE);
    }
    UINT result = 0;
    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    while (::IsWindow(window)) {
        // GetMessageW returns 0 for WM_QUIT and -1 on error.
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            // WM_QUIT is taken from the queue here, so it is posted again after the loop and the
            // outer loop ends too.
            quitCode = msg.wParam;
            break;
        }
        if (got < 0) {
            break;
        }
        // Only a posted WM_CLOSE passes this loop; a sent one goes straight to the window
        // procedure.
        if (msg.message == WM_CLOSE && msg.hwnd == window) {
            result = static_cast<UINT>(msg.wParam);
            // The owner must be enabled before this window goes, or activation would pass
            // to some other application's window.
            if (owner != nullptr) {
                ::EnableWindow(owner, TRUE);
                ::SetFocus(owner);
            }
        }
        // The loop ends once dispatching, usually of WM_CLOSE, has destroyed the window.
        if (PreTranslateMessage(&msg) == 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    // Covers loops that ended through WM_QUIT, an error or destruction without a posted WM_CLOSE;
    // enabling the owner a second time does no harm.
    if (owner != nullptr) {
        ::EnableWindow(owner, TRUE);
        ::SetFocus(owner);
    }
    if (quit) {
        ::PostQuitMessage(static_cast<int>(quitCode));
    }
    return result;
}

BOOL MWindow::DestroyWindow() {
    return HasWindow() ? ::DestroyWindow(m_hWnd) : FALSE;
}

void MWindow::CenterWindow(const MWindow* relativeTo) {
    if (!HasWindow()) {
        return;
    }
    const DWORD style = GetStyle();
    // Without an explicit reference, a child window centres on its parent and a top-level window
    // on its owner.
    HWND reference = relativeTo != nullptr ? relativeTo->GetSafeHwnd() : nullptr;
    if (reference == nullptr) {
        reference = (style & WS_CHILD) != 0 ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    RECT area;
    RECT center;
    // A child window is centred in its parent's client area, so its own rectangle is mapped into
    // the parent's coordinates.
    if ((style & WS_CHILD) != 0) {
        const HWND parent = ::GetParent(m_hWnd);
        if (parent == nullptr) {
            return;
        }
        ::GetClientRect(parent, &area);
        center = area;
        ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT*>(&window), 2);
    } else {
        const HWND monitorWindow = reference != nullptr ? reference : m_hWnd;
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        // rcWork is the monitor area without the taskbar, taken from the monitor nearest the
        // reference or from the window itself.
        GetMonitorInfoW(MonitorFromWindow(monitorWindow, MONITOR_DEFAULTTONEAREST), &info);
        area = info.rcWork;
        const DWORD referenceStyle =
            reference != nullptr ? static_cast<DWORD>(GetWindowLongPtrW(reference, GWL_STYLE)) : 0;
        // Only a visible, not minimised top-level window is a reference.
        const bool usable =
            reference != nullptr && (referenceStyle & (WS_VISIBLE | WS_MINIMIZE)) == WS_VISIBLE;
        if (usable) {
            ::GetWindowRect(reference, &center);
        } else {
            center = area;
        }
    }
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int x = 0;
    int y = 0;
    // The window's size, the box to centre on and the bounding area go to CoreMath::CenterInArea,
    // which writes x and y.
    CoreMath::CenterInArea(width, height,
                           CoreMath::Box{center.left, center.top, center.right, center.bottom},
                           CoreMath::Box{area.left, area.top, area.right, area.bottom}, x, y);
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MWindow::BringToTop() {
    if (!HasWindow()) {
        return;
    }
    const HWND foreground = ::GetForegroundWindow();
    const DWORD foregroundThread =
        foreground != nullptr ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    const DWORD ownThread = ::GetCurrentThreadId();
    // Attaching to the foreground thread's input lets SetForegroundWindow succeed from another
    // thread; the input is detached right after.
    if (foregroundThread != 0 && foregroundThread != ownThread) {
        ::AttachThreadInput(ownThread, foregroundThread, TRUE);
        ::AllowSetForegroundWindow(ASFW_ANY);
        ::SetForegroundWindow(m_hWnd);
        ::AttachThreadInput(ownThread, foregroundThread, FALSE);
    } else {
        ::SetForegroundWindow(m_hWnd);
    }
    ::ShowWindow(m_hWnd, ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
}

LRESULT MWindow::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return HasHandle() ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

BOOL MWindow::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return HasHandle() ? ::PostMessageW(m_hWnd, msg, wParam, lParam) : FALSE;
}

LRESULT CALLBACK MWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MWindow* self = nullptr;
    // WM_NCCREATE is the first message that carries CREATESTRUCTW, so m_hWnd is set before
    // WM_CREATE arrives and before Create returns.
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<MWindow*>(create->lpCreateParams);
        if (self != nullptr) {
            self->m_hWnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        // Messages sent before WM_NCCREATE find user data 0 and go to DefWindowProcW.
        self = reinterpret_cast<MWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (msg == WM_NCDESTROY && self != nullptr) {
        // The base procedure runs first; then the binding is cleared and OnDestroyMessage runs
        // last, so nothing uses self after it.
        const LRESULT result = ::CallWindowProcW(self->m_oldWndProc, hwnd, msg, wParam, lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->OnDestroyMessage(hwnd);
        return result;
    }
    if (self != nullptr) {
        return self->OnWindowMessage(msg, wParam, lParam);
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Binds the object the same way as WndProc but keeps it in the property kControlProperty, which
// leaves GWLP_USERDATA to the base class procedure.
LRESULT CALLBACK MWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MWindow* self = nullptr;
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<MWindow*>(create->lpCreateParams);
        if (self != nullptr) {
            self->m_hWnd = hwnd;
            ::SetPropW(hwnd, kControlProperty, self);
        }
    } else {
        self = static_cast<MWindow*>(::GetPropW(hwnd, kControlProperty));
    }
    if (msg == WM_NCDESTROY && self != nullptr) {
        const LRESULT result = ::CallWindowProcW(self->m_oldWndProc, hwnd, msg, wParam, lParam);
        ::RemovePropW(hwnd, kControlProperty);
        self->m_hWnd = nullptr;
        self->OnDestroyMessage(hwnd);
        return result;
    }
    if (self != nullptr) {
        return self->OnWindowMessage(msg, wParam, lParam);
    }
    // Messages that arrive before binding go to DefWindowProcW, not to the base class procedure.
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace Orvo
