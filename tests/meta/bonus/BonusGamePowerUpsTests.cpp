/*
 * Covers the power-ups of the bonus game from four sides: the table of upgraded kinds, the icons
 * that fly to a row over the character, the debug overrides that are stored between launches, and
 * the wave that swaps shown prizes for bigger ones. The wave test joins the parts: a virtual grid
 * says what lies where, the materializer takes objects from the pool for the visible area, and the
 * multiplier's table names the kind to show inside the radius.
 */
#include "engine/data/Enum.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureTest.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "meta/bonus/BonusGameV2DataModel.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "meta/bonus/powerups/BonusGamePowerupIconController.h"
#include "meta/bonus/powerups/BonusGamePowerupIconView.h"
#include "meta/bonus/powerups/BonusGamePowerupsDebugger.h"
#include "meta/bonus/prizes/BonusGamePickupJson.h"
#include "meta/bonus/prizes/BonusGamePrize.h"
#include "meta/bonus/prizes/BonusGamePrizeCatalogue.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/spawning/TriGridMaterializer.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Corvel {
namespace {

using enum BonusGamePrizeType;

// Coins and gems of whatever size go straight to the big kind, while chests climb one step at a
// time. Applying the table twice would therefore lift a common chest to epic, so it should be
// given the original kind and not one already upgraded.
TEST(BonusGameMultiplierTest, EachKindMovesUpOneTierAndTheTopsStay) {
    const std::vector<std::pair<BonusGamePrizeType, BonusGamePrizeType>> cases{
        {Coins, CoinsBig},       {CoinsSmall, CoinsBig},       {CoinsMedium, CoinsBig},  {CoinsBig, CoinsBig},
        {Gems, GemsBig},         {GemsSmall, GemsBig},         {GemsMedium, GemsBig},    {GemsBig, GemsBig},
        {Clock, ClockBig},       {ClockBig, ClockBig},         {CP_Common, CP_Rare},     {CP_Rare, CP_Epic},
        {CP_Epic, CP_Legendary}, {CP_Legendary, CP_Legendary}, {CP_Classic, CP_Classic}, {Magnet, Magnet},
        {Multiplier, Multiplier}};
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(BonusGamePowerUpsController::GetMultiplierTargetType(from), to) << static_cast<int>(from);
    }
}

// Records each landing with its kind, duration and radius, so a test can tell a flight still under
// way from one that has arrived.
class BonusGamePowerupIconsTest : public FeatureTest {
protected:
    BonusGamePowerupIconsTest()
        : _icons({}, [this](BonusGamePrizeType type, float duration, float radius) {
              _landings.emplace_back(type, duration, radius);
          }) {
        _anchor = Scenes::Active().Root().CreateChild("Character");
    }

    Handle<Node> _anchor;
    // Declared before the icon controller, whose callback writes to it, so that it is built first
    // and destroyed last.
    std::vector<std::tuple<BonusGamePrizeType, float, float>> _landings;
    BonusGamePowerupIconController _icons;
};

TEST_F(BonusGamePowerupIconsTest, IconsLandInARowCentredOverTheCharacterAndMergeIntoTheirSlot) {
    _icons.SetAnchor(*_anchor);
    // A kind must be prewarmed to have an icon that can fly; the next test shows that one without
    // lands at once.
    _icons.Prewarm(Magnet);
    _icons.Prewarm(Multiplier);
    _icons.FlyIn(Magnet, {5.f, 5.f, 0.f}, 3.f, 10.f);
    // The slot is assigned when the flight starts, not when it lands. A single icon sits in the
    // middle, at x = 0.
    EXPECT_EQ(_icons.GetSlotPosition(Magnet), Vector3(0.f, 0.f, -4.65f));
    ASSERT_TRUE(RunUntil([&] { return !_landings.empty(); }, 2.f));
    EXPECT_EQ(_landings[0], std::make_tuple(Magnet, 3.f, 10.f));
    ASSERT_TRUE(_icons.SlotIcon(Magnet));

    _icons.FlyIn(Multiplier, {0.f, 0.f, 0.f}, 4.f, 0.f);
    // Slots are 9 units apart and centred, so a second icon moves the first from 0 to -4.5 and
    // takes 4.5 itself.
    EXPECT_EQ(_icons.GetSlotPosition(Magnet), Vector3(-4.5f, 0.f, -4.65f));
    EXPECT_EQ(_icons.GetSlotPosition(Multiplier), Vector3(4.5f, 0.f, -4.65f));
    _icons.FlyIn(Magnet, {0.f, 0.f, 0.f}, 5.f, 10.f);
    // The second magnet still reports its landing, which makes three in all, but it joins the slot
    // the kind already has and the row stays at two.
    ASSERT_TRUE(RunUntil([&] { return _landings.size() == 3; }, 2.f));
    EXPECT_EQ(_icons.FlightCount(), 0);
    // The slot position changes at once, while the icon needs a moment to slide there.
    RunSeconds(0.3f);
    EXPECT_NEAR(_icons.SlotIcon(Magnet)->Owner().LocalPosition().x, -4.5f, 1e-3f);

    _icons.Tick(Magnet, 0.5f);
    EXPECT_TRUE(_icons.SlotIcon(Magnet)->IsBlinking());
    // Hiding a kind closes the gap, so the one left returns to the middle.
    _icons.Hide(Magnet);
    EXPECT_EQ(_icons.Order(), std::vector{Multiplier});
    EXPECT_EQ(_icons.GetSlotPosition(Multiplier), Vector3(0.f, 0.f, -4.65f));
}

TEST_F(BonusGamePowerupIconsTest, CancelledFlightsNeverLandAndAKindWithoutIconLandsAtOnce) {
    _icons.SetAnchor(*_anchor);
    _icons.Prewarm(Magnet);
    _icons.FlyIn(Magnet, {}, 3.f, 10.f);
    _icons.SetPaused(true);
    RunSeconds(1.f);
    EXPECT_TRUE(_landings.empty());
    // Cancelling also gives up the slot that the flight had reserved, hence the empty order below.
    _icons.CancelFlights();
    RunSeconds(1.f);
    EXPECT_TRUE(_landings.empty());
    EXPECT_TRUE(_icons.Order().empty());

    _icons.FlyIn(Multiplier, {}, 4.f, 0.f);
    // No time is run here: the landing is reported from inside the call, even though the
    // controller is still paused.
    ASSERT_EQ(_landings.size(), 1u);
    EXPECT_EQ(_landings[0], std::make_tuple(Multiplier, 4.f, 0.f));
}

class BonusGamePowerupsDebuggerTest : public FeatureTest {
protected:
    BonusGamePowerupsDebuggerTest()
        : _model(BonusGamePrizeCatalogue::CurrencyDefinitions(), BonusGamePrizeCatalogue::ClockDefinitions(),
                 BonusGamePrizeCatalogue::PowerupDefinitions()) {
        // Magnetisation and the power-up switch must both be on before the model is initialised,
        // or the magnet is left out of the table and the lookups below fail.
        Features().PickupMagnetization.Config().IsEnabled = true;
        BonusGameV2Config config;
        config.IsPowerUpEnabled = true;
        _model.Initialize(config);
    }

    // Returns the model's own prize and not a copy, so clearing an override through it changes
    // what the model gives out.
    Ref<BonusGamePowerupPrize> Powerup(BonusGamePrizeType type) const {
        Ref<BonusGamePowerupPrize> prize;
        EXPECT_TRUE(_model.TryGetPowerup(type, prize));
        return prize;
    }

    BonusGameV2DataModel _model;
    Ref<BonusGamePowerUpsController> _controller = MakeRef<BonusGamePowerUpsController>();
};

TEST_F(BonusGamePowerupsDebuggerTest, StoredOverridesApplyOnlyWhileSwitchedOnAndOutliveALaunch) {
    {
        // The block ends this debugger's life before the next one is built, as a new launch would.
        BonusGamePowerupsDebugger debugger(_model, *_controller);
        debugger._magnetSpawnChance = 0.f;
        debugger._magnetRadius = 4.f;
        debugger.SaveMagnetOverride();
        // Saving while the switch is off stores the values but leaves the prize as configured.
        EXPECT_FALSE(Powerup(Magnet)->SpawnChanceOverride.has_value());
        debugger._magnetOverrideEnabled = true;
        debugger._multiplierOverrideEnabled = true;
        debugger._multiplierDuration = 7.f;
        debugger.SaveMagnetOverride();
        debugger.SaveMultiplierOverride();
    }
    // Clearing this by hand means that the zero chance read below can only come from the stored
    // values, which the new debugger applies as it is constructed.
    Powerup(Magnet)->SpawnChanceOverride.reset();
    BonusGamePowerupsDebugger relaunched(_model, *_controller);
    EXPECT_TRUE(relaunched._magnetOverrideEnabled);
    // An override of zero is a real value and differs from having none.
    EXPECT_EQ(Powerup(Magnet)->GetSpawnChance(0), 0.f);
    EXPECT_EQ(Powerup(Magnet)->GetRadius(0), 4.f);
    EXPECT_EQ(Powerup(Multiplier)->GetDuration(0), 7.f);
    EXPECT_FALSE(Powerup(Multiplier)->RadiusOverride.has_value());

    // Saving with the switch off takes the override away again, and the configured 0.25 shows
    // through.
    relaunched._magnetOverrideEnabled = false;
    relaunched.SaveMagnetOverride();
    EXPECT_EQ(Powerup(Magnet)->GetSpawnChance(0), 0.25f);
}

/// A grid of spacing 2 over a 40 x 40 square about the origin, every point holding coins.
class BonusGameTierWaveTest : public FeatureTest {
protected:
    BonusGameTierWaveTest() { Features().PickupMagnetization.Config().IsEnabled = false; }

    static TriangularGrid Square40() { return {Rect{-20.f, -20.f, 40.f, 40.f}, 2.f}; }

    static Ref<BonusGamePool> Pool() {
        const BonusGamePrizeTemplate prefab{.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build};
        std::vector<Ref<BonusGamePrize>> prizes;
        // Only these two kinds are registered, which is why gems cannot be upgraded in the test
        // below.
        for (const auto& [type, chance] : {std::pair{Coins, 1.f}, std::pair{CoinsBig, 1.f}}) {
            prizes.push_back(
                MakeRef<BonusGameCurrencyPrize>(BonusGamePrizeDefinition(std::string(Enum::Name(type)), type, prefab),
                                                BonusGameCurrencyPickupJson{.SpawnChance = {chance}}));
        }
        return MakeRef<BonusGamePool>(prizes, Scenes::Active().Root(), false, BonusGamePool::UpgradeResolver{});
    }

    static TriGridVirtualSpawn FullGrid() {
        TriGridVirtualSpawn grid(Square40(), [](Vector2) { return true; }, [] { return Coins; });
        for (int call = 0; call < 200; ++call) {
            grid.SpawnInSquare({0.f, 0.f}, 30.f, 0.f);
        }
        return grid;
    }
};

TEST_F(BonusGameTierWaveTest, PrizesInsideTheWaveComeUpUpgradedAndAllGoBackWhenItEnds) {
    const TriGridVirtualSpawn grid = FullGrid();
    const Ref<BonusGamePool> pool = Pool();
    TriGridMaterializer materializer(pool, Square40(), 4.f);
    int upgraded = 0;
    int cleared = 0;
    materializer.OnItemUpgraded.Subscribe(&*pool, [&](const Handle<Spawnable>&) { ++upgraded; });
    materializer.OnItemUpgradeCleared.Subscribe(&*pool, [&](const Handle<Spawnable>&) { ++cleared; });

    materializer.BeginTierWave(&BonusGamePowerUpsController::GetMultiplierTargetType, {0.f, 0.f});
    materializer.SetTierWaveRadius(3.f);
    // The distance from the centre decides: (2, 2) is 2.83 away and inside the radius of 3, (3, 3)
    // is 4.24 away and outside.
    EXPECT_EQ(materializer.ResolveType(Coins, {2.f, 2.f, 0.f}), CoinsBig);
    EXPECT_EQ(materializer.ResolveType(Coins, {3.f, 3.f, 0.f}), Coins);
    EXPECT_EQ(materializer.ResolveType(Gems, {0.f, 0.f, 0.f}), Gems) << "the pool makes no big gems";
    // Several updates give the swaps time to go through before they are counted.
    for (int frame = 0; frame < 10; ++frame) {
        materializer.UpdateCulling({0.f, 0.f}, 8.f, 1.f, grid);
    }
    const int shown = materializer.CountShowingUpgrade();
    EXPECT_GT(shown, 0);
    // The culling reaches further than the wave, so some of the shown prizes must have kept their
    // plain kind.
    EXPECT_LT(shown, materializer.MaterializedCount());
    // One event for each upgraded prize: repeated updates must not report the same one again.
    EXPECT_EQ(upgraded, shown);

    materializer.EndTierWave();
    // Ending the wave is followed by one more update before the counts are read, and that single
    // pass has to be enough to bring each prize back.
    materializer.UpdateCulling({0.f, 0.f}, 8.f, 1.f, grid);
    EXPECT_EQ(materializer.CountShowingUpgrade(), 0);
    EXPECT_EQ(cleared, upgraded);
    EXPECT_FALSE(materializer.IsTierSwapPending());
}

} // namespace
} // namespace Corvel
