/*
 * Shows a hidden child process's console output in a small modal window. DoModal keeps the command
 * line and creates the window. InitUI builds the status text, progress bar and close button, then
 * starts the worker. The worker's run() launches the command with its standard output and error on
 * a pipe and turns each chunk it reads into a status text, a progress value, or a finished or
 * no-device result. The worker never touches controls: it stores the value under m_shownLock and
 * posts a WM_APP message, and the window's thread reads the stored value in OnWindowMessage.
 */
#include "app/update/upgrade_dlg.h"

#include <memory>
#include <vector>

#include "app/services/ui_state_controls.h"
#include "app/services/language_text.h"
#include "app/update/burn_output.h"
#include "orvo/buttons.h"
#include "orvo/manager.h"
#include "orvo/paint_manager.h"
#include "orvo/progress.h"
#include "orvo/text.h"

namespace tavik {

namespace {

// The worker's changes, applied by the window's thread.
constexpr UINT kStatusMessage = WM_APP + 41;
constexpr UINT kProgressMessage = WM_APP + 42;
constexpr UINT kShowProgressMessage = WM_APP + 43;
// The four messages are consecutive, so OnWindowMessage's range check from kStatusMessage to
// kFailedMessage covers them all; a new one placed outside that range would not call
// OpenDialogs::NoteChange.
constexpr UINT kFailedMessage = WM_APP + 44;

constexpr UINT kStatusId = 100;
constexpr UINT kProgressId = 101;
// kCloseId is what OnMessage compares against to recognise a click on the close button.
constexpr UINT kCloseId = 31;
constexpr int kUpdatingText = 611;
constexpr int kFinishedText = 612;
constexpr int kStartErrorText = 613;
constexpr int kNoDeviceText = 614;
// Each ReadFile hands ReadBurnChunk at most this many bytes, so one line of the tool's output can
// arrive split over two reads.
constexpr DWORD kChunkBytes = 1024;

// INVALID_HANDLE_VALUE is skipped as well as null, since some Windows calls report failure with it
// rather than with null.
struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The language text followed by the numeric Windows error; error 2, for example, gives the text of
// 613, a space and "2".
std::wstring StartErrorText(DWORD error) {
    return GetLanguageText(kStartErrorText) + L" " + std::to_wstring(error);
}

// Two calls with the system ANSI code page: the first asks for the length, the second fills a
// string of that size; a failed conversion yields an empty string.
std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) {
        return std::wstring();
    }
    const int length =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                            length);
    }
    return text;
}

// The same two-step conversion in the other direction, used for the program directory so the stop
// pattern has the encoding of the tool's raw output.
std::string ToAnsi(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                            length, nullptr, nullptr);
    }
    return bytes;
}

}  // namespace

UpgradeDlg::UpgradeDlg() = default;

// Stopping here as well as in OnDestroy ends the worker before the members that run() uses are
// destroyed.
UpgradeDlg::~UpgradeDlg() {
    Stop();
}

int UpgradeDlg::DoModal(HWND parent, const std::wstring& commandLine) {
    // Stored before the window is created, because InitUI starts the worker that reads it.
    m_commandLine = commandLine;
    GetPaintManager()->SetBackColor(Orvo::ColorRef(0x050505), Orvo::ColorRef(0x004BFF));
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (Create(parent, L"UpgradeDlg", kStyle, WS_EX_TOOLWINDOW,
               Orvo::CRect(0, 0, kWidth, kHeight)) == nullptr) {
        // -1 when the window cannot be created; otherwise the value ShowModal returns once the
        // dialog ends.
        return -1;
    }
    CenterWindow();
    return static_cast<int>(ShowModal(SW_SHOWNORMAL));
}

std::wstring UpgradeDlg::LastStatus() const {
    // The worker assigns m_status under the same lock, so a read never sees a half-assigned
    // string.
    std::lock_guard<std::mutex> guard(m_shownLock);
    return m_status;
}

int UpgradeDlg::LastProgress() const {
    std::lock_guard<std::mutex> guard(m_shownLock);
    return m_progress;
}

// Rectangles come from the client size. With 600 x 100, the status text spans x 30..570 and y
// 20..80, and the progress bar's height - 80 .. height - 20 works out to the same 20..80. The
// progress bar and close button are made visible only by kShowProgressMessage and kFailedMessage.
void UpgradeDlg::InitUI(const Orvo::CRect& client) {
    const int width = client.Width();
    const int height = client.Height();
    m_statusText = dynamic_cast<Orvo::MText*>(
        CreateControl(L"MText", kStatusId, Orvo::CRect(30, 20, width - 30, 80), L"", 1, 1));
    if (m_statusText != nullptr) {
        const std::wstring family = GetLanguageFontName();
        if (!family.empty()) {
            m_statusText->SetFontName(family.c_str());
        }
        m_statusText->SetFontWidth(16);
        m_statusText->SetTextColor(Orvo::Argb{0xFFFFFFFF});
        m_statusText->SetAlignment(1, 4);
    }
    m_progressBar = dynamic_cast<Orvo::MProgress*>(
        CreateControl(L"MProgress", kProgressId,
                      Orvo::CRect(30, height - 80, width - 30, height - 20), L"", 0, 1));
    m_closeButton = dynamic_cast<Orvo::CImageButton*>(CreateControl(
        L"CImageButton", kCloseId, Orvo::CRect(width - 30, 4, width - 4, 30), L"", 0, 1));
    if (m_closeButton != nullptr) {
        m_closeButton->SetImage(L"sysbtn_close.png", 4);
    }
    m_registration = std::make_unique<OpenDialogRegistration>(*this);
    // Started last, after every control pointer is set, so the worker's posts find their controls;
    // each handler still null-checks in case creation failed.
    Start(false, 30);
}

long UpgradeDlg::OnMessage(UINT controlId, UINT code, WPARAM wParam, LPARAM lParam) {
    constexpr UINT kClicked = 2;
    // Code 2 is the click notification; a click on the close button cancels the dialog, and
    // anything else goes to MDialog.
    if (controlId == kCloseId && code == kClicked) {
        DoCancel();
        return 1;
    }
    return MDialog::OnMessage(controlId, code, wParam, lParam);
}

// The messages carry no data: each case reads the latest stored value, so several posts queued
// before the window handles them show only the last status or progress.
LRESULT UpgradeDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= kStatusMessage && msg <= kFailedMessage) {
        OpenDialogs::NoteChange();
    }
    switch (msg) {
        case kStatusMessage:
            if (m_statusText != nullptr) {
                m_statusText->SetControlTitle(LastStatus().c_str());
                m_statusText->UpdateControl(TRUE);
            }
            return 0;
        case kProgressMessage:
            if (m_progressBar != nullptr) {
                m_progressBar->SetProgress(LastProgress());
                m_progressBar->UpdateControl(TRUE);
            }
            return 0;
        case kShowProgressMessage:
            if (m_progressBar != nullptr) {
                m_progressBar->SetControlVisible(1);
                m_progressBar->UpdateControl(TRUE);
            }
            return 0;
        case kFailedMessage:
            if (m_closeButton != nullptr) {
                m_closeButton->SetControlVisible(1);
                m_closeButton->UpdateControl(TRUE);
            }
            return 0;
        default:
            return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
}

LRESULT UpgradeDlg::OnDestroy() {
    Stop();
    m_registration.reset();
    return MDialog::OnDestroy();
}

void UpgradeDlg::PostStatus(const std::wstring& text) {
    {
        std::lock_guard<std::mutex> guard(m_shownLock);
        // Assigned under the lock but posted outside it, so LastStatus on the window thread never
        // waits on PostMessageW.
        m_status = text;
    }
    ::PostMessageW(m_hWnd, kStatusMessage, 0, 0);
}

void UpgradeDlg::PostProgress(int progress) {
    {
        std::lock_guard<std::mutex> guard(m_shownLock);
        m_progress = progress;
    }
    ::PostMessageW(m_hWnd, kProgressMessage, 0, 0);
}

void UpgradeDlg::run() {
    ::PostMessageW(m_hWnd, kShowProgressMessage, 0, 0);
    // kToolEnded (pipe closed, stop pattern seen, or loop left) is treated like kFinished: the
    // dialog closes with OK if IsRunning() still holds.
    const Outcome outcome = RunBurnTool();
    if (outcome == Outcome::kFailed) {
        // The text stays until the user closes the window.
        ::PostMessageW(m_hWnd, kFailedMessage, 0, 0);
        return;
    }
    if (IsRunning()) {
        DoOK();
    }
}

UpgradeDlg::Outcome UpgradeDlg::RunBurnTool() {
    // bInheritHandle TRUE makes both pipe ends inheritable; the read end is made private again
    // just below.
    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        PostStatus(StartErrorText(GetLastError()));
        return Outcome::kFailed;
    }
    // Wrapped at once so each early return closes both ends.
    Handle reader(readEnd);
    Handle writer(writeEnd);
    // Only the write end goes to the tool; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    // The tool gets this process's own standard input; only its output and error go through the
    // pipe.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command-line argument, so it gets a writable,
    // NUL-terminated copy rather than m_commandLine's buffer.
    std::vector<wchar_t> commandLine(m_commandLine.begin(), m_commandLine.end());
    commandLine.push_back(L'\0');
    // Inheritance must be TRUE here, or the tool would not receive the pipe's write end.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        PostStatus(StartErrorText(GetLastError()));
        return Outcome::kFailed;
    }
    // Kept only to be closed; the tool's end is learned from the pipe, not by waiting on the
    // process.
    Handle processHandle(process.hProcess);
    Handle threadHandle(process.hThread);
    // Without this copy closed, the read end would never report the tool's end.
    writer.reset();
    PostStatus(GetLanguageText(kUpdatingText));

    const std::string stopPattern = BurnStopPattern(ToAnsi(Orvo::Manager::GetProgramDirectory()));
    char buffer[kChunkBytes];
    while (IsRunning()) {
        DWORD read = 0;
        // ReadFile blocks until the tool writes. It fails or returns 0 bytes once every write end
        // is closed, which happens when the tool exits.
        if (!ReadFile(readEnd, buffer, kChunkBytes, &read, nullptr) || read == 0) {
            return Outcome::kToolEnded;
        }
        const std::string chunk(buffer, read);
        const BurnChunk meaning = ReadBurnChunk(chunk, stopPattern);
        switch (meaning.kind) {
            case BurnChunk::Kind::kProgress:
                PostProgress(meaning.progress);
                break;
            case BurnChunk::Kind::kFinished:
                PostStatus(GetLanguageText(kFinishedText));
                // Keeps the finished text on screen for a second before run() closes the dialog.
                SleepMs(1000);
                return Outcome::kFinished;
            case BurnChunk::Kind::kNoDevice:
                PostStatus(GetLanguageText(kNoDeviceText));
                return Outcome::kFailed;
            case BurnChunk::Kind::kText:
                PostStatus(FromAnsi(chunk));
                break;
        }
        // Checked after the chunk's own effect was posted, so a progress value or text that also
        // carries stop is still shown.
        if (meaning.stop) {
            return Outcome::kToolEnded;
        }
    }
    return Outcome::kToolEnded;
}

}  // namespace tavik
