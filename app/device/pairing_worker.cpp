/*
 * Runs the pairing of a wireless mouse through the receiver on its own thread while the main
 * device worker stays quiet. Each run call first waits until the supplied quiet check holds, then
 * either handles one queued job (start pairing or check arrival) or, with none queued, scans
 * pending notifications for a paired connection event. Both paths end in Succeed, which reports
 * pairing once through the paired callback.
 */
#include "app/device/pairing_worker.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "app/device/hid_device_manager.h"
#include "app/device/protocol_reports.h"

namespace tavik {

namespace {
constexpr int kWirelessMode = 1;
constexpr size_t kEventCodeByte = 5;
constexpr size_t kPairedByte = 6;
constexpr int kMaxReportsPerPass = 16;
}  // namespace

// Case-insensitive: a path containing "mi_01" matches as well as "MI_01".
bool IsPairingInterfacePath(const std::string& path) {
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find("MI_01") != std::string::npos;
}

PairingWorker::PairingWorker(HidDeviceManager& manager, std::function<bool()> mainWorkerQuiet,
                             std::function<void()> paired, std::shared_ptr<Clock> clock)
    : CThreadBasic(std::move(clock)),
      m_manager(manager),
      m_mainWorkerQuiet(std::move(mainWorkerQuiet)),
      m_onPaired(std::move(paired)) {}

PairingWorker::~PairingWorker() {
    Stop();
}

void PairingWorker::QueueJob(int jobCode) {
    m_jobs.Push(jobCode);
    WakeUp();
}

void PairingWorker::run() {
    if (!WaitForMainWorker()) {
        return;
    }
    int jobCode = 0;
    if (m_jobs.Pop(jobCode)) {
        if (jobCode == pairing_job::kStartPairing) {
            StartPairing();
        } else if (jobCode == pairing_job::kCheckArrival) {
            CheckArrival();
        }
        // Only one job is handled per call; waking again keeps later jobs from waiting out the
        // pause.
        if (!m_jobs.Empty()) {
            WakeUp();
        }
        return;
    }
    CheckEvent();
}

bool PairingWorker::WaitForMainWorker() {
    // An empty quiet function means no wait. A false SleepMs means a stop cut the wait short.
    while (m_mainWorkerQuiet && !m_mainWorkerQuiet()) {
        if (!SleepMs(kQuietPollMs)) {
            return false;
        }
    }
    // Checked again because the main worker may have gone quiet just as a stop was asked for.
    return !StopRequested();
}

void PairingWorker::RebuildDevices() {
    m_manager.RebuildDevices();
}

void PairingWorker::StartPairing() {
    if (!SleepMs(kJobSettleMs)) {
        return;
    }
    RebuildDevices();
    std::vector<DeviceEntry> entries;
    // GetDevices reports false when nothing of the current type is listed.
    if (StopRequested() || !m_manager.GetDevices(entries)) {
        // Nothing of the current type is attached: no command; the dialog waits for the user.
        return;
    }
    ReportBuffer report = PairingReport();
    // m_pairingSent is set only when the send succeeded.
    if (m_manager.SendCommand(report, true)) {
        m_pairingSent = true;
    }
}

void PairingWorker::CheckArrival() {
    if (!SleepMs(kJobSettleMs)) {
        return;
    }
    RebuildDevices();
    std::vector<DeviceEntry> entries;
    m_manager.GetDevices(entries);
    // Any wireless entry that reports connected counts as the paired mouse arriving.
    const bool connected = std::any_of(entries.begin(), entries.end(), [](const DeviceEntry& e) {
        return e.deviceMode == kWirelessMode && e.connectState == ConnectState::kConnected;
    });
    if (connected) {
        Succeed();
    }
}

void PairingWorker::CheckEvent() {
    if (m_manager.GetCurrentDevMode() != kWirelessMode) {
        return;
    }
    // The waiting reports are looked at in turn: the pairing event may sit behind others.
    for (int i = 0; i < kMaxReportsPerPass && !StopRequested(); ++i) {
        ReportBuffer report{};
        int deviceType = 0;
        // A report whose byte 1 is zero is treated as no more waiting notifications.
        if (!m_manager.ReadNotifications(report, deviceType) || report[1] == 0) {
            return;
        }
        if (report[1] == kEventMark && report[kEventCodeByte] == kEventConnection &&
            report[kPairedByte] == 1) {
            Succeed();
            return;
        }
    }
}

void PairingWorker::Succeed() {
    // exchange lets only the first success run the callback, even when CheckArrival and CheckEvent
    // both see the mouse.
    if (m_paired.exchange(true)) {
        return;
    }
    if (m_onPaired) {
        m_onPaired();
    }
    // The settle pause after the callback ignores whether a stop cut it short.
    SleepMs(kJobSettleMs);
}

}  // namespace tavik
