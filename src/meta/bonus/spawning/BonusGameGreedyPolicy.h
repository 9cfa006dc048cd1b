#pragma once

#include "engine/math/Vector.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvel {

class TriGridVirtualSpawn;

enum class BonusGameTargeting : std::int32_t { Greedy = 0, Detour = 1 };

/// Where automated play drives next in a bonus round: the most important kind of prize first, and within it the best
/// value for the distance; with a detour, a cheap side prize on the way.
class BonusGameGreedyPolicy {
public:
    using ValueFunction = std::function<float(BonusGamePrizeType, Vector2)>;

    struct Candidate {
        Vector2 Position{0.f};
        float Value = 0.f;
        float Distance = 0.f;
        int Tier = 0;
    };

    static constexpr float WindowHalfSide = 20.f;

    /// False, with the origin, when nothing outside the pick-up range is in sight.
    static bool TryPickTarget(const TriGridVirtualSpawn& spawns, Vector2 playerPos, float pickupRange,
                              const ValueFunction& value, Vector2& target, BonusGameTargeting targeting,
                              float detourBudget);
    static int Tier(BonusGamePrizeType type);
    /// Negative when `a` is the better one.
    static int CompareValuePerDistance(const Candidate& a, const Candidate& b);
    static float DistanceToSegmentSqr(Vector2 point, Vector2 start, Vector2 segment, float lengthSqr);

private:
    static bool CollectCandidates(const TriGridVirtualSpawn& spawns, Vector2 playerPos, float pickupRange,
                                  const ValueFunction& value, bool collectAllTiers);
    /// Keeps only the candidates of the highest tier seen so far.
    static void KeepIfOfBestTier(std::vector<Candidate>& candidates, const Candidate& candidate, int& bestTier);
    static Vector2 PickDetour(Vector2 playerPos, Vector2 target, float targetDistance, float rangeSqr, float budget);
};

} // namespace Corvel
