/*
 * Edits a chain of cubic segments and finds points on it by their share of its length. Neighbours
 * share an anchor, so n segments have 3n + 1 points and n + 1 modes, and an edit must keep both
 * lists in step. It must also end by measuring again, because lookups rely on the stored lengths:
 * PlaceAt walks them to find the segment, and Parameter turns the way left over into that
 * segment's t.
 */
#include "utils/splines/BezierSpline.h"

#include "engine/scene/Node.h"
#include "utils/splines/Bezier.h"

#include <array>
#include <utility>

namespace Corvel {
namespace {

constexpr float LengthCalculationEpsilon = 0.1f;
// A length, not a share of t: Parameter compares it with a difference of arc lengths.
constexpr float ParameterTolerance = 0.001f;
constexpr int MostNewtonSteps = 100;
/// Where the handles of a straight segment lie on it.
constexpr float FirstHandleShare = 0.4f;
constexpr float SecondHandleShare = 0.6f;
constexpr float StraightLength = 10.f;

/// The nodes and weights of the three-point Gauss-Legendre rule.
constexpr std::array<std::pair<float, float>, 3> CubicQuadrature{
    {{-0.7745966f, 0.5555556f}, {0.f, 0.8888889f}, {0.7745966f, 0.5555556f}}};

} // namespace

template <class Function, class Argument>
auto BezierSpline::OnCurve(int index, Function function, Argument argument) const {
    // Segment 2 runs from point 6 to point 9, where segment 3 starts.
    const int first = index * PointsPerCurve;
    return function(_points.at(first), _points.at(first + 1), _points.at(first + 2), _points.at(first + 3), argument);
}

template <class Fineness>
void BezierSpline::MeasureCurves(Fineness fineness) {
    // GetBezierLength is overloaded, so the lambda leaves the choice to the argument's type: a
    // float is a precision, an int a number of chords.
    const auto measure = [](auto... arguments) { return Bezier::GetBezierLength(arguments...); };
    _lengths.clear();
    _totalLength = 0.f;
    for (int index = 0; index < CurveCount(); ++index) {
        _totalLength += _lengths.emplace_back(OnCurve(index, measure, fineness));
    }
}

BezierSpline::BezierSpline() {
    MakeStraight(1.f);
}

void BezierSpline::SetLoop(bool loop) {
    // The flag changes before the shape does, so AddCurve already joins the ends on closing, and
    // RemoveCurve leaves them apart on opening.
    if (std::exchange(_loop, loop) == loop) {
        return;
    }
    if (!loop) {
        RemoveCurve(CurveCount() - 1);
        return;
    }
    const Vector3 first = _points.front();
    const Vector3 last = _points.back();
    AddCurve(Lerp(last, first, FirstHandleShare), Lerp(last, first, SecondHandleShare), first);
}

void BezierSpline::SetControlPoint(int index, Vector3 point) {
    // The checked access comes first, so a bad index throws before anything has moved.
    const Vector3 move = point - _points.at(index);
    _points[index] = point;
    if (index % PointsPerCurve == 0) {
        for (const int handle : {index - 1, index + 1}) {
            if (_loop || (handle >= 0 && handle < ControlPointCount())) {
                _points[Wrapped(handle)] += move;
            }
        }
    }
    if (_loop && (index == 0 || index == ControlPointCount() - 1)) {
        _points.front() = point;
        _points.back() = point;
    }
    EnforceMode(index);
    RecalculateCurveLengths();
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
    // Points 2, 3 and 4 all belong to anchor 1, so a handle's index sets the mode for the whole
    // group.
    const int anchor = AnchorOf(index);
    _modes.at(anchor) = mode;
    if (_loop && (anchor == 0 || anchor == CurveCount())) {
        _modes.front() = mode;
        _modes.back() = mode;
    }
    EnforceMode(index);
    RecalculateCurveLengths();
}

void BezierSpline::AddCurve(Vector3 p0, Vector3 p1, Vector3 p2) {
    _points.insert(_points.end(), {p0, p1, p2});
    _modes.push_back(_modes.back());
    // JoinEnds copies the first point over the last, so without this the new end `p2` would be
    // lost.
    if (_loop) {
        _points.front() = p2;
    }
    JoinEnds();
}

void BezierSpline::RemoveCurve(int curveIndex) {
    if (CurveCount() < 2) {
        return;
    }
    const int index = std::clamp(curveIndex, 0, CurveCount() - 1);
    // The segment's two handles and its end anchor go, and the next segment then starts from the
    // anchor before them. For segment 1 these are points 4 to 6 and mode 2.
    Erase(index * PointsPerCurve + 1, index + 1);
    EnforceMode(ControlPointCount() - 1 - PointsPerCurve);
    JoinEnds();
}

void BezierSpline::RemoveCurvePoint(int pointIndex) {
    if (CurveCount() < 2) {
        return;
    }
    const int lastGroup = ControlPointCount() - PointsPerCurve;
    // An inner anchor takes both its handles along: point 3 of 10 removes points 2 to 4 and mode
    // 1. At the ends the window shifts to stay inside the list, so point 0 removes 0 to 2 and
    // point 9 removes 7 to 9.
    Erase(pointIndex < lastGroup ? std::max(pointIndex - 1, 0) : lastGroup,
          std::clamp(AnchorOf(pointIndex), 0, CurveCount()));
    JoinEnds();
}

void BezierSpline::Reset() {
    MakeStraight(Owner().WorldScale().x);
}

void BezierSpline::RecalculateCurveLengths() {
    MeasureCurves(LengthCalculationEpsilon);
}

void BezierSpline::RecalculateCurveLengthsWithSubdivisions(int subdivisions) {
    MeasureCurves(subdivisions);
}

Vector3 BezierSpline::GetWorldPoint(float t) const {
    const Place place = PlaceAt(t);
    return Owner().TransformPoint(OnCurve(place.index, Bezier::GetPoint, place.t));
}

Vector3 BezierSpline::GetWorldDirection(float t) const {
    const Place place = PlaceAt(t);
    return Normalized(Owner().TransformDirection(OnCurve(place.index, Bezier::GetFirstDerivative, place.t)));
}

// Integrates the speed from 0 to `t` with three samples. The nodes lie in -1..1 and are mapped to
// 0..t, which the factor t / 2 makes up for; at t = 1 the samples fall near 0.113, 0.5 and 0.887.
float BezierSpline::ArcLength(float t, int index) const {
    float sum = 0.f;
    for (const auto& [node, weight] : CubicQuadrature) {
        sum += weight * TangentMagnitude(t * (node + 1.f) / 2.f, index);
    }
    return sum * t / 2.f;
}

float BezierSpline::TangentMagnitude(float t, int index) const {
    return Magnitude(OnCurve(index, Bezier::GetFirstDerivative, t));
}

float BezierSpline::Parameter(float length, int index) const {
    const float whole = ArcLength(1.f, index);
    // Settling both ends here also keeps a segment without length from reaching the division by
    // `whole`.
    if (length <= 0.f || length >= whole) {
        return length <= 0.f ? 0.f : 1.f;
    }
    float t = length / whole;
    float low = 0.f;
    float high = 1.f;
    for (int step = 0; step < MostNewtonSteps; ++step) {
        // A positive error means that `t` lies too far along, so it becomes the upper bound;
        // otherwise it becomes the lower one.
        const float error = ArcLength(t, index) - length;
        if (std::abs(error) < ParameterTolerance) {
            break;
        }
        (error > 0.f ? high : low) = t;
        // Newton's step, or bisection where that would leave the range that holds the answer.
        const float next = t - error / TangentMagnitude(t, index);
        // At zero speed `next` is infinite and fails this test, so the step falls back to
        // bisection.
        t = next > low && next < high ? next : (low + high) / 2.f;
    }
    return t;
}

void BezierSpline::MakeStraight(float scale) {
    // At a world scale of 2 the local length is 5, which makes 10 in the world. A scale of zero
    // can't be divided by and gets the plain length.
    const Vector3 end = Axis::Right * (scale == 0.f ? StraightLength : StraightLength / scale);
    _points = {Vector3{}, end * FirstHandleShare, end * SecondHandleShare, end};
    _modes.assign(2, BezierControlPointMode::Free);
    _loop = false;
    RecalculateCurveLengths();
}

/// On a closed spline the first and the last point are one, so a step past either end skips the other.
int BezierSpline::Wrapped(int pointIndex) const {
    // With 7 points, -1 becomes 5 and 7 becomes 1.
    return pointIndex < 0 ? ControlPointCount() - 2 : pointIndex >= ControlPointCount() ? 1 : pointIndex;
}

/// Moves the handle across the anchor from `index` to where the anchor's mode wants it.
void BezierSpline::EnforceMode(int index) {
    const int anchor = AnchorOf(index);
    const BezierControlPointMode mode = _modes.at(anchor);
    // The end anchors of an open spline have a handle on one side only, so there is none to match
    // it with.
    if (mode == BezierControlPointMode::Free || (!_loop && (anchor == 0 || anchor == CurveCount()))) {
        return;
    }
    const int middle = anchor * PointsPerCurve;
    // The edited handle stays and the opposite one follows: point 2 rewrites point 4, and point 4
    // rewrites point 2. For the anchor itself, the handle after it follows.
    const int side = index <= middle ? 1 : -1;
    Vector3& enforced = _points[Wrapped(middle + side)];
    Vector3 tangent = _points[middle] - _points[Wrapped(middle - side)];
    // Aligned keeps the follower's own distance from the anchor; Mirrored uses the tangent as it
    // is, which makes both handles equally long.
    if (mode == BezierControlPointMode::Aligned) {
        tangent = Normalized(tangent) * Distance(_points[middle], enforced);
    }
    enforced = _points[middle] + tangent;
}

void BezierSpline::Erase(int firstPoint, int anchor) {
    _points.erase(_points.begin() + firstPoint, _points.begin() + firstPoint + PointsPerCurve);
    _modes.erase(_modes.begin() + anchor);
}

/// After a change of shape: keeps a loop closed, and measures anew.
void BezierSpline::JoinEnds() {
    if (_loop) {
        _points.back() = _points.front();
        _modes.back() = _modes.front();
        EnforceMode(0);
    }
    RecalculateCurveLengths();
}

BezierSpline::Place BezierSpline::PlaceAt(float t) const {
    // Without this, a `t` that rounding left just above 1 would wrap round to the start.
    if (Math::Approximately(t, 1.f)) {
        return {CurveCount() - 1, 1.f};
    }
    // A `t` of 2.25 reads as 0.25. A negative one isn't wrapped: its way stays negative, and
    // Parameter answers 0, the start.
    float way = (t > 1.f ? t - std::floor(t) : t) * _totalLength;
    int index = 0;
    // With lengths 4 and 6, t = 0.7 gives a way of 7, so segment 1 with 3 left. The last segment
    // takes any remainder, which keeps the index in range.
    for (; index < CurveCount() - 1 && way > _lengths[index]; ++index) {
        way -= _lengths[index];
    }
    return {index, Parameter(way, index)};
}

} // namespace Corvel
