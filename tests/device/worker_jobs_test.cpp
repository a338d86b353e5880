/*
 * Drives DeviceWorker through the shared worker fixture and checks what each job writes to the
 * simulated mouse, what the window is told, and how the job queue behaves. Most tests step the
 * worker with RunPass, RunPasses or RunQueue on the test thread, and measure sleeps through the
 * fixture clock's SleptMs. Three tests start the worker thread and wait with WaitUntil instead;
 * WorkerStopTest gives the worker the system clock. Sent reports are compared as hex strings from
 * SentCommands, usually by prefix. Tests clear the command log and window record before the step
 * they check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

#include "tests/device/worker_fixture.h"

namespace tavik {
namespace {

using sim::SimDevice;
using sim::SimFault;

// Waits in real time for a condition that a running worker makes true; the bound only keeps
// a broken build from hanging the suite.
template <typename Predicate>
bool WaitUntil(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Eight-byte event report with the event code at byte 5 and its values at bytes 6 and 7; second
// defaults to 0. The same byte positions are read back by the notification checks.
std::vector<unsigned char> EventReport(unsigned char code, unsigned char first,
                                       unsigned char second = 0) {
    return {0x06, 0xFA, 0x00, 0x00, 0x00, code, first, second};
}

class WorkerJobsTest : public test::WorkerTest {
protected:
    // Start-up with the light records in place, so that every job has something to send.
    void StartUpWithLights() {
        StartUp();
        ASSERT_TRUE(m_worker->Connection().DataRead());
        ASSERT_TRUE(m_database.EnsureDefaultLights(m_worker->MouseState().currentProfile));
        RunQueue();
        m_simulator->ClearReceivedCommands();
        m_window.Clear();
    }

    // The first report a job sends, as hex; empty when it sends nothing.
    std::string FirstCommandOf(int jobCode) {
        // Runs a single pass, so only the job's own reports are seen. Jobs it queues stay for the
        // caller to drain.
        m_simulator->ClearReceivedCommands();
        m_worker->QueueJob(jobCode);
        m_worker->RunPass();
        std::vector<std::string> sent = SentCommands();
        return sent.empty() ? std::string() : sent.front();
    }

    // The worker answers: a job reaches the mouse and an event gets handled.
    void ExpectResponsive() {
        // Faults are cleared first, so whatever a case injected cannot make this check fail.
        m_simulator->ClearFaults();
        m_simulator->ClearReceivedCommands();
        m_worker->QueueJob(job::kSendReportRate);
        RunQueue();
        const std::vector<std::string> sent = SentCommands();
        ASSERT_FALSE(sent.empty());
        // Seventeen characters are six bytes in hex with their five spaces. The last report the
        // report-rate job sends must begin with them.
        EXPECT_EQ(sent.back().substr(0, 17), "06 13 02 00 00 02");
        // A second drain runs anything the job queued before the window log is cleared.
        RunQueue();
        m_window.Clear();
        m_simulator->PressDpiButton();
        // Three passes give the DPI report time to be read. Exactly one SelectDpiStage shows it
        // was handled once.
        RunPasses(3);
        EXPECT_EQ(m_window.CallsOf("SelectDpiStage").size(), 1u);
    }
};

TEST_F(WorkerJobsTest, FirstReadLoadsTheProfileReadsTheMouseAndRefreshesThePages) {
    // The device list is refreshed directly rather than through StartUp, so the first read is the
    // test's own.
    m_worker->Connection().RefreshDevices();
    m_window.Clear();
    m_worker->QueueJob(job::kFirstRead);
    m_worker->RunPass();

    EXPECT_TRUE(m_worker->Connection().DataRead());
    EXPECT_NE(m_worker->MouseState().currentProfile, 0);
    EXPECT_EQ(m_worker->MouseState().mouseVersion, L"1.2.5");
    const std::vector<std::string> calls = m_window.Calls();
    ASSERT_GE(calls.size(), 4u);
    // The four page refreshes must be the last window calls, in this order.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"RefreshButtonPage", "RefreshMacroPage",
                                        "RefreshPerformancePage", "RefreshLightPage"}));
    // The read queues the macro upload and the firmware check itself.
    EXPECT_EQ(m_worker->Jobs().Snapshot(),
              (std::vector<int>{job::kMouseFirmwareAutoCheck, job::kSendMacros}));

    // A second first read does nothing once the mouse has been read.
    RunQueue();
    // After the queued jobs are drained, a repeated first read must write nothing.
    m_simulator->ClearReceivedCommands();
    m_worker->QueueJob(job::kFirstRead);
    m_worker->RunPass();
    EXPECT_TRUE(SentCommands().empty());
}

// A job code and the expected prefix of its first report.
struct DispatchCase {
    int jobCode;
    const char* firstCommand;  // prefix of the first report sent; "" for none
};

TEST_F(WorkerJobsTest, EveryJobCodeRunsItsOperation) {
    StartUpWithLights();
    const DispatchCase cases[] = {
        {job::kSendAllSettings, "06 13 05 00 00 01"},
        {job::kSendMacros, "06 31"},
        {job::kSendKeyTable, "06 12 20 00 00"},
        {job::kSendLight, "06 21 20 00 00 01 01"},
        {job::kSendDpiStages, "06 13 05 00 00 01"},
        {job::kSendDpiColors, "06 21 20 00 00 01 04"},
        {job::kSendReportRate, "06 13 02 00 00 02"},
        {job::kSendSensorFlag, "06 13 02 00 00 07"},
        {job::kSendButtonRespondTime, "06 13 02 00 00 0a"},
        {job::kSendScrollFlag, "06 13 04 00 00 05"},
        {job::kSendLiftoffHeight, "06 13 02 00 00 06"},
        {job::kSendHighspeedMode, "06 13 02 00 00 08"},
        {job::kSendSleepTimes, "06 13 05 00 00 0b"},
        {job::kSendMoveWakeup, "06 13 02 00 00 0c"},
        {job::kSendMoveCloseLight, "06 13 02 00 00 0d"},
        {job::kSendDpiDefaults, "06 0f 01 00 00 08"},
        {job::kSendFactoryReset, "06 0f 01 00 00 ff"},
        {job::kDeviceSelected, "06 05"},
        {job::kFirstRead, ""},
        // Codes no page queues, and the update jobs without an update handler.
        {8, ""},
        {21, ""},
        {22, ""},
        {25, ""},
        {26, ""},
        {31, ""},
        {99, ""},
        {-1, ""},
        {job::kMouseFirmwareCheck, ""},
        {job::kReceiverFirmwareCheck, ""},
        {job::kMouseFirmwareAutoCheck, ""},
        {job::kReceiverFirmwareAutoCheck, ""},
        {job::kMouseFirmwareDownload, ""},
        {job::kReceiverFirmwareDownload, ""},
    };
    // Only the first report's leading characters are compared. For an empty prefix, substr(0, 0)
    // always matches, so the extra check demands that nothing was sent.
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE("job " + std::to_string(c.jobCode));
        const std::string first = FirstCommandOf(c.jobCode);
        const std::string expected = c.firstCommand;
        EXPECT_EQ(first.substr(0, expected.size()), expected);
        if (expected.empty()) {
            EXPECT_TRUE(first.empty()) << first;
        }
        m_worker->RunPass();  // Nothing a job queued may leak into the next case.
        // Drains anything else the case's job queued.
        RunQueue();
    }
}

TEST_F(WorkerJobsTest, FactoryResetAndDeviceSelectionCloseTheWaitDialog) {
    StartUpWithLights();
    // Read on the fixture clock, so the reset's settle time is measured without actually waiting
    // for it.
    const uint64_t sleptBefore = m_clock->SleptMs();
    m_worker->QueueJob(job::kSendFactoryReset);
    m_worker->RunPass();
    const std::vector<std::string> reset = m_window.Calls();
    ASSERT_FALSE(reset.empty());
    EXPECT_EQ(reset.back(), "CloseWaitDialog");
    EXPECT_GE(m_clock->SleptMs() - sleptBefore, 3200u) << "3 s settle time, 2 × 100 ms";

    RunQueue();
    m_window.Clear();
    // A selection after a drain and a cleared log: the performance page is refreshed first and the
    // wait dialog closed last.
    m_worker->QueueJob(job::kDeviceSelected);
    m_worker->RunPass();
    const std::vector<std::string> selected = m_window.Calls();
    ASSERT_GE(selected.size(), 2u);
    EXPECT_EQ(selected.front(), "RefreshPerformancePage")
        << "the page shows the new profile before the read";
    EXPECT_EQ(selected.back(), "CloseWaitDialog");
}

TEST_F(WorkerJobsTest, UpdateJobsGoToTheUpdateHandler) {
    StartUpWithLights();
    std::vector<int> handled;
    // Returns true for every code; it only records what reaches it.
    m_worker->SetUpdateJobHandler([&](int code) {
        handled.push_back(code);
        return true;
    });
    // Six of these codes reach the handler, in queue order. 31 and 12 are queued too but are never
    // passed to it.
    for (int code : {27, 28, 29, 30, 32, 33, 31, 12}) {
        m_worker->QueueJob(code);
    }
    RunQueue();
    EXPECT_EQ(handled, (std::vector<int>{27, 28, 29, 30, 32, 33}));
}

TEST_F(WorkerJobsTest, JobsRunInTheOrderTheyWereQueued) {
    StartUpWithLights();
    for (int code : {job::kSendReportRate, job::kSendDpiStages, job::kSendDpiColors,
                     job::kSendSleepTimes, job::kSendReportRate}) {
        m_worker->QueueJob(code);
    }
    RunQueue();
    std::vector<std::string> heads;
    for (const std::string& sent : SentCommands()) {
        // Twenty characters are the first seven bytes, so each head also includes byte 6. The
        // report-rate job, queued twice, sends the same head both times.
        heads.push_back(sent.substr(0, 20));
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"06 13 02 00 00 02 02", "06 13 05 00 00 01 06",
                                               "06 21 20 00 00 01 04", "06 13 05 00 00 0b 3c",
                                               "06 13 02 00 00 02 02"}));
}

TEST_F(WorkerJobsTest, JobsQueuedWhilePairingAreDroppedOnePerPass) {
    StartUpWithLights();
    m_worker->RequestPairing(true);
    EXPECT_TRUE(m_worker->PairingQuiet()) << "without a worker thread there is no job to wait for";
    m_worker->QueueJob(job::kSendReportRate);
    m_worker->QueueJob(job::kSendDpiStages);
    m_worker->QueueJob(job::kSendKeyTable);
    m_simulator->PressDpiButton();

    // One pass drops only the first queued job, and the other two remain in order.
    m_worker->RunPass();
    EXPECT_EQ(m_worker->Jobs().Snapshot(),
              (std::vector<int>{job::kSendDpiStages, job::kSendKeyTable}));
    // Two more passes drop the remaining two.
    RunPasses(2);
    EXPECT_TRUE(m_worker->Jobs().Empty());
    RunPasses(2);
    EXPECT_TRUE(SentCommands().empty()) << "nothing reached the mouse";
    // The DPI report is still waiting in the simulator, so no pass read it while pairing was
    // requested.
    EXPECT_EQ(m_simulator->PendingReports(SimDevice::kWiredMouse), 1u)
        << "no polling while the pairing dialog owns the receiver";

    // Pairing over: the dropped jobs stay dropped; the event is read now.
    m_worker->RequestPairing(false);
    // After release, the waiting report is read and handled once. Nothing is sent, because the
    // dropped jobs are not queued again.
    RunPasses(2);
    EXPECT_TRUE(SentCommands().empty());
    EXPECT_EQ(m_window.CallsOf("SelectDpiStage").size(), 1u);
}

TEST_F(WorkerJobsTest, NoPollingWhileNoDeviceIsListed) {
    // The interfaces are open, but no device-list rebuild has found a device yet.
    m_manager.RebuildDevices();
    m_simulator->ClearReceivedCommands();
    m_simulator->PressDpiButton();
    RunPasses(5);
    // The report stays in the simulator, nothing reaches the manager's notification queue, and the
    // window hears nothing.
    EXPECT_EQ(m_simulator->PendingReports(SimDevice::kWiredMouse), 1u);
    EXPECT_EQ(m_manager.PendingNotificationCount(), 0u);
    EXPECT_TRUE(m_window.Calls().empty()) << ::testing::PrintToString(m_window.Calls());

    // With nothing attached at all a rebuild lists nothing and the worker still stays quiet.
    m_simulator->UnplugCable();
    m_simulator->UnplugReceiver();
    // Refreshing with both devices unplugged leaves DevicesPresent false. Five passes then must
    // neither touch the window nor write.
    m_worker->Connection().RefreshDevices();
    ASSERT_FALSE(m_worker->Connection().DevicesPresent());
    m_window.Clear();
    m_simulator->ClearReceivedCommands();
    RunPasses(5);
    EXPECT_TRUE(m_window.Calls().empty());
    EXPECT_TRUE(SentCommands().empty());
}

TEST_F(WorkerJobsTest, EventsFromTwoInterfacesInOnePassAreAllHandled) {
    StartUpWithLights();
    ASSERT_EQ(m_worker->MouseState().dpiStageIndex, 1);
    // The cable reports a DPI stage and the receiver a battery level in the same read.
    m_simulator->EmitReport(SimDevice::kWiredMouse, EventReport(0x02, 3));
    m_simulator->EmitReport(SimDevice::kReceiver, EventReport(0x03, 42, 1));
    m_worker->RunPass();

    // DPI stage 3 and battery 42 with 1 show up in the window calls and in the worker's mouse
    // state, and nothing is left pending.
    EXPECT_EQ(m_window.CallsOf("SelectDpiStage"), std::vector<std::string>{"SelectDpiStage 3"});
    EXPECT_EQ(m_window.CallsOf("SetBatteryInfo"), std::vector<std::string>{"SetBatteryInfo 42 1"});
    EXPECT_EQ(m_manager.PendingNotificationCount(), 0u);
    EXPECT_EQ(m_worker->MouseState().dpiStageIndex, 3);
    EXPECT_EQ(m_worker->MouseState().batteryLevel, 42);
}

TEST_F(WorkerJobsTest, HotPlugQueuesTheRereadAndTheWindowFollowsTheDevices) {
    // Enabled before start-up, so the unplug and plug calls below queue jobs on the worker.
    ForwardHotPlug();
    StartUpWithLights();

    // The cable goes: the mouse is still there through the receiver.
    m_simulator->UnplugCable();
    // The unplug queues exactly one kDeviceRemoved before any pass runs.
    EXPECT_EQ(m_worker->Jobs().Snapshot(), std::vector<int>{job::kDeviceRemoved});
    uint64_t slept = m_clock->SleptMs();
    m_worker->RunPass();
    // The removal pass sleeps at least 500 ms on the fixture clock. Afterwards the mouse shows as
    // connected through the receiver, with the device list in view.
    EXPECT_GE(m_clock->SleptMs() - slept, 500u);
    EXPECT_EQ(m_window.StatusText(), kWirelessConnectionText);
    EXPECT_EQ(m_window.View(), MainView::kDeviceList);
    EXPECT_TRUE(m_worker->Connection().IsConnected());
    RunQueue();

    // The receiver goes too: nothing left.
    m_simulator->UnplugReceiver();
    EXPECT_EQ(m_worker->Jobs().Snapshot(), std::vector<int>{job::kDeviceRemoved});
    RunQueue();
    EXPECT_EQ(m_window.StatusText(), kNoConnectionText);
    EXPECT_EQ(m_window.View(), MainView::kNoConnection);
    EXPECT_FALSE(m_worker->Connection().DevicesPresent());

    // Without a device the worker takes no removal and polls nothing; the cable comes back.
    m_simulator->PlugCable();
    // Plugging the cable back queues kDeviceArrived. Its pass sleeps at least 1000 ms and leaves
    // jobs queued that end with kFirstRead.
    EXPECT_EQ(m_worker->Jobs().Snapshot(), std::vector<int>{job::kDeviceArrived});
    slept = m_clock->SleptMs();
    m_worker->RunPass();
    EXPECT_GE(m_clock->SleptMs() - slept, 1000u);
    EXPECT_EQ(m_window.StatusText(), kWiredConnectionText);
    EXPECT_TRUE(m_worker->Connection().IsConnected());
    const std::vector<int> queued = m_worker->Jobs().Snapshot();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.back(), job::kFirstRead) << "an arrival ends with a first read";
}

TEST_F(WorkerJobsTest, AFailedFirstReadShowsTheDisconnectedStateAndIsRetriedLater) {
    m_worker->Connection().RefreshDevices();
    // Injected after the refresh, so the fault meets the first read.
    m_simulator->InjectFault(SimFault::kZeroVersion, 5);
    m_window.Clear();
    const int closesBefore = m_window.TransientWindowCloses();
    m_worker->QueueJob(job::kFirstRead);
    m_worker->RunPass();

    // A failed read leaves the mouse unread and unconnected, shows the no-connection view and
    // text, and closes one transient window.
    EXPECT_FALSE(m_worker->Connection().DataRead());
    EXPECT_FALSE(m_worker->Connection().IsConnected());
    EXPECT_EQ(m_window.View(), MainView::kNoConnection);
    EXPECT_EQ(m_window.StatusText(), kNoConnectionText);
    EXPECT_EQ(m_window.TransientWindowCloses(), closesBefore + 1);

    // The next queued first read succeeds and marks the mouse read.
    m_worker->QueueJob(job::kFirstRead);
    m_worker->RunPass();
    EXPECT_TRUE(m_worker->Connection().DataRead());
}

TEST_F(WorkerJobsTest, MouseStateChangesReachTheWorkerBeforeTheNextJob) {
    StartUpWithLights();
    // The profile dialog switches to profile 2, whose report rate differs, then queues a job.
    ASSERT_TRUE(m_database.SetConfigValue(2, L"report_rate", L"3"));
    ASSERT_TRUE(m_database.SetConfigValue(1, L"report_rate", L"1"));
    // The function edits the worker's state in place, and the caller sees the new profile at once.
    m_worker->ChangeMouseState([](ConnectedMouseState& mouse) { mouse.currentProfile = 2; });
    EXPECT_EQ(m_worker->MouseState().currentProfile, 2) << "visible at once to the caller";
    m_worker->QueueJob(job::kSendReportRate);
    m_worker->RunPass();
    const std::vector<std::string> sent = SentCommands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "06 13 02 00 00 02 03");
    EXPECT_EQ(m_worker->MouseState().currentProfile, 2);
}

// One fault scenario: the fault, the two further InjectFault arguments, and the job that meets it.
struct FaultCase {
    const char* name;
    SimFault fault;
    int times;
    int parameter;
    int jobCode;
};

TEST_F(WorkerJobsTest, EverySimulatorFaultLeavesTheWorkerResponsive) {
    // Forwarding is on because one case unplugs the cable during an upload.
    ForwardHotPlug();
    const FaultCase cases[] = {
        {"no reply to a setting", SimFault::kNoReply, 1, 0, job::kSendReportRate},
        {"no reply to the full read", SimFault::kNoReply, 20, 0, job::kDeviceSelected},
        {"late reply", SimFault::kLateReply, 3, 4, job::kDeviceSelected},
        {"event before the reply", SimFault::kEventBeforeReply, 4, 0, job::kDeviceSelected},
        {"zero version bytes", SimFault::kZeroVersion, 5, 0, job::kDeviceSelected},
        {"short reply", SimFault::kShortReply, 6, 9, job::kDeviceSelected},
        {"garbage reply", SimFault::kGarbageReply, 6, 0, job::kDeviceSelected},
        {"unplugged during the macro upload", SimFault::kUnplugDuringMacroUpload, 1, 0,
         job::kSendMacros},
    };
    StartUpWithLights();
    // Cases run in turn on the same worker, each after the previous one has passed
    // ExpectResponsive.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_simulator->InjectFault(c.fault, c.times, c.parameter);
        m_worker->QueueJob(c.jobCode);
        RunQueue();
        // Garbage and unrelated events may also arrive as notifications: let them be read.
        RunPasses(3);
        RunQueue();
        if (c.fault == SimFault::kUnplugDuringMacroUpload) {
            // The cable went with the chunk in flight; the receiver still reaches the mouse.
            EXPECT_FALSE(m_simulator->IsPlugged(SimDevice::kWiredMouse));
            EXPECT_EQ(m_window.StatusText(), kWirelessConnectionText);
        }
        // A failed read leaves the window disconnected until the mouse is read again.
        m_worker->QueueJob(job::kDeviceSelected);
        RunQueue();
        // Clears the case's faults and checks that a job and an event still go through.
        ExpectResponsive();
    }
}

TEST_F(WorkerJobsTest, TheRunningWorkerTakesJobsAndEventsThroughFaultsAndStops) {
    StartUpWithLights();
    ASSERT_TRUE(m_worker->StartWorker());
    // Two no-reply faults: the first two jobs fail and the third gets its answer, as the records
    // below require.
    m_simulator->InjectFault(SimFault::kNoReply, 2);
    m_worker->QueueJob(job::kSendReportRate);
    m_worker->QueueJob(job::kSendDpiStages);
    m_worker->QueueJob(job::kSendSleepTimes);
    // Waits for the last job rather than for a count. Earlier records may be present, so only the
    // last three are checked.
    ASSERT_TRUE(WaitUntil([&] {
        const auto jobs = JobsRun();
        return !jobs.empty() && jobs.back().first == job::kSendSleepTimes;
    }));
    const auto jobs = JobsRun();
    ASSERT_GE(jobs.size(), 3u);
    EXPECT_EQ(jobs[jobs.size() - 3], std::make_pair(job::kSendReportRate, false));
    EXPECT_EQ(jobs[jobs.size() - 2], std::make_pair(job::kSendDpiStages, false));
    EXPECT_EQ(jobs[jobs.size() - 1], std::make_pair(job::kSendSleepTimes, true));

    m_simulator->PressDpiButton();
    ASSERT_TRUE(WaitUntil([&] { return !m_window.CallsOf("SelectDpiStage").empty(); }));
    EXPECT_TRUE(m_worker->StopWorker());
    EXPECT_TRUE(m_worker->IsDone());
}

TEST_F(WorkerJobsTest, DestroyingARunningWorkerStopsAndJoinsItFirst) {
    StartUpWithLights();
    ASSERT_TRUE(m_worker->StartWorker());
    // Twenty jobs keep the worker busy when its owner is reset.
    for (int i = 0; i < 20; ++i) {
        m_worker->QueueJob(job::kSendReportRate);
    }
    ASSERT_TRUE(WaitUntil([&] { return !JobsRun().empty(); }));
    // The worker is busy with jobs; its owner goes away. Under the sanitizers a worker that
    // outlived its owner would be caught touching freed memory.
    m_worker.reset();
    // Any write after the reset would raise this count within 20 ms.
    const size_t sent = SentCommands().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(SentCommands().size(), sent) << "nothing runs after the owner is gone";
}

// The worker sleeps in real time here; the device is still simulated on virtual time.
class WorkerStopTest : public test::WorkerTest {
protected:
    // The default setup, but the worker gets SystemClock, so its sleeps take real time and stop
    // has to cut one short.
    WorkerStopTest() : WorkerTest(sim::SimulatorSetup{}, SystemClock()) {}
};

TEST_F(WorkerStopTest, StopWakesTheWorkerOutOfAJobsSleepAndAbandonsTheJob) {
    m_worker->Connection().RefreshDevices();
    m_window.Clear();
    ASSERT_TRUE(m_worker->StartWorker());
    // Job 2 begins with a one-second pause before it rebuilds the device list.
    m_worker->QueueJob(job::kDeviceArrived);
    // An empty queue means the worker has taken the job and is in its pause.
    ASSERT_TRUE(WaitUntil([&] { return m_worker->Jobs().Empty(); }));
    EXPECT_TRUE(m_worker->StopWorker());
    EXPECT_TRUE(m_worker->IsDone());
    // The job is recorded once, as failed.
    EXPECT_EQ(JobsRun(), (std::vector<std::pair<int, bool>>{{job::kDeviceArrived, false}}));
    EXPECT_TRUE(m_window.CallsOf("SetAllDeviceState").empty())
        << "the job ended at its pause instead of rebuilding the list";
}

// A model whose description says light="0": nothing about lights goes to or comes from it.
TEST_F(WorkerJobsTest, ModelWithoutLightingGetsNoLightJobsOrData) {
    StartUpWithLights();
    // Turned off after start-up, so every job below runs for a model without lighting.
    m_worker->SetLightingAvailable(false);
    // rfind(head, 0) == 0 can match only at position 0, so it is a prefix test against the heads
    // counted as light reports here.
    auto isLightReport = [](const std::string& report) {
        static const char* const kLightHeads[] = {
            "06 20 20 00 00 ff 00", "06 20 20 00 00 01 01", "06 20 20 00 00 01 02",
            "06 20 20 00 00 01 03", "06 21 20 00 00 01 01", "06 21 20 00 00 01 02",
            "06 21 20 00 00 01 03", "06 13 02 00 00 0d"};
        for (const char* head : kLightHeads) {
            if (report.rfind(head, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    const int jobs[] = {job::kFirstRead,       job::kDeviceArrived,   job::kDeviceSelected,
                        job::kSendLight,       job::kSendMoveCloseLight, job::kSendAllSettings,
                        job::kSendFactoryReset};
    for (int code : jobs) {
        SCOPED_TRACE(code);
        // Marking the mouse unread makes the read jobs do a full read, so any light exchange they
        // made would show.
        m_worker->Connection().SetDataRead(false);
        m_simulator->ClearReceivedCommands();
        m_window.Clear();
        m_worker->QueueJob(code);
        RunQueue();
        for (const std::string& report : SentCommands()) {
            EXPECT_FALSE(isLightReport(report)) << report;
        }
        // The light page is not refreshed either.
        EXPECT_TRUE(m_window.CallsOf("RefreshLightPage").empty());
    }
    // With lighting the same light job does send its block.
    m_worker->SetLightingAvailable(true);
    m_simulator->ClearReceivedCommands();
    m_worker->QueueJob(job::kSendLight);
    RunQueue();
    ASSERT_FALSE(SentCommands().empty());
    EXPECT_TRUE(isLightReport(SentCommands().front()));
}

}  // namespace
}  // namespace tavik
