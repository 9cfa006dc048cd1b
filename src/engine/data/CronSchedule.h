#pragma once

#include "engine/data/DateTime.h"

#include <bitset>
#include <optional>
#include <string_view>

namespace Corvel {

/// A five-field cron expression: minute, hour, day of month, month, day of week. Fields take `*`, lists, ranges, steps
/// and English names; a day must match both of its fields. Occurrences have the kind of the time that was given.
class CronSchedule {
public:
    /// Throws `FormatError`.
    static CronSchedule Parse(std::string_view expression);

    /// The first occurrence strictly after `time`, and strictly before `end`.
    std::optional<DateTime> NextAfter(DateTime time, DateTime end = DateTime::MaxValue()) const;
    /// The last occurrence from `start` to `end`, both included.
    std::optional<DateTime> LastBetween(DateTime start, DateTime end) const;

private:
    using Field = std::bitset<64>;

    bool MatchesDay(DateTime time) const;
    bool MatchesTime(DateTime time) const;

    Field _minutes;
    Field _hours;
    Field _days;
    Field _months;
    Field _weekdays;
};

} // namespace Corvel
