/*
 * Drives a stored list of loading times through its cap and through damaged text, and a frame
 * timing switch through unbalanced calls.
 */
#include "qa/performance/LoadingTimeHistory.h"

#include "core/storage/VandorStorage.h"
#include "qa/performance/FrameTimingToggle.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

using PerformanceRecordsTest = EngineTest;
constexpr const char* HistoryKey = "Corvel.Performance.LoadingTimeHistory";

TEST_F(PerformanceRecordsTest, TheHistoryKeepsTheFirstLoadAndTheLatestNine) {
    EXPECT_EQ(LoadingTimeHistory::FirstMs(), -1);
    for (int load = 1; load <= 12; ++load) {
        LoadingTimeHistory::Append(load);
    }
    EXPECT_EQ(VandorStorage::GetString(HistoryKey), "[1,4,5,6,7,8,9,10,11,12]");
    // The first load is left out: 4 to 12 add up to 72 over nine entries, so 8.
    EXPECT_EQ(LoadingTimeHistory::SecondPlusAverageMs(), 8);
}

TEST_F(PerformanceRecordsTest, ADamagedHistoryStartsAfresh) {
    VandorStorage::SetString(HistoryKey, "[1,");
    LoadingTimeHistory::Append(7);
    EXPECT_TRUE(TakeError("Failed to read loading time history"));
    EXPECT_EQ(LoadingTimeHistory::GetAll(), std::vector{7});
}

TEST_F(PerformanceRecordsTest, FrameTimingStaysOnForItsLastUserWhateverWasDisabledBefore) {
    FrameTimingToggle::Disable();
    FrameTimingToggle::Enable();
    FrameTimingToggle::Enable();
    FrameTimingToggle::Disable();
    // The early Disable must not count below zero. At -1, two Enables would reach 1 and the next
    // Disable would switch timing off for the remaining user.
    EXPECT_TRUE(FrameTimingToggle::IsEnabled());
    FrameTimingToggle::Disable();
    EXPECT_FALSE(FrameTimingToggle::IsEnabled());
}

} // namespace

} // namespace Corvel
