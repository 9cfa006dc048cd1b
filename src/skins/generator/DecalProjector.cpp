/*
 * Lays a decal onto solids by looking at both along the way that the decal faces. Triangles that
 * face the viewer and may lie under the decal are gathered first; then each decal vertex drops
 * onto the nearest of them, and its place with closed eyes is dropped separately. Decal triangles
 * with a corner that hit nothing go last. The gathering must come before any vertex moves, since
 * the decal's frame and bounds are taken from its flat shape.
 */
#include "skins/generator/DecalProjector.h"

#include "engine/math/Quaternion.h"

#include <algorithm>

namespace Corvel {

namespace {

/// A little slack, so that a point on an edge cannot slip between two triangles.
constexpr float HitSlack = -1e-4f;

/// Drops every triangle with a corner that found no surface.
void KeepLandedTriangles(std::vector<std::uint32_t>& indices, const std::vector<bool>& landed) {
    // Vertices that missed stay in the piece unused, so the kept indices need no renumbering.
    std::vector<std::uint32_t> kept;
    for (auto triangle = indices.begin(); triangle != indices.end(); triangle += 3) {
        if (landed[triangle[0]] && landed[triangle[1]] && landed[triangle[2]]) {
            kept.insert(kept.end(), triangle, triangle + 3);
        }
    }
    indices = std::move(kept);
}

} // namespace

DecalProjector::Box DecalProjector::Box::Of(const FigurePiece& solid) {
    Box box;
    for (const FigureVertex& vertex : solid.vertices) {
        box.low = glm::min(box.low, vertex.position);
        box.high = glm::max(box.high, vertex.position);
    }
    return box;
}

std::vector<DecalProjector::Box> DecalProjector::BoxesOf(std::span<const FigurePiece> pieces) {
    std::vector<Box> boxes;
    boxes.reserve(pieces.size());
    for (const FigurePiece& piece : pieces) {
        // The empty box keeps both lists in step, so that one index serves a piece and its box.
        boxes.push_back(piece.isDecal ? Box{} : Box::Of(piece));
    }
    return boxes;
}

void DecalProjector::Project(FigurePiece& decal, std::span<const FigurePiece> pieces, float lift) {
    Project(decal, pieces, BoxesOf(pieces), lift);
}

void DecalProjector::Project(FigurePiece& decal, std::span<const FigurePiece> pieces, std::span<const Box> boxes,
                             float lift) {
    // With a lift of 0.01, a slope of 0.9 gives about 0.011 of room. Below 0.45 the room stays at
    // about 0.022, and a slope of zero or less cannot spoil the division.
    constexpr float SteepestSlope = 0.45f;
    DecalProjector projector(decal);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (!pieces[index].isDecal) {
            projector.AddTargets(pieces[index], boxes[index]);
        }
    }

    std::vector<bool> landed;
    for (FigureVertex& vertex : decal.vertices) {
        const std::optional<FigureVertex> open = projector.Hit(vertex.position);
        landed.push_back(open.has_value());
        if (!open) {
            continue;
        }
        // A closed point that misses falls back to the open hit, which makes the new blink zero.
        // Both hits need the flat position, so they come before it is overwritten.
        const FigureVertex closed =
            vertex.blink == Vector3(0.f) ? *open : projector.Hit(vertex.position + vertex.blink).value_or(*open);
        // Where the surface turns away the decal is stretched, and its longer chords need more room.
        const float room = lift / std::max(Dot(open->normal, vertex.normal), SteepestSlope);
        vertex.position = open->position + open->normal * room;
        // The blink is an offset from the new position, so that must be set first.
        vertex.blink = closed.position + closed.normal * room - vertex.position;
        vertex.normal = open->normal;
        vertex.sway = open->sway;
    }
    KeepLandedTriangles(decal.indices, landed);
}

// The first vertex's normal stands for the whole decal, which must therefore be flat and have at
// least one vertex.
DecalProjector::DecalProjector(const FigurePiece& decal)
    : _toDecal(glm::mat3_cast(FromToRotation(decal.vertices.front().normal, Axis::Back))) {
    for (const FigureVertex& vertex : decal.vertices) {
        const Vector2 seen = ToVector2(_toDecal * vertex.position);
        _low = glm::min(_low, seen);
        _high = glm::max(_high, seen);
    }
}

bool DecalProjector::IsSurelyBeside(const Box& solid) const {
    // An empty box still holds its huge starting limits, whose corners would seem to cover
    // everything.
    if (solid.IsEmpty()) {
        return true;
    }
    const Vector3 low = solid.low;
    const Vector3 high = solid.high;
    // The box's corners bound what its points turn into. The margin is far above the rounding of the turn.
    Vector2 seenLow{Math::MaxFloat};
    Vector2 seenHigh{-Math::MaxFloat};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of `corner` picks one axis: 5, binary 101, takes the high x, the low y and the
        // high z.
        const Vector3 point{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        const Vector2 seen = ToVector2(_toDecal * point);
        seenLow = glm::min(seenLow, seen);
        seenHigh = glm::max(seenHigh, seen);
    }
    const Vector3 reach = glm::max(glm::abs(low), glm::abs(high));
    const float margin = 1e-4f * (1.f + reach.x + reach.y + reach.z);
    return seenHigh.x + margin < _low.x || seenLow.x - margin > _high.x || seenHigh.y + margin < _low.y ||
           seenLow.y - margin > _high.y;
}

void DecalProjector::AddTargets(const FigurePiece& solid, const Box& box) {
    if (IsSurelyBeside(box)) {
        return;
    }
    std::vector<Vector3> seen;
    seen.reserve(solid.vertices.size());
    for (const FigureVertex& vertex : solid.vertices) {
        seen.push_back(_toDecal * vertex.position);
    }
    for (auto index = solid.indices.begin(); index != solid.indices.end(); index += 3) {
        const Vector3 a = seen[index[0]];
        const Vector3 b = seen[index[1]];
        const Vector3 c = seen[index[2]];
        const bool isBeside = std::max({a.x, b.x, c.x}) < _low.x || std::min({a.x, b.x, c.x}) > _high.x ||
                              std::max({a.y, b.y, c.y}) < _low.y || std::min({a.y, b.y, c.y}) > _high.y;
        // A negative cross product marks a triangle that faces the viewer: corners (0, 0), (0, 1),
        // (1, 1) give -1. Triangles seen edge-on give 0 and are dropped too, which keeps the
        // division in `Hit` from being by zero.
        if (!isBeside && Cross(ToVector2(b - a), ToVector2(c - a)) < 0.f) {
            // A point that passes the slack lies within twice the slack of the triangle's size outside its box. The
            // margin is ten times that, and more than the rounding of the weights.
            const Vector2 low = glm::min(ToVector2(a), glm::min(ToVector2(b), ToVector2(c)));
            const Vector2 high = glm::max(ToVector2(a), glm::max(ToVector2(b), ToVector2(c)));
            const Vector2 margin = (high - low) * (20.f * -HitSlack) + Vector2(1e-5f);
            // The targets point into the solid's vertices, so these must not be moved or resized
            // while the projector is in use.
            _targets.push_back({{&solid.vertices[index[0]], &solid.vertices[index[1]], &solid.vertices[index[2]]},
                                {a, b, c},
                                low - margin,
                                high + margin});
        }
    }
}

std::optional<FigureVertex> DecalProjector::Hit(Vector3 position) const {
    const Vector2 point = ToVector2(_toDecal * position);
    std::optional<FigureVertex> hit;
    float nearest = Math::MaxFloat;
    for (const Target& target : _targets) {
        if (point.x < target.low.x || point.x > target.high.x || point.y < target.low.y || point.y > target.high.y) {
            continue;
        }
        const Vector2 a = ToVector2(target.seen[0]) - point;
        const Vector2 b = ToVector2(target.seen[1]) - point;
        const Vector2 c = ToVector2(target.seen[2]) - point;
        // Each weight is the share of the triangle opposite its corner. For (0, 0), (0, 1), (1, 1)
        // and the point (0.25, 0.5) the crosses -0.5, -0.25, -0.25 over -1 give 0.5, 0.25, 0.25.
        const Vector3 weights = Vector3(Cross(b, c), Cross(c, a), Cross(a, b)) / Cross(b - a, c - a);
        const float depth = Dot(weights, {target.seen[0].z, target.seen[1].z, target.seen[2].z});
        // Written as a negated whole, the test also rejects weights that are not numbers.
        if (!(weights.x >= HitSlack && weights.y >= HitSlack && weights.z >= HitSlack && depth < nearest)) {
            continue;
        }
        const auto blend = [&](Vector3 FigureVertex::* field) {
            return target.corners[0]->*field * weights.x + target.corners[1]->*field * weights.y +
                   target.corners[2]->*field * weights.z;
        };
        nearest = depth;
        // The corners are blended in the solids' own space, so the hit needs no turning back.
        hit = FigureVertex{.position = blend(&FigureVertex::position),
                           .normal = Normalized(blend(&FigureVertex::normal)),
                           .sway = blend(&FigureVertex::sway)};
    }
    return hit;
}

} // namespace Corvel
