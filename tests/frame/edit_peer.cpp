// A plain window with one multi-line edit field that takes the keyboard focus when it starts,
// the way a user's text editor does. What the field holds is written to the file named on the
// command line (UTF-8) every 100 ms, so a test reads what another program pasted into it. It
// ends once a file OUTPUT_FILE.quit exists.
//   edit-peer.exe OUTPUT_FILE [TITLE]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT_PTR kWriteTimer = 1;
constexpr UINT kWriteIntervalMs = 100;
constexpr int kEditId = 100;

std::wstring g_outputPath;
HWND g_edit = nullptr;

void WriteText() {
    const int length = GetWindowTextLengthW(g_edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(g_edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), bytes, nullptr, nullptr);
    // Written beside and moved over, so a reader never sees half a file.
    const std::wstring temporary = g_outputPath + L".tmp";
    if (FILE* file = _wfopen(temporary.c_str(), L"wb")) {
        std::fwrite(utf8.data(), 1, utf8.size(), file);
        std::fclose(file);
        MoveFileExW(temporary.c_str(), g_outputPath.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_edit = CreateWindowExW(
                0, L"EDIT", L"",
                WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0,
                0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                GetModuleHandleW(nullptr), nullptr);
            SetTimer(window, kWriteTimer, kWriteIntervalMs, nullptr);
            return 0;
        case WM_SIZE:
            MoveWindow(g_edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
        case WM_ACTIVATE:
            SetFocus(g_edit);
            return 0;
        case WM_TIMER:
            if (wParam == kWriteTimer) {
                WriteText();
                if (GetFileAttributesW((g_outputPath + L".quit").c_str()) !=
                    INVALID_FILE_ATTRIBUTES) {
                    DestroyWindow(window);
                }
            }
            return 0;
        case WM_DESTROY:
            KillTimer(window, kWriteTimer);
            WriteText();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: edit-peer.exe OUTPUT_FILE [TITLE]\n");
        return 2;
    }
    g_outputPath = argv[1];
    const wchar_t* title = argc > 2 ? argv[2] : L"Edit Peer";
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TavikEditPeer";
    if (RegisterClassW(&windowClass) == 0) {
        return 1;
    }
    // At the screen's top left, clear of the main window centred on the screen.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_POPUP | WS_VISIBLE, 0, 0,
                                  300, 140, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    SetForegroundWindow(window);
    SetFocus(g_edit);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
