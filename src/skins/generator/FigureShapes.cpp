/*
 * Turns a shape's name and the numbers after it into a piece. The numbers go to one maker from a
 * table; most solids come from a `MeshBuilder`, while tubes, patches and strokes lay out rows of
 * vertices themselves and have them joined by `Stitch`. Paths are first smoothed by `Flow`, and
 * the detail given at construction scales the number of faces throughout. Decals are made flat,
 * with the default normal, and are only marked as decals here.
 */
#include "skins/generator/FigureShapes.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/solids/MeshBuilder.h"
#include "skins/generator/RecipeBook.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr int FewestSegments = 6;
constexpr float SolidStep = 0.1f;
constexpr float DecalStep = 0.06f;

FigurePiece PieceOf(const MeshBuilder& builder) {
    const Ref<Mesh> mesh = builder.Build();
    FigurePiece piece;
    for (const MeshVertex& vertex : mesh->Vertices()) {
        piece.vertices.push_back({.position = vertex.position, .normal = vertex.normal, .color = Colors::White});
    }
    piece.indices.assign(mesh->Indices().begin(), mesh->Indices().end());
    return piece;
}

/// Points of `size` numbers each; two give a point with z = 0.
std::vector<Vector3> PointsOf(std::span<const float> numbers, std::size_t size) {
    std::vector<Vector3> points;
    // An incomplete point at the end is dropped: seven numbers in pairs give three points.
    for (std::size_t first = 0; first + size <= numbers.size(); first += size) {
        points.emplace_back(numbers[first], numbers[first + 1], size > 2 ? numbers[first + 2] : 0.f);
    }
    return points;
}

std::vector<Vector2> Flattened(std::span<const Vector3> points) {
    return {points.begin(), points.end()};
}

Vector3 CatmullRom(Vector3 before, Vector3 from, Vector3 to, Vector3 after, float t) {
    // Slopes no longer than the span itself keep a short span beside a long one from looping.
    const float span = Distance(from, to);
    // For the points 0, 9, 10 on a line, the slope at 9 would be (10 - 0) / 2 = 5; it is cut to 1,
    // the length of the span from 9 to 10.
    const Vector3 out = ClampMagnitude((to - before) / 2.f, span);
    const Vector3 in = ClampMagnitude((after - from) / 2.f, span);
    const Vector3 way = to - from;
    // At t = 0 this gives `from` and at t = 1 the slopes cancel out and leave `to`, so the curve
    // passes through both.
    return from + t * (out + t * (3.f * way - 2.f * out - in + t * (out + in - 2.f * way)));
}

/// Joins vertices that lie in rows: columns run rightward and rows upward, as seen from outside.
void Stitch(FigurePiece& piece, std::uint32_t columns) {
    // The bound stops before the top row, which has nothing above it. With 3 columns and 6
    // vertices, corners 0 and 1 make two quads.
    for (std::uint32_t corner = 0; corner + columns + 1 < piece.vertices.size(); ++corner) {
        // The last vertex of a row is skipped, as the next index already belongs to the row above.
        if ((corner + 1) % columns != 0) {
            const std::uint32_t above = corner + columns;
            piece.indices.insert(piece.indices.end(), {corner, above, above + 1, corner, above + 1, corner + 1});
        }
    }
}

/// A cut across a tube or a stroke. `lean` is how far its surface turns toward `along`, as at the round ends.
struct CrossSection {
    Vector3 center;
    Vector3 along;
    float radius;
    float lean = 0.f;
};

// Gives each point of the path a cut, then adds shrinking cuts beyond both ends that form half
// balls.
std::vector<CrossSection> RoundEndedSections(std::span<const Vector3> path, float startRadius, float endRadius,
                                             int endSteps) {
    std::vector<CrossSection> sections;
    // The path needs two points or more, or the division by `last` below would be by zero. The
    // least counts of numbers for tubes and strokes see to that.
    const std::size_t last = path.size() - 1;
    for (std::size_t index = 0; index <= last; ++index) {
        // The direction runs from the previous point to the next one; at the ends the point itself
        // stands in for the missing neighbour.
        const Vector3 along = Normalized(path[std::min(index + 1, last)] - path[index == 0 ? 0 : index - 1]);
        sections.push_back({path[index], along, Math::Lerp(startRadius, endRadius, static_cast<float>(index) / last)});
    }
    // These are copies because the inserts below move the vector's elements.
    const CrossSection start = sections.front();
    const CrossSection end = sections.back();
    for (int step = 1; step <= endSteps; ++step) {
        // With two steps and a radius of 1, the first cut lies 0.71 beyond the end with a radius
        // of 0.71, and the second lies 1 beyond it with a radius of about 0.
        const float angle = Math::Pi / 2.f * step / endSteps;
        const auto dome = [angle](const CrossSection& base, float side) {
            const float lean = side * std::sin(angle);
            return CrossSection{base.center + base.along * (base.radius * lean), base.along,
                                base.radius * std::cos(angle), lean};
        };
        // Each step goes outside the one before, so the sections stay in order from tip to tip.
        sections.insert(sections.begin(), dome(start, -1.f));
        sections.push_back(dome(end, 1.f));
    }
    return sections;
}

/// Replaces each corner by a small arc.
std::vector<Vector2> RoundedCorners(std::span<const Vector2> corners, int steps) {
    // It must stay below one half: two neighbouring arcs take 0.68 of the side between them and
    // leave 0.32 of it straight.
    constexpr float Reach = 0.34f;
    std::vector<Vector2> points;
    for (std::size_t index = 0; index < corners.size(); ++index) {
        const Vector2 corner = corners[index];
        // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero
        // at the first corner.
        const Vector2 in = Lerp(corner, corners[(index + corners.size() - 1) % corners.size()], Reach);
        const Vector2 out = Lerp(corner, corners[(index + 1) % corners.size()], Reach);
        for (int step = 0; step <= steps; ++step) {
            const float t = static_cast<float>(step) / steps;
            // This is a quadratic curve pulled toward the corner: halfway, it is a quarter `in`,
            // half `corner` and a quarter `out`.
            points.push_back(Lerp(Lerp(in, corner, t), Lerp(corner, out, t), t));
        }
    }
    return points;
}

} // namespace

FigurePiece FigureShapes::Make(std::string_view shape, RecipeLine& line) const {
    struct Maker {
        std::string_view name;
        std::size_t leastNumbers;
        FigurePiece (FigureShapes::*make)(Numbers) const;
    };
    // The least counts are what allow the makers to index their numbers unchecked. A tube's 8 are
    // two radii and two points of three; a slab's 7 are a thickness and three corners. A maker
    // that reads more must raise its count or test the size.
    static constexpr Maker Makers[] = {
        {"ball", 1, &FigureShapes::Ball},   {"box", 4, &FigureShapes::Box},       {"cone", 3, &FigureShapes::Cone},
        {"pill", 2, &FigureShapes::Pill},   {"hoop", 2, &FigureShapes::Hoop},     {"lathe", 6, &FigureShapes::Lathe},
        {"slab", 7, &FigureShapes::Slab},   {"star", 4, &FigureShapes::Star},     {"tube", 8, &FigureShapes::Tube},
        {"patch", 1, &FigureShapes::Patch}, {"stroke", 6, &FigureShapes::Stroke},
    };
    const auto maker = std::ranges::find(Makers, shape, &Maker::name);
    if (maker == std::end(Makers)) {
        line.Fail("there is no such shape");
    }
    // The numbers live until this statement ends, so a maker may read its span but must not keep
    // it.
    return (this->*maker->make)(line.Numbers(maker->leastNumbers));
}

int FigureShapes::SegmentsFor(float radius) const {
    constexpr float SegmentsAtUnitRadius = 44.f;
    // The count grows with the root of the radius, so small parts stay round. At detail 1 a radius
    // of 0.25 gives 2 * 11 = 22 segments, and at 0.36 it gives 8. Halving before rounding keeps
    // the count even.
    return std::max(FewestSegments, 2 * Math::RoundToInt(_detail * SegmentsAtUnitRadius * std::sqrt(radius) / 2.f));
}

MeshBuilder FigureShapes::BuilderFor(float radius) const {
    MeshBuilder builder;
    builder.Segments(SegmentsFor(radius));
    return builder;
}

std::vector<Vector3> FigureShapes::Flow(std::span<const Vector3> points, float step) const {
    std::vector<Vector3> path{points.front()};
    for (std::size_t index = 0; index + 1 < points.size(); ++index) {
        const Vector3 from = points[index];
        const Vector3 to = points[index + 1];
        // A missing neighbour is mirrored from the other end of the span, which makes the slope
        // there equal to the span itself.
        const Vector3 before = index > 0 ? points[index - 1] : 2.f * from - to;
        const Vector3 after = index + 2 < points.size() ? points[index + 2] : 2.f * to - from;
        // At detail 1 and a step of 0.1, a distance of 0.35 takes 4 steps; at detail 0.36 it takes
        // 2.
        const int steps = std::max(1, Math::CeilToInt(Distance(from, to) * _detail / step));
        for (int taken = 1; taken < steps; ++taken) {
            path.push_back(CatmullRom(before, from, to, after, static_cast<float>(taken) / steps));
        }
        // The given point is added as it is, so the path meets it without rounding.
        path.push_back(to);
    }
    return path;
}

FigurePiece FigureShapes::Ball(Numbers n) const {
    // Fewer than three numbers make a round ball from the first one.
    const Vector3 radii = n.size() < 3 ? Vector3(n[0]) : Vector3(n[0], n[1], n[2]);
    MeshBuilder builder = BuilderFor(std::max({radii.x, radii.y, radii.z}));
    builder.Sphere(1.f).Scale(radii);
    return PieceOf(builder);
}

FigurePiece FigureShapes::Box(Numbers n) const {
    MeshBuilder builder = BuilderFor(n[3] * 2.f);
    // The segments follow the rounding and not the box's size, since the flat sides need none.
    builder.Segments(std::max(8, SegmentsFor(n[3] * 2.f))).RoundedBox({n[0], n[1], n[2]}, n[3]);
    return PieceOf(builder);
}

FigurePiece FigureShapes::Cone(Numbers n) const {
    const float radius = std::max(n[0], n[1]);
    // Without a fourth number the rounding fits the smallest measure: 0.2, 0.1 and 0.5 give the
    // least of 0.05, 0.15 and 0.07.
    const float rounding = n.size() > 3 ? n[3] : std::min({radius * 0.25f, n[2] * 0.3f, 0.07f});
    MeshBuilder builder = BuilderFor(radius);
    builder.Cone(n[0], n[1], n[2], rounding).Move({0.f, n[2] / 2.f, 0.f});
    return PieceOf(builder);
}

FigurePiece FigureShapes::Pill(Numbers n) const {
    MeshBuilder builder = BuilderFor(n[0]);
    builder.Capsule(n[0], n[1]).Move({0.f, n[1] / 2.f, 0.f});
    return PieceOf(builder);
}

FigurePiece FigureShapes::Hoop(Numbers n) const {
    MeshBuilder builder = BuilderFor(n[0] + n[1]);
    builder.Torus(n[0], n[1], n.size() > 2 ? n[2] : 360.f);
    return PieceOf(builder);
}

FigurePiece FigureShapes::Lathe(Numbers n) const {
    const std::vector<Vector2> profile = Flattened(Flow(PointsOf(n, 2), SolidStep));
    // The widest point is sought after smoothing, as the curve decides how many segments are
    // needed.
    MeshBuilder builder = BuilderFor(std::ranges::max(profile, {}, [](Vector2 point) { return point.x; }).x);
    builder.Lathe(profile);
    return PieceOf(builder);
}

FigurePiece FigureShapes::Slab(Numbers n) const {
    return RoundedSlab(Flattened(PointsOf(n.subspan(1), 2)), n[0]);
}

FigurePiece FigureShapes::Star(Numbers n) const {
    const int cornerCount = 2 * static_cast<int>(n[3]);
    std::vector<Vector2> corners;
    for (int corner = 0; corner < cornerCount; ++corner) {
        // Outer and inner radii take turns from heading 90 on. Five points make ten corners: 90
        // degrees with `n[1]`, 126 with `n[2]`, 162 with `n[1]` again.
        corners.push_back(FromHeading(90.f + 360.f * corner / cornerCount) * n[1 + corner % 2]);
    }
    return RoundedSlab(corners, n[0]);
}

FigurePiece FigureShapes::RoundedSlab(std::span<const Vector2> corners, float thickness) const {
    constexpr float BevelShare = 0.22f;
    MeshBuilder builder;
    // A corner gets 4 steps at detail 1 and 1 at detail 0.36.
    builder.Slab(RoundedCorners(corners, std::max(1, Math::RoundToInt(4.f * _detail))), thickness,
                 thickness * BevelShare);
    FigurePiece piece = PieceOf(builder);
    piece.isCreased = true;
    return piece;
}

FigurePiece FigureShapes::Tube(Numbers n) const {
    // The wider end sets the count for the whole tube, because `Stitch` needs rows of equal
    // length.
    const int segments = SegmentsFor(std::max(n[0], n[1]));
    const std::vector<Vector3> path = Flow(PointsOf(n.subspan(2), 3), SolidStep);
    const std::vector<CrossSection> sections = RoundEndedSections(path, n[0], n[1], std::max(2, segments / 4));
    FigurePiece piece;
    // The frame is carried from one section to the next, so that the tube never twists.
    Quaternion frame{};
    for (const CrossSection& section : sections) {
        // This is the smallest turn from the last direction to the new one, added to the frame so
        // far.
        frame = FromToRotation(frame * Axis::Up, section.along) * frame;
        // With the lean as a sine this is the cosine, so the normal keeps a length of 1: a lean of
        // 0.6 gives 0.8.
        const float level = std::sqrt(std::max(0.f, 1.f - section.lean * section.lean));
        // One column more than there are segments repeats the first place at 360 degrees, which
        // closes the tube without wrapping any index.
        for (int column = 0; column <= segments; ++column) {
            const Vector2 turn = FromHeading(360.f * column / segments);
            const Vector3 outward = frame * Vector3(turn.y, 0.f, -turn.x);
            piece.vertices.push_back({.position = section.center + outward * section.radius,
                                      .normal = outward * level + section.along * section.lean,
                                      .color = Colors::White});
        }
    }
    Stitch(piece, segments + 1);
    return piece;
}

FigurePiece FigureShapes::Patch(Numbers n) const {
    const Vector2 radii(n[0], n.size() > 1 ? n[1] : n[0]);
    const float radius = std::max(radii.x, radii.y);
    const int segments = SegmentsFor(radius * 3.f);
    const int rings = std::max(1, Math::CeilToInt(radius * _detail / DecalStep));
    const float degrees = n.size() > 2 ? n[2] : 360.f;
    FigurePiece piece{.isDecal = true};
    // Rings run from the rim inward, the row order that `Stitch` expects. In the last one all
    // vertices meet at the centre.
    for (int ring = rings; ring >= 0; --ring) {
        for (int column = 0; column <= segments; ++column) {
            // The sector spreads evenly to both sides of heading -90: 180 degrees run from -180 to
            // 0.
            const float heading = -90.f + degrees * (static_cast<float>(column) / segments - 0.5f);
            const Vector2 point = FromHeading(heading) * radii * (static_cast<float>(ring) / rings);
            piece.vertices.push_back({.position = ToVector3(point), .color = Colors::White});
        }
    }
    Stitch(piece, segments + 1);
    return piece;
}

FigurePiece FigureShapes::Stroke(Numbers n) const {
    // There are at least two columns, so the division by `columns - 1` below is sound. At detail 1
    // a widest radius of 0.1 gives 1 + 4 = 5.
    const int columns = 1 + std::max(1, Math::CeilToInt(std::max(n[0], n[1]) * 2.f * _detail / DecalStep));
    const std::vector<Vector3> path = Flow(PointsOf(n.subspan(2), 2), DecalStep / 2.f);
    FigurePiece piece{.isDecal = true};
    for (const CrossSection& section : RoundEndedSections(path, n[0], n[1], std::max(2, SegmentsFor(n[0] * 3.f) / 4))) {
        // A quarter turn of the direction: a stroke going up, (0, 1), has its right at (1, 0), as
        // `Stitch` needs.
        const Vector3 right(section.along.y, -section.along.x, 0.f);
        for (int column = 0; column < columns; ++column) {
            // It runs from -1 at the left edge to 1 at the right; five columns give -1, -0.5, 0,
            // 0.5, 1.
            const float across = 2.f * column / (columns - 1) - 1.f;
            piece.vertices.push_back(
                {.position = section.center + right * (section.radius * across), .color = Colors::White});
        }
    }
    Stitch(piece, columns);
    return piece;
}

} // namespace Corvel
