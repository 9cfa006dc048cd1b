#include "gameplay/territory/geometry/zone/ContourRepair.h"

#include "engine/math/OutlineIndex.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/geometry/zone/ZoneMeasures.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corvel::ZoneUtils {
namespace {

constexpr std::size_t MinPointsWithPocket = 6;
constexpr std::size_t MinPocketSpan = 3;
constexpr int MaxRepairPasses = 8;
constexpr float MinPocketArea = 0.1f;

struct SeamVertex {
    Vector2 Cell;
    std::size_t Index;
};

/// The points after `From` up to `To`, wrapping.
struct SeamPocket {
    std::size_t From;
    std::size_t To;
};

struct NearEdgePocket {
    std::size_t Vertex;
    std::size_t EdgeStart;
    Vector2 Contact;
    bool IsForward;
};

bool IsInverted(float pocketArea, float contourArea) {
    return contourArea >= 0.f ? pocketArea < -MinPocketArea : pocketArea > MinPocketArea;
}

bool IsAdjacentEdge(std::size_t vertex, std::size_t edge, std::size_t count) {
    return edge == vertex || (edge + 1) % count == vertex;
}

/// The points `from` to `to`, wrapping, closed through `closingPoint`.
float GetSignedAreaOfRange(PointSpan path, std::size_t from, std::size_t to, Vector2 closingPoint) {
    double twiceArea = 0.0;
    for (std::size_t i = from; i != to; i = (i + 1) % path.size()) {
        twiceArea += Orientation(closingPoint, path[i], path[(i + 1) % path.size()]);
    }
    return static_cast<float>(twiceArea * 0.5);
}

void KeepCircularRange(std::vector<Vector2>& path, std::size_t from, std::size_t to) {
    std::ranges::rotate(path, path.begin() + static_cast<std::ptrdiff_t>(from));
    path.resize((to + path.size() - from) % path.size() + 1);
}

std::optional<SeamPocket> TryFindSeamPocket(PointSpan path) {
    const float area = GetSignedArea(path);
    for (std::size_t i = 0; i < path.size(); ++i) {
        for (std::size_t j = i + MinPocketSpan; j < path.size(); ++j) {
            if (!AreCoincident(path[i], path[j])) {
                continue;
            }
            if (IsInverted(GetSignedAreaOfRange(path, i, j, path[i]), area)) {
                return SeamPocket{i, j};
            }
            // The outline may also start inside the pocket.
            if (IsInverted(GetSignedAreaOfRange(path, j, i, path[j]), area)) {
                return SeamPocket{j, i};
            }
        }
    }
    return std::nullopt;
}

std::optional<NearEdgePocket> PocketBetween(PointSpan path, std::size_t vertex, std::size_t edge, float area) {
    if (IsAdjacentEdge(vertex, edge, path.size())) {
        return std::nullopt;
    }
    const std::size_t edgeEnd = (edge + 1) % path.size();
    const auto [contact, distanceSq] = NearestOnSegment(path[vertex], path[edge], path[edgeEnd]);
    if (distanceSq > CoincidenceDistanceSq || AreCoincident(contact, path[edge]) ||
        AreCoincident(contact, path[edgeEnd])) {
        return std::nullopt;
    }
    if (IsInverted(GetSignedAreaOfRange(path, vertex, edge, contact), area)) {
        return NearEdgePocket{vertex, edge, contact, /*IsForward=*/true};
    }
    if (IsInverted(GetSignedAreaOfRange(path, edgeEnd, vertex, contact), area)) {
        return NearEdgePocket{vertex, edge, contact, /*IsForward=*/false};
    }
    return std::nullopt;
}

bool IsFinite(PointSpan path) {
    return std::ranges::all_of(path, [](Vector2 point) { return std::isfinite(point.x) && std::isfinite(point.y); });
}

/// The outline's edge boxes, each named by its first point, and its points and edges from left to right: the orders
/// in which the sweeps below walk. A single sort of the points gives both orders, since each edge starts where the
/// first of its two ends lies; and they hold for as long as the outline stays the same, as it does from the search for
/// pockets to the search for crossings whenever there is no pocket. The sweeps find the same pairs whichever way ties
/// are ordered.
struct SweepOrder {
    std::vector<Vector2> Path;
    std::vector<Extent> EdgeBoxes;
    std::vector<std::uint32_t> Points;
    std::vector<std::uint32_t> Edges;
};

const SweepOrder& SweepOrderOf(PointSpan path) {
    static SweepOrder order;
    if (std::ranges::equal(path, order.Path)) {
        return order;
    }
    order.Path.assign(path.begin(), path.end());
    const auto count = static_cast<std::uint32_t>(path.size());
    order.EdgeBoxes.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        order.EdgeBoxes.push_back(Extent::Between(path[i], path[(i + 1) % count]));
    }
    struct Start {
        float Left;
        std::uint32_t Index;
    };
    static std::vector<Start> starts;
    starts.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        starts.push_back({path[i].x, i});
    }
    std::ranges::sort(starts, {}, &Start::Left);
    static std::vector<bool> passed;
    passed.assign(count, false);
    order.Points.clear();
    order.Edges.clear();
    for (const Start& start : starts) {
        const std::uint32_t point = start.Index;
        order.Points.push_back(point);
        passed[point] = true;
        if (const std::uint32_t previous = (point + count - 1) % count; !passed[previous]) {
            order.Edges.push_back(previous);
        }
        if (!passed[(point + 1) % count]) {
            order.Edges.push_back(point);
        }
    }
    return order;
}

bool OverlapVertically(const Extent& a, const Extent& b) {
    return a.Min.y <= b.Max.y && b.Min.y <= a.Max.y;
}

/// Calls `visit(j)` for every box `j` of `others` that meets `box`, walking `sorted`, their places in order of their
/// left sides, from place `from` on until a box starts right of `box`.
template <class Visit>
void ForEachMeetingFrom(const Extent& box, std::span<const Extent> others, std::span<const std::uint32_t> sorted,
                        std::size_t from, Visit visit) {
    for (std::size_t k = from; k < sorted.size() && others[sorted[k]].Min.x <= box.Max.x; ++k) {
        if (OverlapVertically(box, others[sorted[k]])) {
            visit(sorted[k]);
        }
    }
}

/// Calls `visit(i, j)` once for every two boxes that meet, by a sweep from left to right along `sorted`, their places
/// in order of their left sides. The boxes must be finite.
template <class Visit>
void ForEachMeetingPair(std::span<const Extent> boxes, std::span<const std::uint32_t> sorted, Visit visit) {
    for (std::size_t a = 0; a < sorted.size(); ++a) {
        ForEachMeetingFrom(boxes[sorted[a]], boxes, sorted, a + 1, [&](std::uint32_t b) { visit(sorted[a], b); });
    }
}

/// Calls `visit(i, j)` once for every box `i` of `left` that meets a box `j` of `right`, each set walked in order of
/// its boxes' left sides. The boxes must be finite.
template <class Visit>
void ForEachMeetingPair(std::span<const Extent> left, std::span<const std::uint32_t> lefts,
                        std::span<const Extent> right, std::span<const std::uint32_t> rights, Visit visit) {
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < lefts.size() && r < rights.size()) {
        if (left[lefts[l]].Min.x <= right[rights[r]].Min.x) {
            ForEachMeetingFrom(left[lefts[l]], right, rights, r, [&](std::uint32_t j) { visit(lefts[l], j); });
            ++l;
        } else {
            ForEachMeetingFrom(right[rights[r]], left, lefts, l, [&](std::uint32_t i) { visit(i, rights[r]); });
            ++r;
        }
    }
}

/// The same search through an index of the edges, which also takes points that are not finite.
std::optional<NearEdgePocket> TryFindNearEdgeSeamPocketByIndex(PointSpan path, float area) {
    static OutlineIndex edges;
    edges.Clear();
    edges.Add(path, /*closed=*/true);
    std::optional<NearEdgePocket> pocket;
    for (std::size_t vertex = 0; vertex < path.size() && !pocket; ++vertex) {
        const Extent reach = Extent{path[vertex], path[vertex]}.Grown(CoincidenceDistance);
        edges.AnyNear(reach, [&](const OutlineIndex::Link& edge) {
            pocket = PocketBetween(path, vertex, edge.Index, area);
            return pocket.has_value();
        });
    }
    return pocket;
}

/// The first vertex, in order along the outline, that closes a pocket on an edge near it, and the first such edge.
std::optional<NearEdgePocket> TryFindNearEdgeSeamPocket(PointSpan path) {
    const float area = GetSignedArea(path);
    if (!IsFinite(path)) {
        return TryFindNearEdgeSeamPocketByIndex(path, area);
    }
    static std::vector<Extent> reaches;
    reaches.clear();
    for (const Vector2 point : path) {
        reaches.push_back(Extent{point, point}.Grown(CoincidenceDistance));
    }
    // Nearly every vertex meets only the boxes of its own two edges, which cannot hold a pocket.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> near;
    near.clear();
    // A point's reach starts a fixed distance to its left, so the points' order is also their reaches' order.
    const SweepOrder& order = SweepOrderOf(path);
    ForEachMeetingPair(reaches, order.Points, order.EdgeBoxes, order.Edges,
                       [&path](std::uint32_t vertex, std::uint32_t edge) {
                           if (!IsAdjacentEdge(vertex, edge, path.size())) {
                               near.emplace_back(vertex, edge);
                           }
                       });
    std::ranges::sort(near);
    for (const auto [vertex, edge] : near) {
        if (auto pocket = PocketBetween(path, vertex, edge, area)) {
            return pocket;
        }
    }
    return std::nullopt;
}

/// Two edges of the outline that cross, each named by its first point, the earlier first.
struct Crossing {
    std::size_t First;
    std::size_t Second;
    Vector2 Point;
};

Vector2 IntersectionOf(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    const double before = Orientation(b1, b2, a1);
    const double after = Orientation(b1, b2, a2);
    const auto along = static_cast<float>(before / (before - after));
    return a1 + (a2 - a1) * along;
}

/// The same search through an index of the edges, which also takes points that are not finite.
std::optional<Crossing> TryFindCrossingByIndex(PointSpan path) {
    static OutlineIndex edges;
    edges.Clear();
    edges.Add(path, /*closed=*/true);
    std::optional<Crossing> crossing;
    for (const OutlineIndex::Link& a : edges.Links()) {
        edges.AnyNear(Extent::Between(a.Start, a.End), [&](const OutlineIndex::Link& b) {
            if (!SegmentsProperlyCross(a.Start, a.End, b.Start, b.End)) {
                return false;
            }
            crossing = Crossing{std::min(a.Index, b.Index), std::max(a.Index, b.Index),
                                IntersectionOf(a.Start, a.End, b.Start, b.End)};
            return true;
        });
        if (crossing) {
            break;
        }
    }
    return crossing;
}

/// The crossing of the first edge, in order along the outline, that crosses another, with the first edge it crosses.
std::optional<Crossing> TryFindCrossing(PointSpan path) {
    if (!IsFinite(path)) {
        return TryFindCrossingByIndex(path);
    }
    const std::size_t count = path.size();
    const auto edge = [&](std::size_t i) { return std::pair(path[i], path[(i + 1) % count]); };
    std::optional<std::pair<std::size_t, std::size_t>> first;
    const SweepOrder& order = SweepOrderOf(path);
    ForEachMeetingPair(order.EdgeBoxes, order.Edges, [&](std::size_t i, std::size_t j) {
        const std::pair<std::size_t, std::size_t> pair{std::min(i, j), std::max(i, j)};
        if (first && pair >= *first) {
            return;
        }
        const auto [a1, a2] = edge(pair.first);
        const auto [b1, b2] = edge(pair.second);
        if (SegmentsProperlyCross(a1, a2, b1, b2)) {
            first = pair;
        }
    });
    if (!first) {
        return std::nullopt;
    }
    const auto [a1, a2] = edge(first->first);
    const auto [b1, b2] = edge(first->second);
    return Crossing{first->first, first->second, IntersectionOf(a1, a2, b1, b2)};
}

/// Parts the outline where two of its edges cross, and keeps the loop that turns the outline's way with the most area.
void Untangle(std::vector<Vector2>& path, const Crossing& crossing) {
    const auto split = static_cast<std::ptrdiff_t>(crossing.First + 1);
    const auto rejoin = static_cast<std::ptrdiff_t>(crossing.Second + 1);
    std::vector<Vector2> inner(path.begin() + split, path.begin() + rejoin);
    inner.push_back(crossing.Point);
    std::vector<Vector2> outer(path.begin(), path.begin() + split);
    outer.push_back(crossing.Point);
    outer.insert(outer.end(), path.begin() + rejoin, path.end());

    const float sign = GetSignedArea(path) >= 0.f ? 1.f : -1.f;
    path = GetSignedArea(inner) * sign > GetSignedArea(outer) * sign ? std::move(inner) : std::move(outer);
}

bool ReplaceByOuterPiece(std::vector<Vector2>& path, const NestedBuffer& pieces) {
    const std::vector<Vector2>* best = nullptr;
    float bestArea = 0.f;
    for (const std::vector<Vector2>& piece : pieces.Paths) {
        const float area = GetSignedArea(piece);
        if (area > bestArea) {
            best = &piece;
            bestArea = area;
        }
    }
    if (!best || (pieces.Count() == 1 && !IsSelfIntersecting(path))) {
        return false;
    }
    path = *best;
    return true;
}

/// Two cells that a seam's points could share or touch lie within two of them; rounding stays far inside the rest.
constexpr float SeamReach = 4.f * CoincidenceDistance;

SeamVertex CellOf(PointSpan path, std::size_t i) {
    return {glm::floor(path[i] / CoincidenceDistance), i};
}

/// Whether two points are the ends of a seam that may join a hole to the outline.
bool MayJoinHole(const SeamVertex& a, const SeamVertex& b, std::size_t count) {
    const std::size_t span = std::max(a.Index, b.Index) - std::min(a.Index, b.Index);
    return std::abs(b.Cell.x - a.Cell.x) <= 1.f && std::abs(b.Cell.y - a.Cell.y) <= 1.f && span >= MinPocketSpan &&
           span != count - 1;
}

bool Repair(std::vector<Vector2>& path) {
    if (IsClearOfRepairs(path)) {
        return false;
    }
    const bool holeRepaired = HasPotentialSeamJoinedHole(path) && NormalizeSeamJoinedHole(path);
    const bool pocketsRemoved = RemoveNearEdgeSeamPockets(path);
    return RemoveCrossings(path) || pocketsRemoved || holeRepaired;
}

} // namespace

// Every pair of points or edges that the repairs look at is the pair of edges that start at them, or meets their boxes
// grown by `SeamReach`, so that one sweep over those boxes finds them all, and each is judged as its own repair judges
// it. Nearly every outline is clear, and then that sweep is all the repair costs.
bool IsClearOfRepairs(PointSpan path) {
    if (path.size() < MinPointsWithPocket || !IsFinite(path)) {
        return false;
    }
    const SweepOrder& order = SweepOrderOf(path);
    const auto count = static_cast<std::uint32_t>(path.size());
    // Grown by the same margin, the boxes keep the order of their left sides; held in that order, the sweep reads them
    // one after another.
    const std::span<const std::uint32_t> sorted = order.Edges;
    static std::vector<Extent> grown;
    static std::vector<Extent> reaches;
    static std::vector<SeamVertex> cells;
    grown.resize(count);
    reaches.resize(count);
    cells.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        grown[i] = order.EdgeBoxes[sorted[i]].Grown(SeamReach);
        reaches[i] = Extent{path[i], path[i]}.Grown(CoincidenceDistance);
        cells[i] = CellOf(path, i);
    }
    const auto next = [count](std::uint32_t i) { return i + 1 == count ? 0 : i + 1; };
    // As `PocketBetween` judges them, short of the areas that it weighs.
    const auto isNear = [&](std::uint32_t vertex, std::uint32_t edge) {
        if (IsAdjacentEdge(vertex, edge, count) || !reaches[vertex].Overlaps(order.EdgeBoxes[edge])) {
            return false;
        }
        const Vector2 edgeEnd = path[next(edge)];
        const auto [contact, distanceSq] = NearestOnSegment(path[vertex], path[edge], edgeEnd);
        return distanceSq <= CoincidenceDistanceSq && !AreCoincident(contact, path[edge]) &&
               !AreCoincident(contact, edgeEnd);
    };
    // Edges that share a point cannot cross.
    const auto cross = [&](std::uint32_t a, std::uint32_t b) {
        return next(a) != b && next(b) != a && SegmentsProperlyCross(path[a], path[next(a)], path[b], path[next(b)]);
    };
    for (std::size_t a = 0; a < sorted.size(); ++a) {
        const Extent& box = grown[a];
        for (std::size_t k = a + 1; k < sorted.size() && grown[k].Min.x <= box.Max.x; ++k) {
            const std::uint32_t i = sorted[a];
            const std::uint32_t j = sorted[k];
            if (OverlapVertically(box, grown[k]) &&
                (MayJoinHole(cells[i], cells[j], count) || isNear(i, j) || isNear(j, i) || cross(i, j))) {
                return false;
            }
        }
    }
    return true;
}

bool NormalizeZoneContour(std::vector<Vector2>& path, const SeamCleanupReporter& reporter) {
    if (!reporter) {
        return Repair(path);
    }
    const auto before = GameplayBuffers::Vector2ListPool.Fetch(path);
    const bool changed = Repair(path);
    if (changed) {
        reporter(before, path);
    }
    return changed;
}

bool HasPotentialSeamJoinedHole(PointSpan path) {
    if (path.size() < MinPointsWithPocket) {
        return false;
    }
    static std::vector<SeamVertex> vertices;
    vertices.clear();
    const auto cellOf = [&path](std::size_t i) { return CellOf(path, i); };
    if (IsFinite(path)) {
        // The points in the sweeps' order, by x, which is also the order of their cells, and which the searches for
        // pockets and crossings go on to use.
        for (const std::uint32_t i : SweepOrderOf(path).Points) {
            vertices.push_back(cellOf(i));
        }
    } else {
        for (std::size_t i = 0; i < path.size(); ++i) {
            vertices.push_back(cellOf(i));
        }
        std::ranges::sort(vertices, {}, [](const SeamVertex& vertex) { return vertex.Cell.x; });
    }
    for (auto a = vertices.begin(); a != vertices.end(); ++a) {
        for (auto b = a + 1; b != vertices.end() && b->Cell.x - a->Cell.x <= 1.f; ++b) {
            if (MayJoinHole(*a, *b, path.size())) {
                return true;
            }
        }
    }
    return false;
}

bool NormalizeSeamJoinedHole(std::vector<Vector2>& path) {
    if (path.size() < MinPointsWithPocket) {
        return false;
    }
    NestedBuffer pieces = VandorClipper::GetNestedBuffer();
    VandorClipper::ClipAllNonAlloc(path, {}, ClipType::Union, pieces);
    const bool replaced = ReplaceByOuterPiece(path, pieces);
    VandorClipper::Return(pieces);
    return RemoveSeamPockets(path) || replaced;
}

bool RemoveSeamPockets(std::vector<Vector2>& path) {
    int pass = 0;
    for (; pass < MaxRepairPasses && path.size() >= MinPointsWithPocket; ++pass) {
        const auto pocket = TryFindSeamPocket(path);
        if (!pocket) {
            break;
        }
        if (pocket->From < pocket->To) {
            path.erase(path.begin() + static_cast<std::ptrdiff_t>(pocket->From + 1),
                       path.begin() + static_cast<std::ptrdiff_t>(pocket->To + 1));
        } else {
            KeepCircularRange(path, pocket->To + 1, pocket->From);
        }
    }
    return pass > 0;
}

bool RemoveNearEdgeSeamPockets(std::vector<Vector2>& path) {
    int pass = 0;
    for (; pass < MaxRepairPasses && path.size() >= MinPointsWithPocket; ++pass) {
        const auto pocket = TryFindNearEdgeSeamPocket(path);
        if (!pocket) {
            break;
        }
        path[pocket->Vertex] = pocket->Contact;
        if (pocket->IsForward) {
            KeepCircularRange(path, (pocket->EdgeStart + 1) % path.size(), pocket->Vertex);
        } else {
            KeepCircularRange(path, pocket->Vertex, pocket->EdgeStart);
        }
    }
    return pass > 0;
}

bool RemoveCrossings(std::vector<Vector2>& path) {
    int pass = 0;
    for (; pass < MaxRepairPasses && path.size() > 3; ++pass) {
        const auto crossing = TryFindCrossing(path);
        if (!crossing) {
            break;
        }
        Untangle(path, *crossing);
    }
    return pass > 0;
}

bool IsSelfIntersecting(PointSpan path) {
    static OutlineIndex edges;
    edges.Clear();
    edges.Add(path, /*closed=*/true);
    return std::ranges::any_of(edges.Links(), [](const OutlineIndex::Link& a) {
        return edges.AnyNear(Extent::Between(a.Start, a.End), [&a](const OutlineIndex::Link& b) {
            return SegmentsProperlyCross(a.Start, a.End, b.Start, b.End);
        });
    });
}

} // namespace Corvel::ZoneUtils
