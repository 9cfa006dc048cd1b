#include "utils/splines/Bezier.h"

#include <utility>

namespace Corvel::Bezier {
namespace {

/// Beyond this, floats add more error than shorter chords take away.
constexpr int MostChords = 4096;

} // namespace

Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Math::Clamp01(t);
    const float u = 1.f - t;
    return u * u * u * p0 + 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t * p3;
}

Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Math::Clamp01(t);
    const float u = 1.f - t;
    return 3.f * u * u * (p1 - p0) + 6.f * u * t * (p2 - p1) + 3.f * t * t * (p3 - p2);
}

float GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float precision) {
    // It starts from two chords, since one says nothing of a loop, and two say no more than one of an S.
    float length = GetBezierLength(p0, p1, p2, p3, 2);
    for (int chords = 4; chords <= MostChords; chords *= 2) {
        const float previous = std::exchange(length, GetBezierLength(p0, p1, p2, p3, chords));
        if (std::abs(length - previous) <= precision) {
            break;
        }
    }
    return length;
}

float GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int subDivisions) {
    const int chords = std::max(subDivisions, 1);
    float length = 0.f;
    Vector3 previous = p0;
    for (int chord = 1; chord <= chords; ++chord) {
        const Vector3 point = GetPoint(p0, p1, p2, p3, static_cast<float>(chord) / static_cast<float>(chords));
        length += Distance(std::exchange(previous, point), point);
    }
    return length;
}

float GetApproximatedLength(std::span<const Vector3> points) {
    float length = 0.f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += Distance(points[i - 1], points[i]);
    }
    return length;
}

} // namespace Corvel::Bezier
