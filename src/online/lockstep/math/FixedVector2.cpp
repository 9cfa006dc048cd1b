#include "online/lockstep/math/FixedVector2.h"

#include "online/lockstep/core/Diagnostics.h"

#include <algorithm>
#include <bit>

namespace Corvel::Lockstep {
namespace {

/// A vector shifted so that its larger component has this many bits: its squared length then just fits 64 bits.
constexpr int WorkingBits = 31;

std::uint64_t AbsoluteRaw(Fixed value) {
    const auto bits = static_cast<std::uint64_t>(value.Raw);
    return value < 0 ? 0 - bits : bits;
}

int SurplusBits(FixedVector2 vector) {
    return static_cast<int>(std::bit_width(AbsoluteRaw(vector.X) | AbsoluteRaw(vector.Y))) - WorkingBits;
}

} // namespace

Fixed FixedVector2::Magnitude() const {
    const int shift = std::max(SurplusBits(*this), 0);
    const std::uint64_t x = AbsoluteRaw(X) >> shift;
    const std::uint64_t y = AbsoluteRaw(Y) >> shift;
    return Fixed::FromRaw(static_cast<std::int64_t>(FixedMath::IntegerSqrt(x * x + y * y) << shift));
}

FixedVector2 FixedVector2::Normalized() const {
    // Lengthened first, or the rounding of a short vector's length would show in its direction.
    const int shift = std::max(-SurplusBits(*this), 0);
    const FixedVector2 longer{Fixed::FromRaw(X.Raw << shift), Fixed::FromRaw(Y.Raw << shift)};
    return longer / longer.Magnitude();
}

FixedVector2 FixedVector2::Rotated(Fixed angle) const {
    const FixedVector2 turn = FromAngle(angle);
    return {X * turn.X - Y * turn.Y, X * turn.Y + Y * turn.X};
}

std::string LoggedAs(FixedVector2 value) {
    return fmt::format("({}, {})", value.X, value.Y);
}

} // namespace Corvel::Lockstep
