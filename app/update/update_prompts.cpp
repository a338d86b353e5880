/*
 * Turns the firmware results posted by the update jobs into messages, questions and follow-up jobs
 * on the UI thread. Each result is routed by its target to OnMouseResult or OnDongleResult; an
 * accepted question queues the download job, and kPackageReady starts flashing. Two flags limit
 * the questions raised by automatic checks.
 */
#include "app/update/update_prompts.h"

#include <utility>

#include "app/device/job_queue.h"
#include "app/update/update_jobs.h"

namespace tavik {

std::wstring UpdateQuestion(const std::function<std::wstring(int)>& texts,
                            const std::wstring& newVersion) {
    // With text A for 582, text B for 583 and version 1.4, the question reads A:v1.4, B.
    return texts(update_text::kNewVersionBefore) + L":v" + newVersion + L", " +
           texts(update_text::kNewVersionAfter);
}

FirmwarePrompts::FirmwarePrompts(FirmwarePromptUi& ui, std::function<std::wstring(int)> texts)
    : m_ui(ui), m_texts(std::move(texts)) {}

void FirmwarePrompts::OnUpdateResult(int target, int result, const std::wstring& newVersion) {
    // A result that arrives while a box is open is lost here; nothing asks for it again.
    if (m_ui.IsMessageBoxOpen()) {
        return;
    }
    if (target == update_result::kMouse) {
        OnMouseResult(result, newVersion);
    } else if (target == update_result::kDongle) {
        OnDongleResult(result, newVersion);
    }
}

void FirmwarePrompts::OnMouseResult(int result, const std::wstring& newVersion) {
    const int title = update_text::kMouseFirmwareTitle;
    switch (result) {
        case update_result::kNoNewerVersion:
            m_ui.ShowMessage(title, m_texts(update_text::kLatestVersion));
            return;
        case update_result::kNewerVersionAutomatic:
        case update_result::kNewerVersionManual: {
            const bool automatic = result == update_result::kNewerVersionAutomatic;
            // A manual result always asks; an automatic one asks only until the mouse flag is
            // cleared.
            if (automatic && !m_mousePromptAllowed) {
                return;
            }
            if (!m_ui.Ask(title, UpdateQuestion(m_texts, newVersion))) {
                if (automatic) {
                    m_mousePromptAllowed = false;
                }
                return;
            }
            // Accepting while wireless only shows the cable message and keeps the flag, so the
            // next automatic result asks again.
            if (m_ui.IsWireless()) {
                m_ui.ShowMessage(title, m_texts(update_text::kConnectCableToUpdate));
                return;
            }
            if (automatic) {
                m_mousePromptAllowed = false;
            }
            m_ui.QueueUiJob(job::kMouseFirmwareDownload);
            return;
        }
        case update_result::kPackageReady:
            m_ui.StartFlash(FirmwareTarget::kMouse);
            return;
        default:
            return;
    }
}

void FirmwarePrompts::OnDongleResult(int result, const std::wstring& newVersion) {
    const int title = update_text::kDongleFirmwareTitle;
    switch (result) {
        case update_result::kNoNewerVersion:
            m_ui.ShowMessage(title, m_texts(update_text::kLatestVersion));
            return;
        case update_result::kNewerVersionAutomatic:
        case update_result::kNewerVersionManual: {
            // Unlike the mouse, the flag is cleared before asking, so the automatic receiver
            // question comes once whatever the answer is.
            if (result == update_result::kNewerVersionAutomatic) {
                if (!m_donglePromptAllowed) {
                    return;
                }
                m_donglePromptAllowed = false;
            }
            // Declining the receiver's update goes on to the mouse's check.
            m_ui.QueueUiJob(m_ui.Ask(title, UpdateQuestion(m_texts, newVersion))
                                ? job::kReceiverFirmwareDownload
                                : job::kMouseFirmwareAutoCheck);
            return;
        }
        case update_result::kPackageReady:
            m_ui.StartFlash(FirmwareTarget::kDongle);
            return;
        default:
            return;
    }
}

}  // namespace tavik
