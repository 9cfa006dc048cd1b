#include "engine/navigation/GridGraph.h"

#include "engine/math/Segment.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Corvel {
namespace {

constexpr int NoArea = 0;
constexpr Vector2Int Sides[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
/// The eight cells round one, in turn: each is a side's neighbour of the next.
constexpr Vector2Int Ring[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

template <class Visit>
void ForEachCellOfRing(Vector2Int center, int radius, Visit visit) {
    for (int y = -radius; y <= radius; ++y) {
        const int stride = std::abs(y) == radius ? 1 : 2 * radius;
        for (int x = -radius; x <= radius; x += stride) {
            visit(center + Vector2Int(x, y));
        }
    }
}

} // namespace

void GridGraph::SetDimensions(Vector2 center, int width, int height, float nodeSize) {
    _size = {std::max(width, 0), std::max(height, 0)};
    _nodeSize = nodeSize;
    _origin = center - Vector2(_size) * nodeSize * 0.5f;
    _walkable.assign(static_cast<std::size_t>(_size.x * _size.y), false);
    _areasAreStale = true;
}

int GridGraph::AddRule(Rule rule) {
    _rules.emplace_back(++_lastRuleId, std::move(rule));
    return _lastRuleId;
}

void GridGraph::RemoveRule(int id) {
    std::erase_if(_rules, [id](const auto& rule) { return rule.first == id; });
}

void GridGraph::Scan() {
    // A row at a time, so that each search finds what lies along one row.
    for (int y = 0; y < _size.y; ++y) {
        Evaluate({0, y}, {_size.x - 1, y}, [](Vector2Int) { return true; });
    }
}

// A thick line is marked by a small box around each of its points, and the boxes overlap: each cell is asked once.
void GridGraph::Update(std::span<const Extent> areas) {
    _lookedAt.resize(_walkable.size());
    if (++_lastBatch == 0) {
        std::ranges::fill(_lookedAt, 0u);
        _lastBatch = 1;
    }
    for (const Extent& area : areas) {
        // A whole node more than the clearance, for the boxes round the points of a line.
        const Extent reach = area.Grown(ObstacleRadius() + _nodeSize);
        Evaluate(CellAt(reach.Min), CellAt(reach.Max),
                 [this](Vector2Int cell) { return std::exchange(_lookedAt[IndexOf(cell)], _lastBatch) != _lastBatch; });
    }
}

Vector2Int GridGraph::CellAt(Vector2 point) const {
    // One cell beyond the grid stands for everything out there.
    return Vector2Int(glm::clamp(glm::floor((point - _origin) / _nodeSize), Vector2(-1.f), Vector2(_size)));
}

std::optional<GridNode> GridGraph::GetNearest(Vector2 point, std::optional<int> area) {
    RefreshAreas();
    std::optional<GridNode> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    const auto consider = [&](Vector2Int cell) {
        if (!IsWalkable(cell) || (area && _areas[IndexOf(cell)] != *area)) {
            return;
        }
        const float distance = Distance(CenterOf(cell), point);
        if (distance < nearestDistance) {
            nearest = {cell, CenterOf(cell), _areas[IndexOf(cell)]};
            nearestDistance = distance;
        }
    };
    const int lastRing = std::max(_size.x, _size.y);
    for (int ring = 0; ring <= lastRing && (static_cast<float>(ring) - 0.5f) * _nodeSize < nearestDistance; ++ring) {
        ForEachCellOfRing(CellAt(point), ring, consider);
    }
    return nearest;
}

bool GridGraph::HasLineOfSight(Vector2 from, Vector2 to) const {
    Vector2Int cell = CellAt(from);
    const Vector2Int last = CellAt(to);
    const Vector2Int step = glm::sign(last - cell);
    while (IsWalkable(cell) && cell != last) {
        // The side on which the line passes the cell's far corner tells which neighbour it enters.
        const Vector2 corner = CenterOf(cell) + Vector2(step) * (_nodeSize * 0.5f);
        const double side = Orientation(from, to, corner) * step.x * step.y;
        if (cell.y == last.y || (cell.x != last.x && side > 0.0)) {
            cell.x += step.x;
        } else if (cell.x == last.x || side < 0.0) {
            cell.y += step.y;
        } else if (IsWalkable({cell.x + step.x, cell.y}) && IsWalkable({cell.x, cell.y + step.y})) {
            cell += step;
        } else {
            return false;
        }
    }
    return IsWalkable(cell);
}

template <class ShouldLook>
void GridGraph::Evaluate(Vector2Int first, Vector2Int last, ShouldLook shouldLook) {
    first = glm::max(first, Vector2Int(0));
    last = glm::min(last, _size - 1);
    if (first.x > last.x || first.y > last.y) {
        return;
    }
    // One search of the world for the whole box; it is made only once a cell is looked at, as each cell's own would be.
    _obstacles.Gather(Extent{CenterOf(first), CenterOf(last)}.Grown(ObstacleRadius()), ObstacleMask);
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            if (shouldLook(Vector2Int(x, y))) {
                EvaluateCell({x, y});
            }
        }
    }
}

void GridGraph::EvaluateCell(Vector2Int cell) {
    const bool walkable = IsClear(CenterOf(cell));
    if (walkable != IsWalkable(cell)) {
        _walkable[IndexOf(cell)] = walkable;
        KeepAreas(cell);
    }
}

// Most changes are a trail growing or going: a cell that leaves its area keeps the rest of it together when its
// walkable sides meet round it, and a cell that joins touches one area or none. Otherwise the parts on either side are
// walked at once until all but one are known whole: those are numbered afresh, or, where a cell joins areas, given the
// number of the one left. A walk that would cost more than a fresh flood gives way to one.
void GridGraph::KeepAreas(Vector2Int cell) {
    if (_areasAreStale || _areas.size() != _walkable.size()) {
        _areasAreStale = true;
        return;
    }
    int& area = _areas[IndexOf(cell)];
    if (!IsWalkable(cell)) {
        area = NoArea;
        if (!SidesMeetRound(cell)) {
            SplitArea(cell);
        }
        return;
    }
    std::array<Vector2Int, std::size(Sides)> seeds;
    std::size_t seedCount = 0;
    for (const Vector2Int side : Sides) {
        if (!IsWalkable(cell + side)) {
            continue;
        }
        const int neighbour = _areas[IndexOf(cell + side)];
        const auto seen = seeds.begin() + static_cast<std::ptrdiff_t>(seedCount);
        if (std::find_if(seeds.begin(), seen, [&](Vector2Int seed) { return _areas[IndexOf(seed)] == neighbour; }) ==
            seen) {
            seeds[seedCount++] = cell + side;
        }
    }
    if (seedCount == 0) {
        area = ++_lastArea;
    } else if (seedCount == 1) {
        area = _areas[IndexOf(seeds[0])];
    } else {
        JoinAreas(cell, std::span(seeds).first(seedCount));
    }
}

void GridGraph::SplitArea(Vector2Int blocked) {
    std::array<Vector2Int, std::size(Sides)> seeds;
    std::size_t seedCount = 0;
    for (const Vector2Int side : Sides) {
        if (IsWalkable(blocked + side)) {
            seeds[seedCount++] = blocked + side;
        }
    }
    if (!WalkPartsApart(std::span(seeds).first(seedCount), std::nullopt)) {
        _areasAreStale = true;
        return;
    }
    for (int walk = 0; walk < _walkCount; ++walk) {
        if (RootWalk(walk) != walk || !_walks[walk].IsWhole) {
            continue;
        }
        ++_lastArea;
        for (int member = 0; member < _walkCount; ++member) {
            if (RootWalk(member) == walk) {
                for (const int index : _walks[member].Cells) {
                    _areas[index] = _lastArea;
                }
            }
        }
    }
}

// The parts that the cell joins touch nowhere else, so their walks never meet.
void GridGraph::JoinAreas(Vector2Int opened, std::span<const Vector2Int> seeds) {
    const std::optional<int> open = WalkPartsApart(seeds, opened);
    if (!open) {
        _areasAreStale = true;
        return;
    }
    const int area = _areas[IndexOf(seeds[*open])];
    for (int walk = 0; walk < _walkCount; ++walk) {
        if (_walks[walk].IsWhole) {
            for (const int index : _walks[walk].Cells) {
                _areas[index] = area;
            }
        }
    }
    _areas[IndexOf(opened)] = area;
}

int GridGraph::RootWalk(int walk) const {
    while (_walks[walk].JoinedTo != walk) {
        walk = _walks[walk].JoinedTo;
    }
    return walk;
}

std::optional<int> GridGraph::WalkPartsApart(std::span<const Vector2Int> seeds, std::optional<Vector2Int> barrier) {
    constexpr std::uint8_t NoWalk = 0xff;
    // A fresh flood takes a few steps a cell, a walk several times as many.
    const std::size_t mostCells = _walkable.size() / 4;
    _walkedIn.resize(_walkable.size());
    _walkedBy.resize(_walkable.size());
    if (++_lastWalk == 0) {
        std::ranges::fill(_walkedIn, 0u);
        _lastWalk = 1;
    }
    if (barrier) {
        _walkedIn[IndexOf(*barrier)] = _lastWalk;
        _walkedBy[IndexOf(*barrier)] = NoWalk;
    }
    _walkCount = static_cast<int>(seeds.size());
    for (int walk = 0; walk < _walkCount; ++walk) {
        const int index = IndexOf(seeds[walk]);
        _walks[walk].Cells.assign(1, index);
        _walks[walk].Next = 0;
        _walks[walk].JoinedTo = walk;
        _walks[walk].IsWhole = false;
        _walkedIn[index] = _lastWalk;
        _walkedBy[index] = static_cast<std::uint8_t>(walk);
    }
    int openParts = _walkCount;
    std::size_t reached = seeds.size();
    const auto isWalkedOut = [this](int root) {
        for (int member = 0; member < _walkCount; ++member) {
            if (RootWalk(member) == root && _walks[member].Next < _walks[member].Cells.size()) {
                return false;
            }
        }
        return true;
    };
    while (openParts > 1) {
        for (int walk = 0; walk < _walkCount && openParts > 1; ++walk) {
            Walk& own = _walks[walk];
            if (own.Next == own.Cells.size()) {
                continue;
            }
            const Vector2Int cell = CellOf(own.Cells[own.Next++]);
            for (const Vector2Int side : Sides) {
                const Vector2Int next = cell + side;
                if (!IsWalkable(next)) {
                    continue;
                }
                const int index = IndexOf(next);
                if (_walkedIn[index] != _lastWalk) {
                    _walkedIn[index] = _lastWalk;
                    _walkedBy[index] = static_cast<std::uint8_t>(walk);
                    own.Cells.push_back(index);
                    ++reached;
                } else if (const std::uint8_t other = _walkedBy[index]; other != NoWalk) {
                    const int root = RootWalk(walk);
                    if (const int otherRoot = RootWalk(other); otherRoot != root) {
                        _walks[otherRoot].JoinedTo = root;
                        --openParts;
                    }
                }
            }
            if (reached > mostCells) {
                return std::nullopt;
            }
            if (const int root = RootWalk(walk); openParts > 1 && isWalkedOut(root)) {
                _walks[root].IsWhole = true;
                --openParts;
            }
        }
    }
    for (int walk = 0; walk < _walkCount; ++walk) {
        if (RootWalk(walk) == walk && !_walks[walk].IsWhole) {
            return walk;
        }
    }
    return std::nullopt;
}

// The walkable cells of the ring round the cell form runs, each cell joined to the next by a side; the sides meet when
// the walkable ones lie in one run.
bool GridGraph::SidesMeetRound(Vector2Int cell) const {
    constexpr int Count = std::ssize(Ring);
    int blocked = 0;
    while (blocked < Count && IsWalkable(cell + Ring[blocked])) {
        ++blocked;
    }
    int runsWithASide = 0;
    bool runHasASide = false;
    for (int turn = 1; turn < Count; ++turn) {
        const int index = (blocked + turn) % Count;
        if (!IsWalkable(cell + Ring[index])) {
            runHasASide = false;
        } else if (index % 2 == 0 && !std::exchange(runHasASide, true)) {
            ++runsWithASide;
        }
    }
    return runsWithASide <= 1;
}

bool GridGraph::IsClear(Vector2 position) {
    return !_obstacles.AnyOverlapsCircle(position, ObstacleRadius()) &&
           std::ranges::all_of(_rules, [position](const auto& rule) { return rule.second(position); });
}

void GridGraph::RefreshAreas() {
    if (!std::exchange(_areasAreStale, false)) {
        return;
    }
    _areas.assign(_walkable.size(), NoArea);
    _lastArea = NoArea;
    for (int index = 0; index < std::ssize(_walkable); ++index) {
        if (_walkable[index] && _areas[index] == NoArea) {
            FloodArea(index, ++_lastArea);
        }
    }
}

// A run of open cells along a row at a time: it is filled, and the runs of the rows above and below that it touches are
// queued. Diagonal steps need both sides clear, so they join nothing that the sides do not.
void GridGraph::FloodArea(int seed, int area) {
    const int width = _size.x;
    const int count = static_cast<int>(_areas.size());
    const auto isOpen = [this](int index) { return _walkable[index] && _areas[index] == NoArea; };
    _floodStack.push_back(seed);
    while (!_floodStack.empty()) {
        const int index = _floodStack.back();
        _floodStack.pop_back();
        if (_areas[index] != NoArea) {
            continue;
        }
        const int rowStart = index / width * width;
        int first = index;
        int last = index;
        while (first > rowStart && isOpen(first - 1)) {
            --first;
        }
        while (last + 1 < rowStart + width && isOpen(last + 1)) {
            ++last;
        }
        std::fill(_areas.begin() + first, _areas.begin() + last + 1, area);
        for (const int offset : {-width, width}) {
            if (rowStart + offset < 0 || rowStart + offset >= count) {
                continue;
            }
            bool inRun = false;
            for (int neighbour = first + offset; neighbour <= last + offset; ++neighbour) {
                const bool open = isOpen(neighbour);
                if (open && !inRun) {
                    _floodStack.push_back(neighbour);
                }
                inRun = open;
            }
        }
    }
}

} // namespace Corvel
