#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace Corvel {

/// How the two handles of an anchor move together: not at all, in line, or in line and equally long.
enum class BezierControlPointMode { Free, Aligned, Mirrored };

/// A chain of cubic segments in its node's space, followed at an even pace. Its points run anchor, handle, handle,
/// anchor; an anchor and the handles beside it share one mode. It starts as one straight segment along x.
class BezierSpline final : public Component {
public:
    BezierSpline();

    std::span<const Vector3> Points() const { return _points; }
    int ControlPointCount() const { return static_cast<int>(_points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / PointsPerCurve; }

    bool Loop() const { return _loop; }
    /// Closing appends a segment back to the first anchor, and opening removes it.
    void SetLoop(bool loop);

    Vector3 GetControlPoint(int index) const { return _points.at(index); }
    /// An anchor takes its handles along.
    void SetControlPoint(int index, Vector3 point);
    BezierControlPointMode GetControlPointMode(int index) const { return _modes.at(AnchorOf(index)); }
    void SetControlPointMode(int index, BezierControlPointMode mode);

    /// From the last anchor, by the handles `p0` and `p1`, to `p2`.
    void AddCurve(Vector3 p0, Vector3 p1, Vector3 p2);
    /// These leave at least one segment.
    void RemoveCurve(int curveIndex);
    void RemoveCurvePoint(int pointIndex);
    /// Back to one straight segment, ten world units long.
    void Reset();

    void RecalculateCurveLengths();
    void RecalculateCurveLengthsWithSubdivisions(int subdivisions);

    /// `t` is a share of the whole length; above 1 it starts over.
    Vector3 GetWorldPoint(float t) const;
    Vector3 GetWorldDirection(float t) const;

    /// Within the segment `index`: the way from its start to `t`, the speed at `t`, and the `t` of a way.
    float ArcLength(float t, int index) const;
    float TangentMagnitude(float t, int index) const;
    float Parameter(float length, int index) const;

private:
    static constexpr int PointsPerCurve = 3;

    struct Place {
        int index;
        float t;
    };

    static int AnchorOf(int pointIndex) { return (pointIndex + 1) / PointsPerCurve; }

    template <class Function, class Argument>
    auto OnCurve(int index, Function function, Argument argument) const;
    template <class Fineness>
    void MeasureCurves(Fineness fineness);
    void MakeStraight(float scale);
    int Wrapped(int pointIndex) const;
    void EnforceMode(int index);
    void Erase(int firstPoint, int anchor);
    void JoinEnds();
    Place PlaceAt(float t) const;

    std::vector<Vector3> _points;
    std::vector<BezierControlPointMode> _modes;
    std::vector<float> _lengths;
    float _totalLength = 0.f;
    bool _loop = false;
};

} // namespace Corvel
