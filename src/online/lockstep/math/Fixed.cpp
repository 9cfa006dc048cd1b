/*
 * Converts fixed-point numbers from floats, and to and from JSON numbers.
 */
#include "online/lockstep/math/Fixed.h"

#include "engine/data/Json.h"
#include "online/lockstep/core/Diagnostics.h"

#include <cmath>

namespace Corvel::Lockstep {

Fixed Fixed::FromFloat(float value) {
    constexpr float Limit = 0x1p63f;
    const float scaled = value * static_cast<float>(RawOne);
    // Checked before the cast, which is undefined outside the 64-bit range; NaN fails both
    // comparisons and is refused too.
    Require(scaled > -Limit && scaled < Limit, "The value does not fit a fixed-point number.");
    return FromRaw(static_cast<std::int64_t>(scaled));
}

Json Fixed::WriteJson(const JsonOptions&) const {
    return static_cast<double>(Raw) / RawOne;
}

void Fixed::ReadJson(const Json& json, const JsonOptions&) {
    // Rounds to nearest where FromFloat truncates: 0.1 becomes raw 6554 here and 6553 there.
    Raw = std::llround(json.AsDouble() * RawOne);
}

} // namespace Corvel::Lockstep
