/*
 * Chooses the point to walk to among the prizes on the spawn grid. A scan of the window around the
 * player keeps the prizes of the highest tier found, the best value per distance among them
 * becomes the target, and detour mode may then put another visible prize first. The scan leaves
 * its results in shared lists that the later steps read, so it must run first in each pick. The
 * value callback must not start another pick, which would clear those lists midway.
 */
#include "meta/bonus/spawning/BonusGameGreedyPolicy.h"

#include "engine/runtime/UntilShutdown.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr std::size_t CandidatesCapacity = 512;
constexpr std::size_t VisibleCapacity = 1024;

/// Reused by every call, so that a physics step allocates nothing.
struct Lists {
    std::vector<BonusGameGreedyPolicy::Candidate> Candidates;
    std::vector<BonusGameGreedyPolicy::Candidate> Visible;

    // Clearing a vector keeps its capacity, so these reserves are made once; a longer list still
    // works but allocates as it grows.
    Lists() {
        Candidates.reserve(CandidatesCapacity);
        Visible.reserve(VisibleCapacity);
    }
};

Lists& Shared() {
    return Engine::UntilShutdown<Lists>();
}

} // namespace

// Tier outranks value and distance: a clock at the window's edge beats a chest close by. Coins of
// all sizes fall to the default, so a new prize type ranks with them until it gets a case.
int BonusGameGreedyPolicy::Tier(BonusGamePrizeType type) {
    using enum BonusGamePrizeType;
    switch (type) {
    case Gems:
    case GemsSmall:
    case GemsMedium:
    case GemsBig:
        return 1;
    case CP_Common:
    case CP_Rare:
    case CP_Epic:
    case CP_Legendary:
    case CP_Classic:
    case Magnet:
    case Multiplier:
        return 3;
    case Clock:
    case ClockBig:
        return 4;
    default:
        return 0;
    }
}

bool BonusGameGreedyPolicy::CollectCandidates(const TriGridVirtualSpawn& spawns, Vector2 playerPos, float pickupRange,
                                              const ValueFunction& value, bool collectAllTiers) {
    Lists& lists = Shared();
    lists.Candidates.clear();
    lists.Visible.clear();
    // Below the lowest tier, so the first candidate always sets it; still -1 at the end means that
    // nothing was found.
    int bestTier = -1;
    const TriangularGrid& grid = spawns.Grid();
    const int firstRow = std::max(0, grid.WorldToRow(playerPos.y - WindowHalfSide));
    const int lastRow = std::min(grid.MaxRows(), grid.WorldToRow(playerPos.y + WindowHalfSide));
    const float rangeSqr = pickupRange * pickupRange;
    for (int row = firstRow; row <= lastRow; ++row) {
        // Column bounds are worked out anew for each row, because the grid's conversion depends on
        // the row.
        const int lastCol = std::min(grid.MaxCols(), grid.WorldToCol(playerPos.x + WindowHalfSide, row));
        for (int col = std::max(0, grid.WorldToCol(playerPos.x - WindowHalfSide, row)); col <= lastCol; ++col) {
            const auto& cell = spawns.Cell({row, col});
            if (!cell.HasSpawn) {
                continue;
            }
            const Vector2 position(cell.SpawnPos);
            const float distanceSqr = SqrDistance(playerPos, position);
            const int tier = Tier(cell.PrizeType);
            // Prizes already within pickup range are no reason to move. Lower tiers are dropped
            // before the value callback is called, unless all are wanted for a detour. With tiers
            // 1, 0, 3, 3 in scan order, detour mode ends with four visible prizes and two
            // candidates.
            if (distanceSqr <= rangeSqr || (tier < bestTier && !collectAllTiers)) {
                continue;
            }
            const Candidate candidate{position, value(cell.PrizeType, position), std::sqrt(distanceSqr), tier};
            if (collectAllTiers) {
                lists.Visible.push_back(candidate);
            }
            KeepIfOfBestTier(lists.Candidates, candidate, bestTier);
        }
    }
    return bestTier >= 0;
}

// Keeps the list to a single tier: a higher one empties it first, an equal one is added.
void BonusGameGreedyPolicy::KeepIfOfBestTier(std::vector<Candidate>& candidates, const Candidate& candidate,
                                             int& bestTier) {
    if (candidate.Tier < bestTier) {
        return;
    }
    if (candidate.Tier > bestTier) {
        candidates.clear();
        bestTier = candidate.Tier;
    }
    candidates.push_back(candidate);
}

// Negative means that a is the better one. Value 10 at distance 5 against value 6 at distance 2
// compares 30 with 20 and returns 1, as b gives 3 per unit and a only 2. Equal ratios go to the
// nearer prize.
int BonusGameGreedyPolicy::CompareValuePerDistance(const Candidate& a, const Candidate& b) {
    // Crossed, to divide by no distance.
    const float left = b.Value * a.Distance;
    const float right = a.Value * b.Distance;
    if (left != right) {
        return left < right ? -1 : 1;
    }
    return a.Distance < b.Distance ? -1 : (a.Distance > b.Distance ? 1 : 0);
}

float BonusGameGreedyPolicy::DistanceToSegmentSqr(Vector2 point, Vector2 start, Vector2 segment, float lengthSqr) {
    // The clamp holds the nearest point between the two ends. For a segment (10, 0) from the
    // origin and the point (13, 4), t is cut from 1.3 to 1 and the result is 9 + 16 = 25. A
    // segment of no length counts as its start point.
    const float t = lengthSqr > 0.f ? std::clamp(Dot(point - start, segment) / lengthSqr, 0.f, 1.f) : 0.f;
    return SqrDistance(point, start + segment * t);
}

Vector2 BonusGameGreedyPolicy::PickDetour(Vector2 playerPos, Vector2 target, float targetDistance, float rangeSqr,
                                          float budget) {
    const Vector2 segment = target - playerPos;
    const float lengthSqr = targetDistance * targetDistance;
    const Candidate* chosen = nullptr;
    float chosenExtra = 0.f;
    for (const Candidate& candidate : Shared().Visible) {
        // Prizes this close to the straight path are collected on the way, and the target itself
        // drops out here too.
        if (DistanceToSegmentSqr(candidate.Position, playerPos, segment, lengthSqr) <= rangeSqr) {
            continue;
        }
        // The added walk of going through the candidate. With the player at (0, 0), the target at
        // (6, 0) and a candidate at (3, 4), it is 5 + 5 - 6 = 4, so a budget of 3 rejects it.
        const float extra = candidate.Distance + Distance(candidate.Position, target) - targetDistance;
        if (extra > budget) {
            continue;
        }
        // Ranks by tier, then value, then the shorter added walk; unlike the target's choice,
        // value is not weighed against distance.
        const bool better =
            !chosen || candidate.Tier > chosen->Tier ||
            (candidate.Tier == chosen->Tier &&
             (candidate.Value > chosen->Value || (candidate.Value == chosen->Value && extra < chosenExtra)));
        if (better) {
            chosen = &candidate;
            chosenExtra = extra;
        }
    }
    return chosen ? chosen->Position : target;
}

bool BonusGameGreedyPolicy::TryPickTarget(const TriGridVirtualSpawn& spawns, Vector2 playerPos, float pickupRange,
                                          const ValueFunction& value, Vector2& target, BonusGameTargeting targeting,
                                          float detourBudget) {
    // Set before the scan, so a failed pick leaves the zero vector and not the caller's old
    // target.
    target = Vector2(0.f);
    if (!CollectCandidates(spawns, playerPos, pickupRange, value, targeting == BonusGameTargeting::Detour)) {
        return false;
    }
    const std::vector<Candidate>& candidates = Shared().Candidates;
    // The list has at least one entry here, because the scan returned true.
    const Candidate* best = &candidates.front();
    for (const Candidate& candidate : candidates) {
        if (CompareValuePerDistance(candidate, *best) < 0) {
            best = &candidate;
        }
    }
    target = targeting == BonusGameTargeting::Greedy
                 ? best->Position
                 : PickDetour(playerPos, best->Position, best->Distance, pickupRange * pickupRange, detourBudget);
    return true;
}

} // namespace Corvel
