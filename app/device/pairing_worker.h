#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/device/clock.h"
#include "app/device/job_queue.h"
#include "app/device/thread_basic.h"

namespace tavik {

class HidDeviceManager;

// Job codes of the pairing worker.
namespace pairing_job {
constexpr int kStartPairing = 200;  // rebuild the device list, send the pairing command
constexpr int kCheckArrival = 100;  // a receiver interface arrived: is the mouse connected?
}  // namespace pairing_job

// Whether an arriving interface is the receiver's vendor interface, the one that comes back
// when the receiver restarts with a newly paired mouse: its upper-cased path holds "MI_01".
bool IsPairingInterfacePath(const std::string& path);

// The worker of the pairing dialog. Its jobs rebuild the device list and send the pairing
// command; between jobs it looks for the receiver's connection event. Pairing has succeeded
// on event 0x01 with byte 6 = 1, or when a wireless entry of the current type is connected
// after a receiver interface arrived; `paired` is then called once, on this worker's thread.
//
// It talks to the device only once `mainWorkerQuiet` says the main worker has stopped taking
// jobs (that worker acknowledges at a job boundary), so no report of a half-sent job
// interleaves with the pairing. Every wait observes Stop, so Stop returns well within a
// second; the dialog joins the worker before it is destroyed.
class PairingWorker : public CThreadBasic {
public:
    // The pause between two passes when nothing is queued.
    static constexpr int kPassIntervalMs = 2000;
    // The pause before each job's rebuild.
    static constexpr int kJobSettleMs = 100;
    // How often the wait for the main worker looks again.
    static constexpr int kQuietPollMs = 10;

    PairingWorker(HidDeviceManager& manager, std::function<bool()> mainWorkerQuiet,
                  std::function<void()> paired, std::shared_ptr<Clock> clock = SystemClock());
    ~PairingWorker() override;

    // Any thread; wakes the worker.
    void QueueJob(int jobCode);
    bool StartPairingWorker() { return Start(true, kPassIntervalMs); }
    bool Paired() const { return m_paired.load(); }
    // Whether the pairing command went out and the mouse answered it.
    bool PairingSent() const { return m_pairingSent.load(); }

protected:
    void run() override;

private:
    bool WaitForMainWorker();
    void RebuildDevices();
    void StartPairing();
    void CheckArrival();
    void CheckEvent();
    void Succeed();

    HidDeviceManager& m_manager;  // not owned
    std::function<bool()> m_mainWorkerQuiet;
    std::function<void()> m_onPaired;
    JobQueue m_jobs;
    std::atomic<bool> m_paired{false};
    std::atomic<bool> m_pairingSent{false};
};

}  // namespace tavik
