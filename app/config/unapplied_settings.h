#pragma once

#include <vector>

namespace tavik {

// Settings the user changed that were stored but that the mouse did not confirm: the status
// bar names the latest and a click on it sends them again; the next confirmed send of a
// setting clears it. The stored values are not touched.
class UnappliedSettings {
public:
    // The language text naming the setting a send job carries; 0 for jobs that carry none.
    static int SettingText(int jobCode);

    // A send job ended; jobs that carry no setting are ignored. True when what is pending
    // changed.
    bool OnJobResult(int jobCode, bool confirmed);
    bool Pending() const { return !m_jobs.empty(); }
    // The name of the setting that failed last, 0 when nothing is pending.
    int LatestSettingText() const;
    // The jobs to queue again, in the order they failed.
    const std::vector<int>& Jobs() const { return m_jobs; }
    void Clear() { m_jobs.clear(); }

private:
    std::vector<int> m_jobs;
};

}  // namespace tavik
