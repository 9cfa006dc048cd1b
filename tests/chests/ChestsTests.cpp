/*
 * Checks chests at two levels: fixed rules, such as type strings, card distribution, config and
 * ids, and the controllers run over the shipped heroes and skins. In the second group a prize is
 * written as JSON under ChestsController::PendingKey when it is granted, then shown by Open or by
 * the start-up check, and removed once closed or forgotten. The tests read that stored list
 * directly to see what a restart would find. A restart is played by a second ChestsController,
 * which shares the storage but not the first one's memory. The screens are absent, so opening
 * flows end at once.
 */
#include "appservices/TrackedEvents.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "chests/cards/ChestsAdapter.h"
#include "chests/cards/PowersChestDistributor.h"
#include "chests/legacy/ChestView.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/PreferencesSaver.h"
#include "core/storage/VandorStorage.h"
#include "economy/EconomyController.h"
#include "engine/canvas/Image.h"
#include "engine/data/Json.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Preferences.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "powers/core/CharacterPowersConfig.h"
#include "skins/SkinsTest.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Corvel {

namespace {

using enum ChestType;
using Distributor = PowersChestDistributor;

class ChestRules : public EngineTest {};

TEST_F(ChestRules, TypeStringsMatchExactlyAndFallBackToCoins) {
    const std::pair<ChestType, const char*> table[] = {{Coins, "coins"},         {Skin, "skin"},
                                                       {RareNewChar, "rareNew"}, {CommonFtue, "commonFtue"},
                                                       {Classic, "classic"},     {static_cast<ChestType>(13), ""}};
    for (const auto& [type, text] : table) {
        EXPECT_EQ(ChestPrize::ChestTypeToString(type), text);
    }
    EXPECT_EQ(ChestPrize::StringToChestType("rareNew"), RareNewChar);
    // The match is case-sensitive, so "Rare" is as unknown as a chest id. Falling back to Coins
    // still gives an unreadable stored chest a valid type.
    for (const char* unknown : {"Rare", "", "chest_rare"}) {
        EXPECT_EQ(ChestPrize::StringToChestType(unknown), Coins) << unknown;
    }
    // The arguments are id, type, coins, gems, skin and state, as the JSON shows. Its keys come
    // out in alphabetical order, which is what makes the comparison with a whole string possible.
    const ChestPrize prize(7, Gems, 120, 12, "", 0);
    EXPECT_EQ(prize.ToJson(), R"({"Coins":120,"Gems":12,"Id":7,"Skin":"","State":0,"Type":"gems"})");
    EXPECT_EQ(prize.GetValueById(0), 120);
    EXPECT_EQ(prize.GetValueById(2), 1);
    EXPECT_EQ(prize.GetValueById(5), 0);
}

TEST_F(ChestRules, TheCascadeHalvesAndAddsUp) {
    // The expected values follow shares of 4:2:1, each half the one before: 10 cards give 5.7, 2.9
    // and 1.4, rounded to 6, 3 and 1. The parts must still add up to the total, and a total too
    // small for all slots leaves zeros at the end.
    EXPECT_EQ(Distributor::BuildCascadingSequence(10, 3), (std::vector<int>{6, 3, 1}));
    EXPECT_EQ(Distributor::BuildCascadingSequence(1, 4), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(Distributor::BuildCascadingSequence(0, 2) == (std::vector<int>{0, 0}));
}

// Builds a request that can draw nothing but Common, with one slot for each candidate, so the
// outcome depends on the capacities alone. Initializers run in the order written, so SlotCount
// reads the size before the vector is moved from.
PowersChestDistributionRequest CommonChest(int cards, std::vector<int> capacities, bool carrier = true) {
    return {.ChestRarity = CharacterRarityType::Common,
            .TotalCards = cards,
            .SlotCount = static_cast<int>(capacities.size()),
            .MaxSlotCount = 9,
            .RarityChances = {100, 0, 0, 0},
            .CandidateCapacities = {std::move(capacities), {}, {}, {}},
            .HasCurrencyCarrier = {carrier, false, false, false}};
}

TEST_F(ChestRules, AFullCandidatePassesItsCardsOnAndTheRestIsPaidOut) {
    // 12 cards over two slots: 8 and 4, of which the first can take only 2.
    auto slots = Distributor::Distribute(CommonChest(12, {2, 30}));
    // Either candidate may be dealt the larger share, so the slots are put in candidate order
    // first. The result is the same both ways: 8 keeps 2 and passes on 6 to make 4 + 6 = 10, or 4
    // keeps 2 and passes on 2 to make 8 + 2 = 10.
    std::ranges::sort(slots, {}, &PowersChestSlotAllocation::CandidateIndex);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].Cards, 2);
    EXPECT_EQ(slots[1].Cards, 10);

    // With nobody to take them, the cards become one currency slot, or are dropped without a carrier.
    slots = Distributor::Distribute(CommonChest(12, {2, 3}));
    // Only currency slots are summed. The heroes can take 2 + 3 of the 12 cards, which leaves 7 to
    // be paid out.
    const int paid = std::accumulate(slots.begin(), slots.end(), 0, [](int sum, const auto& slot) {
        return sum + (slot.IsCurrency ? slot.Cards : 0);
    });
    EXPECT_EQ(paid, 7);
    slots = Distributor::Distribute(CommonChest(12, {2, 3}, /*carrier=*/false));
    EXPECT_EQ(slots.size(), 2u);
    EXPECT_TRUE(WasLogged("Dropped 7 Common cards, no slot left to grant them"));
}

TEST_F(ChestRules, EveryCardIsGivenOrDroppedAndSlotsComeGroupedByRarity) {
    // Seeded, so a failing round can be repeated.
    Random::Seed(11);
    // The inputs vary on different cycles: the chest's rarity every 4 rounds, the new hero and its
    // lower slot limit every 5, and the missing carrier every 3. That way their combinations meet
    // within the 200 rounds.
    for (int round = 0; round < 200; ++round) {
        PowersChestDistributionRequest request{.ChestRarity = static_cast<CharacterRarityType>(round % 4),
                                               .TotalCards = Random::Range(1, 400),
                                               .SlotCount = Random::Range(2, 9),
                                               .IncludesNewCharacter = round % 5 == 0,
                                               .MaxSlotCount = round % 5 == 0 ? 8 : 9,
                                               .RarityChances = {30, 28, 27, 15},
                                               .HasCurrencyCarrier = {true, true, round % 3 != 0, true}};
        for (int r = 0; r < 4; ++r) {
            // A rarity may get no candidates, or candidates with capacity 0. Such candidates must
            // not receive a slot, since a slot has to hold at least one card. The four lists are
            // pushed in rarity order, because the checks below index them by rarity.
            std::vector<int> capacities(static_cast<std::size_t>(Random::Range(0, 5)));
            for (int& capacity : capacities) {
                capacity = Random::Range(0, 120);
            }
            request.CandidateCapacities.push_back(capacities);
        }
        const auto slots = Distributor::Distribute(request);
        ASSERT_LE(static_cast<int>(slots.size()), request.MaxSlotCount);
        int given = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_GE(slots[i].Cards, 1);
            if (i > 0) {
                // Neighbours in non-descending order are enough to prove that the slots of one
                // rarity stand together.
                EXPECT_LE(slots[i - 1].Rarity, slots[i].Rarity);
            }
            // CandidateIndex counts within its own rarity's list. A currency slot belongs to no
            // candidate, so there is no capacity to hold it to.
            if (!slots[i].IsCurrency) {
                const auto& capacity = request.CandidateCapacities[static_cast<std::size_t>(slots[i].Rarity)];
                EXPECT_LE(slots[i].Cards, capacity[static_cast<std::size_t>(slots[i].CandidateIndex)]);
            }
            given += slots[i].Cards;
        }
        // Not an equality, because cards that neither a hero nor a currency carrier can take are
        // dropped.
        EXPECT_LE(given, request.TotalCards);
    }
}

TEST_F(ChestRules, TheChestsOwnRarityKeepsASlotWhenSlotsAreCut) {
    // Eight wanted slots of Rare and Common, nine allowed, but each rarity overflows into a currency slot.
    PowersChestDistributionRequest request{.ChestRarity = CharacterRarityType::Rare,
                                           .TotalCards = 200,
                                           .SlotCount = 8,
                                           .MaxSlotCount = 3,
                                           .RarityChances = {50, 50, 0, 0},
                                           .CandidateCapacities = {{5, 5, 5, 5}, {5, 5, 5, 5}, {}, {}},
                                           .HasCurrencyCarrier = {true, true, false, false}};
    const auto slots = Distributor::Distribute(request);
    // Four candidates of 5 take 20 cards of a rarity, far less than half of the 200, so both
    // rarities have cards left for currency. Two currency slots out of three would leave a single
    // hero slot, and it has to go to the chest's own rarity.
    const bool ownSlot = std::ranges::any_of(
        slots, [](const auto& slot) { return slot.Rarity == CharacterRarityType::Rare && !slot.IsCurrency; });
    EXPECT_TRUE(ownSlot);
    EXPECT_LE(slots.size(), 3u);
}

TEST_F(ChestRules, APartialJsonKeepsTheDefaultsAndListsAreClamped) {
    // Keys missing from the JSON keep the values set in code, so a remote config may send just
    // what it changes.
    const auto config = JsonSerializer::Deserialize<PowersChestConfig>(R"({"NewCharacterChance": 40})");
    EXPECT_EQ(config.NewCharacterChance, 40);
    EXPECT_EQ(config.StartCardCounts, (FixedArray<int>{25, 50, 75, 100}));
    // An index past either end is clamped: 9 gives the last tap and -3 the first. An empty list
    // has no end to clamp to and must be caught before indexing.
    EXPECT_EQ(config.GetChestFallbackTap(9), "co_63");
    EXPECT_EQ(config.GetChestFallbackTap(-3), "co_18");
    EXPECT_EQ(PowersChestConfig{.ChestsFallbackTaps = {}}.GetChestFallbackTap(0), "");

    // The shipped JSON overrides the defaults in code, and its lists replace them rather than
    // being appended: 10, 70, 170, 240 instead of 25, 50, 75, 100. Tests that run the real
    // controllers expect the shipped numbers.
    const auto shipped = JsonSerializer::Deserialize<PowersChestConfig>(CharacterPowersConfig{}.ChestsConfigJson);
    EXPECT_EQ(shipped.StartCardCounts, (FixedArray<int>{10, 70, 170, 240}));
    EXPECT_EQ(shipped.ForceFtueChestCountries, 3);
    EXPECT_EQ(shipped.ClassicSkinChestSink, "co_70");
}

TEST_F(ChestRules, ChestIdsAreToldApartAndMappedBothWays) {
    EXPECT_TRUE(ChestsAdapter::IsLegacyChest("chest_01"));
    EXPECT_TRUE(ChestsAdapter::IsLegacyChest("chest_coins"));
    EXPECT_FALSE(ChestsAdapter::IsLegacyChest("co_10"));
    EXPECT_TRUE(ChestsAdapter::IsCharacterPowersChest("chest_legendaryNew"));
    EXPECT_FALSE(ChestsAdapter::IsCharacterPowersChest("chest_03"));
    EXPECT_EQ(ChestsAdapter::ConvertLegacyChestToCharacter("chest_03"), "chest_legendary");
    EXPECT_EQ(ChestsAdapter::FallbackCharacterChestToLegacy("chest_epic"), "chest_02");
    // chest_coins counts as legacy but has no character counterpart, so it comes back unchanged
    // and the miss is logged. Callers cannot take being legacy as a promise that a conversion
    // exists.
    EXPECT_EQ(ChestsAdapter::ConvertLegacyChestToCharacter("chest_coins"), "chest_coins");
    EXPECT_TRUE(WasLogged("Unknown legacy chest tap id chest_coins"));
}

/// The real chests, with the shipped heroes, skins and economy, but no screen to show them on.
class ChestsTest : public SkinsTest {
protected:
    ChestsTest() { VandorStorage::Initialize(); }

    // The card controller is optional and is registered before the chests. Without it _cards stays
    // unset, so a test that uses _cards has to pass true.
    void Launch(bool withCards) {
        Start();
        ServiceController::Register(MakeRef<EconomyController>());
        if (withCards) {
            const auto cards = MakeRef<PowersChestController>();
            ServiceController::Register(cards);
            _cards = cards;
        }
        const auto chests = MakeRef<ChestsController>();
        ServiceController::Register(chests);
        _chests = chests;
        RunFrames(1);
    }

    // Parses the saved text again on each call, so it shows what was stored and not what the
    // controller remembers. The text must be valid JSON, which is why the test of a broken list
    // reads the string itself.
    static Json Stored() { return Json::Parse(Preferences::GetString(ChestsController::PendingKey)); }

    Handle<ChestsController> _chests;
    Handle<PowersChestController> _cards;
};

TEST_F(ChestsTest, AGrantedChestIsStoredUntilShownAndComesBackWithItsId) {
    Launch(/*withCards=*/false);
    int done = 0;
    // A null prize makes Open generate and store one of its own; passing the result of PreSave
    // makes it use that one instead.
    _chests->Open(Rare, "debug", [&] { ++done; }, nullptr, {}, false);
    // Nothing here can show it: the flow ends, and the chest stays stored for the next start.
    EXPECT_EQ(done, 1);
    ASSERT_EQ(Stored().Size(), 1u);
    const int id = Stored().At(0)["Id"].AsInt();
    EXPECT_EQ(Stored().At(0)["Type"].AsString(), "rare");
    // Generating a prize for comparison stores nothing, as the count of 2 further down confirms.
    // The match also shows that the coins of a Rare prize are not random here.
    EXPECT_EQ(Stored().At(0)["Coins"].AsInt(), _chests->GeneratePrize(Rare)->Coins);

    const auto forced = _chests->PreSave(Epic);
    _chests->Open(Epic, "debug", {}, forced, {}, false);
    EXPECT_EQ(Stored().Size(), 2u) << "a forced prize is stored once, by PreSave";

    // This controller has no memory of granting either chest, so it treats both as left by an
    // earlier run.
    const auto restarted = MakeRef<ChestsController>();
    // Nothing shows the first, and the second follows it.
    EXPECT_TRUE(restarted->CheckAndShow());
    ASSERT_TRUE(restarted->CurrentPrize);
    EXPECT_EQ(restarted->CurrentPrize->Id, id);
    EXPECT_EQ(restarted->CurrentChestType, Rare);
    // Closing is what takes the current prize out of storage: the list goes from two to one. A
    // game killed before that would find the chest again.
    restarted->PreClose();
    EXPECT_EQ(Stored().Size(), 1u);
}

TEST_F(ChestsTest, AChestGrantedNowReachesTheDiskWithTheFrame) {
    Launch(/*withCards=*/false);
    PreferencesSaver::RegisterForUpdate();
    RunFrames(1);
    const auto prize = _chests->PreSave(Epic);
    // The saver was registered before the grant, so this one frame has to carry the new chest to
    // disk without an explicit save by the caller.
    RunFrames(1);
    // Killed now, the game keeps only what reached the disk.
    Preferences::Unload();
    ASSERT_FALSE(Preferences::GetString(ChestsController::PendingKey).empty());
    ASSERT_EQ(Stored().Size(), 1u);
    EXPECT_EQ(Stored().At(0)["Id"].AsInt(), prize->Id);
}

TEST_F(ChestsTest, OnlyChestsLeftByAnEarlierRunAreShownByTheStartUpCheck) {
    Launch(/*withCards=*/false);
    // Written behind the controller's back after it was started, to stand for a chest that an
    // earlier run left and this run has not looked at yet.
    Preferences::SetString(ChestsController::PendingKey,
                           R"([{"Coins":0,"Gems":0,"Id":77,"Skin":"","State":0,"Type":"rare"}])");
    // A chest granted in this run before home first looks keeps the earlier run's chest stored beside it.
    const auto forced = _chests->PreSave(Epic);
    ASSERT_EQ(Stored().Size(), 2u);
    EXPECT_EQ(Stored().At(0)["Id"].AsInt(), 77);

    // Nothing here shows a chest, so none counts as shown.
    EXPECT_FALSE(_chests->CheckAndShow());
    EXPECT_EQ(_chests->CurrentPrize->Id, 77);
    // Home opening again shows nothing: the chest stored in this run is shown once, by the one who stored it.
    EXPECT_FALSE(_chests->CheckAndShow());
    // Opening with the stored prize makes it current in place of 77, without waiting for a
    // start-up check.
    _chests->Open(Epic, "debug", {}, forced, {}, false);
    EXPECT_EQ(_chests->CurrentPrize->Id, forced->Id);
}

TEST_F(ChestsTest, AChestLeftByItsCallerIsShownByTheNextStartUpCheckAndCountedOnce) {
    Launch(/*withCards=*/false);
    const TrackedEvents events;
    int signals = 0;
    EventBus::CharacterChestOpened.Subscribe(_chests.Get(), [&](ChestType, const std::string&, bool) { ++signals; });
    const auto left = _chests->PreSave(Rare);
    // PreSave alone reserves the chest for its caller, so the check passes it by. Only
    // LeaveToStartUpCheck hands it over.
    EXPECT_FALSE(_chests->CheckAndShow());
    // Handed over from the screen's close and again from its disposal.
    _chests->LeaveToStartUpCheck(left, "kill_to_win");
    _chests->LeaveToStartUpCheck(left, "kill_to_win");
    _chests->CheckAndShow();
    ASSERT_TRUE(_chests->CurrentPrize);
    EXPECT_EQ(_chests->CurrentPrize->Id, left->Id);
    EXPECT_EQ(Stored().Size(), 1u) << "stored once";
    // Counted as the caller's own opening would have been: one opening under its source, one signal.
    EXPECT_EQ(TrackedEvents::Count(R"(source="kill_to_win")"), 1);
    EXPECT_EQ(TrackedEvents::Count(R"(type="rare")"), 1);
    EXPECT_EQ(signals, 1);

    // A chest opened at once by its caller, and one left by an earlier run, were counted when they were granted:
    // the check adds only the signal of the one it shows.
    const auto restarted = MakeRef<ChestsController>();
    // Stored chests are recognised by id, so a controller that never held this prize object still
    // finds it.
    EXPECT_TRUE(restarted->IsStored(left->Id));
    restarted->CheckAndShow();
    EXPECT_EQ(TrackedEvents::Count("new_item"), 1);
    EXPECT_EQ(signals, 2);
}

TEST_F(ChestsTest, ARevealedSkinTakesOnlyItsOwnChestsOutOfTheStoredList) {
    Launch(/*withCards=*/false);
    const auto later = _chests->PreSave(Epic);
    const auto classic = _chests->PreSave(Classic, "CANARD");
    ASSERT_EQ(classic->Skin, "CANARD");
    // Queued by hand so that the skin's chest sits in both places it can be in, the list in memory
    // and the stored one. Forgetting the skin has to clear both.
    _chests->PendingChests.push_back(classic);
    _chests->ForgetChestsOfSkin("CANARD");
    EXPECT_TRUE(_chests->PendingChests.empty());
    ASSERT_EQ(Stored().Size(), 1u) << "the chest granted now and shown later stays stored";
    EXPECT_EQ(Stored().At(0)["Id"].AsInt(), later->Id);
}

TEST_F(ChestsTest, AStoredListThatIsNotAnArrayIsSetAside) {
    Launch(/*withCards=*/false);
    Preferences::SetString(ChestsController::PendingKey, "{broken");
    EXPECT_FALSE(_chests->CheckAndShow());
    EXPECT_TRUE(WasLogged("the pending chests could not be read"));
    // The unreadable text is replaced by an empty list, so the next start can read it and new
    // chests can be added.
    EXPECT_EQ(Preferences::GetString(ChestsController::PendingKey), "[]");
}

TEST_F(ChestsTest, TheFirstCommonChestBringsCubbyAloneAndOtherChestsTheirCards) {
    Launch(/*withCards=*/true);
    // The first Common chest is a fixed gift: one new hero, equipped at once, counted as a single
    // card. Its taps exist but carry no cards.
    const auto first = _cards->GenerateChest(CharacterRarityType::Common, false, {}, false);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Characters.size(), 1u);
    EXPECT_EQ(first->Characters[0].Character->Id(), "cubby_char");
    EXPECT_TRUE(first->Characters[0].IsNew && first->Characters[0].AutoEquip);
    EXPECT_EQ(first->Cards, 1);
    for (const PowersChestTapModel& tap : first->Upgrades) {
        EXPECT_EQ(tap.CardCount, 0);
    }

    // A Rare chest is never the first one.
    const auto rare = _cards->GenerateChest(CharacterRarityType::Rare, false, {}, true);
    ASSERT_TRUE(rare);
    // 70 is the second entry of the shipped start counts, the one for Rare, and not the 50 set in
    // code.
    EXPECT_EQ(rare->Cards, 70);
    EXPECT_EQ(rare->Obtention, Obtention::Paid);
    EXPECT_EQ(rare->Upgrades.size(), 5u);
    EXPECT_TRUE(rare->HasNewCharacter) << "no Rare hero is owned yet";
    // The new hero stands last in the list, and the round-trip test below relies on back() in the
    // same way.
    EXPECT_TRUE(rare->Characters.back().IsNew);

    // A Classic chest is all about its skin: it carries the skin's id and has no upgrade taps.
    const auto classic = _cards->GenerateChest(CharacterRarityType::Classic, false, "CANARD", false);
    ASSERT_TRUE(classic);
    EXPECT_EQ(classic->ClassicSkinId, "CANARD");
    EXPECT_TRUE(classic->Upgrades.empty());
}

TEST_F(ChestsTest, ACachedChestServesOnlyItsOwnPrizeAndSurvivesTheRoundTrip) {
    Launch(/*withCards=*/true);
    auto content = _cards->GenerateChest(CharacterRarityType::Rare, true, {}, false);
    ASSERT_TRUE(content);
    // The content and the id of its prize are stored separately, and both are needed: the cached
    // chest is handed out only when the requested id equals the stored one.
    _cards->SetCachedChestJson(JsonSerializer::Serialize(*content));
    _cards->SetCachedChestPrizeId(7);
    const auto cached = _cards->TryGetCachedChest(7);
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->Characters.size(), content->Characters.size());
    // Compares the heroes themselves and not their ids, so reading the JSON back has to lead to
    // the same hero.
    EXPECT_EQ(cached->Characters.back().Character, content->Characters.back().Character);
    EXPECT_EQ(cached->Upgrades[2].CardCount, content->Upgrades[2].CardCount);

    // While prize 7 is still to be shown, its chest is not stale: it is kept for it, and nothing is logged.
    _chests->Save({MakeRef<ChestPrize>(7, Rare, 0, 0, "", 0)});
    EXPECT_FALSE(_cards->TryGetCachedChest(8));
    EXPECT_FALSE(WasLogged("cache mismatch"));
    // Saving an empty list means prize 7 is no longer waiting. The same request for prize 8 now
    // finds the cached chest stale and logs it.
    _chests->Save({});
    EXPECT_FALSE(_cards->TryGetCachedChest(8));
    EXPECT_TRUE(WasLogged("cache mismatch (requested prizeId=8, cached prizeId=7)"));
}

TEST_F(ChestsTest, FallbacksAndStartCountsFollowTheirTables) {
    Launch(/*withCards=*/true);
    const std::pair<ChestType, int> fallbacks[] = {{Coins, 600}, {Gems, 60}, {RareNewChar, 2000}, {Classic, 2500}};
    for (const auto& [type, coins] : fallbacks) {
        EXPECT_EQ(_cards->GetChestFallbackCurrency(type).Quantity, coins) << static_cast<int>(type);
    }
    // Out-of-range rarities are clamped to the ends of the shipped start counts, 240 and 10.
    EXPECT_EQ(_cards->GetMinimalCardCountForRarity(7), 240);
    EXPECT_EQ(_cards->GetMinimalCardCountForRarity(-1), 10);
}

TEST_F(ChestRules, AGemsChestShowsTwoChipsThatStepAway) {
    // The view is wired by hand, without a prefab. Entries of _chips and _chipsImages at one index
    // must belong to the same node.
    Node& root = Node::Create("Chips");
    auto& chips = root.Add<ChestsChipsView>();
    for (int i = 0; i < 3; ++i) {
        Node& chip = root.CreateChild("Chip");
        chips._chips.push_back(chip);
        chips._chipsImages.push_back(&chip.Add<Image>());
    }
    for (int i = 0; i < 4; ++i) {
        chips._chipsOverlay.push_back(root.CreateChild("Overlay"));
    }
    chips._gemsSprite = "gem";
    chips.Init(Gems);
    // Three chips are available but gems use two, so index 1 is on and index 2 off. Two steps then
    // account for both.
    EXPECT_TRUE(chips._chips[1]->ActiveSelf());
    EXPECT_FALSE(chips._chips[2]->ActiveSelf());
    EXPECT_FALSE(chips._chipsOverlay[0]->ActiveSelf());
    chips.Step();
    chips.Step();
    EXPECT_EQ(chips.Steps(), 2);
}

} // namespace

} // namespace Corvel
