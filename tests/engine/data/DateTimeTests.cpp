/*
 * Pins down calendar arithmetic, date text, time zones, TimeSpan text and cron schedules. The
 * dates are fixed, so results don't depend on the day of the run. Tests that need local time use a
 * fixture that sets the zone for the whole process and clears it afterwards; the others run
 * without it.
 */
#include "engine/data/CronSchedule.h"
#include "engine/data/DateTime.h"
#include "engine/data/Numbers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace Corvel {
namespace {

/// Puts the process in a zone with summer time.
class DateTimeInParis : public testing::Test {
protected:
    void SetUp() override {
        // POSIX offsets count westwards, so CET-1 is one hour ahead of UTC. Summer time runs from
        // the last Sunday of March to the last Sunday of October. The C library takes up the
        // change through tzset.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST(DateTime, FollowsTheCalendar) {
    const DateTime leap(2028, 2, 29, 13, 5, 9, DateTimeKind::Utc);
    // Ticks are 100 nanoseconds long and count from the start of year 1.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::FromUnixSeconds(leap.ToUnixSeconds()), leap);
    EXPECT_EQ(leap.DayOfYear(), 60);
    // 2029 has no 29 February, so the day is clamped to the 28th instead of running into March.
    EXPECT_EQ(leap.AddYears(1).ToString("O"), "2029-02-28T13:05:09.0000000Z");
    EXPECT_EQ(leap.ToString("R"), "Tue, 29 Feb 2028 13:05:09 GMT");
    EXPECT_EQ(leap.ToString("yy/M/d 'at' h:mm tt"), "28/2/29 at 1:05 PM");
    EXPECT_EQ(leap.ToString(), "02/29/2028 13:05:09");
    // A huge step stops at the largest date instead of overflowing.
    EXPECT_EQ(leap.AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_THROW(DateTime(2027, 2, 29), std::out_of_range);
}

TEST(DateTime, ParsesTheFormsThatFilesAndServersUse) {
    // These all mean ten o'clock: 11:30 at +01:30 is 10:00 UTC.
    for (const char* text : {"2027-01-04T10:00:00", "2027-01-04T10:00:00.000Z", "2027-01-04T11:30:00+01:30",
                             "2027-01-04 10:00", "Mon, 04 Jan 2027 10:00:00 GMT", "01/04/2027 10:00:00"}) {
        EXPECT_EQ(DateTime::TryParse(text), DateTime(2027, 1, 4, 10)) << text;
    }
    for (const char* text : {"", "2027-02-30", "2027-01-04T25:00:00", "2027-01-04x", "2027-01-99999999"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }
    EXPECT_EQ(DateTime::TryParseExact("20270104", "yyyyMMdd"), DateTime(2027, 1, 4));
}

TEST_F(DateTimeInParis, SavesLocalTimesAsUtcTicks) {
    const DateTime summer(2027, 7, 1, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(summer.ToString("HH:mmK"), "12:00+02:00");
    // A date given no kind is converted as local time; in winter the offset is one hour, so 12
    // becomes 11.
    EXPECT_EQ(DateTime(2027, 1, 1, 12).ToUniversalTime().Hour(), 11);
    // Noon in summer is 10:00 UTC. Adding INT64_MIN sets the top bit, which marks the stored ticks
    // as a local time.
    EXPECT_EQ(summer.ToBinary(), INT64_MIN + DateTime(2027, 7, 1, 10).Ticks());
    EXPECT_EQ(DateTime::TryFromBinary(summer.ToBinary())->ToString("O"), summer.ToString("O"));
    EXPECT_FALSE(DateTime::TryFromBinary(INT64_MAX));
}

TEST(TimeSpan, RoundTripsThroughText) {
    for (const char* text : {"00:00:00", "-1.02:03:04.5000000", "400.00:00:01"}) {
        EXPECT_EQ(TimeSpan::TryParse(text).value().ToString(), text);
    }
    // 125 seconds are two minutes and five seconds; the backslash makes the colon literal.
    EXPECT_EQ(TimeSpan::FromSeconds(125).ToString(R"(m\:ss)"), "2:05");
    EXPECT_FALSE(TimeSpan::TryParse("00:61:00"));
}

TEST(CronSchedule, FindsOccurrencesOnBothSides) {
    const DateTime monday(2027, 1, 4, 10);
    // The start is itself a 10:00, so the first case shows that NextAfter is strict. Day 7 is
    // Sunday. With both day fields set, both must match: 13 August 2027 is the next Friday the
    // 13th, where an either-or rule would stop at Friday 8 January.
    const std::pair<const char*, DateTime> cases[] = {
        {"0 10 * * *", DateTime(2027, 1, 5, 10)},
        {"*/15 * * * *", DateTime(2027, 1, 4, 10, 15)},
        {"30 8-9,20 * * mon", DateTime(2027, 1, 4, 20, 30)},
        {"0 0 * * 7", DateTime(2027, 1, 10)},
        {"0 0 13 * FRI", DateTime(2027, 8, 13)},
        {"0 0 29 feb *", DateTime(2028, 2, 29)},
    };
    for (const auto& [expression, next] : cases) {
        const auto schedule = CronSchedule::Parse(expression);
        EXPECT_EQ(schedule.NextAfter(monday), next) << expression;
        // Searching back from five minutes past the occurrence must find the same one, so the
        // window has to stay shorter than the quarter-hour step.
        EXPECT_EQ(schedule.LastBetween(monday, next.AddMinutes(5)), next) << expression;
    }
    // 30 February never comes, so the search must end with no value.
    EXPECT_FALSE(CronSchedule::Parse("0 0 30 2 *").NextAfter(monday));
    for (const char* expression : {"", "* * * *", "60 * * * *", "*/0 * * * *", "1-2-3 * * * *", "* * * * xyz"}) {
        EXPECT_THROW(CronSchedule::Parse(expression), FormatError) << expression;
    }
}

} // namespace
} // namespace Corvel
