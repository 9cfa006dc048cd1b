/*
 * Keeps times as a tick count with a kind, and converts them to and from calendar parts, Unix
 * time, local time and the saved form. FromTicks holds the count between 0 and MaxTicks, and
 * arithmetic ends there, so overflow saturates instead of wrapping; only the constructor from
 * parts throws. Calendar parts are worked out from the ticks on each call. Local conversions ask
 * the system for the zone's offset at a given UTC moment.
 */
#include "engine/data/DateTime.h"

#include "engine/runtime/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Corvel {
namespace {

namespace Calendar = std::chrono;
using Clock::UnixEpochTicks;

constexpr int LastYear = 9999;
constexpr int MonthsPerYear = 12;
constexpr std::int64_t DaysBeforeUnixEpoch = UnixEpochTicks / TimeSpan::TicksPerDay;
// Years 1 to 9999 have 9999 * 365 + 2424 leap days = 3,652,059 days; the last tick is one less
// than their total. It lies below 2^62, which leaves the top two bits free for the kind.
constexpr std::int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;
constexpr int KindShift = 62;
constexpr std::uint64_t TicksMask = (std::uint64_t{1} << KindShift) - 1;

Calendar::sys_days DayOf(std::int64_t ticks) {
    return Calendar::sys_days(Calendar::days(ticks / TimeSpan::TicksPerDay - DaysBeforeUnixEpoch));
}

DateTime FromUnixUnits(std::int64_t count, std::int64_t ticksPerUnit) {
    // Limiting the count before multiplying keeps the product within 64 bits, whatever number
    // comes in.
    const std::int64_t limit = MaxTicks / ticksPerUnit;
    return DateTime::UnixEpoch().AddTicks(std::clamp(count, -limit, limit) * ticksPerUnit);
}

std::int64_t ToUnixUnits(DateTime time, std::int64_t ticksPerUnit) {
    const DateTime utc = time.Kind() == DateTimeKind::Local ? time.ToUniversalTime() : time;
    // Dividing each side by itself rounds down before 1970 too: half a second before the epoch is
    // -1, where dividing the difference would give 0.
    return utc.Ticks() / ticksPerUnit - UnixEpochTicks / ticksPerUnit;
}

TimeSpan OffsetAt(DateTime utc) {
    // The kind has to be set to UTC here. A local time would make ToUnixSeconds convert it first,
    // which asks for the offset again without end.
    const std::time_t seconds = utc.WithKind(DateTimeKind::Utc).ToUnixSeconds();
    std::tm local{};
    return localtime_r(&seconds, &local) ? TimeSpan::FromTicks(local.tm_gmtoff * TimeSpan::TicksPerSecond) : TimeSpan();
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
    const auto isWithin = [](int value, int min, int max) { return value >= min && value <= max; };
    // The order matters: DaysInMonth is only asked once the year and month are known to be valid.
    if (!isWithin(year, 1, LastYear) || !isWithin(month, 1, MonthsPerYear) ||
        !isWithin(day, 1, DaysInMonth(year, month)) || !isWithin(hour, 0, 23) || !isWithin(minute, 0, 59) ||
        !isWithin(second, 0, 59)) {
        throw std::out_of_range("There is no such date or time");
    }
    const auto days = Calendar::sys_days(Calendar::year(year) / month / day).time_since_epoch().count();
    _ticks = UnixEpochTicks + days * TimeSpan::TicksPerDay + TimeSpan(hour, minute, second).Ticks();
}

DateTime DateTime::MaxValue() {
    return FromTicks(MaxTicks);
}

DateTime DateTime::UnixEpoch() {
    return FromTicks(UnixEpochTicks, DateTimeKind::Utc);
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    DateTime time;
    time._ticks = std::clamp<std::int64_t>(ticks, 0, MaxTicks);
    time._kind = kind;
    return time;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return FromUnixUnits(seconds, TimeSpan::TicksPerSecond);
}

int DateTime::DaysInMonth(int year, int month) {
    return static_cast<int>(static_cast<unsigned>((Calendar::year(year) / month / Calendar::last).day()));
}

DateTime DateTime::UtcNow() {
    return FromTicks(Clock::UtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(Calendar::year_month_day(DayOf(_ticks)).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Calendar::year_month_day(DayOf(_ticks)).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Calendar::year_month_day(DayOf(_ticks)).day()));
}

int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

DayOfWeek DateTime::GetDayOfWeek() const {
    return static_cast<DayOfWeek>(Calendar::weekday(DayOf(_ticks)).c_encoding());
}

DateTime DateTime::AddMonths(int count) const {
    // Months are counted from zero so that division splits them cleanly. 31 January 2024 plus one
    // month is 2024 * 12 + 0 + 1 = 24289, which gives year 2024 and remainder 1, so February, and
    // the day drops to 29. Totals below 12 would fall in year 0.
    const std::int64_t months = std::int64_t{Year()} * MonthsPerYear + Month() - 1 + count;
    if (months < MonthsPerYear || months / MonthsPerYear > LastYear) {
        return FromTicks(count < 0 ? 0 : MaxTicks, _kind);
    }
    const auto year = static_cast<int>(months / MonthsPerYear);
    const auto month = static_cast<int>(months % MonthsPerYear) + 1;
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))).WithKind(_kind) + TimeOfDay();
}

DateTime DateTime::AddYears(int count) const {
    // The clamp keeps the product within an int and still spans the whole calendar.
    return AddMonths(std::clamp(count, -LastYear, LastYear) * MonthsPerYear);
}

DateTime DateTime::ToLocalTime() const {
    return _kind == DateTimeKind::Local ? *this : (*this + OffsetAt(*this)).WithKind(DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    return _kind == DateTimeKind::Utc ? *this : (*this - LocalOffset()).WithKind(DateTimeKind::Utc);
}

// Say the zone goes from +1 to +2 at 01:00 UTC. For 01:30 local the guess is +2, which is wrong,
// but it leads to 23:30 UTC, where the lookup gives the right +1.
TimeSpan DateTime::LocalOffset() const {
    // The zone is looked up by UTC, so a local time needs a first guess at its own offset.
    return OffsetAt(_kind == DateTimeKind::Utc ? *this : *this - OffsetAt(*this));
}

std::int64_t DateTime::ToUnixSeconds() const {
    return ToUnixUnits(*this, TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return ToUnixUnits(*this, TimeSpan::TicksPerMillisecond);
}

std::int64_t DateTime::ToBinary() const {
    const auto ticks = static_cast<std::uint64_t>(_kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks);
    return static_cast<std::int64_t>(ticks | static_cast<std::uint64_t>(_kind) << KindShift);
}

std::optional<DateTime> DateTime::TryFromBinary(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    const auto ticks = static_cast<std::int64_t>(bits & TicksMask);
    if (ticks > MaxTicks) {
        return std::nullopt;
    }
    const auto kind = static_cast<DateTimeKind>(bits >> KindShift);
    // The ticks of a local time were saved as UTC, so it is converted back with the zone of the
    // reading machine and names the same moment there.
    return kind >= DateTimeKind::Local ? FromTicks(ticks).ToLocalTime() : FromTicks(ticks, kind);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Both terms are at most MaxTicks in size, so the sum cannot overflow before FromTicks clamps
    // it.
    return FromTicks(_ticks + std::clamp(span.Ticks(), -MaxTicks, MaxTicks), _kind);
}

} // namespace Corvel
