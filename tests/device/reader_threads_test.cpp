// The device link on real time, as the program runs it: a reader thread per open interface,
// the worker asleep until a job, a notification or stop, and the simulator's blocking reads.
// Waits here are bounded only so that a broken build fails instead of hanging.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/device/job_queue.h"
#include "app/device/pairing_worker.h"
#include "app/device/protocol_reports.h"
#include "tests/device/worker_fixture.h"

namespace tavik {
namespace {

using sim::SimDevice;

// Twenty seconds is a third of the 60,000 ms stretched read used below. A write that could only go
// out after such a read ended would therefore run past this bound and fail, rather than pass late.
constexpr auto kBound = std::chrono::seconds(20);

// Polls the predicate once per millisecond against steady_clock and returns false once the
// deadline has passed. Callers wrap it in ASSERT_TRUE, so a condition that never comes true fails
// the test instead of blocking it.
template <typename Predicate>
bool WaitUntil(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Counts the reads in progress and finished on the vendor interfaces; optionally stretches
// the readers' time-out so that "before this read ends" does not depend on the machine's
// speed.
struct ReadWatch {
    // Reader reads currently inside the wrapped call. The tests wait for it to be 1 to know that a
    // reader is blocked in a read at that moment.
    std::atomic<int> inRead{0};
    // Only ever grows. Two snapshots tell whether any reader read finished in between.
    std::atomic<int> readsEnded{0};
    // Zero leaves reader reads at their own time-out. Any positive value replaces that time-out,
    // in milliseconds.
    std::atomic<int> stretchedTimeoutMs{0};
};

// Returns a copy of the backend in which only readTimeout is replaced; the lambda keeps inner by
// value and the watch by shared pointer. Example: a reader asks for 100 ms while
// stretchedTimeoutMs is 60000. The inner call gets 60000, inRead stays at 1 for the whole call,
// and readsEnded grows by one when it returns. A read asked for with less than 100 ms is forwarded
// unchanged and counted nowhere.
HidApi Watched(HidApi inner, std::shared_ptr<ReadWatch> watch) {
    HidApi api = inner;
    api.readTimeout = [inner, watch](hid_device* device, unsigned char* data, size_t length,
                                     int milliseconds) {
        // Reads of 100 ms are the readers' own; the drains read with no time-out.
        const bool readerRead = milliseconds >= 100;
        if (readerRead && watch->stretchedTimeoutMs > 0) {
            milliseconds = watch->stretchedTimeoutMs;
        }
        if (readerRead) {
            // Raised before the blocking call, so a test polling inRead sees the read as under way
            // for its whole length.
            ++watch->inRead;
        }
        const int result = inner.readTimeout(device, data, length, milliseconds);
        if (readerRead) {
            --watch->inRead;
            ++watch->readsEnded;
        }
        return result;
    };
    return api;
}

// Runs the real manager reader threads and worker thread against the simulator on the system
// clock, with every read going through Watched. Job results and every command the simulator
// receives are recorded under m_lock, because both observers run on threads other than the test's.
class ReaderThreadsTest : public test::StoreTest {
protected:
    // Members are initialized in declaration order, not in the order written here. m_worker is
    // declared last, so the recorders and preference it takes references to exist before it is
    // built. Three product ids are made supported, both device types get list items, and the main
    // type is stored as the preferred one.
    explicit ReaderThreadsTest(sim::SimulatorSetup setup = {})
        : m_simulator(std::make_unique<sim::DeviceSimulator>(setup, SystemClock())),
          m_watch(std::make_shared<ReadWatch>()),
          m_manager(Watched(m_simulator->Api(), m_watch), SystemClock()),
          m_worker(std::make_unique<DeviceWorker>(m_manager, m_database, m_window, m_computer,
                                                  m_preference, SystemClock())) {
        m_manager.AddSupportedId(sim::kVendorId, sim::kWiredMouseProductId, L"",
                                 sim::kMainDeviceType, sim::kWiredMode);
        m_manager.AddSupportedId(sim::kVendorId, sim::kReceiverProductId, L"", sim::kMainDeviceType,
                                 sim::kWirelessMode);
        m_manager.AddSupportedId(sim::kVendorId, sim::kSecondModelProductId, L"",
                                 sim::kSecondDeviceType, sim::kWiredMode);
        m_window.AddDeviceListItem(L"Tavik Mouse", sim::kMainDeviceType, L"");
        m_window.AddDeviceListItem(L"Tavik Mouse Lite", sim::kSecondDeviceType, L"");
        m_preference.WriteDeviceType(sim::kMainDeviceType);
        m_worker->Connection().SetDeviceRecords(test::SimulatedDeviceRecords());
        // Called from the worker thread after each job, with the job code and whether it
        // succeeded.
        m_worker->SetJobObserver([this](int code, bool succeeded) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_jobsRun.emplace_back(code, succeeded);
        });
        m_simulator->SetCommandObserver([this](const sim::ReceivedCommand& command) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_commands.push_back(command);
        });
    }

    // The worker is destroyed before the manager closes its interfaces. Both steps run in the
    // destructor body, before any member is destroyed, so the simulator and manager still exist
    // while the threads wind down.
    ~ReaderThreadsTest() override {
        m_worker.reset();
        m_manager.CloseAll();
    }

    // Start-up as the main window does it: the worker probes, then reads the mouse.
    void StartWorker() {
        ASSERT_TRUE(m_manager.UsesReaderThreads());
        // Marking the mouse unread makes kFirstRead do a full read instead of returning at once.
        m_worker->Connection().SetDataRead(false);
        m_worker->RequestRefreshDevices();
        m_worker->QueueJob(job::kFirstRead);
        ASSERT_TRUE(m_worker->StartWorker());
        // The first read queues the macro upload itself. Waiting for kSendMacros as well means
        // start-up's jobs have run before the records are cleared, so whatever is recorded
        // afterwards belongs to the test.
        ASSERT_TRUE(WaitUntil([this] { return JobRan(job::kFirstRead); }));
        ASSERT_TRUE(WaitUntil([this] { return JobRan(job::kSendMacros); }));
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobsRun.clear();
        m_commands.clear();
    }

    // Observers that capture a test's locals must go before the locals do.
    void StopAndForgetObservers() {
        // The worker stops first, so no job writes while the test's observer is being taken away.
        m_worker->StopWorker();
        m_simulator->SetCommandObserver(nullptr);
    }

    // Linear search of the recorded pairs. The success flag is ignored, so a failed run also
    // counts.
    bool JobRan(int code) {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& [ran, succeeded] : m_jobsRun) {
            if (ran == code) {
                return true;
            }
        }
        return false;
    }

    std::vector<sim::ReceivedCommand> Commands() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_commands;
    }

    // Byte 1 of each report is the command byte that every test in this file matches on. Counting
    // works on the copy Commands returns, so the lock is not held while counting.
    int CommandsWith(unsigned char command) {
        int count = 0;
        for (const sim::ReceivedCommand& received : Commands()) {
            count += received.bytes[1] == command ? 1 : 0;
        }
        return count;
    }

    // Stores `count` macros of 28 key events: with 32 of them the image is 3,904 bytes,
    // 67 chunks.
    void StoreMacros(int count) {
        for (int macro = 0; macro < count; ++macro) {
            const int id = m_database.AddMacro(L"macro " + std::to_wstring(macro));
            std::vector<MacroEvent> events;
            for (int event = 0; event < 28; ++event) {
                MacroEvent record;
                record.macroId = id;
                record.type = event % 2 == 0 ? 2 : 3;
                record.recordIndex = event;
                record.value = 0x41 + (event / 2) % 26;
                record.delayTime = 10;
                events.push_back(record);
            }
            m_database.AddMacroEvents(events);
        }
    }

    std::unique_ptr<sim::DeviceSimulator> m_simulator;
    std::shared_ptr<ReadWatch> m_watch;
    HidDeviceManager m_manager;
    WindowEffectsRecorder m_window;
    ComputerFunctionsRecorder m_computer;
    MemoryDeviceTypePreference m_preference;
    std::mutex m_lock;  // guards m_jobsRun, m_commands
    std::vector<std::pair<int, bool>> m_jobsRun;
    std::vector<sim::ReceivedCommand> m_commands;
    // Declared last, so it is initialized last and, without the destructor's reset, would also be
    // destroyed first.
    std::unique_ptr<DeviceWorker> m_worker;
};

class CableOnlyTest : public ReaderThreadsTest {
protected:
    // The same setup as TwoModelsTest except for its fifth field.
    CableOnlyTest() : ReaderThreadsTest(sim::SimulatorSetup{true, false, true, true, false, 1}) {}
};

TEST_F(CableOnlyTest, JobQueuedDuringAnIdleReadReachesTheMouseBeforeThatReadEnds) {
    StartWorker();
    // The reader's read now lasts until something arrives: only the job can end it.
    m_watch->stretchedTimeoutMs = 60000;
    ASSERT_TRUE(WaitUntil([this] { return m_watch->inRead.load() == 1; }));
    // The read that started before the stretch ends at its own 100 ms; wait for a stretched one.
    const int endedBefore = m_watch->readsEnded.load();
    ASSERT_TRUE(WaitUntil(
        [&] { return m_watch->readsEnded.load() > endedBefore && m_watch->inRead.load() == 1; }));
    // Taken while a stretched read is blocking. If the job's write had to wait for that read to
    // end, the count seen at the write would be at least one higher.
    const int readsEnded = m_watch->readsEnded.load();

    // -1 means no set-parameter command has been seen yet. The observer captures this local by
    // reference, which is why StopAndForgetObservers runs before the test returns.
    std::atomic<int> endedAtWrite{-1};
    m_simulator->SetCommandObserver([&](const sim::ReceivedCommand& command) {
        if (command.bytes[1] == kCommandSetParameter) {
            endedAtWrite = m_watch->readsEnded.load();
        }
    });
    m_worker->QueueJob(job::kSendReportRate);
    // The stretched read can last 60 s, three times kBound. A job that could only be written after
    // that read ended would therefore fail this wait.
    ASSERT_TRUE(WaitUntil([this] { return JobRan(job::kSendReportRate); }));
    EXPECT_EQ(endedAtWrite.load(), readsEnded) << "the write waited for the idle read to end";
    StopAndForgetObservers();
    // The stretched read ends when its device goes.
    m_simulator->UnplugCable();
}

TEST_F(ReaderThreadsTest, EventsSentDuringAMacroUploadAllArriveInOrder) {
    constexpr int kEvents = 1000;
    // Thirty-two macros give an upload of 67 chunks, long enough for the events below to arrive
    // while it runs.
    StoreMacros(32);
    StartWorker();
    std::atomic<bool> uploading{false};
    m_simulator->SetCommandObserver([&](const sim::ReceivedCommand& command) {
        if (command.bytes[1] == kCommandWriteMacroImage) {
            uploading = true;
        }
    });
    m_worker->QueueJob(job::kSendMacros);
    // Events are injected only after the first chunk has been seen, so they overlap the upload.
    ASSERT_TRUE(WaitUntil([&] { return uploading.load(); }));
    for (int event = 0; event < kEvents; ++event) {
        // The value cycles through 0 to 255, so event 300 carries 44. The check below compares
        // each call with its own index modulo 256.
        m_simulator->PressComputerFunction(ComputerFunctions::kTypeTextSnippet,
                                           static_cast<uint8_t>(event % 256));
    }
    ASSERT_TRUE(
        WaitUntil([this] { return m_computer.Calls().size() >= static_cast<size_t>(kEvents); }));
    const std::vector<ComputerFunctionsRecorder::Call> calls = m_computer.Calls();
    // Exactly kEvents calls are required. The wait accepted more, so an extra call would show up
    // here.
    ASSERT_EQ(calls.size(), static_cast<size_t>(kEvents));
    for (int event = 0; event < kEvents; ++event) {
        ASSERT_EQ(calls[static_cast<size_t>(event)].value, event % 256) << "event " << event;
    }
    EXPECT_TRUE(JobRan(job::kSendMacros));
    // The manager's bounded notification queue dropped nothing while the upload ran.
    EXPECT_EQ(m_manager.DroppedNotificationCount(), 0u);
    StopAndForgetObservers();
}

TEST_F(CableOnlyTest, ARebuildKeepsEveryReportTheInterfaceHad) {
    m_manager.RebuildDevices();
    ASSERT_EQ(m_manager.GetCurrentDevMode(), -1) << "no type chosen yet";
    for (int press = 0; press < 40; ++press) {
        m_simulator->PressComputerFunction(ComputerFunctions::kLaunchProgram,
                                           static_cast<uint8_t>(press));
    }
    // One report per 1 ms frame: after 100 ms all forty have reached the interface.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The presses were sent between the two rebuilds, and the 100 ms sleep let them reach the
    // interface. The loop below checks that all forty are still queued, in press order, after the
    // second rebuild.
    m_manager.RebuildDevices();
    std::vector<int> values;
    ReportBuffer report{};
    int deviceType = 0;
    // Reads only while something is pending and stops at the first failed read. Reports other than
    // computer-function events are skipped, and byte 7 carries the press index.
    while (m_manager.PendingNotificationCount() > 0 &&
           m_manager.ReadNotifications(report, deviceType)) {
        if (report[1] == kEventMark && report[5] == kEventComputerFunction) {
            values.push_back(report[7]);
        }
    }
    ASSERT_EQ(values.size(), 40u);
    for (int press = 0; press < 40; ++press) {
        EXPECT_EQ(values[static_cast<size_t>(press)], press);
    }
}

TEST_F(ReaderThreadsTest, NotificationQueueKeepsTheNewestAndCountsWhatItDropped) {
    m_manager.RebuildDevices();
    // Example: with sent = kept + 10, the first ten presses (values 0 to 9) are dropped, and the
    // oldest report kept carries 10.
    const size_t kept = HidDeviceManager::kMaxPendingNotifications;
    const size_t sent = kept + 10;
    for (size_t press = 0; press < sent; ++press) {
        m_simulator->PressComputerFunction(ComputerFunctions::kLaunchProgram,
                                           static_cast<uint8_t>(press % 256));
    }
    // The sum reaches sent only once every press has either been kept or been counted as dropped,
    // whatever the split turns out to be.
    ASSERT_TRUE(WaitUntil([&] {
        return m_manager.PendingNotificationCount() + m_manager.DroppedNotificationCount() >= sent;
    }));
    EXPECT_EQ(m_manager.PendingNotificationCount(), kept);
    EXPECT_EQ(m_manager.DroppedNotificationCount(), sent - kept);
    ReportBuffer oldest{};
    int deviceType = 0;
    ASSERT_TRUE(m_manager.ReadNotifications(oldest, deviceType));
    EXPECT_EQ(oldest[7], static_cast<unsigned char>((sent - kept) % 256));
}

// One stop scenario: a fault injected before the job, the job itself, and the command whose
// arrival proves the job has begun.
struct StopCase {
    const char* name;
    sim::SimFault fault;  // what the mouse does meanwhile
    int jobCode;
    unsigned char startedBy;  // the command that shows the job is under way
};

TEST_F(ReaderThreadsTest, StopEndsEveryJobWhateverTheMouseDoes) {
    const StopCase cases[] = {
        {"silent mouse during a setting", sim::SimFault::kNoReply, job::kSendReportRate,
         kCommandSetParameter},
        {"during the macro upload", sim::SimFault::kLateReply, job::kSendMacros,
         kCommandWriteMacroImage},
        {"silent mouse during send-all", sim::SimFault::kNoReply, job::kSendAllSettings,
         kCommandSetParameter},
    };
    // Stored once, so every case that uploads sees the same 67-chunk image.
    StoreMacros(32);
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts the worker that the previous case stopped.
        StartWorker();
        std::atomic<bool> started{false};
        // Captures c and started by reference. At the end of the iteration it is replaced by an
        // observer that captures only the fixture, before both locals go out of scope.
        m_simulator->SetCommandObserver([&](const sim::ReceivedCommand& command) {
            if (command.bytes[1] == c.startedBy) {
                started = true;
            }
            std::lock_guard<std::mutex> guard(m_lock);
            m_commands.push_back(command);
        });
        // The fault is in place before the job is queued, so the job's first exchange already
        // meets it.
        m_simulator->InjectFault(c.fault, 1000, 1);
        m_worker->QueueJob(c.jobCode);
        ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
        // Stop is called while the job is still dealing with the faulty mouse. It must return true
        // and leave the worker done.
        EXPECT_TRUE(m_worker->StopWorker());
        EXPECT_TRUE(m_worker->IsDone());
        const size_t sentBeforeStop = Commands().size();
        // Any report still on its way after the stop would be recorded within these 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(Commands().size(), sentBeforeStop) << "nothing is sent once stopped";
        if (c.jobCode == job::kSendMacros) {
            // Fewer than the 67 chunks of a whole image means the upload stopped part way instead
            // of running on after the stop.
            EXPECT_LT(CommandsWith(kCommandWriteMacroImage), 67) << "the upload was abandoned";
        }
        // Faults are cleared so that the next case's StartWorker meets a mouse that answers.
        m_simulator->ClearFaults();
        m_simulator->SetCommandObserver([this](const sim::ReceivedCommand& command) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_commands.push_back(command);
        });
    }
}

TEST_F(ReaderThreadsTest, StopDuringTheStartUpProbeOfASilentMouse) {
    m_simulator->InjectFault(sim::SimFault::kNoReply, 1000);
    // No job is queued and StartWorker is not used: the refresh request alone makes the worker
    // write to the silent mouse. The first recorded command shows that write is under way when
    // Stop is called.
    m_worker->RequestRefreshDevices();
    ASSERT_TRUE(m_worker->StartWorker());
    ASSERT_TRUE(WaitUntil([this] { return !Commands().empty(); }));
    EXPECT_TRUE(m_worker->StopWorker());
    EXPECT_TRUE(m_worker->IsDone());
}

class TwoModelsTest : public ReaderThreadsTest {
protected:
    TwoModelsTest() : ReaderThreadsTest(sim::SimulatorSetup{true, false, true, true, true, 1}) {}
};

TEST_F(TwoModelsTest, SelectionDuringAnUploadFinishesTheUploadOnTheFirstDevice) {
    StoreMacros(32);
    StartWorker();
    ASSERT_EQ(m_manager.GetCurDeviceType(), sim::kMainDeviceType);
    // Wakes the test on the first chunk. seen.exchange lets only the first chunk set the promise,
    // since a second set_value would throw std::future_error.
    std::promise<void> firstChunk;
    std::atomic<bool> seen{false};
    m_simulator->SetCommandObserver([&](const sim::ReceivedCommand& command) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_commands.push_back(command);
        }
        if (command.bytes[1] == kCommandWriteMacroImage && !seen.exchange(true)) {
            firstChunk.set_value();
        }
    });
    m_worker->QueueJob(job::kSendMacros);
    ASSERT_EQ(firstChunk.get_future().wait_for(kBound), std::future_status::ready);
    // The user opens the second model while the upload runs (the UI thread's part).
    m_window.SetSelectDevice(sim::kSecondDeviceType);
    m_worker->Connection().SelectDevice();
    ASSERT_TRUE(WaitUntil([this] { return JobRan(job::kDeviceSelected); }));

    // Every chunk recorded before the second model's device-information command must have gone to
    // the wired mouse, and all 67 must be among them.
    int chunksToMain = 0;
    bool secondModelRead = false;
    for (const sim::ReceivedCommand& command : Commands()) {
        if (command.bytes[1] == kCommandWriteMacroImage && !secondModelRead) {
            EXPECT_EQ(command.device, SimDevice::kWiredMouse);
            ++chunksToMain;
        }
        if (command.device == SimDevice::kSecondModel &&
            command.bytes[1] == kCommandDeviceInformation) {
            secondModelRead = true;
        }
    }
    EXPECT_EQ(chunksToMain, 67) << "the whole image went to the mouse it started on";
    EXPECT_TRUE(secondModelRead);
    EXPECT_EQ(m_manager.GetCurDeviceType(), sim::kSecondDeviceType);
    StopAndForgetObservers();
}

// A backend whose opening of one path waits until the test lets it go, to hold the worker
// inside a hidapi call.
TEST(ReaderThreadsLockTest, UnrelatedHotPlugNeverWaitsForTheDevice) {
    // Own simulator and manager, with no worker, so the rebuild thread below is the only one
    // inside the HID layer.
    sim::DeviceSimulator simulator(sim::SimulatorSetup{}, SystemClock());
    HidApi api = simulator.Api();
    std::mutex gateLock;  // guards gateOpen, held
    std::condition_variable gate;
    bool gateOpen = false;
    std::atomic<bool> held{false};
    const std::string blocked =
        sim::InterfacePath(sim::kWiredMouseProductId, sim::kVendorInterface);
    HidApi inner = api;
    // Opening the wired mouse's vendor interface sets held and then blocks until gateOpen; every
    // other path opens at once. held is set under gateLock before the wait, so the test knows the
    // rebuild is inside the call.
    api.openPath = [&, inner](const char* path) {
        if (blocked == path) {
            std::unique_lock<std::mutex> lock(gateLock);
            held = true;
            gate.wait(lock, [&] { return gateOpen; });
        }
        return inner.openPath(path);
    };
    HidDeviceManager manager(api, SystemClock());
    manager.AddSupportedId(sim::kVendorId, sim::kWiredMouseProductId, L"", sim::kMainDeviceType,
                           sim::kWiredMode);
    std::thread rebuild([&] { manager.RebuildDevices(); });
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));

    // The rebuild sits inside the HID layer; the UI thread's questions are answered anyway.
    auto answers = std::async(std::launch::async, [&] {
        // All three questions concern the receiver's paths, not the blocked one. Getting answers
        // shows they do not wait for the call the rebuild is stuck in.
        const bool keyboard = manager.IsVendorInterface(
            sim::InterfacePath(sim::kReceiverProductId, sim::kKeyboardInterface));
        const bool vendor = manager.IsVendorInterface(
            sim::InterfacePath(sim::kReceiverProductId, sim::kVendorInterface));
        const int listed = manager.FindEntry(sim::kVendorId, sim::kReceiverProductId, 1);
        return std::make_tuple(keyboard, vendor, listed);
    });
    // Measured before the gate opens, and the gate is opened before any assertion. rebuild can
    // therefore always be joined; leaving through a failed ASSERT with rebuild still joinable
    // would call std::terminate.
    const bool answered = answers.wait_for(kBound) == std::future_status::ready;
    {
        std::lock_guard<std::mutex> lock(gateLock);
        gateOpen = true;
    }
    gate.notify_all();
    rebuild.join();
    ASSERT_TRUE(answered);
    // The receiver's keyboard interface is not a vendor interface and its vendor interface is. The
    // receiver, never added as a supported id here, has no entry.
    EXPECT_EQ(answers.get(), std::make_tuple(false, true, -1));
    // Once released, the rebuild lists the wired mouse at entry 0.
    EXPECT_EQ(manager.FindEntry(sim::kVendorId, sim::kWiredMouseProductId, 0), 0);
    manager.CloseAll();
}

TEST_F(ReaderThreadsTest, IdleWorkerNeitherPollsNorWakes) {
    StartWorker();
    // The pass of the last start-up job may still be ending.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Baselines are taken after the settle sleep. During the next 300 ms neither a command nor a
    // worker pass may appear.
    const size_t before = Commands().size();
    const uint64_t passesBefore = m_worker->PassCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Commands().size(), before) << "nothing written while idle";
    EXPECT_EQ(m_worker->PassCount(), passesBefore) << "nothing woke the worker";
    // A report wakes it once.
    m_simulator->PressDpiButton();
    // The pass count must grow once the report arrives, and the DPI event must reach the window.
    ASSERT_TRUE(WaitUntil([&] { return m_worker->PassCount() > passesBefore; }));
    ASSERT_TRUE(WaitUntil([this] { return !m_window.CallsOf("SelectDpiStage").empty(); }));
}

// Pairing: the main worker stops talking to the device only between two jobs, and the
// pairing worker waits for that before it sends.
TEST_F(ReaderThreadsTest, PairingStartsOnlyAfterTheMainWorkersJobHasEnded) {
    StoreMacros(32);
    StartWorker();
    std::atomic<bool> uploading{false};
    // Stays -1 until a pairing set-parameter command arrives. It then holds the number of chunks
    // sent before that command.
    std::atomic<int> chunksWhenPairingSent{-1};
    std::atomic<int> chunks{0};
    m_simulator->SetCommandObserver([&](const sim::ReceivedCommand& command) {
        if (command.bytes[1] == kCommandWriteMacroImage) {
            uploading = true;
            ++chunks;
        }
        // Byte 5 of a set-parameter report selects the parameter.
        if (command.bytes[1] == kCommandSetParameter && command.bytes[5] == kParameterPairing) {
            chunksWhenPairingSent = chunks.load();
        }
    });
    std::atomic<bool> paired{false};
    // The pairing worker asks the main worker, through PairingQuiet, whether it may send. It sets
    // paired from its success callback.
    PairingWorker pairing(
        m_manager, [this] { return m_worker->PairingQuiet(); }, [&paired] { paired = true; });
    m_worker->QueueJob(job::kSendMacros);
    ASSERT_TRUE(WaitUntil([&] { return uploading.load(); }));
    // Asked for in the middle of the upload: the upload still ends whole.
    m_worker->RequestPairing(true);
    pairing.QueueJob(pairing_job::kStartPairing);
    ASSERT_TRUE(pairing.StartPairingWorker());
    ASSERT_TRUE(WaitUntil([&] { return pairing.PairingSent(); }));
    EXPECT_EQ(chunksWhenPairingSent.load(), 67) << "no report interleaved with the upload";
    EXPECT_TRUE(m_worker->PairingQuiet());

    // Jobs queued while pairing are dropped, not delayed.
    m_worker->QueueJob(job::kSendReportRate);
    // The queue empties without the job having run, so the job was discarded.
    ASSERT_TRUE(WaitUntil([this] { return m_worker->Jobs().Empty(); }));
    EXPECT_FALSE(JobRan(job::kSendReportRate));

    // Stopped during its two-second pause, the pairing worker ends at once.
    const auto stopping = std::chrono::steady_clock::now();
    // Stop must return within 1000 ms even though the pairing worker is in its two-second pause.
    // paired stays false because no success was reported.
    EXPECT_TRUE(pairing.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::milliseconds(1000));
    EXPECT_FALSE(paired.load());
    // Once pairing is released, PairingQuiet is false again and a newly queued job runs normally.
    m_worker->RequestPairing(false);
    EXPECT_FALSE(m_worker->PairingQuiet());
    m_worker->QueueJob(job::kSendReportRate);
    EXPECT_TRUE(WaitUntil([this] { return JobRan(job::kSendReportRate); }));
    StopAndForgetObservers();
}

// The mouse reached through its receiver, no cable: the pairing command goes to the receiver,
// and pairing ends when the receiver reports the mouse linked (event 0x01, byte 6 = 1) or a
// receiver interface arrives with the mouse connected.
class ReceiverPairingTest : public ReaderThreadsTest {
protected:
    // The same setup as the other fixtures, with its first two fields the other way round.
    ReceiverPairingTest()
        : ReaderThreadsTest(sim::SimulatorSetup{false, true, true, true, false, 1}) {}

    // Pairing is requested with the main type selected, and the pairing worker sends its command
    // while not yet paired. The simulator then completes pairing; with byArrival, a kCheckArrival
    // job is queued as well. Either way the success callback must run exactly once before Stop.
    void PairThenCheck(bool byArrival) {
        m_manager.SetCurDeviceType(sim::kMainDeviceType);
        m_worker->RequestPairing(true);
        // Declared before pairing, so it outlives the pairing worker whose callback captures it by
        // reference.
        std::atomic<int> pairedCalls{0};
        PairingWorker pairing(
            m_manager, [this] { return m_worker->PairingQuiet(); }, [&] { ++pairedCalls; });
        pairing.QueueJob(pairing_job::kStartPairing);
        ASSERT_TRUE(pairing.StartPairingWorker());
        ASSERT_TRUE(WaitUntil([&] { return pairing.PairingSent(); }));
        EXPECT_FALSE(pairing.Paired());
        m_simulator->CompletePairing();
        if (byArrival) {
            pairing.QueueJob(pairing_job::kCheckArrival);
        }
        EXPECT_TRUE(WaitUntil([&] { return pairing.Paired(); }));
        EXPECT_TRUE(pairing.Stop());
        EXPECT_EQ(pairedCalls.load(), 1);
        m_worker->RequestPairing(false);
    }
};

TEST_F(ReceiverPairingTest, PairingSucceedsOnTheConnectionEvent) {
    PairThenCheck(false);
}

TEST_F(ReceiverPairingTest, PairingSucceedsOnAConnectedEntryAfterAnArrival) {
    PairThenCheck(true);
}

// Paths, and whether IsPairingInterfacePath must accept each one. The receiver's vendor interface
// and a literal path in the same style are accepted; the receiver's interfaces 0 and 2 and the
// empty string are not.
TEST(PairingInterfaceTest, OnlyTheReceiversVendorInterfaceAsksForACheck) {
    const struct {
        std::string path;
        bool pairing;
    } cases[] = {
        {sim::InterfacePath(sim::kReceiverProductId, sim::kVendorInterface), true},
        {"\\\\?\\hid#vid_7768&pid_0002&mi_01#7&1a2b3c4d&0&0000#{4d1e55b2}", true},
        {sim::InterfacePath(sim::kReceiverProductId, 0), false},
        {sim::InterfacePath(sim::kReceiverProductId, 2), false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPairingInterfacePath(c.path), c.pairing) << c.path;
    }
}

}  // namespace
}  // namespace tavik
