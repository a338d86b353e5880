#pragma once

namespace tavik {

// When the tray shows a low-battery notice: once as the level first falls to 15 % and once
// more at 5 %, never again for the same fall. The notices come back only after the mouse
// charged or rose above 20 %. A level of 0 is what a sleeping or disconnected mouse reports,
// so it is never taken for an empty battery.
class LowBatteryNotice {
public:
    static constexpr int kFirstLevel = 15;
    static constexpr int kLastLevel = 5;
    static constexpr int kRearmAbove = 20;

    // A reading of the battery; the level crossed (15 or 5) when a notice is due, else 0.
    int OnBattery(int level, bool charging, bool connected);

private:
    bool m_firstShown = false;
    bool m_lastShown = false;
};

}  // namespace tavik
