#include <gtest/gtest.h>

#include <vector>

#include "app/frame/low_battery_notice.h"

namespace tavik {
namespace {

struct Reading {
    int level;
    bool charging;
    bool connected;
    int notice;  // what the reading should show: 0, 15 or 5
};

TEST(LowBatteryNotice, OncePerCrossingRearmedByChargingOrAbove20) {
    const std::vector<std::vector<Reading>> sequences = {
        // Falling: 15 once, 5 once, nothing in between or below.
        {{60, false, true, 0},
         {16, false, true, 0},
         {15, false, true, 15},
         {14, false, true, 0},
         {15, false, true, 0},
         {6, false, true, 0},
         {5, false, true, 5},
         {4, false, true, 0},
         {3, false, true, 0}},
        // Hovering around 15 never repeats; only rising above 20 re-arms.
        {{15, false, true, 15},
         {16, false, true, 0},
         {20, false, true, 0},
         {15, false, true, 0},
         {21, false, true, 0},
         {15, false, true, 15}},
        // Charging re-arms both.
        {{12, false, true, 15}, {4, false, true, 5}, {4, true, true, 0}, {4, false, true, 5}},
        // A sleeping or disconnected mouse reports 0: no notice, and nothing is used up.
        {{0, false, true, 0}, {0, false, false, 0}, {10, false, false, 0}, {10, false, true, 15}},
        // Straight past 15 to 5: one notice, the lower one.
        {{50, false, true, 0}, {5, false, true, 5}, {12, false, true, 0}},
        // A peer's notice at 85 % is what users complain of.
        {{85, false, true, 0}, {30, false, true, 0}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        LowBatteryNotice notice;
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            const Reading& r = sequences[s][i];
            EXPECT_EQ(notice.OnBattery(r.level, r.charging, r.connected), r.notice)
                << "sequence " << s << " reading " << i << " (" << r.level << " %)";
        }
    }
}

}  // namespace
}  // namespace tavik
