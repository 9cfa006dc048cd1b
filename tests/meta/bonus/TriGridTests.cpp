/*
 * Checks how the bonus arena is filled with prizes, from choosing points to showing and upgrading
 * what stands on them. TriGridVirtualSpawn decides on a triangular grid which points hold a prize,
 * a limited number of points a call; TriGridMaterializer then takes instances from a BonusGamePool
 * for the points near the player and gives them back as the player leaves. Structures are laid out
 * on a coarser cell grid of their own. A tier wave, begun, widened, shrunk and ended in that
 * order, swaps coins for gems within its radius. The last fixture adds a camera, because swapping
 * and swapping back depend on what is in view.
 */
#include "app/scenes/ServiceHost.h"
#include "core/camera/MainCameraController.h"
#include "core/camera/RenderScaleService.h"
#include "core/screen/ScreenLayoutService.h"
#include "engine/data/Enum.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureTest.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "meta/bonus/config/BonusGameStructuresConfig.h"
#include "meta/bonus/prizes/BonusGamePickupJson.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/spawning/BonusGameStructuresDataModel.h"
#include "meta/bonus/spawning/StructuresSpawnStrategy.h"
#include "meta/bonus/spawning/TriGridMaterializer.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using enum BonusGamePrizeType;

/// A grid of spacing 2 over a 40 x 40 square about the origin: rows 1 apart, columns 2 apart.
TriangularGrid Square40() {
    return {Rect{-20.f, -20.f, 40.f, 40.f}, 2.f};
}

// Grids made here call back into the fixture to count their picks, so they must not outlive the
// test that made them.
class TriGridVirtualSpawnTest : public EngineTest {
protected:
    // By default every point is valid, which leaves the budget and the exclusion around the player
    // as the limits. The chooser adds to _picks on each call, so a test can compare the number of
    // prizes chosen with the number placed.
    TriGridVirtualSpawn Grid(std::function<bool(Vector2)> valid = [](Vector2) { return true; }) {
        return {Square40(), std::move(valid), [this] {
                    ++_picks;
                    return Gems;
                }};
    }

    // Adds up HasSpawn as 0 or 1 over the whole 40 x 40 square, so it counts what the cells hold
    // and does not rely on the totals that the spawn calls return.
    int CountSpawns(const TriGridVirtualSpawn& grid) const {
        int spawns = 0;
        grid.ForEachInRect({-20.f, -20.f}, {20.f, 20.f}, [&](GridKey key) { spawns += grid.Cell(key).HasSpawn; });
        return spawns;
    }

    // Counts the calls to the chooser from every grid that Grid() makes in a test, so it has to be
    // compared before a second grid starts to spawn.
    int _picks = 0;
};

// With no exclusion and every point valid, the first call commits its full budget. Later calls
// carry on with points not yet used, until one commits nothing and so ends the loop. The sum must
// match both the picks and the filled cells: one pick for each prize, and no point filled twice.
TEST_F(TriGridVirtualSpawnTest, TestsTwentyPointsACallAndNeverSpawnsBesideThePlayer) {
    TriGridVirtualSpawn grid = Grid();
    EXPECT_EQ(grid.SpawnInSquare({0.f, 0.f}, 3.f, 0.f), TriGridVirtualSpawn::ValidationBudgetPerFrame);
    int total = TriGridVirtualSpawn::ValidationBudgetPerFrame;
    while (const int committed = grid.SpawnInSquare({0.f, 0.f}, 3.f, 0.f)) {
        total += committed;
    }
    EXPECT_EQ(total, _picks);
    EXPECT_EQ(total, CountSpawns(grid));

    TriGridVirtualSpawn excluding = Grid();
    for (int call = 0; call < 10; ++call) {
        excluding.SpawnInSquare({0.f, 0.f}, 6.f, 2.f);
    }
    // The cells are walked by key but judged by EvalPos, the position that was really tested. A
    // cell that was passed over for lying within 2 of the player stays Available, so it can still
    // spawn once the player has moved on.
    excluding.ForEachInRect({-2.f, -2.f}, {2.f, 2.f}, [&](GridKey key) {
        const auto& cell = excluding.Cell(key);
        if (cell.Evaluated && std::abs(cell.EvalPos.x) <= 2.f && std::abs(cell.EvalPos.y) <= 2.f) {
            EXPECT_FALSE(cell.HasSpawn);
            EXPECT_TRUE(cell.Available);
        }
    });
}

// The rectangle is centred on the grid's corner at (20, 20), and 30 is its reach each way: it has
// to go from x = 20 to below 0 to meet a valid point, which a full width of 30, ending at x = 5,
// would not.
TEST_F(TriGridVirtualSpawnTest, ARectangleOverTheEdgeIsClippedAndInvalidPointsStayEmpty) {
    TriGridVirtualSpawn grid = Grid([](Vector2 point) { return point.x < 0.f; });
    for (int call = 0; call < 60; ++call) {
        grid.SpawnInRect({20.f, 20.f}, 30.f, 30.f, 0.f);
    }
    // Walks all cells, tested or not. A cell that was not reached must therefore be empty and have
    // an EvalPos.x that is not below 0, or the equality would fail for it.
    grid.ForEachInRect({-20.f, -20.f}, {20.f, 20.f}, [&](GridKey key) {
        const auto& cell = grid.Cell(key);
        EXPECT_EQ(cell.HasSpawn, cell.EvalPos.x < 0.f) << key.Row << "," << key.Col;
    });
    EXPECT_GT(CountSpawns(grid), 0);
}

TEST_F(TriGridVirtualSpawnTest, MarkedPointsAreCountedOnceAndNeverSpawn) {
    TriGridVirtualSpawn grid = Grid();
    // A radius of 0 marks nothing, not even a point at the centre itself.
    EXPECT_EQ(grid.MarkCircleUnavailable({0.f, 0.f}, 0.f, true), 0);
    // The result counts the points newly marked, which is why the same circle gives 0 the second
    // time.
    const int marked = grid.MarkCircleUnavailable({0.f, 0.f}, 3.f, true);
    EXPECT_GT(marked, 0);
    EXPECT_EQ(grid.MarkCircleUnavailable({0.f, 0.f}, 3.f, true), 0);
    // This returns 0 with its last argument false, yet it does mark points: the loop below finds
    // the square out to 5 empty, and its corners lie about 7.1 from the middle, beyond the circle
    // of 3 marked above.
    EXPECT_EQ(grid.MarkCircleAreaUnavailable({0.f, 0.f}, 15.f, 22.5f, 5.f, false), 0);
    for (int call = 0; call < 40; ++call) {
        grid.SpawnInSquare({0.f, 0.f}, 8.f, 0.f);
    }
    // Ends up as the last filled point found beyond the marked square. Finding one shows that the
    // marking did not stop spawning altogether, and gives the steps below a prize to remove.
    std::optional<GridKey> outside;
    grid.ForEachInRect({-8.f, -8.f}, {8.f, 8.f}, [&](GridKey key) {
        const Vector2 at = Square40().ComputePosition(key.Row, key.Col);
        if (std::abs(at.x) <= 5.f && std::abs(at.y) <= 5.f) {
            EXPECT_FALSE(grid.Cell(key).HasSpawn) << at.x << "," << at.y;
        } else if (grid.Cell(key).HasSpawn) {
            outside = key;
        }
    });

    ASSERT_TRUE(outside);
    const auto spawn = grid.TryGetSpawn(*outside);
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->PrizeType, Gems);
    // Removing the prize clears the point, so a later lookup gives nothing instead of the old
    // prize.
    grid.RemoveSpawn(*outside);
    EXPECT_FALSE(grid.TryGetSpawn(*outside));
}

class TriGridMaterializerTest : public FeatureTest {
protected:
    // Switched off before a test body runs, so that the pickup magnet has no part in which prizes
    // are counted.
    TriGridMaterializerTest() { Features().PickupMagnetization.Config().IsEnabled = false; }

    // The pool knows Coins only, which is the kind FullGrid deals. A grid from the fixture above
    // deals Gems and would ask for a kind that is not registered here.
    Ref<BonusGamePool> Pool(float chance) {
        const BonusGamePrizeTemplate prefab{.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build};
        const auto coins = MakeRef<BonusGameCurrencyPrize>(BonusGamePrizeDefinition("Coins", Coins, prefab),
                                                           BonusGameCurrencyPickupJson{.SpawnChance = {chance}});
        return MakeRef<BonusGamePool>(std::vector<Ref<BonusGamePrize>>{coins}, Scenes::Active().Root(), false,
                                      BonusGamePool::UpgradeResolver{});
    }

    // A reach of 30 from the middle goes past the edges at 20, so the whole square is covered. It
    // takes many calls because each one tests only one budget of points. The lambdas capture
    // nothing, so the grid can be returned by value and used freely by the caller.
    static TriGridVirtualSpawn FullGrid() {
        TriGridVirtualSpawn grid(Square40(), [](Vector2) { return true; }, [] { return Coins; });
        for (int call = 0; call < 200; ++call) {
            grid.SpawnInSquare({0.f, 0.f}, 30.f, 0.f);
        }
        return grid;
    }
};

// Two limits apply to a frame: at most 20 prizes come up, and of these at most 6 may be instances
// that the pool has to make. Which limit is met first depends on how many free instances are left.
TEST_F(TriGridMaterializerTest, BuildsTwentyAFrameAndMakesNoMoreThanSixNewOnes) {
    const TriGridVirtualSpawn grid = FullGrid();
    const Ref<BonusGamePool> plenty = Pool(1.f);
    TriGridMaterializer fromFree(plenty, Square40(), 2.f);
    // Takes the instances that stand ready and gives none back, so the next update can only make
    // new ones and stops at 6.
    for (int i = 0; i < 20; ++i) {
        plenty->Get(Coins);
    }
    fromFree.UpdateCulling({0.f, 0.f}, 4.f, 1.f, grid);
    EXPECT_EQ(fromFree.MaterializedCount(), 6);

    const Ref<BonusGamePool> stocked = Pool(1.f);
    TriGridMaterializer withStock(stocked, Square40(), 4.f);
    withStock.UpdateCulling({0.f, 0.f}, 4.f, 1.f, grid);
    EXPECT_EQ(withStock.MaterializedCount(), 20);
    // The first frame used up the 20 that were ready, so this one can add only the 6 that it may
    // make, 26 in all.
    withStock.UpdateCulling({0.f, 0.f}, 4.f, 1.f, grid);
    EXPECT_EQ(withStock.MaterializedCount(), 20 + 6);
}

// Leaving a prize behind and collecting it both take its instance off the arena, but only
// collecting is reported and only collecting may use up the point. The test fills one corner,
// moves the player to the other and checks that the move counts as leaving behind.
TEST_F(TriGridMaterializerTest, PrizesLeftBehindGoBackToThePoolAndTakenOnesAreReported) {
    TriGridVirtualSpawn grid = FullGrid();
    const Ref<BonusGamePool> pool = Pool(1.f);
    TriGridMaterializer materializer(pool, Square40(), 2.f);
    std::vector<GridKey> taken;
    materializer.OnItemCollected.Subscribe(&*pool,
                                           [&](const Handle<Spawnable>&, GridKey key) { taken.push_back(key); });
    // Several frames, because the limit on each frame can leave prizes still to come after the
    // first.
    for (int frame = 0; frame < 10; ++frame) {
        materializer.UpdateCulling({-10.f, -10.f}, 3.f, 1.f, grid);
    }
    const int near = materializer.MaterializedCount();
    EXPECT_GT(near, 0);
    // Scans row by row and returns the first occupied key, which gives the test one definite prize
    // to follow through the move.
    const GridKey first = [&] {
        for (int row = 0;; ++row) {
            for (int col = 0; col <= Square40().MaxCols(); ++col) {
                if (materializer.IsOccupied({row, col})) {
                    return GridKey{row, col};
                }
            }
        }
    }();
    // The new spot is 22 away on both axes, so the two surroundings share no point, and a single
    // update must clear the old ones without a limit such as the one on building.
    materializer.UpdateCulling({12.f, 12.f}, 3.f, 1.f, grid);
    EXPECT_FALSE(materializer.IsOccupied(first));
    // Only the instance is gone. The grid still holds the prize, so it can be built again if the
    // player returns.
    EXPECT_TRUE(grid.TryGetSpawn(first));
    EXPECT_TRUE(taken.empty());
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

// The arena from 0 to 100, grown by 20 on each side, is 140 long. Three cells of 42 cover 126,
// which is too little, so four are used. They span 168 about the middle at 50, from -34 to 134,
// and the first centre is at -34 + 21 = -13.
TEST(StructuresGridTest, CellsCoverTheArenaGrownByTheLargestRadius) {
    const auto square = StructuresSpawnStrategy::BuildCellGrid({0.f, 0.f, 100.f, 100.f}, 42.f, false, 20.f);
    ASSERT_EQ(square.size(), 16u);
    const std::array<float, 4> axis{-13.f, 29.f, 71.f, 113.f};
    // Cells are listed row by row: i % 4 picks the column and i / 4 the row.
    for (std::size_t i = 0; i < square.size(); ++i) {
        EXPECT_FLOAT_EQ(square[i].x, axis[i % 4]);
        EXPECT_FLOAT_EQ(square[i].y, axis[i / 4]);
    }
    // Cell 4 is the first of the second row, which is shifted by half a cell, 42 / 2 = 21.
    const auto staggered = StructuresSpawnStrategy::BuildCellGrid({0.f, 0.f, 100.f, 100.f}, 42.f, true, 20.f);
    EXPECT_FLOAT_EQ(staggered[4].x - staggered[0].x, 21.f);
    // An arena without width gives no cells, although growing it by 20 on each side would make it
    // 40 wide.
    EXPECT_TRUE(StructuresSpawnStrategy::BuildCellGrid({0.f, 0.f, 0.f, 100.f}, 42.f, false, 20.f).empty());
}

// A slot further out than its structure's Radius would break the reckoning by which the cell grid
// is grown, since that growth is meant to cover how far a structure can reach from its centre.
// Only x and y count towards the distance.
TEST(StructuresGridTest, TheShippedStructuresAreFoundByIdAndHoldSlots) {
    const BonusGameStructuresDataModel model = BonusGameStructuresDataModel::Shipped();
    for (const char* id : {"CoinRing", "GemDiamond", "CoinSpiral", "ChestCross"}) {
        const BonusGameStructureEntry* entry = model.TryGet(id);
        ASSERT_TRUE(entry) << id;
        EXPECT_FALSE(entry->BakedSlots.empty());
        for (const BonusGameStructureSlot& slot : entry->BakedSlots) {
            EXPECT_LE(Magnitude(Vector2(slot.LocalPos)), entry->Radius) << id;
        }
    }
    EXPECT_FALSE(model.TryGet(""));
    EXPECT_FALSE(model.TryGet("Nope"));
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

// Changes one kind and hands back the others as they are, so the tests can tell a slot the wave
// has not reached from one whose kind has no upgrade.
BonusGamePrizeType ToGems(BonusGamePrizeType type) {
    return type == Coins ? Gems : type;
}

// Two things are followed side by side. ResolveTier answers at once from the current wave, while
// IsTierSwapPending says that structures already standing still have to be brought into line,
// which the next UpdateCulling does.
TEST_F(TriGridMaterializerTest, TheMultipliersWaveUpgradesStructureSlotsWithinItsRadiusAndNoFurther) {
    const BonusGameStructuresDataModel model = BonusGameStructuresDataModel::Shipped();
    const BonusGameStructuresConfig config;
    StructuresSpawnStrategy structures(model, config, 2.f, Pool(1.f), {}, {});
    // The distance is exactly 5, as 3 * 3 + 4 * 4 = 25, so a wave of radius 5 just touches it, and
    // a point on the edge counts as inside.
    const Vector3 near{3.f, 4.f, 0.f};
    const Vector3 far{30.f, 0.f, 0.f};
    EXPECT_EQ(structures.ResolveTier(Coins, near), Coins) << "no wave, no upgrade";

    structures.BeginTierWave(&ToGems, {0.f, 0.f});
    EXPECT_TRUE(structures.IsTierSwapPending());
    // The rectangle starts at -50 and is 100 wide and high, so it runs to 50 and takes in both
    // points.
    structures.UpdateCulling({-50.f, -50.f, 100.f, 100.f});
    EXPECT_FALSE(structures.IsTierSwapPending());
    EXPECT_EQ(structures.ResolveTier(Coins, near), Coins) << "the wave starts with no radius";

    structures.SetTierWaveRadius(5.f);
    EXPECT_TRUE(structures.IsTierSwapPending());
    structures.UpdateCulling({-50.f, -50.f, 100.f, 100.f});
    structures.SetTierWaveRadius(5.f);
    EXPECT_FALSE(structures.IsTierSwapPending()) << "the same radius again swaps nothing";
    EXPECT_EQ(structures.ResolveTier(Coins, near), Gems) << "on its edge";
    EXPECT_EQ(structures.ResolveTier(Coins, far), Coins);
    EXPECT_EQ(structures.ResolveTier(ClockBig, near), ClockBig) << "a kind the resolver leaves alone";

    // Ending the wave gives the plain kind again straight away, without an update, but leaves a
    // swap pending so that upgraded slots already on the arena go back.
    structures.EndTierWave();
    EXPECT_TRUE(structures.IsTierSwapPending());
    EXPECT_EQ(structures.ResolveTier(Coins, near), Coins);
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// The wave over a grid that the camera sees only part of: a 540 x 960 picture of half height 5 about the origin,
/// so that the swap view (the picture widened by a tenth on each side) runs from about -3.4 to 3.4 across.
class TriGridRevertTest : public TriGridMaterializerTest {
protected:
    // The scene root is made inactive and switched on only after the services are assigned and the
    // camera controller is built, so nothing under it starts up without them. The camera settings
    // come last, so that they replace whatever the controller has set up.
    TriGridRevertTest() {
        Screen::SetSize(540, 960);
        Node& root = Scenes::Active().Root().CreateChild("Scene", /*active=*/false);
        ServiceHost services(root, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
        services.Assign(_scale);
        services.Assign(_layout);
        _camera = services.Build<MainCameraController>().GetCamera();
        root.SetActive(true);
        _camera->SetOrthographic(true);
        // Half the width is 5 * 540 / 960 = 2.8125. A tenth of the full width, 0.5625, is added on
        // each side, which gives 3.375 for the swap view.
        _camera->SetOrthographicSize(5.f);
        LookAt(0.f);
    }

    // Only x changes between calls. Position and rotation are both set afresh, so nothing done to
    // the camera earlier shifts the view.
    void LookAt(float x) {
        _camera->Owner().SetPosition({x, 0.f, -30.f});
        _camera->Owner().SetRotation({});
    }

    static Ref<BonusGamePool> CoinsAndGems() {
        const BonusGamePrizeTemplate prefab{.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build};
        // The return type is spelled out so that std::vector{...} below holds Ref<BonusGamePrize>.
        // Without it the lambda would return the currency type, and so would the vector's elements
        // be.
        auto prize = [&](BonusGamePrizeType type) -> Ref<BonusGamePrize> {
            return MakeRef<BonusGameCurrencyPrize>(BonusGamePrizeDefinition(Enum::Name(type), type, prefab),
                                                   BonusGameCurrencyPickupJson{.SpawnChance = {1.f}});
        };
        const auto pool = MakeRef<BonusGamePool>(std::vector{prize(Coins), prize(Gems)}, Scenes::Active().Root(), false,
                                                 BonusGamePool::UpgradeResolver{});
        // Stocked with gems as a round's pool is with the kinds the multiplier makes.
        std::vector<Ref<Spawnable>> gems;
        // All 80 are taken before any is given back. Releasing each one at once would let the next
        // Get return the same instance, and the stock would stay at one.
        for (int i = 0; i < 80; ++i) {
            gems.push_back(pool->Get(Gems));
        }
        for (const Ref<Spawnable>& gem : gems) {
            pool->Release(*gem);
        }
        return pool;
    }

    /// Frames until nothing more comes up around the player.
    static void Settle(TriGridMaterializer& materializer, const TriGridVirtualSpawn& grid, Vector2 player) {
        // Even at six new instances a frame, 30 frames bring up 180, while a square of 12 by 12
        // holds about 72 points.
        for (int frame = 0; frame < 30; ++frame) {
            materializer.UpdateCulling(player, 6.f, 1.f, grid);
        }
    }

    Ref<RenderScaleService> _scale = MakeRef<RenderScaleService>();
    Ref<ScreenLayoutService> _layout = MakeRef<ScreenLayoutService>();
    Handle<Camera> _camera;
};

// Follows one wave out and back. Swaps are made only in view, so prizes out of sight keep their
// kind and still owe the change. Once the wave shrinks, a window opens in which a prize coming
// into view shows a gem sinking away, the ghost. The ghosts are counted by how many free gems
// leave the pool.
TEST_F(TriGridRevertTest, OutOfSightTheWaveWaitsAndAPrizeThatComesIntoViewSoonAfterItShrankComesInGoingBack) {
    const TriGridVirtualSpawn grid = FullGrid();
    const Ref<BonusGamePool> pool = CoinsAndGems();
    TriGridMaterializer materializer(pool, Square40(), 4.f);
    Settle(materializer, grid, {0.f, 0.f});
    const int total = materializer.MaterializedCount();

    materializer.BeginTierWave(&ToGems, {0.f, 0.f});
    // The corners of the square are about 28.3 from the middle, so a radius of 30 takes in every
    // prize and only the view decides which are swapped.
    materializer.SetTierWaveRadius(30.f);
    Settle(materializer, grid, {0.f, 0.f});
    const int seen = materializer.CountShowingUpgrade();
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, total) << "the prizes out of sight keep their kind";
    EXPECT_TRUE(materializer.IsTierSwapPending()) << "and are swapped once they are seen";
    EXPECT_FALSE(materializer.IsRevertWindowOpen()) << "while the wave grows";

    // The wave goes back: the prizes in view at once, those out of sight owe it.
    materializer.SetTierWaveRadius(29.f);
    // One step back from 30 to 29 is enough to open the window, though 29 still reaches past the
    // corners.
    EXPECT_TRUE(materializer.IsRevertWindowOpen());
    materializer.SetTierWaveRadius(0.f);
    materializer.EndTierWave();
    materializer.UpdateCulling({0.f, 0.f}, 6.f, 1.f, grid);
    EXPECT_EQ(materializer.CountShowingUpgrade(), 0);

    // Looking to the right while the others still sink, the prizes there come in with a gem sinking away over each.
    RunSeconds(0.1f);
    // Both counts are taken just before the camera turns, so any change in them comes from the
    // prizes that this one update brings into view.
    const int freeGems = pool->FreeCount(Gems);
    const int pooled = pool->PooledCount();
    LookAt(5.f);
    materializer.UpdateCulling({0.f, 0.f}, 6.f, 1.f, grid);
    const int ghosts = freeGems - pool->FreeCount(Gems);
    EXPECT_GT(ghosts, 0);
    EXPECT_EQ(pool->PooledCount(), pooled) << "a ghost is never a new instance";
    EXPECT_EQ(materializer.CountShowingUpgrade(), 0);
    RunSeconds(0.2f);
    pool->ReleaseDue();
    // At least as many, not exactly: gems that were still sinking when freeGems was read have come
    // back by now as well.
    EXPECT_GE(pool->FreeCount(Gems), freeGems) << "the ghosts go back once they have sunk";

    // After the window, a prize that comes into view is simply there.
    RunSeconds(0.8f);
    materializer.UpdateCulling({0.f, 0.f}, 6.f, 1.f, grid);
    EXPECT_FALSE(materializer.IsRevertWindowOpen());
    // With the window closed, turning to the other side brings up prizes without taking a single
    // gem, so the free count must not move.
    const int settled = pool->FreeCount(Gems);
    LookAt(-5.f);
    materializer.UpdateCulling({0.f, 0.f}, 6.f, 1.f, grid);
    EXPECT_EQ(pool->FreeCount(Gems), settled);
    EXPECT_FALSE(materializer.IsTierSwapPending());
}

// A ghost is only decoration, so the pool must not grow for it. With no free gem left, the prize
// comes into view without one.
TEST_F(TriGridRevertTest, AGhostOnlyTakesAFreeInstanceAndANewWaveClosesTheWindow) {
    const TriGridVirtualSpawn grid = FullGrid();
    const Ref<BonusGamePool> pool = CoinsAndGems();
    TriGridMaterializer materializer(pool, Square40(), 4.f);
    Settle(materializer, grid, {0.f, 0.f});
    materializer.BeginTierWave(&ToGems, {0.f, 0.f});
    materializer.SetTierWaveRadius(30.f);
    Settle(materializer, grid, {0.f, 0.f});
    materializer.SetTierWaveRadius(0.f);
    materializer.UpdateCulling({0.f, 0.f}, 6.f, 1.f, grid);

    // Every gem is out on the arena: the prizes that come into view owe a ghost, and get none.
    std::vector<Ref<Spawnable>> held;
    // Asking HasFree first means that Get takes only gems already made, so the pool is emptied
    // without growing. The gems are kept in held and not released.
    while (pool->HasFree(Gems)) {
        held.push_back(pool->Get(Gems));
    }
    const int pooled = pool->PooledCount();
    LookAt(5.f);
    materializer.UpdateCulling({0.f, 0.f}, 6.f, 1.f, grid);
    EXPECT_EQ(pool->PooledCount(), pooled);
    EXPECT_EQ(pool->FreeCount(Gems), 0);

    EXPECT_TRUE(materializer.IsRevertWindowOpen());
    // Begun without ending the earlier wave: starting a new one closes the window by itself.
    // Growing to 10 then keeps it closed, since only a shrinking radius opens it.
    materializer.BeginTierWave(&ToGems, {0.f, 0.f});
    EXPECT_FALSE(materializer.IsRevertWindowOpen());
    materializer.SetTierWaveRadius(10.f);
    EXPECT_FALSE(materializer.IsRevertWindowOpen());
}

} // namespace
} // namespace Corvel
