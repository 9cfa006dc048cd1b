/*
 * Turns a cron expression into one bit set per field and searches those sets for matching minutes.
 * Parse reads each field through a CronRange, which knows the field's limits and names. NextAfter
 * and LastBetween walk forwards or backwards from a whole minute, skip a whole day when the date
 * does not match, and otherwise go minute by minute.
 */
#include "engine/data/CronSchedule.h"

#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr TimeSpan OneMinute = TimeSpan::FromMinutes(1);
constexpr int SecondSunday = 7;

/// The values that one field of an expression can take.
struct CronRange {
    int Min;
    int Max;
    std::string_view Names = {};

    // Names count up from Min, so "Mar" is 1 + 2 = 3 among the months, while "Sun" is 0 among the
    // weekdays. Any start of a name will do from three letters on, in either case; "Ma" is
    // refused, as it could be March or May.
    int ReadValue(std::string_view text) const {
        constexpr std::size_t ShortestName = 3;
        auto value = Numbers::TryParseInt(text);
        for (int candidate = Min; const std::string& name : Strings::SplitNonEmpty(Names, " ")) {
            if (text.size() >= ShortestName && Strings::StartsWithIgnoreCase(name, text)) {
                value = candidate;
            }
            ++candidate;
        }
        if (!value || *value < Min || *value > Max) {
            throw FormatError(fmt::format("'{}' is not a cron value from {} to {}", text, Min, Max));
        }
        return *value;
    }

    void ReadTerm(std::string_view term, std::bitset<64>& values) const {
        const auto parts = Strings::Split(term, "/");
        const auto ends = Strings::Split(parts.front(), "-");
        if (parts.size() > 2 || ends.size() > 2) {
            throw FormatError(fmt::format("'{}' is not a cron field", term));
        }
        const bool isAll = parts.front() == "*";
        const bool hasStep = parts.size() == 2;
        const int first = isAll ? Min : ReadValue(ends.front());
        // A single value with a step runs on to the end of the field: "5/15" in the minutes gives
        // 5, 20, 35 and 50. Without a step the last value is the first, and "10-20/5" stops at 20.
        const int last = isAll || (hasStep && ends.size() == 1) ? Max : ReadValue(ends.back());
        // The step is read as a range that starts at 1, because a step of 0 would keep the loop
        // below from ending.
        const int step = hasStep ? CronRange{1, Max + 1}.ReadValue(parts.back()) : 1;
        // The ends may come in either order; steps count from the lower one.
        for (int value = std::min(first, last); value <= std::max(first, last); value += step) {
            values.set(static_cast<std::size_t>(value));
        }
    }

    std::bitset<64> ReadField(std::string_view field) const {
        std::bitset<64> values;
        for (const std::string& term : Strings::Split(field, ",")) {
            ReadTerm(term, values);
        }
        return values;
    }
};

DateTime FloorToMinute(DateTime time) {
    return time.AddTicks(-(time.Ticks() % TimeSpan::TicksPerMinute));
}

} // namespace

CronSchedule CronSchedule::Parse(std::string_view expression) {
    const auto fields = Strings::SplitNonEmpty(expression, " ");
    if (fields.size() != 5) {
        throw FormatError(fmt::format("'{}' is not a cron expression of five fields", expression));
    }
    constexpr std::string_view Months =
        "January February March April May June July August September October November December";
    constexpr std::string_view Weekdays = "Sunday Monday Tuesday Wednesday Thursday Friday Saturday";

    CronSchedule schedule;
    schedule._minutes = CronRange{0, 59}.ReadField(fields[0]);
    schedule._hours = CronRange{0, 23}.ReadField(fields[1]);
    schedule._days = CronRange{1, 31}.ReadField(fields[2]);
    schedule._months = CronRange{1, 12, Months}.ReadField(fields[3]);
    schedule._weekdays = CronRange{0, SecondSunday, Weekdays}.ReadField(fields[4]);
    // Sunday can be written as 0 or 7, but GetDayOfWeek only answers 0 to 6. Without this copy,
    // "5-7" would match Friday and Saturday alone.
    schedule._weekdays[0] = schedule._weekdays[0] || schedule._weekdays[SecondSunday];
    return schedule;
}

std::optional<DateTime> CronSchedule::NextAfter(DateTime time, DateTime end) const {
    // The rarest schedule, a leap day on a given weekday, comes round within this; "30 February" never does.
    constexpr int LongestGapYears = 41;
    end = std::min(end, time.AddYears(LongestGapYears));
    // Starting one minute past the floor keeps the result strictly later: both 10:15:00 and
    // 10:15:30 start at 10:16. Near the end of the calendar the sum stops at the maximum, which is
    // never below `end`, so the loop still finishes.
    for (DateTime candidate = FloorToMinute(time) + OneMinute; candidate < end;) {
        if (!MatchesDay(candidate)) {
            candidate = candidate.Date().AddDays(1);
        } else if (!MatchesTime(candidate)) {
            candidate += OneMinute;
        } else {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<DateTime> CronSchedule::LastBetween(DateTime start, DateTime end) const {
    // Subtracting stops at the minimum time, so without the second test a search from there would
    // never end.
    for (DateTime candidate = FloorToMinute(end); candidate >= start && candidate > DateTime::MinValue();) {
        if (!MatchesDay(candidate)) {
            // Goes to 23:59 of the day before, the latest minute still untried.
            candidate = candidate.Date() - OneMinute;
        } else if (!MatchesTime(candidate)) {
            candidate -= OneMinute;
        } else {
            return candidate;
        }
    }
    return std::nullopt;
}

bool CronSchedule::MatchesDay(DateTime time) const {
    return _months[static_cast<std::size_t>(time.Month())] && _days[static_cast<std::size_t>(time.Day())] &&
           _weekdays[static_cast<std::size_t>(time.GetDayOfWeek())];
}

bool CronSchedule::MatchesTime(DateTime time) const {
    return _hours[static_cast<std::size_t>(time.Hour())] && _minutes[static_cast<std::size_t>(time.Minute())];
}

} // namespace Corvel
