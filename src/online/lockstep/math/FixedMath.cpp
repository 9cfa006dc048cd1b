/*
 * Computes roots and trigonometry with integers alone. Sines and arc tangents come from two tables
 * built at compile time: an angle or ratio is scaled to a table position, interpolated, then moved
 * to its quadrant by symmetry. Roots use Newton's method on whole numbers.
 */
#include "online/lockstep/math/FixedMath.h"

#include <array>
#include <bit>

namespace Corvel::Lockstep::FixedMath {
namespace {

// The tables hold 30 bits of fraction and are summed from series by the compiler, so no maths library has a say.
constexpr int TableBits = 30;
constexpr std::int64_t TableOne = std::int64_t{1} << TableBits;
constexpr std::int64_t TableHalfPi = 1686629713;
constexpr std::int64_t TableSteps = 512;
constexpr std::int64_t TableSpan = TableSteps * Fixed::RawOne;

/// One entry more than the last step, so that interpolation may always read its successor.
using Table = std::array<std::int64_t, TableSteps + 2>;

constexpr std::int64_t SineSeries(std::int64_t step) {
    const std::int64_t x = TableHalfPi * step / TableSteps;
    const std::int64_t square = x * x / TableOne;
    std::int64_t sum = 0;
    for (std::int64_t term = x, n = 1; term != 0; n += 2) {
        sum += term;
        // Each term follows from the last, until one truncates to zero. At step 512 the first
        // product is about 4.5e18, so one more table bit would overflow 64 bits.
        term = -term * square / TableOne / ((n + 1) * (n + 2));
    }
    return sum;
}

/// Euler's series, which gains at least a bit a term on [0, 1].
constexpr std::int64_t ArcTangentSeries(std::int64_t step) {
    const std::int64_t denominator = TableSteps * TableSteps + step * step;
    std::int64_t sum = 0;
    for (std::int64_t term = TableOne * step * TableSteps / denominator, n = 1; term != 0; ++n) {
        sum += term;
        // With t = step / 512, the factor is t² / (1 + t²) times 2n / (2n + 1). For t = 1 the
        // terms run 1/2, 1/6, 1/15 and add up to pi/4.
        term = term * step * step * (2 * n) / (denominator * (2 * n + 1));
    }
    return sum;
}

constexpr Table Tabulate(std::int64_t (*series)(std::int64_t)) {
    Table table{};
    for (std::size_t step = 0; step < table.size(); ++step) {
        table[step] = series(static_cast<std::int64_t>(step));
    }
    return table;
}

constexpr Table QuarterSine = Tabulate(SineSeries);
constexpr Table OctantArcTangent = Tabulate(ArcTangentSeries);

/// Reads a table at a position in [0, TableSpan].
Fixed Interpolate(const Table& table, std::int64_t position) {
    constexpr int Surplus = TableBits - Fixed::FractionBits;
    const auto step = static_cast<std::size_t>(position / Fixed::RawOne);
    // The low 16 bits of the position are the way between two entries: 98304 is step 1 and a half.
    // At TableSpan itself this reads entry 513.
    const std::int64_t rise = (table[step + 1] - table[step]) * (position % Fixed::RawOne) / Fixed::RawOne;
    return Fixed::FromRaw((table[step] + rise + (1 << (Surplus - 1))) >> Surplus);
}

Fixed SineAfterQuarterTurns(Fixed angle, int quarterTurns) {
    const std::int64_t position = Repeat(angle, TwoPi).Raw * (4 * TableSpan) / TwoPi.Raw;
    // Turns are added here, not to the angle, so Cos avoids the rounding in HalfPi. They must not
    // be negative, since % keeps the sign.
    const std::int64_t quadrant = (position / TableSpan + quarterTurns) % 4;
    const std::int64_t offset = position % TableSpan;
    // Odd quadrants read the table backwards: Cos(0) has quadrant 1 and offset 0, so it reads the
    // top entry and gives 1.
    const Fixed magnitude = Interpolate(QuarterSine, quadrant % 2 == 0 ? offset : TableSpan - offset);
    return quadrant < 2 ? magnitude : -magnitude;
}

Fixed ArcTangentOfRatio(Int128 smaller, Int128 larger) {
    // Needs smaller <= larger and larger above zero, or the position leaves the table.
    return Interpolate(OctantArcTangent, static_cast<std::int64_t>(smaller * TableSpan / larger));
}

} // namespace

std::uint64_t IntegerSqrt(std::uint64_t value) {
    // Zero would bring the guess down to 0 and then divide by it.
    if (value == 0) {
        return 0;
    }
    // Newton's method, which falls monotonically from any first guess that is too large.
    const int halfWidth = (static_cast<int>(std::bit_width(value)) + 1) / 2;
    std::uint64_t root = std::uint64_t{1} << halfWidth;
    // The shift divides by the first guess, a power of two above the root. For 10 the guesses are
    // 4, 3, 3, and the loop stops at 3.
    std::uint64_t next = (root + (value >> halfWidth)) / 2;
    while (next < root) {
        root = next;
        next = (root + value / root) / 2;
    }
    return root;
}

Fixed Sqrt(Fixed value) {
    if (value <= 0) {
        return {};
    }
    const auto raw = static_cast<std::uint64_t>(value.Raw);
    const bool hasHeadroom = std::countl_zero(raw) >= Fixed::FractionBits;
    // The raw root is sqrt(raw * 65536): 4 is raw 262144 and gives 131072, which is 2. From 2^32
    // upwards that shift would overflow, so the root is shifted instead and steps by 1/256.
    const std::uint64_t root =
        hasHeadroom ? IntegerSqrt(raw << Fixed::FractionBits) : IntegerSqrt(raw) << (Fixed::FractionBits / 2);
    return Fixed::FromRaw(static_cast<std::int64_t>(root));
}

Fixed Sin(Fixed angle) {
    return SineAfterQuarterTurns(angle, 0);
}

Fixed Cos(Fixed angle) {
    return SineAfterQuarterTurns(angle, 1);
}

Fixed Tan(Fixed angle) {
    // Where Cos rounds to zero, as at HalfPi, the quotient is zero, not a large number.
    return Sin(angle) / Cos(angle);
}

Fixed Atan2(Fixed y, Fixed x) {
    // Widened before negating, because the lowest 64-bit value has no positive counterpart.
    const Int128 run = x < 0 ? -Int128{x.Raw} : Int128{x.Raw};
    const Int128 rise = y < 0 ? -Int128{y.Raw} : Int128{y.Raw};
    if (run == 0 && rise == 0) {
        return {};
    }
    // The table ends at a ratio of 1, so steeper angles swap the sides and subtract from HalfPi.
    // For y = 1, x = -1, acute is pi/4 and the result 3pi/4.
    const Fixed acute = rise <= run ? ArcTangentOfRatio(rise, run) : HalfPi - ArcTangentOfRatio(run, rise);
    const Fixed upper = x < 0 ? Pi - acute : acute;
    return y < 0 ? -upper : upper;
}

} // namespace Corvel::Lockstep::FixedMath
