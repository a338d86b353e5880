/*
 * Runs the firmware and software update jobs: a check fetches a version text, validates it and
 * compares it with the installed version, and a download fetches a zip and takes one named file
 * out of it. Firmware state for mouse and receiver lives in two TargetState records under m_lock,
 * written by Check and DownloadPackage on the worker and read through NewVersion and PackagePath.
 * A download uses the version its check stored, so a check for the same target has to succeed
 * first; a failed check leaves the version empty and the download then returns false.
 */
#include "app/update/update_jobs.h"

#include <system_error>
#include <utility>

#include "app/device/job_queue.h"
#include "app/update/package_unzip.h"

namespace tavik {

namespace fs = std::filesystem;

int UpdateResultTarget(FirmwareTarget target) {
    return target == FirmwareTarget::kMouse ? update_result::kMouse : update_result::kDongle;
}

fs::path DownloadAndUnpack(UpdateTransport& transport, const std::wstring& packageUrl,
                           const fs::path& folder, const std::wstring& packageName,
                           const std::wstring& wantedFile) {
    // Every filesystem step reports into this error_code instead of throwing; the outcome is
    // judged only by which files exist afterwards.
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path archive = folder / packageName;
    const fs::path unpacked = folder / wantedFile;
    // What an earlier attempt left must never pass for this download's file.
    fs::remove(archive, error);
    fs::remove(unpacked, error);
    // The transport's result is not looked at: since the archive was removed above, its existence
    // afterwards is what shows that a download happened.
    transport.Download(packageUrl, archive);
    if (!fs::exists(archive, error)) {
        return fs::path();
    }
    const UnpackReport report = UnpackPackage(archive, folder, {wantedFile});
    // An archive that could not be read as a zip stays on disk; one that opened is deleted whether
    // or not the wanted file came out of it.
    if (report.opened) {
        fs::remove(archive, error);
    }
    // For a mouse package of version 1.2 the wanted file is mouse_1.2_fota.fwpkg, and the result
    // is that name inside folder when extraction produced it.
    return fs::is_regular_file(unpacked, error) ? unpacked : fs::path();
}

FirmwareUpdateJobs::FirmwareUpdateJobs(UpdateServer server, fs::path downloadFolder,
                                       UpdateTransport& transport, FirmwareUpdateHost& host)
    : m_server(std::move(server)),
      m_downloadFolder(std::move(downloadFolder)),
      m_transport(transport),
      m_host(host) {}

bool FirmwareUpdateJobs::Run(int jobCode) {
    switch (jobCode) {
        case job::kMouseFirmwareCheck:
            return Check(FirmwareTarget::kMouse, true);
        case job::kReceiverFirmwareCheck:
            return Check(FirmwareTarget::kDongle, true);
        case job::kMouseFirmwareAutoCheck:
            // With automatic checks disabled an automatic job does nothing and reports false.
            return m_host.AutomaticChecksEnabled() && Check(FirmwareTarget::kMouse, false);
        case job::kReceiverFirmwareAutoCheck:
            return m_host.AutomaticChecksEnabled() && Check(FirmwareTarget::kDongle, false);
        case job::kMouseFirmwareDownload:
            return DownloadPackage(FirmwareTarget::kMouse);
        case job::kReceiverFirmwareDownload:
            return DownloadPackage(FirmwareTarget::kDongle);
        default:
            return false;
    }
}

// Returns a reference without locking; every caller holds m_lock while it uses the result.
FirmwareUpdateJobs::TargetState& FirmwareUpdateJobs::State(FirmwareTarget target) {
    return target == FirmwareTarget::kMouse ? m_mouse : m_dongle;
}

std::wstring FirmwareUpdateJobs::NewVersion(FirmwareTarget target) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return target == FirmwareTarget::kMouse ? m_mouse.newVersion : m_dongle.newVersion;
}

fs::path FirmwareUpdateJobs::PackagePath(FirmwareTarget target) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return target == FirmwareTarget::kMouse ? m_mouse.packagePath : m_dongle.packagePath;
}

bool FirmwareUpdateJobs::Check(FirmwareTarget target, bool manual) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Cleared first so that a check failing at any later step leaves no version for
        // DownloadPackage to use.
        State(target).newVersion.clear();
    }
    // Without a version read from the device there is nothing to compare with: a receiver
    // not read yet must never be offered every version there is.
    const std::wstring current = m_host.CurrentFirmwareVersion(target);
    if (current.empty()) {
        return false;
    }
    // The network fetch runs outside m_lock, so the UI thread's reads of the state never wait for
    // it.
    std::wstring body;
    if (!m_transport.FetchText(m_server.FirmwareVersionUrl(target), body)) {
        return false;
    }
    const std::optional<std::wstring> offered = AcceptVersionText(body, kMaxFirmwareVersionLength);
    if (!offered) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        State(target).newVersion = *offered;
    }
    // CompareVersions gives 1 when the offered version is higher: current 1.2 against offered 1.10
    // compares 10 with 2, so a newer-version result is posted. An equal or lower version on an
    // automatic mouse check posts nothing.
    if (CompareVersions(current, *offered) >= 1) {
        m_host.PostUpdateResult(target, manual ? update_result::kNewerVersionManual
                                               : update_result::kNewerVersionAutomatic);
    } else if (manual) {
        m_host.PostUpdateResult(target, update_result::kNoNewerVersion);
    } else if (target == FirmwareTarget::kDongle) {
        // Nothing new for the receiver: the mouse is looked at next.
        m_host.QueueJob(job::kMouseFirmwareAutoCheck);
    }
    return true;
}

bool FirmwareUpdateJobs::DownloadPackage(FirmwareTarget target) {
    std::wstring version;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Cleared before anything else, so PackagePath stays empty until this download succeeds.
        State(target).packagePath.clear();
        version = State(target).newVersion;
    }
    if (version.empty()) {
        return false;
    }
    const fs::path image = DownloadAndUnpack(
        m_transport, m_server.FirmwarePackageUrl(target, version), m_downloadFolder,
        FirmwarePackageName(target, version), FirmwareImageName(target, version));
    if (image.empty()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        State(target).packagePath = image;
    }
    // Posted only after packagePath is stored, so the UI thread reading PackagePath on this
    // message sees the new path.
    m_host.PostUpdateResult(target, update_result::kPackageReady);
    return true;
}

SoftwareUpdateJobs::SoftwareUpdateJobs(UpdateServer server, fs::path downloadFolder,
                                       UpdateTransport& transport)
    : m_server(std::move(server)),
      m_downloadFolder(std::move(downloadFolder)),
      m_transport(transport) {}

SoftwareUpdateJobs::CheckResult SoftwareUpdateJobs::Check(const std::wstring& currentVersion,
                                                          std::wstring& newVersion) {
    // Cleared so that newVersion is empty on kFailed, and Download with it then returns an empty
    // path.
    newVersion.clear();
    std::wstring body;
    if (!m_transport.FetchText(m_server.SoftwareVersionUrl(), body)) {
        return CheckResult::kFailed;
    }
    const std::optional<std::wstring> offered = AcceptVersionText(body, kMaxSoftwareVersionLength);
    if (!offered) {
        return CheckResult::kFailed;
    }
    newVersion = *offered;
    return CompareVersions(currentVersion, *offered) >= 1 ? CheckResult::kNewer
                                                          : CheckResult::kNotNewer;
}

fs::path SoftwareUpdateJobs::Download(const std::wstring& newVersion) {
    if (newVersion.empty()) {
        return fs::path();
    }
    return DownloadAndUnpack(m_transport, m_server.SoftwarePackageUrl(newVersion), m_downloadFolder,
                             SoftwarePackageName(newVersion), SoftwareInstallerName(newVersion));
}

}  // namespace tavik
