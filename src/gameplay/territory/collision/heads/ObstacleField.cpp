/*
 * Stores thick segments and rings, and pushes an overlapping head out of them by changing its
 * `Cur`. `Resolve` works in rounds: it offers the stored edges and shells to a fresh `Candidate`,
 * which keeps the deepest push, applies that single push and then tests everything again from the
 * new place. `Prev` is only read, to tell which side the head came from. Edges and shells stay in
 * their lists until they are cleared or removed, so a query sees whatever was added before it.
 */
#include "gameplay/territory/collision/heads/ObstacleField.h"

#include "engine/math/Segment.h"
#include "gameplay/territory/collision/heads/HeadRegistry.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr int MaxPushOutIterations = 4;
constexpr float PushOutEpsilon = 1e-4f;
constexpr float PushOutEpsilonSq = 1e-8f;
constexpr float TravelEpsilonSq = 1e-8f;
constexpr float TieEpsilon = 1e-6f;

bool IsBefore(Vector2 a, Vector2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

/// The deepest push so far. Ties go by place, so that the order of the obstacles does not matter.
struct Candidate {
    /// Zero for a head that stands still.
    Vector2 Heading{};
    bool Found = false;
    float Depth = 0.f;
    Vector2 Correction{};
    Vector2 Contact{};

    void Consider(Vector2 correction, Vector2 contact) {
        // A push never speeds a head along its way.
        correction -= Heading * std::max(0.f, Dot(correction, Heading));
        // Measured after the forward part is gone: with heading (1, 0), a push of (0.3, 0.4)
        // becomes (0, 0.4) and counts as 0.4 deep. A push straight ahead shrinks to nothing and is
        // dropped by the epsilon below.
        const float depth = Magnitude(correction);
        const bool winsTie = std::abs(depth - Depth) <= TieEpsilon && IsBefore(contact, Contact);
        if (depth > PushOutEpsilon && (!Found || depth > Depth + TieEpsilon || winsTie)) {
            *this = {Heading, true, depth, correction, contact};
        }
    }
};

void ConsiderChainEdge(const ObstacleField::ChainEdge& edge, const Head& head, Candidate& best) {
    const float clearance = edge.Radius + head.BorderRadius;
    const auto [contact, distanceSq] = NearestOnSegment(head.Cur, edge.A, edge.B);
    if (edge.IgnoreOwnerId == head.OwnerId || distanceSq > clearance * clearance) {
        return;
    }
    const Vector2 offset = head.Cur - contact;
    // A head leaving its own tail still overlaps the newest edges, and must not be pushed by them.
    // A head that stands still has a zero heading, so this exemption does not apply to it.
    const bool isOwnTailBehind = edge.OwnerId == head.OwnerId && Dot(best.Heading, offset) > 0.f;
    if (isOwnTailBehind) {
        return;
    }
    // The head has crossed when `Cur` and `Prev` lie on opposite sides of the contact. It is then
    // sent back to the side of `Prev`: with the contact at (0, 0), a clearance of 1, `Prev` at (0,
    // 0.5) and `Cur` at (0, -0.25), the push is (0, 1.25) and ends at (0, 1). A head right on the
    // line has no usable offset, so it takes the side of `Prev` too.
    const bool crossed = Dot(offset, head.Prev - contact) < 0.f || distanceSq <= PushOutEpsilonSq;
    const Vector2 side = crossed ? head.Prev - contact : offset;
    if (SqrMagnitude(side) > PushOutEpsilonSq) {
        best.Consider(clearance * glm::normalize(side) - offset, contact);
    }
}

void ConsiderShell(const ObstacleField::Shell& shell, const Head& head, Candidate& best) {
    const Vector2 offset = head.Cur - shell.Center;
    const float distance = Magnitude(offset);
    if (head.IgnoreShieldShells || shell.IgnoreOwnerId == head.OwnerId || distance <= PushOutEpsilon) {
        return;
    }
    const float band = shell.Thickness + head.KillRadius;
    const bool wasInside = Distance(head.Prev, shell.Center) < shell.Radius;
    // The previous position decides which face of the ring holds the head. With a radius of 5 and
    // a band of 1, a head from inside is kept within 4 of the centre, and one from outside at
    // least 6 away. The clamp keeps the limit from going negative when the band is wider than the
    // radius.
    const float limit = wasInside ? std::max(0.f, shell.Radius - band) : shell.Radius + band;
    if (wasInside ? distance > limit : distance < limit) {
        const Vector2 outward = offset / distance;
        best.Consider(limit * outward - offset, shell.Center + shell.Radius * outward);
    }
}

} // namespace

void ObstacleField::ClearChain(int ownerId) {
    std::erase_if(_edges, [ownerId](const ChainEdge& edge) { return edge.OwnerId == ownerId; });
}

// Segments are appended, so a chain that has changed needs `ClearChain` first, or its old edges
// remain beside the new ones.
void ObstacleField::AddChainSegment(int ownerId, Vector2 a, Vector2 b, float radius, int ignoreOwnerId) {
    if (radius > 0.f) {
        _edges.push_back({ownerId, ignoreOwnerId, a, b, radius});
    }
}

void ObstacleField::AddShell(int handle, Vector2 center, float radius, float thickness, int ignoreOwnerId) {
    RemoveShell(handle);
    if (radius > 0.f) {
        _shells.push_back({handle, ignoreOwnerId, center, radius, thickness});
    }
}

void ObstacleField::RemoveShell(int handle) {
    std::erase_if(_shells, [handle](const Shell& shell) { return shell.Handle == handle; });
}

void ObstacleField::Clear() {
    _edges.clear();
    _shells.clear();
}

bool ObstacleField::Resolve(Head& head) const {
    const Vector2 travel = head.Cur - head.Prev;
    // Taken once, before any push, so that corrections do not alter the direction that later
    // rounds compare against.
    const Vector2 heading = SqrMagnitude(travel) > TravelEpsilonSq ? glm::normalize(travel) : Vector2(0.f);
    int pushes = 0;
    // A push out of one obstacle can lead into another, hence the repeats. The cap ends the loop
    // when obstacles keep pushing the head back and forth.
    for (; pushes < MaxPushOutIterations; ++pushes) {
        Candidate best{.Heading = heading};
        for (const ChainEdge& edge : _edges) {
            ConsiderChainEdge(edge, head, best);
        }
        for (const Shell& shell : _shells) {
            ConsiderShell(shell, head, best);
        }
        if (!best.Found) {
            break;
        }
        head.Cur += best.Correction;
    }
    return pushes > 0;
}

} // namespace Corvel
