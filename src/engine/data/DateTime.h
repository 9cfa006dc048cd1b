#pragma once

#include "engine/data/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and time of day in the years 1 to 9999, as ticks of 100 ns since 0001-01-01, with the zone that it is meant
/// in. Comparing and subtracting look at the ticks alone; arithmetic stops at the ends of the range.
class DateTime {
public:
    constexpr DateTime() = default;
    /// Throws `std::out_of_range` for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    static DateTime UnixEpoch();
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static int DaysInMonth(int year, int month);

    // By the engine's wall clock.
    static DateTime UtcNow();
    static DateTime Now();

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    DayOfWeek GetDayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(_ticks % TimeSpan::TicksPerDay); }
    /// The midnight that began this day.
    DateTime Date() const { return *this - TimeOfDay(); }

    DateTime AddTicks(std::int64_t count) const { return *this + TimeSpan::FromTicks(count); }
    DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const;

    DateTime WithKind(DateTimeKind kind) const { return FromTicks(_ticks, kind); }
    /// An unspecified time counts as UTC.
    DateTime ToLocalTime() const;
    /// An unspecified time counts as local.
    DateTime ToUniversalTime() const;
    /// How far the local zone is ahead of UTC at this moment.
    TimeSpan LocalOffset() const;
    // A local time is converted first; an unspecified one counts as UTC.
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    /// The saved form: the kind in the top two bits, then the ticks, which for a local time are those of UTC.
    std::int64_t ToBinary() const;
    static std::optional<DateTime> TryFromBinary(std::int64_t binary);

    /// Patterns are pictures ("yyyy-MM-dd HH:mm:ss.fff", "MMM d", "hh tt", "K", "zzz", with 'quoted' text) or one of
    /// "O" (round trip), "R" (HTTP), "s", "u", "d", "t", "T", "g" and "G", the default. Names are English.
    std::string ToString(std::string_view pattern = {}) const;
    /// Reads ISO 8601, HTTP dates and "MM/dd/yyyy [HH:mm[:ss]]". A time with a zone is answered as UTC.
    static std::optional<DateTime> TryParse(std::string_view text);
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(_ticks - other._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

    /// ISO 8601. A time written with an offset reads back as local time.
    Json WriteJson(const JsonOptions& options) const;
    void ReadJson(const Json& json, const JsonOptions& options);

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace Corvel
