/*
 * Moves heads by their velocities, then separates them, lets the obstacle field adjust them and
 * brings them back inside the border. Integrate must come before Resolve for a step's motion to be
 * corrected and reported. Resolve works on pointers into the registry, so heads must not be added
 * or removed while it runs; it leaves the final positions in _poseBuffer.
 */
#include "gameplay/territory/collision/heads/HeadSimulation.h"

#include "gameplay/territory/collision/heads/ArenaBorder.h"
#include "gameplay/territory/collision/heads/HeadRegistry.h"
#include "gameplay/territory/collision/heads/ObstacleField.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr int ResolvePasses = 2;
constexpr float EdgeBand = 0.5f;
constexpr float DegenerateDistSqEpsilon = 1e-6f;

bool Moves(const Head& head) {
    return head.MovementEnabled && head.HasPosition;
}

bool IsSolid(const Head& head) {
    return head.KillRadius > 0.f || head.HasContact();
}

/// The way apart for two heads on the same spot.
Vector2 SharedHeading(const Head& a, const Head& b) {
    const Vector2 travel = (a.Cur - a.Prev) + (b.Cur - b.Prev);
    return SqrMagnitude(travel) > DegenerateDistSqEpsilon ? glm::normalize(travel) : Vector2(1.f, 0.f);
}

void Separate(Head& a, Head& b) {
    // The larger pairing of one head's kill radius with the other's contact radius decides. Kill
    // 0.3 and contact 0.5 against 0.2 and 0.6 needs max(0.9, 0.7) = 0.9; at distance 0.5 each head
    // moves 0.2.
    const float needed = std::max(a.KillRadius + b.ContactRadius, a.ContactRadius + b.KillRadius);
    const Vector2 between = b.Cur - a.Cur;
    const float distanceSq = SqrMagnitude(between);
    if (!IsSolid(a) || !IsSolid(b) || distanceSq >= needed * needed) {
        return;
    }
    const float distance = std::sqrt(distanceSq);
    const Vector2 push =
        distanceSq > DegenerateDistSqEpsilon ? between / distance * (needed - distance) : SharedHeading(a, b) * needed;
    b.Cur += push * 0.5f;
    a.Cur -= push * 0.5f;
}

} // namespace

void HeadSimulation::Integrate(float seconds) {
    for (Head& head : _heads.Heads()) {
        if (Enabled && Moves(head)) {
            head.Cur += head.Velocity * seconds;
        }
    }
}

void HeadSimulation::Resolve() {
    const auto scope = ProfilerMarkerHelper::Auto("HeadSimulation.Resolve");
    // Cleared before the check, so a disabled simulation reports no poses rather than those of the
    // last step.
    _poseBuffer.clear();
    if (!Enabled) {
        return;
    }
    CollectParticipants();
    // One correction can undo another, so all three run twice, with the border last in each pass.
    for (int pass = 0; pass < ResolvePasses; ++pass) {
        SeparatePairs();
        for (const Participant& participant : _participants) {
            _obstacles.Resolve(*participant.Body);
        }
        ClampToBorder();
    }
    ClampToBorder();
    for (const Participant& participant : _participants) {
        _poseBuffer.push_back({participant.Body->OwnerId, participant.Body->Cur, participant.Body->AtBorder});
    }
}

void HeadSimulation::CollectParticipants() {
    _participants.clear();
    for (Head& head : _heads.Heads()) {
        if (Moves(head)) {
            head.AtBorder = false;
            _participants.push_back({&head, std::nullopt});
        }
    }
    // By owner, so that the outcome does not depend on who joined or left when.
    std::ranges::sort(_participants, {}, [](const Participant& participant) { return participant.Body->OwnerId; });
}

void HeadSimulation::SeparatePairs() {
    // Later pairs see positions already shifted by earlier ones, so the result depends on the
    // sorted order.
    for (std::size_t i = 0; i < _participants.size(); ++i) {
        for (std::size_t j = i + 1; j < _participants.size(); ++j) {
            Separate(*_participants[i].Body, *_participants[j].Body);
        }
    }
}

void HeadSimulation::ClampToBorder() {
    for (auto& [head, lastClampPosition] : _participants) {
        // A head that has not moved since its last clamp is skipped; the empty optional differs
        // from any position, so the first clamp runs. The |= keeps contact found in the earlier
        // pass.
        if (lastClampPosition != head->Cur) {
            head->AtBorder |= _border.Clamp(head->Cur, head->BorderRadius, EdgeBand);
            lastClampPosition = head->Cur;
        }
    }
}

} // namespace Corvel
