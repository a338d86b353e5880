#include <gtest/gtest.h>

// GoogleTest's own main, with one difference for ctest: a run whose every case was skipped
// (its peer or device is absent) ends with 77, which the test entries declare as "skipped",
// so such a run never counts as passed. A run with one case passing and another skipped
// still passes; the skipped ones are listed in its output.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    if (failed != 0) {
        return failed;
    }
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    constexpr int kAllSkipped = 77;
    if (unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count()) {
        return kAllSkipped;
    }
    return 0;
}
