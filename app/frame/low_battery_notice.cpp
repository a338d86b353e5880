#include "app/frame/low_battery_notice.h"

namespace tavik {

int LowBatteryNotice::OnBattery(int level, bool charging, bool connected) {
    if (charging || level > kRearmAbove) {
        m_firstShown = false;
        m_lastShown = false;
        return 0;
    }
    if (!connected || level <= 0) {
        return 0;
    }
    if (level <= kLastLevel && !m_lastShown) {
        // A fall straight past 15 % gives one notice, the lower one.
        m_lastShown = true;
        m_firstShown = true;
        return kLastLevel;
    }
    if (level <= kFirstLevel && !m_firstShown) {
        m_firstShown = true;
        return kFirstLevel;
    }
    return 0;
}

}  // namespace tavik
