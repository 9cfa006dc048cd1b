/*
 * Appends solids to one shared list of vertices and indices, which `Build` passes on to a mesh.
 * Solids of revolution describe a profile and hand it to `Spin`, while boxes and the edges of
 * slabs lay out their own rows of vertices. Either way `StitchGrid` joins the newest rows into
 * triangles, so it has to run straight after they are pushed. Marks taken before appending tell
 * the returned `Solid` where its part begins.
 */
#include "engine/render/solids/MeshBuilder.h"

#include "engine/math/Polygon.h"
#include "engine/math/Triangulator.h"

#include <algorithm>
#include <numbers>

namespace Corvel {
namespace {

constexpr float QuarterTurn = std::numbers::pi_v<float> / 2.f;
constexpr int FewestSegments = 3;
constexpr int BevelSteps = 3;
/// The cosine of the sharpest turn of a slab's outline that is still shaded smoothly.
constexpr float SmoothTurn = 0.7f;
constexpr float LongestMitre = 3.f;

Vector2 OnCircle(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

/// To the right of the way from one point to the next; zero when they coincide.
Vector2 EdgeNormal(Vector2 from, Vector2 to) {
    return from == to ? Vector2(0.f) : glm::normalize(Vector2(to.y - from.y, from.x - to.x));
}

Vector2 Between(Vector2 a, Vector2 b) {
    // Opposite or zero normals have no middle, so a fixed x direction stands in. When just one of
    // them is zero the other is the result, which `Lathe` relies on at its ends and creases.
    return glm::length(a + b) > 1e-6f ? glm::normalize(a + b) : Vector2(1.f, 0.f);
}

/// Where a rounded box's face is cut along one axis: finely in the two rounded margins, and not between them.
std::vector<float> BoxCuts(float half, float radius, int steps) {
    std::vector<float> cuts;
    for (int step = steps; step >= 0; --step) {
        // The tangent spaces the cuts evenly by angle once `RoundedBox` bends them round the edge,
        // up to 45 degrees, where the next face takes over. A half size of 1, a radius of 0.2 and
        // 2 steps give -1, -0.883 and -0.8, then the same mirrored.
        cuts.push_back(radius - half - radius * std::tan(QuarterTurn / 2.f * step / steps));
    }
    for (int step = steps; step >= 0; --step) {
        cuts.push_back(-cuts[step]);
    }
    return cuts;
}

/// A line down a slab's side. Moving by `mitre` moves both neighbouring edges out by one.
struct SlabColumn {
    Vector2 position;
    Vector2 mitre;
    Vector2 normal;
};

std::vector<Vector2> CounterClockwise(std::span<const Vector2> outline) {
    std::vector<Vector2> points(outline.begin(), outline.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() > 1 && points.front() == points.back()) {
        points.pop_back();
    }
    if (PolygonSignedArea(points) < 0.0) {
        std::ranges::reverse(points);
    }
    return points;
}

std::vector<SlabColumn> SlabColumns(std::span<const Vector2> points) {
    std::vector<SlabColumn> columns;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Vector2 before = EdgeNormal(points[(index + points.size() - 1) % points.size()], points[index]);
        const Vector2 after = EdgeNormal(points[index], points[(index + 1) % points.size()]);
        const Vector2 middle = Between(before, after);
        const Vector2 mitre = middle / std::max(glm::dot(middle, after), 1.f / LongestMitre);
        // Turns of up to about 45 degrees share one column with a blended normal, so an octagon is
        // shaded as round. A sharper corner, such as a hexagon's 60 degrees with its cosine of
        // 0.5, gets two columns in one place, each with the normal of its own edge.
        if (glm::dot(before, after) >= SmoothTurn) {
            columns.push_back({points[index], mitre, middle});
        } else {
            columns.push_back({points[index], mitre, before});
            columns.push_back({points[index], mitre, after});
        }
    }
    // The first column again closes the loop, as `StitchGrid` doesn't wrap. This needs at least
    // one point, which the early return in `Slab` ensures.
    columns.push_back(columns.front());
    return columns;
}

} // namespace

MeshBuilder& MeshBuilder::Segments(int count) {
    _segments = std::max(count, FewestSegments);
    return *this;
}

MeshBuilder& MeshBuilder::Steps(int perQuarterTurn) {
    _steps = std::max(perQuarterTurn, 0);
    return *this;
}

Solid MeshBuilder::Sphere(float radius) {
    std::vector<ProfilePoint> profile;
    AddArc(profile, Vector2(0.f), radius, -QuarterTurn, QuarterTurn);
    return Spin(profile);
}

Solid MeshBuilder::Capsule(float radius, float height) {
    // A height below two radii would put the upper centre under the lower one; at zero the two
    // arcs meet and the result is a sphere.
    const Vector2 top(0.f, std::max(height / 2.f - radius, 0.f));
    std::vector<ProfilePoint> profile;
    AddArc(profile, -top, radius, -QuarterTurn, 0.f);
    AddArc(profile, top, radius, 0.f, QuarterTurn);
    return Spin(profile);
}

Solid MeshBuilder::RoundedBox(Vector3 size, float radius) {
    const std::size_t firstVertex = _vertices.size();
    const std::size_t firstIndex = _indices.size();
    const Vector3 half = size / 2.f;
    // A radius of zero would leave `point - core` zero, with no direction to normalise, and one
    // above the smallest half size would turn the inner box inside out.
    radius = std::min(std::max(radius, 1e-3f), std::min({half.x, half.y, half.z}));
    for (int face = 0; face < 6; ++face) {
        const int axis = face % 3;
        const bool positive = face >= 3;
        // Swapping the two axes between opposite sides keeps rows and columns running as
        // `StitchGrid` expects from outside, so the triangles of both face outward.
        const int across = (axis + (positive ? 2 : 1)) % 3;
        const int up = (axis + (positive ? 1 : 2)) % 3;
        const auto columns = BoxCuts(half[across], radius, QuarterSegments() / 2);
        const auto rows = BoxCuts(half[up], radius, QuarterSegments() / 2);
        Vector3 point = positive ? half : -half;
        for (const float row : rows) {
            for (const float column : columns) {
                point[up] = row;
                point[across] = column;
                // A point on the sharp box is pulled to `radius` from the nearest point of a
                // smaller inner box. With half sizes of 1 and a radius of 0.2, the corner (1, 1,
                // 1) has its core at (0.8, 0.8, 0.8) and lands at about 0.915 on each axis, while
                // the flat middle of a face stays put.
                const Vector3 core = glm::clamp(point, radius - half, half - radius);
                const Vector3 normal = glm::normalize(point - core);
                const Vector2 uv(column / size[across] + 0.5f, row / size[up] + 0.5f);
                _vertices.push_back({.position = core + normal * radius, .normal = normal, .uv = uv});
            }
        }
        StitchGrid(rows.size(), columns.size());
    }
    return Solid(*this, firstVertex, firstIndex);
}

Solid MeshBuilder::Cone(float bottomRadius, float topRadius, float height, float rounding) {
    const float half = height / 2.f;
    const float slope = std::atan2(bottomRadius - topRadius, height);
    const Vector2 side = OnCircle(slope);
    // Each rim is the arc of a circle that touches the side; one that would cross the axis slides along the side.
    const auto rimCenter = [&](Vector2 corner, float y) {
        const Vector2 onInset = corner - side * rounding;
        const Vector2 along(-side.y, side.x);
        const Vector2 center = onInset + along * ((y - onInset.y) / along.y);
        // A bottom radius of 3, a top radius of 0, a height of 4 and a rounding of 0.5 put the top
        // centre at (-0.25, 1.5). Sliding down the side moves it to (0, 1.167), so the tip ends at
        // 1.667 instead of 2.
        return center.x < 0.f && along.x != 0.f ? center - along * (center.x / along.x) : center;
    };
    const Vector2 bottom = rimCenter({bottomRadius, -half}, rounding - half);
    const Vector2 top = rimCenter({topRadius, half}, half - rounding);

    // The first and last points lie on the axis and close the two ends, with normals straight down
    // and up. With a rounding of 0 each arc still yields two points in one place, one with the
    // end's normal and one with the side's, which keeps the rim hard.
    std::vector<ProfilePoint> profile{{{0.f, bottom.y - rounding}, {0.f, -1.f}}};
    AddArc(profile, bottom, rounding, -QuarterTurn, slope);
    AddArc(profile, top, rounding, slope, QuarterTurn);
    profile.push_back({{0.f, top.y + rounding}, {0.f, 1.f}});
    return Spin(profile);
}

Solid MeshBuilder::Torus(float radius, float tubeRadius, float degrees) {
    const std::size_t firstVertex = _vertices.size();
    const std::size_t firstIndex = _indices.size();
    MeshBuilder tube;
    tube.Segments(std::max(_segments / 2, 8)).Steps(_steps);
    std::vector<ProfilePoint> profile;
    tube.AddArc(profile, {radius, 0.f}, tubeRadius, -2.f * QuarterTurn, 2.f * QuarterTurn);
    Spin(profile, degrees);
    if (degrees < 360.f) {
        const Vector2 end = OnCircle(glm::radians(degrees) / 2.f) * radius;
        tube.Sphere(tubeRadius).Move({end.y, 0.f, -end.x}).Mirror();
        Add(tube);
    }
    return Solid(*this, firstVertex, firstIndex);
}

Solid MeshBuilder::Rim(float radius, float tubeRadius) {
    MeshBuilder tube;
    tube.Segments(std::max(_segments / 2, 8)).Steps(_steps);
    std::vector<ProfilePoint> profile;
    tube.AddArc(profile, {radius, 0.f}, tubeRadius, 0.f, 2.f * QuarterTurn);
    return Spin(profile);
}

Solid MeshBuilder::Lathe(std::span<const Vector2> profile) {
    std::vector<ProfilePoint> points;
    for (std::size_t index = 0; index < profile.size(); ++index) {
        const Vector2 here = profile[index];
        const Vector2 before = EdgeNormal(profile[index == 0 ? 0 : index - 1], here);
        const Vector2 after = EdgeNormal(here, profile[std::min(index + 1, profile.size() - 1)]);
        // At a point given twice, the first copy sees only the edge before it and the second only
        // the edge after it, so the shading breaks there.
        const Vector2 normal = Between(before, after);
        // Where a gentle dome meets the axis its normal is made vertical, or it would differ from
        // column to column round the pole; a steep tip keeps its slanting normals.
        const bool closesDome = here.x == 0.f && std::abs(normal.y) > SmoothTurn;
        points.push_back({here, closesDome ? Vector2(0.f, glm::sign(normal.y)) : normal});
    }
    return Spin(points);
}

Solid MeshBuilder::Slab(std::span<const Vector2> outline, float thickness, float bevel) {
    const std::size_t firstVertex = _vertices.size();
    const std::size_t firstIndex = _indices.size();
    const std::vector<Vector2> points = CounterClockwise(outline);
    if (points.size() < 3) {
        return Solid(*this, firstVertex, firstIndex);
    }
    const float half = thickness / 2.f;
    bevel = std::min(bevel, half);
    MeshBuilder edge;
    edge.Segments(4 * BevelSteps).Steps(_steps);
    std::vector<ProfilePoint> profile;
    edge.AddArc(profile, {-bevel, bevel - half}, bevel, -QuarterTurn, 0.f);
    edge.AddArc(profile, {-bevel, half - bevel}, bevel, 0.f, QuarterTurn);

    const std::vector<SlabColumn> columns = SlabColumns(points);
    // Walking both lists backwards while negating y into z makes the rows rise in z and the
    // triangles face out; reversing just one of the two would turn them inward.
    for (const ProfilePoint& ring : profile | std::views::reverse) {
        for (const SlabColumn& column : columns | std::views::reverse) {
            // The profile's x runs from -bevel at a face to 0 at the side, so the given outline is
            // the slab's widest section and the bevel cuts inward from it.
            const Vector2 position = column.position + column.mitre * ring.position.x;
            _vertices.push_back({.position = {position, -ring.position.y},
                                 .normal = {column.normal * ring.normal.x, -ring.normal.y},
                                 .uv = position});
        }
    }
    StitchGrid(profile.size(), columns.size());

    std::vector<Vector2> face;
    for (const SlabColumn& column : columns) {
        face.push_back(column.position - column.mitre * bevel);
    }
    // Hard corners and the closing column repeat points, which have to go before triangulating.
    // The inset by `bevel` matches the first and last rings, so the faces meet the edge.
    face = CounterClockwise(face);
    AddSlabFace(face, -half);
    AddSlabFace(face, half);
    return Solid(*this, firstVertex, firstIndex);
}

void MeshBuilder::AddSlabFace(std::span<const Vector2> outline, float z) {
    std::vector<MeshVertex> vertices;
    for (const Vector2 point : outline) {
        vertices.push_back({.position = {point, z}, .normal = {0.f, 0.f, z < 0.f ? -1.f : 1.f}, .uv = point});
    }
    Triangulator triangulator;
    const auto triangles = triangulator.Triangulate(outline);
    std::vector<std::uint32_t> indices(triangles.begin(), triangles.end());
    if (z < 0.f) {
        std::ranges::reverse(indices);
    }
    Add(vertices, indices);
}

Solid MeshBuilder::Add(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
    const std::size_t firstVertex = _vertices.size();
    const std::size_t firstIndex = _indices.size();
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (const std::uint32_t index : indices) {
        _indices.push_back(static_cast<std::uint32_t>(firstVertex) + index);
    }
    return Solid(*this, firstVertex, firstIndex);
}

Ref<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = MakeRef<Mesh>(std::move(name));
    mesh->Set(_vertices, _indices);
    return mesh;
}

void MeshBuilder::AddArc(std::vector<ProfilePoint>& profile, Vector2 center, float radius, float from, float to) const {
    // Steps follow the angle: with 24 segments and no step count set, a quarter turn takes 6, so a
    // half turn takes 12 and yields 13 points. A zero radius needs just two points, one for each
    // end's normal.
    const int wanted = static_cast<int>(std::lround((to - from) / QuarterTurn * QuarterSegments()));
    const int steps = radius > 0.f ? std::max(wanted, 1) : 1;
    for (int step = 0; step <= steps; ++step) {
        const Vector2 normal = OnCircle(from + (to - from) * step / steps);
        const Vector2 position = center + normal * radius;
        // A pole must lie exactly on the axis, or it leaves a ring of slivers.
        profile.push_back({{std::abs(position.x) < 1e-5f * radius ? 0.f : position.x, position.y}, normal});
    }
}

Solid MeshBuilder::Spin(std::span<const ProfilePoint> profile, float degrees) {
    const std::size_t firstVertex = _vertices.size();
    const std::size_t firstIndex = _indices.size();
    const int segments = std::max(FewestSegments, static_cast<int>(std::ceil(_segments * degrees / 360.f)));
    for (std::size_t row = 0; row < profile.size(); ++row) {
        // There is one column more than there are segments: on a full turn the last lies on the
        // first, but has a u of 1 rather than 0.
        for (int column = 0; column <= segments; ++column) {
            const float u = static_cast<float>(column) / segments;
            const Vector2 turn = OnCircle(glm::radians(degrees) * (u - 0.5f));
            const auto spun = [turn](Vector2 point) { return Vector3(point.x * turn.y, point.y, -point.x * turn.x); };
            _vertices.push_back({.position = spun(profile[row].position),
                                 .normal = spun(profile[row].normal),
                                 .uv = {u, static_cast<float>(row) / std::max<std::size_t>(profile.size() - 1, 1)}});
        }
    }
    StitchGrid(profile.size(), segments + 1);
    return Solid(*this, firstVertex, firstIndex);
}

void MeshBuilder::StitchGrid(std::size_t rows, std::size_t columns) {
    // Poles and creases collapse some triangles, and those are left out.
    const auto addTriangle = [this](std::size_t a, std::size_t b, std::size_t c) {
        const Vector3 corner = _vertices[a].position;
        const Vector3 first = _vertices[b].position - corner;
        const Vector3 second = _vertices[c].position - corner;
        // Twice the triangle's area is measured against its squared edge lengths, so the test
        // doesn't depend on how large the solid is.
        if (glm::length(glm::cross(first, second)) > 1e-5f * (glm::dot(first, first) + glm::dot(second, second))) {
            _indices.insert(_indices.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                             static_cast<std::uint32_t>(c)});
        }
    };
    const std::size_t first = _vertices.size() - rows * columns;
    for (std::size_t row = 0; row + 1 < rows; ++row) {
        for (std::size_t column = 0; column + 1 < columns; ++column) {
            const std::size_t corner = first + row * columns + column;
            addTriangle(corner, corner + columns, corner + columns + 1);
            addTriangle(corner, corner + columns + 1, corner + 1);
        }
    }
}

} // namespace Corvel
