#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace Corvel {
class Json;
struct JsonOptions;
} // namespace Corvel

namespace Corvel::Lockstep {

__extension__ using Int128 = __int128;

/// A number with 16 bits of fraction whose every operation gives the same bits on every machine.
/// Products round to nearest, halves upward; quotients truncate; overflow wraps; dividing by zero gives zero.
struct Fixed {
    static constexpr int FractionBits = 16;
    static constexpr std::int64_t RawOne = std::int64_t{1} << FractionBits;

    std::int64_t Raw = 0;

    constexpr Fixed() = default;
    template <std::integral T>
    constexpr Fixed(T whole) : Raw(static_cast<std::int64_t>(whole) << FractionBits) {}

    static constexpr Fixed FromRaw(std::int64_t raw) {
        Fixed value;
        value.Raw = raw;
        return value;
    }
    static constexpr Fixed MaxValue() { return FromRaw(std::numeric_limits<std::int64_t>::max()); }

    /// For settings and input on their way into a match, never inside one. Truncates; throws when out of range.
    static Fixed FromFloat(float value);
    /// For presentation only.
    constexpr float AsFloat() const { return static_cast<float>(Raw) / static_cast<float>(RawOne); }

    /// In authored content, a plain number.
    Json WriteJson(const JsonOptions& options) const;
    void ReadJson(const Json& json, const JsonOptions& options);

    friend constexpr auto operator<=>(Fixed, Fixed) = default;

    friend constexpr Fixed operator+(Fixed a, Fixed b) { return Wrap(Int128{a.Raw} + b.Raw); }
    friend constexpr Fixed operator-(Fixed a, Fixed b) { return Wrap(Int128{a.Raw} - b.Raw); }
    friend constexpr Fixed operator-(Fixed a) { return Fixed() - a; }
    friend constexpr Fixed operator*(Fixed a, Fixed b) {
        return Wrap((Int128{a.Raw} * b.Raw + RawOne / 2) >> FractionBits);
    }
    friend constexpr Fixed operator/(Fixed a, Fixed b) {
        constexpr std::int64_t NarrowLimit = std::int64_t{1} << 46;
        if (b.Raw == 0) {
            return {};
        }
        if (a.Raw > -NarrowLimit && a.Raw < NarrowLimit) {
            return FromRaw(a.Raw * RawOne / b.Raw);
        }
        return Wrap(Int128{a.Raw} * RawOne / b.Raw);
    }

    constexpr Fixed& operator+=(Fixed other) { return *this = *this + other; }
    constexpr Fixed& operator-=(Fixed other) { return *this = *this - other; }
    constexpr Fixed& operator*=(Fixed other) { return *this = *this * other; }
    constexpr Fixed& operator/=(Fixed other) { return *this = *this / other; }

private:
    static constexpr Fixed Wrap(Int128 raw) { return FromRaw(static_cast<std::int64_t>(raw)); }
};

inline namespace Literals {

/// The nearest fixed-point value, worked out by the compiler.
consteval Fixed operator""_fx(long double value) {
    return Fixed::FromRaw(static_cast<std::int64_t>(value * Fixed::RawOne + 0.5L));
}

} // namespace Literals

/// What the simulation log prints.
constexpr float LoggedAs(Fixed value) {
    return value.AsFloat();
}

} // namespace Corvel::Lockstep
