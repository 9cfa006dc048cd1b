/*
 * Checks which prize the greedy bonus game policy sends the player towards. An arena lays prizes
 * on a virtual grid and asks the policy for a target as seen from the origin. The same prize list
 * decides which grid points may be filled and what each is worth. The tests cover the choice by
 * kind, by value over distance and by the length of a detour.
 */
#include "meta/bonus/spawning/BonusGameGreedyPolicy.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace Corvel {
namespace {

using enum BonusGamePrizeType;

struct Prize {
    Vector2 Position;
    BonusGamePrizeType Type;
    float Value = 1.f;
};

/// A grid of spacing 2 over a 40 x 40 square about the origin, holding exactly the prizes given, with the player at
/// the origin.
class Arena {
public:
    Arena() = default;
    // The grid's callbacks capture this, so a copy would go on reading the prizes of the arena it
    // came from.
    Arena(const Arena&) = delete;

    void Place(std::initializer_list<Prize> prizes) {
        for (const Prize& prize : prizes) {
            _prizes.emplace_back(prize);
        }
        // The whole list is stored before any spawning, and the kind is set ahead of the calls,
        // because the grid's callbacks read both.
        for (const Prize& prize : prizes) {
            _kind = prize.Type;
            for (int call = 0; call < 4; ++call) {
                _grid.SpawnInRect(prize.Position, 0.1f, 0.1f, 0.f);
            }
        }
    }

    std::optional<Vector2> Pick(BonusGameTargeting targeting, float budget = 10.f) {
        const auto value = [this](BonusGamePrizeType, Vector2 at) {
            for (const Prize& prize : _prizes) {
                if (prize.Position == at) {
                    return prize.Value;
                }
            }
            return 0.f;
        };
        // Starting from a value other than zero shows that a failed pick resets the target.
        Vector2 target{-1.f};
        if (!BonusGameGreedyPolicy::TryPickTarget(_grid, {0.f, 0.f}, 1.f, value, target, targeting, budget)) {
            EXPECT_EQ(target, Vector2(0.f));
            return std::nullopt;
        }
        return target;
    }

private:
    std::vector<Prize> _prizes;
    BonusGamePrizeType _kind = Coins;
    TriGridVirtualSpawn _grid{TriangularGrid(Rect{-20.f, -20.f, 40.f, 40.f}, 2.f),
                              [this](Vector2 at) {
                                  return std::ranges::any_of(_prizes,
                                                             [at](const Prize& prize) { return prize.Position == at; });
                              },
                              [this] { return _kind; }};
};

class GreedyPolicyTest : public EngineTest {
protected:
    Arena _arena;
};

TEST_F(GreedyPolicyTest, NothingOutsideThePickUpRangeGivesNoTarget) {
    EXPECT_FALSE(_arena.Pick(BonusGameTargeting::Greedy));
    _arena.Place({{{0.f, 1.f}, Gems}});
    EXPECT_FALSE(_arena.Pick(BonusGameTargeting::Detour));
}

TEST_F(GreedyPolicyTest, AFarClockComesBeforeNearCoins) {
    _arena.Place({{{2.f, 0.f}, Coins, 10.f}, {{1.f, 15.f}, Clock, 2.f}});
    // Kind ranks before value: the clock gives only 2 / 15.03 = 0.13 a unit, the coins 10 / 2 = 5.
    EXPECT_EQ(_arena.Pick(BonusGameTargeting::Greedy), Vector2(1.f, 15.f));
    EXPECT_EQ(_arena.Pick(BonusGameTargeting::Detour, 0.f), Vector2(1.f, 15.f));
}

TEST_F(GreedyPolicyTest, WithinAKindTheBestValueForTheDistanceWinsAndThenTheNearest) {
    _arena.Place({{{4.f, 0.f}, Gems, 5.f}, {{2.f, 0.f}, Gems, 5.f}});
    EXPECT_EQ(_arena.Pick(BonusGameTargeting::Greedy), Vector2(2.f, 0.f));

    Arena fresh;
    // Both give about 1.41 a unit (4 / 2.83 and 2 / 1.41), so the shorter distance settles it.
    fresh.Place({{{2.f, -2.f}, Gems, 4.f}, {{1.f, -1.f}, Gems, 2.f}});
    EXPECT_EQ(fresh.Pick(BonusGameTargeting::Greedy), Vector2(1.f, -1.f));
}

TEST_F(GreedyPolicyTest, ADetourIsTakenOnlyWithinItsBudgetAndOffThePath) {
    // The extra way is the path through the side prize less the direct 10 units. The first costs
    // 5.66 + 7.21 - 10 = 2.87, within the default budget of 10; the second costs 8 + 12.81 - 10 =
    // 10.81 and is refused. The third lies just 1 unit off the straight line.
    const std::vector<std::pair<Vector2, Vector2>> cases{
        {{4.f, 4.f}, {4.f, 4.f}},  // some 3 units more than the way to the clock
        {{8.f, 0.f}, {0.f, 10.f}}, // some 10.8 units more
        {{1.f, 5.f}, {0.f, 10.f}}, // taken on the way anyway
    };
    for (const auto& [side, expected] : cases) {
        Arena run;
        run.Place({{{0.f, 10.f}, Clock, 2.f}, {side, Gems, 5.f}});
        EXPECT_EQ(run.Pick(BonusGameTargeting::Detour), expected) << side.x << "," << side.y;
    }
}

TEST(GreedyPolicyTiersTest, TiersGoFromCoinsToClocks) {
    const std::vector<std::pair<BonusGamePrizeType, int>> tiers{
        {CoinsBig, 0}, {GemsSmall, 1}, {CP_Classic, 3},
        {Magnet, 3},   {ClockBig, 4},  {static_cast<BonusGamePrizeType>(99), 0}};
    for (const auto& [type, tier] : tiers) {
        EXPECT_EQ(BonusGameGreedyPolicy::Tier(type), tier) << static_cast<int>(type);
    }
}

} // namespace
} // namespace Corvel
