/*
 * Keeps a length of time as one signed 64-bit count of ticks, from which parts and totals are
 * computed on demand. Counts given as double, and scaling by a factor, go through FromUnits, which
 * rounds and limits them. The constructor from hours, minutes and seconds, FromTicks and the sums
 * work on whole ticks with no limit check.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

class Json;
struct JsonOptions;

/// A length of time, in ticks of 100 ns.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Parts may exceed their usual range and carry over: (0, 90, 0) reads back as 1 hour and 30
    // minutes. The 64-bit constants make the products 64-bit too.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static constexpr TimeSpan Zero() { return {}; }
    // Lies above the limit of FromUnits, so no count given as double reaches it. Adding a positive
    // span to it overflows.
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(double count) { return FromUnits(count, TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double count) { return FromUnits(count, TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double count) { return FromUnits(count, TicksPerMinute); }
    static constexpr TimeSpan FromHours(double count) { return FromUnits(count, TicksPerHour); }
    static constexpr TimeSpan FromDays(double count) { return FromUnits(count, TicksPerDay); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Each part is what the larger units leave over, so 25 hours are 1 day and 1 hour. Division
    // truncates toward zero, which gives a negative span negative parts: -90 minutes read as -1
    // hour and -30 minutes.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks % TicksPerDay / TicksPerHour); }
    constexpr int Minutes() const { return static_cast<int>(_ticks % TicksPerHour / TicksPerMinute); }
    constexpr int Seconds() const { return static_cast<int>(_ticks % TicksPerMinute / TicksPerSecond); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks % TicksPerSecond / TicksPerMillisecond); }
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }
    constexpr TimeSpan Abs() const { return _ticks < 0 ? -*this : *this; }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    // The span's own ticks serve as the unit, so the product is rounded and limited as well: 3
    // ticks times 0.5 are 1.5, which becomes 2.
    constexpr TimeSpan operator*(double factor) const { return FromUnits(factor, _ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    /// "[-][d.]hh:mm:ss[.fffffff]", or the size of the span in a pattern of d, h, m, s and f, such as "mm:ss".
    std::string ToString(std::string_view pattern = {}) const;
    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]" or a number of days.
    static std::optional<TimeSpan> TryParse(std::string_view text);

    Json WriteJson(const JsonOptions& options) const;
    void ReadJson(const Json& json, const JsonOptions& options);

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    /// Rounds to a tick. Counts come from configuration, so absurd ones saturate, at a size that is safe to add to.
    static constexpr TimeSpan FromUnits(double count, std::int64_t ticksPerUnit) {
        // Two spans at this limit add up to 8e18, which still fits below the 64-bit maximum of
        // about 9.22e18.
        constexpr double Limit = 4e18;
        const double ticks = count * static_cast<double>(ticksPerUnit);
        if (ticks > -Limit && ticks < Limit) {
            // The cast truncates, so half a tick is first added away from zero: -2.5 becomes -3.
            return TimeSpan(static_cast<std::int64_t>(ticks + (ticks < 0 ? -0.5 : 0.5)));
        }
        // NaN fails both comparisons above and ends as 0 here; infinities take the limit of their
        // sign.
        return TimeSpan(static_cast<std::int64_t>(ticks > 0 ? Limit : ticks < 0 ? -Limit : 0));
    }

    std::int64_t _ticks = 0;
};

} // namespace Corvel
