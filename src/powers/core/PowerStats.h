#pragma once

namespace Corvel {

/// A stat of a character within bounds.
template <class T>
class PowerStat {
public:
    PowerStat(T value, T min, T max) : _default(value), _min(min), _max(max), _value(value) {}

    T Default() const { return _default; }
    T Min() const { return _min; }
    T Max() const { return _max; }
    T Value() const { return _value; }

private:
    T _default;
    T _min;
    T _max;
    T _value;
};

class FloatPowerStat final : public PowerStat<float> {
public:
    using PowerStat::PowerStat;
};

class IntPowerStat final : public PowerStat<int> {
public:
    using PowerStat::PowerStat;
};

/// The stats that a character carries into a match.
struct PowerStats {
    FloatPowerStat VisionMultiplier{0.f, 0.f, 1.f};
    FloatPowerStat SpeedMultiplier{0.f, -1.f, 1.f};
    IntPowerStat StartLevelOverride{0, 0, 10};
};

} // namespace Corvel
