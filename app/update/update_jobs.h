#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "app/update/update_versions.h"

namespace tavik {

// How the update jobs reach the server. The program uses WinINet; the tests use a local
// server or a script.
class UpdateTransport {
public:
    virtual ~UpdateTransport() = default;
    // Fetches a short text file; false when nothing usable arrived.
    virtual bool FetchText(const std::wstring& url, std::wstring& text) = 0;
    // Downloads into `target`, replacing it; false when the download failed or was cut short.
    virtual bool Download(const std::wstring& url, const std::filesystem::path& target) = 0;
};

// The values of message 1692 (to the main window) and 1825 (to the settings dialog).
namespace update_result {
constexpr int kMouse = 2;   // wParam of 1692
constexpr int kDongle = 3;  // wParam of 1692
constexpr int kNoNewerVersion = 0;
constexpr int kNewerVersionAutomatic = 1;
constexpr int kNewerVersionManual = 10;
constexpr int kPackageReady = 100;
}  // namespace update_result

int UpdateResultTarget(FirmwareTarget target);

// What the firmware jobs need from the main window; called on the device worker.
class FirmwareUpdateHost {
public:
    virtual ~FirmwareUpdateHost() = default;
    // The firmware version the last read of the device gave; empty before one.
    virtual std::wstring CurrentFirmwareVersion(FirmwareTarget target) = 0;
    // Posts 1692 with the target's wParam and `result`.
    virtual void PostUpdateResult(FirmwareTarget target, int result) = 0;
    virtual void QueueJob(int jobCode) = 0;
    // Whether the checks after a read (jobs 29 and 30) run; manual checks always do.
    virtual bool AutomaticChecksEnabled() = 0;
};

// The firmware jobs of the main window's worker: checks 27 to 30 and downloads 32 and 33.
// The new versions and package paths are written here on the worker and read by the UI
// thread after the message that announced them.
class FirmwareUpdateJobs {
public:
    FirmwareUpdateJobs(UpdateServer server, std::filesystem::path downloadFolder,
                       UpdateTransport& transport, FirmwareUpdateHost& host);

    // Runs one update job; true when it is one of these jobs and ran to its end.
    bool Run(int jobCode);

    std::wstring NewVersion(FirmwareTarget target) const;
    std::filesystem::path PackagePath(FirmwareTarget target) const;

private:
    struct TargetState {
        std::wstring newVersion;
        std::filesystem::path packagePath;
    };

    bool Check(FirmwareTarget target, bool manual);
    bool DownloadPackage(FirmwareTarget target);
    TargetState& State(FirmwareTarget target);

    const UpdateServer m_server;
    const std::filesystem::path m_downloadFolder;
    UpdateTransport& m_transport;  // not owned
    FirmwareUpdateHost& m_host;    // not owned
    mutable std::mutex m_lock;     // guards m_mouse, m_dongle
    TargetState m_mouse;
    TargetState m_dongle;
};

// Downloads `packageName` from `packageUrl` into `folder` (created with its parents),
// takes `wantedFile` out of it and deletes the archive. The full path of the file, or an
// empty path when it did not arrive.
std::filesystem::path DownloadAndUnpack(UpdateTransport& transport, const std::wstring& packageUrl,
                                        const std::filesystem::path& folder,
                                        const std::wstring& packageName,
                                        const std::wstring& wantedFile);

// The software jobs of the settings dialog's worker: 10 checks, 11 downloads.
class SoftwareUpdateJobs {
public:
    enum class CheckResult { kNewer, kNotNewer, kFailed };

    SoftwareUpdateJobs(UpdateServer server, std::filesystem::path downloadFolder,
                       UpdateTransport& transport);

    // Job 10: fetches the version; `newVersion` holds it when one was accepted.
    CheckResult Check(const std::wstring& currentVersion, std::wstring& newVersion);
    // Job 11: the unpacked installer's path, empty when it did not arrive.
    std::filesystem::path Download(const std::wstring& newVersion);

private:
    const UpdateServer m_server;
    const std::filesystem::path m_downloadFolder;
    UpdateTransport& m_transport;  // not owned
};

}  // namespace tavik
