/*
 * Grows a ribbon mesh along a trail: a point becomes a row of vertices across it, and indices
 * written beforehand join neighbouring rows into bands. `Append` adds a point, turns the corner
 * before it, and settles or inserts a smoothing point, while the leading-point methods move the
 * last row without touching `_points`. Rows go through `PlaceQuad`, which also grows the bounds.
 * `_points` and `_distances` run in parallel and must change together. A held head has no vertices
 * yet and takes the shape present when it is written.
 */
#include "gameplay/vfx/trails/TrailMesh.h"

#include "engine/math/Scalar.h"
#include "engine/render/Mesh.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvel {
namespace {

using FastInverseSqrUtils::DefaultEpsilon;
using FastInverseSqrUtils::FastLength;
using FastInverseSqrUtils::FastNormalized;

constexpr int IndicesPerBand = 6;
// Capacity doubles from 1024, so clearing keeps a mesh of 2048 vertices and replaces one of 4096.
constexpr int ShrinkThreshold = 3 * TrailMesh::InitialCapacity;
/// A turn needs two segments before it for its smoothing point to be settled.
constexpr int MinPointsToSmooth = 4;

// `from` and `to` are the first of two side-by-side vertices in neighbouring rows. 0 and 4 give
// the triangles 0, 1, 4 and 1, 5, 4, which wind the same way.
void AddBand(std::vector<std::uint32_t>& indices, std::uint32_t from, std::uint32_t to) {
    indices.insert(indices.end(), {from, from + 1, to, from + 1, to + 1, to});
}

} // namespace

TrailMesh::TrailMesh() {
    CreateMesh();
}

TrailMesh::~TrailMesh() = default;

void TrailMesh::SetShape(const TrailShape& shape) {
    // A held head was to be written in the old shape.
    WriteHeldLeadingPoint();
    const bool changesLayout = shape.Overlay.has_value() != _shape.Overlay.has_value();
    _shape = shape;
    if (changesLayout) {
        CreateMesh();
        Clear();
    }
}

void TrailMesh::Append(Vector2 point) {
    if (_points.empty()) {
        _points.push_back(point);
        _distances.push_back(0.f);
        return;
    }
    // One append can add a smoothing point besides its own. 1024 vertices at 4 to a row hold 256
    // points, so with 255 in place the mesh doubles.
    if (PointCount() + 2 > PointCapacity()) {
        Allocate(2 * _mesh->VertexCount());
    }

    const int previous = PointCount() - 1;
    // Turning corners are written again below; a trail that keeps its corners as they are keeps the stretched head.
    if (!_shape.CorrectsAngles) {
        WriteHeldLeadingPoint();
    }
    _heldLeadingQuad.reset();
    const Vector2 step = point - _points.back();
    const Vector2 direction = FastNormalized(step);
    _length = _distances.back() + FastLength(step);
    _points.push_back(point);
    _distances.push_back(_length);

    if (previous == 0) {
        WriteQuad(0, _points[0], direction, 0.f);
    } else if (_shape.CorrectsAngles) {
        // A smoothing point is about to move, so it says nothing of the direction.
        Reorient(previous, previous - (_smoothingPoint ? 2 : 1), previous + 1);
    }
    if (_smoothingPoint) {
        // The point just added is the last neighbour this one waited for. It must settle before
        // the next insertion, which could put a provisional point in that neighbour's place.
        SettleSmoothingPoint(*_smoothingPoint);
    }
    _smoothingPoint = InsertSmoothingPoint() ? std::optional(previous + 1) : std::nullopt;
    WriteQuad(PointCount() - 1, point, direction, _length);
    PublishSegments();
}

bool TrailMesh::InsertSmoothingPoint() {
    if (PointCount() < MinPointsToSmooth) {
        return false;
    }
    const int newest = PointCount() - 1;
    const Vector2 outgoing = FastNormalized(_points[newest] - _points[newest - 1]);
    const Vector2 incoming = FastNormalized(_points[newest - 1] - _points[newest - 2]);
    // The dot product falls as the turn grows. For 15 degrees the limit is about 0.966, so a turn
    // of 10 (0.985) is left alone and one of 30 (0.866) gets a point.
    if (Dot(outgoing, incoming) >= std::cos(_shape.SmoothingAngle * Math::Deg2Rad)) {
        return false;
    }
    _points.insert(_points.end() - 1, Lerp(_points[newest - 1], _points[newest], 0.5f));
    _distances.insert(_distances.end() - 1, Math::Lerp(_distances[newest - 1], _distances[newest], 0.5f));
    WriteQuad(newest, _points[newest], outgoing, _distances[newest]);
    return true;
}

// With neighbours (0, 0), (2, 0), (2, 2) and (2, 4), the provisional (2, 1) moves to (2.125,
// 0.875), rounding the corner outward. Later distances stay as they were until `Rebuild` sums them
// again.
void TrailMesh::SettleSmoothingPoint(int index) {
    // The midpoint of the curve through its four neighbours.
    _points[index] =
        9.f / 16.f * (_points[index - 1] + _points[index + 1]) - 1.f / 16.f * (_points[index - 2] + _points[index + 2]);
    _distances[index] = _distances[index - 1] + FastLength(_points[index] - _points[index - 1]);
    Reorient(index, index - 1, index + 1);
}

void TrailMesh::Reorient(int index, int back, int front) {
    const Vector2 outgoing = FastNormalized(_points[front] - _points[index]);
    const Vector2 tangent = FastNormalized(_points[index] - _points[back]) + outgoing;
    // The sum of two unit directions points halfway between them, but opposite ones cancel to
    // nearly nothing and leave no direction to normalise.
    const bool doublesBack = SqrMagnitude(tangent) <= DefaultEpsilon;
    WriteQuad(index, _points[index], doublesBack ? outgoing : FastNormalized(tangent), _distances[index]);
}

void TrailMesh::UpdateLeadingPoint(Vector2 position) {
    if (PointCount() >= 2) {
        _heldLeadingQuad.reset();
        PlaceQuad(LeadingQuad(position), /*write=*/true);
    }
}

void TrailMesh::HoldLeadingPoint(Vector2 position) {
    if (PointCount() >= 2) {
        _heldLeadingQuad = LeadingQuad(position);
        // The bounds still grow with the head, or the trail would not be noticed when its head
        // comes into view.
        PlaceQuad(*_heldLeadingQuad, /*write=*/false);
    }
}

void TrailMesh::WriteHeldLeadingPoint() {
    if (const auto quad = std::exchange(_heldLeadingQuad, std::nullopt)) {
        PlaceQuad(*quad, /*write=*/true);
    }
}

// Sets `_length` as well. With a distance of 5 at the point before the last and a head 2 away from
// it, the length is 7, whatever the last point's recorded distance.
TrailMesh::Quad TrailMesh::LeadingQuad(Vector2 position) {
    const int last = PointCount() - 1;
    const Vector2 step = position - _points[last - 1];
    _length = _distances[last - 1] + FastLength(step);
    return {last, position, FastNormalized(step), _length};
}

void TrailMesh::Rebuild() {
    if (PointCount() < 2) {
        return;
    }
    // Placing rows can only grow the bounds, so they start over to fit a narrower shape. The held
    // head goes too, since the last row returns to its recorded point.
    _bounds.reset();
    _heldLeadingQuad.reset();
    const int last = PointCount() - 1;
    for (int i = 1; i <= last; ++i) {
        _distances[i] = _distances[i - 1] + FastLength(_points[i] - _points[i - 1]);
    }
    _length = _distances[last];
    WriteQuad(0, _points[0], FastNormalized(_points[1] - _points[0]), 0.f);
    for (int i = 1; i < last; ++i) {
        Reorient(i, i - 1, i + 1);
    }
    WriteQuad(last, _points[last], FastNormalized(_points[last] - _points[last - 1]), _length);
}

void TrailMesh::Clear() {
    _points.clear();
    _distances.clear();
    _smoothingPoint.reset();
    _bounds.reset();
    _heldLeadingQuad.reset();
    _length = 0.f;
    if (_mesh->VertexCount() > ShrinkThreshold) {
        CreateMesh();
    }
    _mesh->SetBounds({});
    PublishSegments();
}

void TrailMesh::WriteQuad(int index, Vector2 center, Vector2 direction, float distance) {
    PlaceQuad({index, center, direction, distance}, /*write=*/true);
}

void TrailMesh::PlaceQuad(const Quad& placed, bool write) {
    const auto [index, center, direction, distance] = placed;
    const Vector2 normal = -Perpendicular(direction);
    std::array<LineVertex, 8> quad;
    std::size_t count = 0;
    const auto add = [&](float offset, float z, float across) {
        const Vector3 position = ToVector3(center + normal * offset, z);
        quad[count++] = {position, {static_cast<float>(index), across}, distance};
        _bounds = _bounds.value_or(Bounds{position, position});
        _bounds->Encapsulate(position);
    };

    if (const auto& overlay = _shape.Overlay) {
        add(overlay->HalfWidth, overlay->Z, 1.f);
        add(_shape.OverlayHalfGap, overlay->Z, 0.5f);
        add(-_shape.OverlayHalfGap, overlay->Z, 0.5f);
        add(-overlay->HalfWidth, overlay->Z, 0.f);
    }
    for (const TrailStrip& strip : {_shape.Main, _shape.Cut}) {
        add(strip.HalfWidth, strip.Z, 1.f);
        add(-strip.HalfWidth, strip.Z, 0.f);
    }
    if (write) {
        _mesh->WriteVertices(index * VerticesPerPoint(), std::span<const LineVertex>(quad.data(), count));
    }
    // The ends are added to a copy; added to `_bounds` itself, they would widen it again with each
    // row.
    _mesh->SetBounds(WithEnds(*_bounds));
}

Bounds TrailMesh::WithEnds(const Bounds& strips) const {
    if (_shape.EndReach <= 0.f) {
        return strips;
    }
    const Vector3 reach(_shape.EndReach, _shape.EndReach, 0.f);
    Bounds bounds{strips.min - reach, strips.max + reach};
    bounds.min.z = std::min(bounds.min.z, _shape.EndLowZ);
    bounds.max.z = std::max(bounds.max.z, _shape.EndHighZ);
    return bounds;
}

int TrailMesh::PointCapacity() const {
    return _mesh->VertexCount() / VerticesPerPoint();
}

// The overlay has two bands to a segment but comes last, so equal steps still find its start: with
// room for 128 points, the strips begin at 0, 762 and 1524.
int TrailMesh::FirstIndexOf(int strip) const {
    return strip * IndicesPerBand * (PointCapacity() - 1);
}

void TrailMesh::CreateMesh() {
    _mesh = MakeRef<Mesh>("ProceduralLineMesh");
    _mesh->SetLayout({{VertexAttribute::Position, VertexFormat::Float3},
                      {VertexAttribute::Uv0, VertexFormat::Float2},
                      {VertexAttribute::Uv1, VertexFormat::Float1}});
    Allocate(InitialCapacity);
}

void TrailMesh::Allocate(int vertexCapacity) {
    _mesh->SetVertexCount(vertexCapacity);

    // Indices depend on the capacity alone. Written once, they leave an append only its vertices to upload.
    const auto stride = static_cast<std::uint32_t>(VerticesPerPoint());
    std::vector<std::uint32_t> indices;
    const auto addStrip = [&](std::initializer_list<std::uint32_t> bandOffsets) {
        for (std::uint32_t quad = 0; std::cmp_less(quad + stride, vertexCapacity); quad += stride) {
            for (const std::uint32_t offset : bandOffsets) {
                AddBand(indices, quad + offset, quad + stride + offset);
            }
        }
    };
    // Strips go in the order of their constants. A row ends with the main and cut pairs, so
    // offsets counted from its end hold with or without the overlay's four vertices.
    addStrip({stride - 4});
    addStrip({stride - 2});
    if (_shape.Overlay) {
        // Both bands of a segment are written together, so the segments in use form one unbroken
        // run of indices.
        addStrip({0, 2});
    }
    _mesh->SetIndices(indices);
    PublishSegments();
}

void TrailMesh::PublishSegments() {
    // Five points make 4 bands, or 24 indices, and 48 for the overlay. An empty trail gives 0, not
    // a negative count.
    const int band = std::max(0, PointCount() - 1) * IndicesPerBand;
    const std::array strips{SubMesh{FirstIndexOf(MainStrip), band}, SubMesh{FirstIndexOf(CutStrip), band},
                            SubMesh{FirstIndexOf(OverlayStrip), 2 * band}};
    _mesh->SetSubMeshes(std::span(strips).first(StripCount()));
}

} // namespace Corvel
