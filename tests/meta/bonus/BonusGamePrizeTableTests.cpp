/*
 * Tests how the bonus game turns its configuration into a table of prizes and reads that table
 * game by game. A ramp holds one value per game played; prizes use such lists for their chance,
 * cap, tap and other settings, and two data models build the prizes, the older from fixed slots
 * and the newer from JSON lists. Both models have to be initialised before use, and initialising
 * again rebuilds the table. The tests also fix what missing, empty, duplicate or malformed input
 * leads to.
 */
#include "features/FeatureTest.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "meta/bonus/BonusGameDataModel.h"
#include "meta/bonus/BonusGameV2DataModel.h"
#include "meta/bonus/config/BonusGameConfig.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/prizes/BonusGamePickupJson.h"
#include "meta/bonus/prizes/BonusGamePrizeCatalogue.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using enum BonusGamePrizeType;

TEST(MatchRampTest, ReadsTheEntryOfEachGameAndHoldsTheLastOne) {
    const MatchRamp<float> ramp({1.f, 2.f, 3.f}, 9.f);
    // Games count from 1, so game 2 reads the second entry. Zero takes the first entry, while a
    // negative count takes the last, just as a count past the end does.
    const std::vector<std::pair<int, float>> cases{{0, 1.f}, {1, 1.f}, {2, 2.f}, {3, 3.f}, {50, 3.f}, {-1, 3.f}};
    for (const auto& [games, expected] : cases) {
        EXPECT_EQ(ramp.Evaluate(games), expected) << games;
    }
    // The fallback of 9 is used only when the list is empty.
    EXPECT_EQ(MatchRamp<float>({}, 9.f).Evaluate(4), 9.f);
}

TEST(MatchRampTest, TheOlderConfigurationAppendsItsFlatValueToTheCustomisation) {
    const auto custom = BonusGameDataModel::CreateRamp(2.f, std::optional<std::vector<float>>({0.f, 0.f, 1.f}));
    // The flat value becomes the entry after the custom ones: three custom games are followed by 2
    // from game 4 on. A missing or empty customisation leaves the flat value alone in the list.
    EXPECT_EQ(custom.Values(), (std::vector<float>{0.f, 0.f, 1.f, 2.f}));
    EXPECT_EQ(custom.Evaluate(2), 0.f);
    EXPECT_EQ(custom.Evaluate(3), 1.f);
    EXPECT_EQ(custom.Evaluate(4), 2.f);
    EXPECT_EQ(BonusGameDataModel::CreateRamp<float>(2.f, std::nullopt).Evaluate(1), 2.f);
    EXPECT_EQ(BonusGameDataModel::CreateRamp(2.f, std::optional<std::vector<float>>({})).Evaluate(1), 2.f);
}

TEST(BonusGamePrizeTest, MissingListsGiveNoChanceNoCapAndNoTap) {
    const BonusGamePrizeDefinition coins("Coins", Coins, {});
    const BonusGameCurrencyPrize bare(coins, BonusGameCurrencyPickupJson{.Id = "Coins"});
    EXPECT_EQ(bare.GetSpawnChance(1), 0.f);
    // Without a list of caps there is no limit, whereas a missing chance counts as 0.
    EXPECT_TRUE(bare.CanSpawn(1000, 1));
    EXPECT_EQ(bare.GetTapId(1), "");

    // A cap of 0 forbids the kind altogether, because the count has to be below the cap.
    const BonusGameCurrencyPrize none(coins, {.Id = "Coins", .MaxCount = {0}});
    EXPECT_FALSE(none.CanSpawn(0, 1));
    // The cap follows the game number too: 1 in the first game, and -1, meaning no limit, from the
    // second.
    const BonusGameCurrencyPrize ramping(coins, {.Id = "Coins", .MaxCount = {1, -1}});
    EXPECT_FALSE(ramping.CanSpawn(1, 1));
    EXPECT_TRUE(ramping.CanSpawn(1, 2));
}

TEST(BonusGamePrizeTest, ADebugOverrideWinsUntilItIsCleared) {
    const BonusGamePowerupDefinition magnet("MagnetPickup", Magnet, "key");
    BonusGamePowerupPrize prize(magnet,
                                {.Id = "MagnetPickup", .SpawnChance = {0.5f}, .MaxCount = {2}, .Duration = {3.f}});
    // The override is optional, so a zero here beats the configured 0.5 instead of being taken as
    // unset. The cap of 2 still applies.
    prize.SpawnChanceOverride = 0.f;
    EXPECT_EQ(prize.GetSpawnChance(7), 0.f);
    EXPECT_TRUE(prize.CanSpawn(1, 7));
    EXPECT_FALSE(prize.CanSpawn(2, 7));
    prize.SpawnChanceOverride.reset();
    EXPECT_EQ(prize.GetSpawnChance(7), 0.5f);
    prize.DurationOverride = 8.f;
    EXPECT_EQ(prize.GetDuration(1), 8.f);
    EXPECT_EQ(prize.PrefabRef(), "key");
}

TEST(BonusGamePrizeTest, TheLighterTemplateIsTakenOnlyWhenThereIsOne) {
    const BonusGamePrizeTemplate full{.Name = "Full", .Build = [](Node&) { return Ref<Spawnable>(); }};
    const BonusGamePrizeTemplate light{.Name = "Light", .Build = [](Node&) { return Ref<Spawnable>(); }};
    // Asking for the lighter template falls back to the full one when none was given.
    EXPECT_EQ(BonusGamePrizeDefinition("Coins", Coins, full).GetPrefab(true).Name, "Full");
    EXPECT_EQ(BonusGamePrizeDefinition("Coins", Coins, full, light).GetPrefab(true).Name, "Light");

    BonusGamePowerupPrize prize(BonusGamePowerupDefinition("MagnetPickup", Magnet, "key", full), {});
    // A loaded template replaces the one from the definition whichever weight is asked for.
    prize.SetLoadedPrefab(light);
    EXPECT_EQ(prize.GetPrefab(false).Name, "Light");
    EXPECT_EQ(prize.GetPrefab(true).Name, "Light");
}

TEST(BonusGamePrizeTest, OnlyTheFiveChestKindsAreChests) {
    for (int kind = 0; kind <= static_cast<int>(Multiplier); ++kind) {
        const auto type = static_cast<BonusGamePrizeType>(kind);
        // This ties the chests to the numbers 9 to 13, so a kind inserted before or among them
        // makes the test fail.
        EXPECT_EQ(BonusGamePrizeTypes::IsChest(type), kind >= 9 && kind <= 13) << kind;
    }
}

class BonusGameTablesTest : public FeatureTest {
protected:
    // The model comes back uninitialised; its prizes exist only after a configuration has been
    // passed in.
    static BonusGameV2DataModel V2() {
        return {BonusGamePrizeCatalogue::CurrencyDefinitions(), BonusGamePrizeCatalogue::ClockDefinitions(),
                BonusGamePrizeCatalogue::PowerupDefinitions()};
    }

    // Keeps the order of the table, which matters because the first prize is the fallback for
    // unknown kinds.
    static std::vector<BonusGamePrizeType> Types(const IBonusGameDataModel& model) {
        std::vector<BonusGamePrizeType> types;
        for (const auto& prize : model.Prizes()) {
            types.push_back(prize->Type());
        }
        return types;
    }
};

TEST_F(BonusGameTablesTest, TheOlderTableHasItsFixedSlotsAndItsCustomisedChests) {
    BonusGameDataModel model(BonusGamePrizeCatalogue::ControlSpawnees());
    model.Initialize(BonusGameConfig{});
    EXPECT_EQ(Types(model), (std::vector{Coins, Gems, CP_Common, CP_Rare, CP_Epic, CP_Legendary, CP_Classic, Clock}));
    // The common chest is locked up to game 25, opens at game 26 with a chance of 1 and has
    // reached 2 by game 44.
    EXPECT_EQ(model.GetPrize(CP_Common)->GetSpawnChance(25), 0.f);
    EXPECT_EQ(model.GetPrize(CP_Common)->GetSpawnChance(26), 1.f);
    EXPECT_EQ(model.GetPrize(CP_Common)->GetSpawnChance(44), 2.f);
    EXPECT_EQ(model.GetPrize(CP_Classic)->GetSpawnChance(1), 3.f);
    EXPECT_EQ(model.GetRvCountPerBonusGame(3), -1);
    EXPECT_EQ(model.GetBonusGameDuration(3), 6.f);
    EXPECT_EQ(model.GetPrize(Clock).As<BonusGameClockPrize>()->GetAddedTime(1), 2.f);
}

TEST_F(BonusGameTablesTest, TheOlderTableRefusesACustomisationThatIsNotJson) {
    BonusGameDataModel model(BonusGamePrizeCatalogue::ControlSpawnees());
    BonusGameConfig config;
    config.CustomizationByMatchCountJson = "{nope";
    // Malformed JSON throws here, whereas the newer model logs it and carries on with its plain
    // lists.
    EXPECT_ANY_THROW(model.Initialize(config));
}

TEST_F(BonusGameTablesTest, TheListTableFollowsItsDefaultsGameByGame) {
    BonusGameV2DataModel model = V2();
    model.Initialize(BonusGameV2Config{});
    EXPECT_EQ(Types(model), (std::vector{Coins, Gems, CP_Common, CP_Rare, CP_Epic, CP_Legendary, CP_Classic, Clock}));
    EXPECT_EQ(model.GetPrize(CP_Rare)->GetSpawnChance(61), 0.f);
    EXPECT_EQ(model.GetPrize(CP_Rare)->GetSpawnChance(62), 1.f);
    EXPECT_EQ(model.GetPrize(Coins).As<BonusGameCurrencyPrize>()->GetTapId(9), "co_52");
    EXPECT_EQ(model.GetRvCountPerBonusGame(1), -1);
    EXPECT_EQ(model.GetSpawnMethod(1), BonusGameSpawnMethod::TriangularGrid);
}

TEST_F(BonusGameTablesTest, EmptyListsTakeTheFixedDefaults) {
    BonusGameV2DataModel model = V2();
    BonusGameV2Config config;
    config.RvCountPerBonusGame.clear();
    config.BonusGameDuration.clear();
    model.Initialize(config);
    // The default configuration gives -1 for this, so the 1 shows that a cleared list has a
    // fallback of its own.
    EXPECT_EQ(model.GetRvCountPerBonusGame(1), 1);
    EXPECT_EQ(model.GetBonusGameDuration(1), 6.f);
}

TEST_F(BonusGameTablesTest, VariantsReplaceThePlainListsOnlyWhenTheyHoldAPickup) {
    BonusGameV2DataModel model = V2();
    BonusGameV2Config config;
    // An empty array and unreadable text are both treated as having no variants, so the seven
    // plain currencies and the clock remain.
    config.CurrencyPickupVariants = "[]";
    config.ClockPickupVariants = "not json";
    model.Initialize(config);
    EXPECT_TRUE(WasLogged("Failed to parse ClockPickupVariants JSON"));
    EXPECT_EQ(Types(model).size(), 8u);

    config.CurrencyPickupVariants = R"([{"Id":"CoinsBig","TapId":["co_52"],"SpawnChance":[1]}])";
    config.ClockPickupVariants = R"([{"Id":"ClockBig","SpawnChance":[1],"AddedTime":[3]}])";
    // Once each variant list holds a pickup it replaces its plain list entirely, leaving only the
    // two big kinds.
    model.Initialize(config);
    EXPECT_EQ(Types(model), (std::vector{CoinsBig, ClockBig}));
}

TEST_F(BonusGameTablesTest, TheFirstPickupOfAKindWinsAndUnknownIdsArePassedOver) {
    BonusGameV2DataModel model = V2();
    BonusGameV2Config config;
    config.CurrencyPickups = R"([{"Id":"Gems","TapId":["ge_31"]},{"Id":"Gems","TapId":["ge_01"]},{"Id":"Ruby"}])";
    // A JSON null gives no clock, so with the second gems and the unknown id passed over a single
    // prize is left.
    config.ClockPickup = "null";
    model.Initialize(config);
    EXPECT_TRUE(WasLogged("Duplicate prize Type 'Gems' (Id 'Gems') ignored; first-in-JSON wins."));
    ASSERT_EQ(Types(model), (std::vector{Gems}));
    EXPECT_EQ(model.GetPrize(Gems).As<BonusGameCurrencyPrize>()->GetTapId(1), "ge_31");
}

TEST_F(BonusGameTablesTest, PowerupsNeedTheirSwitchAndTheMagnetNeedsMagnetisation) {
    BonusGameV2DataModel model = V2();
    BonusGameV2Config config;
    model.Initialize(config);
    EXPECT_EQ(std::ranges::count(Types(model), Multiplier), 0);

    config.IsPowerUpEnabled = true;
    // The model takes this setting into account when it is initialised, so a change needs another
    // call before the table follows it.
    Features().PickupMagnetization.Config().IsEnabled = false;
    model.Initialize(config);
    EXPECT_EQ(std::ranges::count(Types(model), Magnet), 0);
    EXPECT_EQ(std::ranges::count(Types(model), Multiplier), 1);

    Features().PickupMagnetization.Config().IsEnabled = true;
    model.Initialize(config);
    Ref<BonusGamePowerupPrize> magnet;
    ASSERT_TRUE(model.TryGetPowerup(Magnet, magnet));
    EXPECT_EQ(magnet->GetRadius(1), 10.f);
    // Coins are in the table but are no power-up, so this lookup refuses them.
    EXPECT_FALSE(model.TryGetPowerup(Coins, magnet));
}

TEST_F(BonusGameTablesTest, AnUnknownKindFallsBackToTheFirstPrizeAndAnEmptyTableToNone) {
    BonusGameV2DataModel model = V2();
    model.Initialize(BonusGameV2Config{});
    EXPECT_EQ(model.GetPrize(GemsBig)->Type(), Coins);
    EXPECT_TRUE(WasLogged("Prize type 'GemsBig' not found in prizes. Falling back to index 0."));
    // The missing kind is judged by the prize it falls back to: coins have no cap, so even 100 of
    // them leave room.
    EXPECT_TRUE(model.CanSpawnPrize(GemsBig, 100, 1));
    // The common chest is capped at 1: none spawned allows another, one does not.
    EXPECT_TRUE(model.CanSpawnPrize(CP_Common, 0, 1));
    EXPECT_FALSE(model.CanSpawnPrize(CP_Common, 1, 1));

    BonusGameV2Config empty;
    empty.CurrencyPickups.clear();
    empty.ClockPickup.clear();
    model.Initialize(empty);
    // With nothing at index 0 to fall back on, the result is null and callers have to check it.
    EXPECT_FALSE(model.GetPrize(Coins));
    EXPECT_TRUE(TakeError("[BonusGameV2DataModel] No prizes found. Check configuration."));
}

TEST_F(BonusGameTablesTest, TheControlChestChancesComeFromTheBuiltInConfiguration) {
    const std::map<BonusGamePrizeType, float> atThirty{
        {CP_Common, 1.f}, {CP_Rare, 0.f}, {CP_Epic, 0.f}, {CP_Legendary, 0.f}, {CP_Classic, 2.f}};
    BonusGameV2DataModel v2 = V2();
    BonusGameV2Config config;
    // Both models are given a chance of 9 for the common chest, yet 1 is expected at game 30, so
    // the copied chances do not depend on the configuration passed in.
    config.CurrencyPickups = R"([{"Id":"CP_Common","TapId":["chest_common"],"SpawnChance":[9]}])";
    v2.Initialize(config);
    BonusGameDataModel control(BonusGamePrizeCatalogue::ControlSpawnees());
    BonusGameConfig legacy;
    legacy.TapCP01SpawnChance = 9.f;
    control.Initialize(legacy);
    for (const IBonusGameDataModel* model : std::initializer_list<const IBonusGameDataModel*>{&v2, &control}) {
        // The coins entry is there to show that the map is replaced and not merely added to.
        std::map<BonusGamePrizeType, float> chances{{Coins, 5.f}};
        model->CopyControlChestChances(30, chances);
        EXPECT_EQ(chances, atThirty);
    }
}

TEST_F(BonusGameTablesTest, TheDebugTapsListBothCurrencyLists) {
    BonusGameV2Config config;
    config.CurrencyPickupVariants = R"([{"Id":"CoinsBig","TapId":["co_99"]}])";
    const auto ids = config.DebugTapIds();
    // The plain list comes first and the variants after it, whether or not the table would use
    // both.
    EXPECT_EQ(ids.front(), "co_52");
    EXPECT_EQ(ids.back(), "co_99");
    EXPECT_EQ(BonusGameConfig{}.DebugTapIds(),
              (std::vector<std::string>{"co_52", "ge_31", "chest_common", "chest_rare", "chest_epic", "xp_09"}));
}

} // namespace
} // namespace Corvel
