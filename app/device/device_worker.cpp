/*
 * Runs the device protocol on a worker thread, one pass at a time. Each pass applies mouse-state
 * changes queued by the UI and does a requested device refresh and a pending device selection. It
 * then runs at most one queued job, or polls event reports when none waits and devices are
 * present, and republishes a copy of the mouse state. The UI reads that copy through MouseState
 * and changes the state only through ChangeMouseState, both under m_stateLock. Job results go to
 * an optional observer and update jobs to an optional handler, both guarded by m_hookLock.
 */
#include "app/device/device_worker.h"

namespace tavik {

// The protocol gets m_workerClock, so its pauses run through this thread's SleepMs; the connection
// queues jobs through QueueJob.
DeviceWorker::DeviceWorker(HidDeviceManager& manager, SettingsDatabase& database,
                           WindowEffects& window, ComputerFunctions& computer,
                           DeviceTypePreference& preference, std::shared_ptr<Clock> clock)
    : CThreadBasic(std::move(clock)),
      m_manager(manager),
      m_window(window),
      m_workerClock(std::make_shared<WorkerClock>(*this)),
      m_connection(manager, window, preference, [this](int jobCode) { QueueJob(jobCode); }),
      m_protocol(manager, database, m_mouse, *this, window, computer, m_workerClock) {
    // Readers of MouseState see this initial state until the first pass publishes.
    m_publishedMouse = m_mouse;
}

DeviceWorker::~DeviceWorker() {
    // Stopping here also detaches the notification listener, whose callback captures this.
    StopWorker();
}

uint64_t DeviceWorker::WorkerClock::NowMs() {
    return m_worker.GetClock()->NowMs();
}

uint64_t DeviceWorker::WorkerClock::NowUs() {
    return m_worker.GetClock()->NowUs();
}

bool DeviceWorker::WorkerClock::IsRealTime() const {
    return m_worker.GetClock()->IsRealTime();
}

void DeviceWorker::WorkerClock::SleepMs(int milliseconds) {
    // Qualified with CThreadBasic so that the base class's sleep runs; its result is dropped
    // because this interface returns nothing.
    m_worker.CThreadBasic::SleepMs(milliseconds);
}

void DeviceWorker::QueueJob(int jobCode) {
    // The job is pushed before WakeUp, so the woken pass finds it.
    m_jobs.Push(jobCode);
    WakeUp();
}

bool DeviceWorker::StartWorker() {
    // With reader threads, a notification wakes the thread, which otherwise waits until woken;
    // without them, a pass runs every kDefaultIntervalMs.
    const bool woken = m_manager.UsesReaderThreads();
    if (woken) {
        m_manager.SetNotificationListener([this] { WakeUp(); });
    }
    return Start(true, woken ? kUntilWokenUp : kDefaultIntervalMs);
}

bool DeviceWorker::StopWorker() {
    const bool stopped = Stop();
    // Once this returns no reader calls into the worker any more.
    m_manager.SetNotificationListener(nullptr);
    return stopped;
}

void DeviceWorker::RequestRefreshDevices() {
    m_refreshRequested = true;
    WakeUp();
}

bool DeviceWorker::HasWork() const {
    // Notifications count only while devices are present, the same condition under which RunPass
    // polls; otherwise a pending notification would wake the thread again and again for passes
    // that do nothing.
    return m_refreshRequested.load() || !m_jobs.Empty() ||
           (m_connection.DevicesPresent() && m_manager.PendingNotificationCount() > 0);
}

ConnectedMouseState DeviceWorker::MouseState() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_publishedMouse;
}

void DeviceWorker::ChangeMouseState(std::function<void(ConnectedMouseState&)> change) {
    // An empty function is ignored. A change runs on the published copy now, on m_mouse at the
    // next pass, and on each republished copy while it is still queued, so it must only set values
    // and give the same result on every run.
    if (!change) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_mouseChanges.push_back(std::move(change));
    // The published copy shows the change at once, so a reader that made it sees it.
    m_mouseChanges.back()(m_publishedMouse);
}

void DeviceWorker::SetLightingAvailable(bool available) {
    ChangeMouseState([available](ConnectedMouseState& mouse) { mouse.hasLighting = available; });
}

void DeviceWorker::SetUpdateJobHandler(std::function<bool(int jobCode)> handler) {
    std::lock_guard<std::mutex> guard(m_hookLock);
    m_updateJobHandler = std::move(handler);
}

void DeviceWorker::SetLanguageTexts(LanguageTextLookup texts) {
    m_protocol.SetLanguageTexts(std::move(texts));
}

void DeviceWorker::SetJobObserver(std::function<void(int jobCode, bool succeeded)> observer) {
    std::lock_guard<std::mutex> guard(m_hookLock);
    m_jobObserver = std::move(observer);
}

void DeviceWorker::ApplyMouseStateChanges() {
    std::vector<std::function<void(ConnectedMouseState&)>> changes;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        // Swapped under the lock and run outside it, so ChangeMouseState never waits for the
        // changes to run.
        changes.swap(m_mouseChanges);
    }
    for (auto& change : changes) {
        change(m_mouse);
    }
}

void DeviceWorker::PublishMouseState() {
    std::lock_guard<std::mutex> guard(m_stateLock);
    // Changes made since this pass began are not in m_mouse yet; keep them visible.
    m_publishedMouse = m_mouse;
    for (auto& change : m_mouseChanges) {
        change(m_publishedMouse);
    }
}

void DeviceWorker::run() {
    RunPass();
}

void DeviceWorker::RunPass() {
    ApplyMouseStateChanges();
    // exchange clears the flag before the refresh, so a request made during the refresh runs in
    // the next pass.
    if (m_refreshRequested.exchange(false)) {
        m_connection.RefreshDevices();
    }
    // A selection made on the UI thread takes effect here, between two jobs, so a job never
    // continues on another device than it started on.
    m_connection.ApplyPendingSelection();
    int jobCode = 0;
    // A code popped while pairing is never dispatched and no observer hears of it.
    if (m_connection.Pairing()) {
        // The pairing dialog owns the receiver: jobs queued meanwhile are dropped, one per
        // pass, and nothing is polled.
        m_jobs.Pop(jobCode);
    } else if (m_jobs.Pop(jobCode)) {
        RunQueuedJob(jobCode);
    } else if (m_connection.DevicesPresent()) {
        PollEvents();
    }
    // Published after the job or the poll, so readers see what it changed.
    PublishMouseState();
    if (HasWork()) {
        // The pause after this pass must not wait for a wake-up that already came.
        WakeUp();
    }
}

void DeviceWorker::RunQueuedJob(int jobCode) {
    bool succeeded = false;
    if (jobCode == job::kSendMacros) {
        // The 10 ms pauses between macro chunks are shorter than the system's tick.
        ScopedTimerResolution resolution(TimerHooks(), 1);
        succeeded = Dispatch(jobCode);
    } else {
        succeeded = Dispatch(jobCode);
    }
    // The observer is copied under m_hookLock and called outside it, so it may call SetJobObserver
    // or SetUpdateJobHandler without waiting on that mutex.
    std::function<void(int, bool)> observer;
    {
        std::lock_guard<std::mutex> guard(m_hookLock);
        observer = m_jobObserver;
    }
    if (observer) {
        observer(jobCode, succeeded);
    }
}

// Runs one job outside a pass, with the same apply-and-publish around it but no observer call.
bool DeviceWorker::RunJob(int jobCode) {
    ApplyMouseStateChanges();
    const bool succeeded = Dispatch(jobCode);
    PublishMouseState();
    return succeeded;
}

bool DeviceWorker::LoadActiveProfile() {
    ApplyMouseStateChanges();
    const bool loaded = m_protocol.LoadActiveProfile();
    PublishMouseState();
    return loaded;
}

void DeviceWorker::PollEvents() {
    m_protocol.PollNotifications();
    // Reports that other interfaces delivered in the same read wait in the manager's queue;
    // handle them now rather than one per pass, unless a job arrived in between.
    for (int handled = 1; handled < kMaxEventsPerPass; ++handled) {
        // Stops on a stop request, a queued job or an empty queue, so at most kMaxEventsPerPass
        // reports are handled per pass.
        if (StopRequested() || !m_jobs.Empty() || m_manager.PendingNotificationCount() == 0) {
            break;
        }
        m_protocol.PollNotifications();
    }
}

bool DeviceWorker::ReadMouse(bool refreshPerformanceFirst) {
    // If GetCurrentDevMode gives -1, the read ends before the profile is loaded.
    if (m_manager.GetCurrentDevMode() == -1) {
        return false;
    }
    // The profile result is not checked; GetMouseData reads into whatever profile is current.
    m_protocol.LoadActiveProfile();
    if (refreshPerformanceFirst) {
        m_window.RefreshPerformancePage();
    }
    if (!m_protocol.GetMouseData()) {
        return false;
    }
    m_protocol.RefreshPagesAfterRead();
    return true;
}

bool DeviceWorker::Dispatch(int jobCode) {
    switch (jobCode) {
        case job::kFirstRead:
            // A first read runs once per connection: after DataRead is set, later kFirstRead jobs
            // do nothing and report false.
            if (m_connection.DataRead() || m_manager.GetCurrentDevMode() == -1) {
                return false;
            }
            m_protocol.LoadActiveProfile();
            if (!m_protocol.GetMouseData()) {
                return false;
            }
            m_protocol.RefreshPagesAfterRead();
            m_connection.SetDataRead(true);
            return true;
        case job::kDeviceArrived: {
            // The interface needs a moment after its arrival before it answers.
            if (!SleepMs(1000)) {
                return false;
            }
            m_connection.RefreshDevices();
            const bool read = ReadMouse(false);
            // kFirstRead is queued whatever ReadMouse gave; it reads again unless DataRead is set
            // by then.
            QueueJob(job::kFirstRead);
            return read;
        }
        case job::kDeviceRemoved:
            if (!SleepMs(500)) {
                return false;
            }
            m_connection.RefreshDevices();
            return ReadMouse(false);
        case job::kDeviceSelected: {
            const bool read = ReadMouse(true);
            // The wait dialog closes whether or not the read succeeded.
            m_window.CloseWaitDialog();
            SleepMs(100);
            return read;
        }
        case job::kSendAllSettings:
            return m_protocol.SendAllSettings();
        case job::kSendMacros:
            return m_protocol.SendMacros();
        case job::kSendKeyTable:
            return m_protocol.SendKeyTable();
        case job::kSendLight:
            return m_protocol.SendLight();
        case job::kSendDpiStages:
            return m_protocol.SendDpiStages();
        case job::kSendDpiColors:
            return m_protocol.SendDpiColors();
        case job::kSendReportRate:
            return m_protocol.SendReportRate();
        case job::kSendSensorFlag:
            return m_protocol.SendSensorFlag();
        case job::kSendButtonRespondTime:
            return m_protocol.SendButtonRespondTime();
        case job::kSendScrollFlag:
            return m_protocol.SendScrollFlag();
        case job::kSendLiftoffHeight:
            return m_protocol.SendLiftoffHeight();
        case job::kSendHighspeedMode:
            return m_protocol.SendHighspeedMode();
        case job::kSendSleepTimes:
            return m_protocol.SendSleepTimes();
        case job::kSendMoveWakeup:
            return m_protocol.SendMoveWakeup();
        case job::kSendMoveCloseLight:
            return m_protocol.SendMoveCloseLight();
        case job::kSendDpiDefaults:
            return m_protocol.SendDpiDefaults();
        case job::kSendFactoryReset: {
            // The reset has already waited, reloaded and re-read by the time the dialog closes.
            const bool reset = m_protocol.SendFactoryReset();
            SleepMs(100);
            m_window.CloseWaitDialog();
            SleepMs(100);
            return reset;
        }
        default:
            break;
    }
    if (IsUpdateJob(jobCode)) {
        // Copied under m_hookLock and called outside it; with no handler an update job fails.
        std::function<bool(int)> handler;
        {
            std::lock_guard<std::mutex> guard(m_hookLock);
            handler = m_updateJobHandler;
        }
        return handler ? handler(jobCode) : false;
    }
    // Codes no page queues (8, 21, 22, 25, 26, 31, or anything else) are dropped.
    return false;
}

// These ProtocolHost calls come from m_protocol and are forwarded to the connection.
void DeviceWorker::DeviceConnectState(int connectionMode) {
    m_connection.DeviceConnectState(connectionMode);
}

void DeviceWorker::RefreshDevicesAfterEvent() {
    m_connection.RefreshDevicesAfterEvent();
}

bool DeviceWorker::IsConnected() {
    return m_connection.IsConnected();
}

}  // namespace tavik
