/*
 * Wraps Windows multimedia periodic timers for CMTimer objects. Each object keeps a list of its
 * running timers (id, name, app flag) under its own lock, and a process-wide list of live objects
 * lets GetMTimer find the owner of an id. SetTimer calls TimerStarting before timeSetEvent, and
 * every kill calls TimerStopped, so the first running timer begins the raised resolution and the
 * last one ends it. Ticks arrive in TimerCallProc on the multimedia timer thread, which calls
 * OnMTimer(id) and, for records flagged as app timers, also OnMTimer(id, name). The destructor
 * kills every timer before unregistering the object.
 */
#include "orvo/mm_timer.h"

#include <mmsystem.h>

#include <algorithm>

namespace Orvo {
namespace {

std::mutex g_liveLock;  // guards g_liveTimers
// Each constructed CMTimer adds itself here and its destructor removes it, and GetMTimer scans the
// list in construction order.
std::vector<CMTimer*> g_liveTimers;

// The resolution is raised once while any multimedia timer of the process runs: one
// timeBeginPeriod when the first starts, one timeEndPeriod when the last stops.
std::mutex g_periodLock;  // guards g_runningTimers, g_accuracy, g_capsQueried
// Counts calls to TimerStarting not yet matched by TimerStopped, including the short span of a
// SetTimer whose timeSetEvent then fails.
int g_runningTimers = 0;
// The resolution in ms handed to timeBeginPeriod, timeEndPeriod and timeSetEvent; it stays 1 if
// timeGetDevCaps fails.
UINT g_accuracy = 1;
// Set after the first attempt whether or not the caps query succeeded, so the device is asked only
// once per process.
bool g_capsQueried = false;

// Each call must be matched by one TimerStopped. The period is clamped into the device range with
// a floor of 1, for example wPeriodMin 0 and wPeriodMax 1000000 give max(0,1)=1 and then
// min(1,1000000)=1, while wPeriodMin 5 gives 5.
UINT TimerStarting() {
    std::lock_guard<std::mutex> lock(g_periodLock);
    if (!g_capsQueried) {
        TIMECAPS caps = {};
        if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) {
            g_accuracy = std::min(std::max<UINT>(caps.wPeriodMin, 1), caps.wPeriodMax);
        }
        g_capsQueried = true;
    }
    // The post-increment makes only the 0 to 1 step call timeBeginPeriod.
    if (g_runningTimers++ == 0) {
        timeBeginPeriod(g_accuracy);
    }
    return g_accuracy;
}

void TimerStopped() {
    std::lock_guard<std::mutex> lock(g_periodLock);
    // The count never goes below zero, and only the 1 to 0 step calls timeEndPeriod with the same
    // accuracy that was begun.
    if (g_runningTimers > 0 && --g_runningTimers == 0) {
        timeEndPeriod(g_accuracy);
    }
}

}  // namespace

CMTimer::CMTimer() {
    std::lock_guard<std::mutex> lock(g_liveLock);
    g_liveTimers.push_back(this);
}

// The timers stop before the object leaves the live list, so GetMTimer cannot return an object
// that still has running timers after it is gone.
CMTimer::~CMTimer() {
    KillTimer();
    std::lock_guard<std::mutex> lock(g_liveLock);
    g_liveTimers.erase(std::remove(g_liveTimers.begin(), g_liveTimers.end(), this),
                       g_liveTimers.end());
}

// Empty defaults, so a tick reaching an object that gives no handler of its own does nothing.
void CMTimer::OnMTimer(UINT, const std::wstring&) {}

void CMTimer::OnMTimer(UINT) {}

// Returns the multimedia timer id, or 0 on failure; a timer never has id 0, which KillTimer(name)
// relies on. A non-zero isAppTimer asks TimerCallProc to call the named OnMTimer as well.
UINT CMTimer::SetTimer(UINT periodMs, const std::wstring& name, int isAppTimer) {
    const UINT accuracy = TimerStarting();
    // Held across timeSetEvent so that a first tick arriving at once finds the record.
    std::lock_guard<std::mutex> lock(m_recordsLock);
    // Synchronous kill: once timeKillEvent returns no callback runs, so the object may go.
    const UINT id =
        timeSetEvent(periodMs, accuracy, &CMTimer::TimerCallProc, reinterpret_cast<DWORD_PTR>(this),
                     TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
    // The failure undoes the TimerStarting count, so no resolution stays raised for a timer that
    // never ran.
    if (id == 0) {
        TimerStopped();
        return 0;
    }
    m_records.push_back(TimerRecord{id, name, isAppTimer});
    return id;
}

// The record leaves the list before the kill, so a tick that arrives meanwhile finds no record and
// skips the named handler. The timer then stops and gives up its share of the resolution count. An
// index past the end does nothing.
void CMTimer::KillRecord(size_t index) {
    UINT id = 0;
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        if (index >= m_records.size()) {
            return;
        }
        id = m_records[index].id;
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Outside the lock: the synchronous kill waits for a running tick, which takes it.
    timeKillEvent(id);
    TimerStopped();
}

// Returns how many timers are left on this object whether or not the id was found; an unknown id,
// including 0, kills nothing.
size_t CMTimer::KillTimer(UINT id) {
    size_t index = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        for (; index < m_records.size(); ++index) {
            if (m_records[index].id == id) {
                found = true;
                break;
            }
        }
    }
    if (found) {
        KillRecord(index);
    }
    std::lock_guard<std::mutex> lock(m_recordsLock);
    return m_records.size();
}

// An unknown name leaves id at 0, which matches no record, so nothing is killed and the remaining
// count is returned.
size_t CMTimer::KillTimer(const std::wstring& name) {
    UINT id = 0;  // no timer has id 0
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        for (const TimerRecord& record : m_records) {
            if (record.name == name) {
                id = record.id;
                break;
            }
        }
    }
    // Ids are unique among running timers: the first timer of that name goes.
    return KillTimer(id);
}

// Kills from the front until the list is empty, checking under the lock on each round instead of
// copying the list first.
void CMTimer::KillTimer() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_recordsLock);
            if (m_records.empty()) {
                return;
            }
        }
        KillRecord(0);
    }
}

// True while some timer of this object runs with this id; stopped timers are gone from the list.
bool CMTimer::GetTimerIsRun(UINT id) {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    return std::any_of(m_records.begin(), m_records.end(),
                       [id](const TimerRecord& record) { return record.id == id; });
}

bool CMTimer::GetTimerIsRun(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    return std::any_of(m_records.begin(), m_records.end(),
                       [&name](const TimerRecord& record) { return record.name == name; });
}

// Returns the stored flag, or 0 when no running timer has the id.
int CMTimer::IsAppTimer(UINT id) {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    for (const TimerRecord& record : m_records) {
        if (record.id == id) {
            return record.isAppTimer;
        }
    }
    return 0;
}

// Returns an empty string for an unknown id, which callers cannot tell apart from a timer started
// with an empty name.
std::wstring CMTimer::GetTimerName(UINT id) {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    for (const TimerRecord& record : m_records) {
        if (record.id == id) {
            return record.name;
        }
    }
    return L"";
}

// Takes each object's records lock while holding g_liveLock, so these two locks always nest in
// that order here.
CMTimer* CMTimer::GetMTimer(UINT id) {
    std::lock_guard<std::mutex> lock(g_liveLock);
    for (CMTimer* timer : g_liveTimers) {
        if (timer->GetTimerIsRun(id)) {
            return timer;
        }
    }
    return nullptr;
}

// The accuracy fixed by the first TimerStarting, or 1 before any timer has started.
UINT CMTimer::GetAccuracy() {
    std::lock_guard<std::mutex> lock(g_periodLock);
    return g_accuracy;
}

// Runs on the multimedia timer thread, not the UI thread; user carries the CMTimer pointer that
// SetTimer passed to timeSetEvent.
void CALLBACK CMTimer::TimerCallProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<CMTimer*>(user);
    if (self == nullptr) {
        return;
    }
    // The plain handler runs for every tick and runs first, without the records lock held.
    self->OnMTimer(id);
    std::wstring name;
    bool appTimer = false;
    {
        // Name and flag are copied under the lock, so the named handler below runs with the lock
        // released.
        std::lock_guard<std::mutex> lock(self->m_recordsLock);
        for (const TimerRecord& record : self->m_records) {
            if (record.id == id) {
                appTimer = record.isAppTimer != 0;
                name = record.name;
                break;
            }
        }
    }
    if (appTimer) {
        self->OnMTimer(id, name);
    }
}

}  // namespace Orvo
