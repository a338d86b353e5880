/*
 * Reaches the update server through WinINet: each fetch or download uses a fresh CHttpGet or
 * CHttpDownload and succeeds only when it reports kCompleted.
 */
#include "app/update/wininet_transport.h"

#include "app/update/http_download.h"
#include "app/update/http_get.h"

namespace tavik {

bool WinInetTransport::FetchText(const std::wstring& url, std::wstring& text) {
    CHttpGet get;
    return get.Fetch(url, text) == CHttpGet::kCompleted;
}

bool WinInetTransport::Download(const std::wstring& url, const std::filesystem::path& target) {
    CHttpDownload download;
    return download.Download(url, target.wstring(), m_progressWindow) == CHttpDownload::kCompleted;
}

UpdateServer UpdateServerFromEnvironment(const std::wstring& softwareBase) {
    wchar_t value[512] = {};
    // A result of 0 means the variable is unset or empty, and 512 or more is the size needed for a
    // longer value; both leave the override empty so the catalogue's base stands.
    const DWORD length = GetEnvironmentVariableW(L"TAVIK_UPDATE_SERVER", value, 512);
    const std::wstring serverOverride =
        length > 0 && length < 512 ? std::wstring(value, length) : std::wstring();
    return UpdateServer::FromSoftwareBase(softwareBase, serverOverride);
}

}  // namespace tavik
