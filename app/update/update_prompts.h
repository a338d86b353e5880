#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/update/update_versions.h"

namespace tavik {

// Language texts of the update messages.
namespace update_text {
constexpr int kMouseFirmwareTitle = 551;
constexpr int kDongleFirmwareTitle = 552;
constexpr int kLatestVersion = 580;
constexpr int kSoftwareUpdateTitle = 581;
constexpr int kNewVersionBefore = 582;
constexpr int kNewVersionAfter = 583;
constexpr int kInstallerNotStarted = 584;
constexpr int kConnectCableToUpdate = 592;
}  // namespace update_text

// "<582>:v<version>, <583>", the question before every update.
std::wstring UpdateQuestion(const std::function<std::wstring(int)>& texts,
                            const std::wstring& newVersion);

// What the answer to a firmware update result needs from the main window (UI thread).
class FirmwarePromptUi {
public:
    virtual ~FirmwarePromptUi() = default;
    // A message box is already open: results are dropped, not deferred.
    virtual bool IsMessageBoxOpen() = 0;
    virtual void ShowMessage(int titleText, const std::wstring& message) = 0;
    // A two-button question; true only for the accepting answer.
    virtual bool Ask(int titleText, const std::wstring& question) = 0;
    virtual bool IsWireless() = 0;
    virtual void QueueUiJob(int jobCode) = 0;
    virtual void StartFlash(FirmwareTarget target) = 0;
};

// Answers message 1692 on the UI thread: the messages and questions of a firmware check, the
// downloads they start and the flashing a downloaded package starts. The questions after an
// automatic check come at most once per run for each of mouse and receiver.
class FirmwarePrompts {
public:
    FirmwarePrompts(FirmwarePromptUi& ui, std::function<std::wstring(int)> texts);

    void OnUpdateResult(int target, int result, const std::wstring& newVersion);

    bool MousePromptAllowed() const { return m_mousePromptAllowed; }
    bool DonglePromptAllowed() const { return m_donglePromptAllowed; }

private:
    void OnMouseResult(int result, const std::wstring& newVersion);
    void OnDongleResult(int result, const std::wstring& newVersion);

    FirmwarePromptUi& m_ui;  // not owned
    std::function<std::wstring(int)> m_texts;
    bool m_mousePromptAllowed = true;
    bool m_donglePromptAllowed = true;
};

}  // namespace tavik
