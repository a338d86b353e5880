/*
 * Runs the profile dialog's import and export buttons: a file dialog picks the path, the profile
 * file functions read or write the store, and failures are shown to the user. Each import's result
 * and summary are kept so they can be read back afterwards.
 */
#include "app/config/profile_transfer.h"

#include <optional>
#include <string>

#include "app/config/dialogs.h"
#include "app/config/macro_page.h"
#include "app/config/page_context.h"
#include "app/config/profile_file.h"
#include "app/device/job_queue.h"

namespace tavik {

void ProfileTransfer::ImportProfile() {
    const std::optional<std::wstring> path =
        m_dialogs.ChooseFileToOpen(file_filter::ProfileImport());
    if (!path) {
        return;
    }
    // An unset lighting callback counts as a mouse with lighting.
    const ProfileFileDevice device{m_context.DeviceType(), !m_hasLighting || m_hasLighting()};
    // Cleared before each import so the counts shown describe this file only.
    m_lastSummary = ImportSummary{};
    // No job queue is handed over, so the import itself never queues job 5; this method queues it
    // below instead, before the result message is shown.
    m_lastResult = ImportProfileFile(m_context.Store(), m_context.CurrentProfile(), device, *path,
                                     nullptr, &m_lastSummary);
    // What was imported goes to the mouse while the user reads what was left out.
    if (m_lastResult == FileResult::kDone && device.deviceType <= kLastDeviceTypeSentAfterImport) {
        m_context.QueueJob(job::kSendAllSettings);
    }
    ShowImportResult(m_dialogs, m_lastResult, m_lastSummary);
}

void ProfileTransfer::ExportProfile(int profile) {
    const std::optional<std::wstring> path =
        m_dialogs.ChooseFileToSave(file_filter::ProfileExport());
    if (!path) {
        return;
    }
    const ProfileFileDevice device{m_context.DeviceType(), !m_hasLighting || m_hasLighting()};
    if (ExportProfileFile(m_context.Store(), profile, device, *path) != FileResult::kDone) {
        m_dialogs.Message(kFileExportTitleText, kFileNotSavedText);
    }
}

}  // namespace tavik
