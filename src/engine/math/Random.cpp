/*
 * Each draw steps a 64-bit state by a fixed amount and mixes a copy of it, so the number and order
 * of draws decide what comes next. The free functions draw from one shared stream, and Seed
 * restarts it together with a second, separate one.
 */
#include "engine/math/Random.h"

namespace Corvel {

uint64_t RandomStream::NextBits() {
    uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

float RandomStream::Value() {
    // The top 24 bits fit a float exactly, and dividing by their largest value lets 1 come out.
    return static_cast<float>(NextBits() >> 40) / 0xFFFFFF;
}
double RandomStream::NextDouble() {
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

int RandomStream::Range(int min, int max) {
    // Subtracting as doubles keeps a span wider than `int` from overflowing.
    const double span = static_cast<double>(max) - min;
    return static_cast<int>(min + static_cast<int64_t>(NextDouble() * span));
}

float RandomStream::Range(float min, float max) {
    return Math::LerpUnclamped(min, max, Value());
}
Vector2 RandomStream::OnUnitCircle() {
    return FromHeading(Range(0.f, 360.f));
}

Vector2 RandomStream::InsideUnitCircle() {
    const Vector2 direction = OnUnitCircle();
    // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, a circle with a
    // quarter of the disc.
    return direction * std::sqrt(Value());
}

namespace Random {
namespace {

RandomStream stream;
RandomStream cosmetic;

} // namespace

void Seed(uint64_t seed) {
    stream = RandomStream(seed);
    cosmetic = RandomStream(~seed);
}

RandomStream& Stream() {
    return stream;
}
RandomStream& Cosmetic() {
    return cosmetic;
}
float Value() {
    return stream.Value();
}
int Range(int min, int max) {
    return stream.Range(min, max);
}
float Range(float min, float max) {
    return stream.Range(min, max);
}
Vector2 InsideUnitCircle() {
    return stream.InsideUnitCircle();
}

} // namespace Random

} // namespace Corvel
