/*
 * Turns a closed outline into the mesh of a rim that lies outside it. An outline must be stored
 * first, since the vertices need both its points and the direction sign worked out from them. Both
 * lists must come from the same outline, because the triangles find their corners purely by
 * position in the vertex list.
 */
#include "gameplay/arena/borders/BorderRing.h"

#include "gameplay/arena/borders/PlaygroundBorderSettings.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <cmath>

namespace Corvel {

namespace {

/// Below this squared length, the two edges at a point cancel.
constexpr float SpikeEpsilon = 1e-5f;

/// The texture rows of the inner edge, in x, and of the outer one, in y.
Vector2 ComputeVerticalUvBounds(Vector3 normal, const PlaygroundBorderSettings& settings) {
    // 0 where the normal matches `settings.Normal`, 1 at a right angle and 2 where it is opposite.
    // At 1, the default limits give row 0.33 for the inner edge and 0.66 for the outer. The clamp
    // keeps a rounding error from taking acos out of its range.
    const float quarterTurns = 2.f * std::acos(Math::Clamp(Dot(normal, settings.Normal), -1.f, 1.f)) / Math::Pi;
    const Vector4 limits = settings.Limits;
    return {Math::Lerp(limits.x, limits.y, quarterTurns), Math::Lerp(limits.z, limits.w, quarterTurns - 1.f)};
}

} // namespace

bool BorderRing::SetOutline(PointSpan outline) {
    if (outline.size() < 3) {
        return false;
    }
    _points.assign(outline.begin(), outline.end());
    _normalSign = PolygonSignedArea(outline) < 0.0 ? -1.f : 1.f;
    return true;
}

Vector2 BorderRing::OutwardNormal(int index) const {
    const Vector2 incoming = _points[index] - _points[Previous(index)];
    const Vector2 outgoing = _points[Next(index)] - _points[index];
    return FastInverseSqrUtils::FastCompute2DNormal(incoming, outgoing, SpikeEpsilon) * _normalSign;
}

std::span<const MeshVertex> BorderRing::BuildVertices(const PlaygroundBorderSettings& settings) {
    _vertices.clear();
    for (int column = 0; column <= PointCount(); ++column) {
        const int index = column % PointCount();
        const Vector3 normal = ToVector3(OutwardNormal(index));
        // With the defaults, a unit normal along x keeps the full 0.8, and one along y gets 0.8 *
        // 0.8 = 0.64.
        const float width = settings.FirstBorderWidth * Math::Lerp(settings.PerspectiveScale, 1.f, std::abs(normal.x));
        const Vector3 inner = ToVector3(_points[index], settings.FirstBorderHeight);
        const Vector2 rows = ComputeVerticalUvBounds(normal, settings);
        const auto u = static_cast<float>(index);
        _vertices.push_back({.position = inner, .normal = normal, .uv = {u, rows.x}});
        _vertices.push_back({.position = inner + normal * width, .normal = normal, .uv = {u, rows.y}});
    }
    return _vertices;
}

std::span<const std::uint32_t> BorderRing::BuildTriangles() {
    _indices.clear();
    _indices.reserve(MainTrisPerSegment * _points.size());
    // The last segment ends on the copied column, so no index wraps: four points give starts 0, 2,
    // 4 and 6, and the last reaches vertices 8 and 9.
    for (std::uint32_t inner = 0; inner < VertsPerColumn * _points.size(); inner += VertsPerColumn) {
        _indices.insert(_indices.end(), {inner, inner + 2, inner + 3, inner, inner + 3, inner + 1});
    }
    return _indices;
}

} // namespace Corvel
