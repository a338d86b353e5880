#pragma once

#include <windows.h>

#include "app/update/update_jobs.h"

namespace tavik {

// The update jobs' way to the server in the program: WinINet, with the download's progress
// posted to a window.
class WinInetTransport : public UpdateTransport {
public:
    // `progressWindow` (may be null) receives message 1690 with the download's progress.
    explicit WinInetTransport(HWND progressWindow) : m_progressWindow(progressWindow) {}

    bool FetchText(const std::wstring& url, std::wstring& text) override;
    bool Download(const std::wstring& url, const std::filesystem::path& target) override;

private:
    HWND m_progressWindow;  // not owned
};

// The update server for the catalogue's software base, with TAVIK_UPDATE_SERVER applied.
UpdateServer UpdateServerFromEnvironment(const std::wstring& softwareBase);

}  // namespace tavik
