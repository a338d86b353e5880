/*
 * Keeps the setting-carrying send jobs whose last send failed, oldest failure first. OnJobResult
 * ignores codes absent from kSettingJobs. It drops a job when its send is confirmed and moves a
 * failed one to the end, so LatestSettingText looks only at the last entry.
 */
#include "app/config/unapplied_settings.h"

#include <algorithm>

#include "app/device/job_queue.h"

namespace tavik {
namespace {

// Two send jobs share one text, so a failure of either names the same setting; 0 is what
// SettingText gives for any code not listed here.
constexpr struct {
    int jobCode;
    int text;
} kSettingJobs[] = {
    {job::kSendDpiStages, 855},  {job::kSendDpiColors, 856},     {job::kSendDpiDefaults, 855},
    {job::kSendReportRate, 857}, {job::kSendSensorFlag, 858},    {job::kSendButtonRespondTime, 859},
    {job::kSendScrollFlag, 860}, {job::kSendLiftoffHeight, 861}, {job::kSendHighspeedMode, 862},
    {job::kSendSleepTimes, 863}, {job::kSendMoveWakeup, 864},    {job::kSendKeyTable, 865},
};

}  // namespace

int UnappliedSettings::SettingText(int jobCode) {
    for (const auto& setting : kSettingJobs) {
        if (setting.jobCode == jobCode) {
            return setting.text;
        }
    }
    return 0;
}

bool UnappliedSettings::OnJobResult(int jobCode, bool confirmed) {
    if (SettingText(jobCode) == 0) {
        return false;
    }
    // Example: with [A, B] pending, a failure of A gives [B, A] and LatestSettingText names A; a
    // confirmed B then gives [A]. A confirmation for a job that is not pending reports no change.
    const auto found = std::find(m_jobs.begin(), m_jobs.end(), jobCode);
    if (confirmed) {
        if (found == m_jobs.end()) {
            return false;
        }
        m_jobs.erase(found);
        return true;
    }
    // The latest failure is named: it moves to the end.
    if (found != m_jobs.end()) {
        m_jobs.erase(found);
    }
    m_jobs.push_back(jobCode);
    return true;
}

int UnappliedSettings::LatestSettingText() const {
    return m_jobs.empty() ? 0 : SettingText(m_jobs.back());
}

}  // namespace tavik
