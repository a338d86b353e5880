/*
 * Table-driven check of UnappliedSettings. Each case feeds a fresh instance its results, in order,
 * through OnJobResult. It then compares the jobs a click would resend, whether anything is
 * pending, and the text number the status bar names.
 */
#include "app/config/unapplied_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/device/job_queue.h"

namespace tavik {
namespace {

// A sequence of job results and what the status bar then offers.
struct UnappliedCase {
    const char* name;
    std::vector<std::pair<int, bool>> results;  // job code, confirmed
    std::vector<int> pending;                   // jobs a click sends again, in order
    int named;                                  // the setting the status bar names
};

// The cases pair 857 with the report-rate job and 865 with the key-table job. A job that fails
// again moves to the end of the pending list rather than appearing twice. Jobs such as the first
// read or the firmware check do not enter it.
const UnappliedCase kCases[] = {
    {"a confirmed send leaves nothing", {{job::kSendReportRate, true}}, {}, 0},
    {"an unconfirmed send is named", {{job::kSendReportRate, false}}, {job::kSendReportRate}, 857},
    {"the next confirmed send of it clears it",
     {{job::kSendReportRate, false}, {job::kSendReportRate, true}},
     {},
     0},
    {"another setting's success leaves it",
     {{job::kSendReportRate, false}, {job::kSendSensorFlag, true}},
     {job::kSendReportRate},
     857},
    {"the latest failure is named, both are sent again",
     {{job::kSendReportRate, false}, {job::kSendKeyTable, false}},
     {job::kSendReportRate, job::kSendKeyTable},
     865},
    {"a repeated failure is kept once, as the latest",
     {{job::kSendReportRate, false}, {job::kSendKeyTable, false}, {job::kSendReportRate, false}},
     {job::kSendKeyTable, job::kSendReportRate},
     857},
    {"jobs that carry no setting are not settings",
     {{job::kFirstRead, false}, {job::kMouseFirmwareCheck, false}},
     {},
     0},
};

TEST(UnappliedSettings, NameTheLatestUnconfirmedSettingUntilItsNextConfirmedSend) {
    for (const UnappliedCase& test : kCases) {
        UnappliedSettings settings;
        for (const auto& [jobCode, confirmed] : test.results) {
            settings.OnJobResult(jobCode, confirmed);
        }
        // The case name is streamed so a failure names its case, since all cases run in one test.
        EXPECT_EQ(settings.Jobs(), test.pending) << test.name;
        EXPECT_EQ(settings.Pending(), !test.pending.empty()) << test.name;
        EXPECT_EQ(settings.LatestSettingText(), test.named) << test.name;
    }
}

}  // namespace
}  // namespace tavik
