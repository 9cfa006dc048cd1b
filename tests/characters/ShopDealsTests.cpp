/*
 * Exercises the shop's deals against the shipped heroes and real controllers, so the expected
 * prices, weights and cooldowns come from the shipped config unless a test changes it. A fixture
 * registers the services, then each test calls the controllers directly and checks what they
 * return, hold or leave in VandorStorage. Time moves through DebugTimeController's offset, not by
 * waiting. A second Launch plays a restart: new controllers are registered over the same storage.
 * The last two tests call static layout functions and need no services.
 */
#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/CardsDealsController.h"
#include "characters/shop/CharacterPowersRVConfig.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "characters/shop/CharactersShopScreenView.h"
#include "characters/shop/ShopNotificationManager.h"
#include "characters/shop/items/CardOfferShopItem.h"
#include "characters/shop/items/ClassicChestDealItem.h"
#include "chests/PowersChestController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/EconomyController.h"
#include "engine/math/Random.h"
#include "powers/core/CharacterPowersConfig.h"
#include "skins/SkinsTest.h"

#include <set>

namespace Corvel {

namespace {

/// The shipped heroes, the economy, a debug clock and the deals, as the shop finds them.
class ShopDeals : public SkinsTest {
protected:
    // The clock offset is static, so it is cleared here; otherwise a test that moved the clock by
    // a day or a month would pass that shift on to the next one.
    ShopDeals() {
        VandorStorage::Initialize();
        TimeProvider::SetUseDebugDate(true);
        DebugTimeController::SetOffset({});
    }

    // May be called again within a test. Storage is left alone, so the new controllers find what
    // the old ones saved. Set the clock offset before the call if they are to start at another
    // time. _deals and _videos then point at the new controllers, but a service fetched by the
    // test itself must be fetched again.
    void Launch() {
        Start();
        ServiceController::Register(MakeRef<EconomyController>());
        ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
        ServiceController::Register(MakeRef<ShopNotificationManager>());
        ServiceController::Register(MakeRef<PowersChestController>());
        const auto deals = MakeRef<CardsDealsController>();
        ServiceController::Register(deals);
        _deals = deals;
        const auto videos = MakeRef<CharacterPowersRVManager>();
        ServiceController::Register(videos);
        _videos = videos;
        RunFrames(1);
    }

    // Keeps the order of the ids and does not check that a hero was found, so a mistyped id shows
    // up later, inside the controller under test.
    CharacterList Heroes(std::initializer_list<const char*> ids) const {
        CharacterList heroes;
        for (const char* id : ids) {
            heroes.push_back(_characters->GetCharacterById(id));
        }
        return heroes;
    }

    // A set drops order and duplicates: comparing with it ignores which slot a hero got, and its
    // size tells whether the heroes in the offers differ.
    static std::set<std::string> IdsOf(const std::vector<CharacterCardsOffer>& offers) {
        std::set<std::string> ids;
        for (const auto& offer : offers) {
            ids.insert(offer.CharacterId);
        }
        return ids;
    }

    Handle<CardsDealsController> _deals;
    Handle<CharacterPowersRVManager> _videos;
};

// cubby and dotti are Common, spook and cheery Rare, sandy Epic.
TEST_F(ShopDeals, TheFreeDealDrawsARarityByItsWeightAndKeepsTheWeights) {
    Launch();
    // The fixed seed keeps the sampled share the same from run to run.
    Random::Seed(7);
    int common = 0;
    constexpr int Draws = 2000;
    for (int draw = 0; draw < Draws; ++draw) {
        const auto deal = _deals->GenerateFreeDeal(Heroes({"cubby_char", "spook_char", "sandy_char"}));
        ASSERT_TRUE(deal);
        EXPECT_NE(deal->CharacterId, "sandy_char");
        common += deal->CharacterId == "cubby_char" ? 1 : 0;
    }
    // Weights 85 and 15 put Common near 0.85. Over 2000 draws the standard error is about 0.008,
    // so the allowed band of 0.83 to 0.89 leaves room for noise but still catches a wrong weight.
    EXPECT_NEAR(common / static_cast<float>(Draws), 0.86f, 0.03f);
    // The candidates changed what could be drawn, but the shared weights must stay as configured,
    // or each draw would skew the ones after it.
    EXPECT_EQ(CharactersManager::Config().FreeCardsRarityRates, (std::vector{85, 15, 0, 0}));

    // With no Common candidate the 85 must not be wasted on an empty rarity: Rare takes the whole
    // draw.
    const auto rare = _deals->GenerateFreeDeal(Heroes({"spook_char", "cheery_char"}));
    ASSERT_TRUE(rare);
    EXPECT_TRUE(rare->CharacterId == "spook_char" || rare->CharacterId == "cheery_char");
    EXPECT_EQ(rare->CardsCount, 1);
    EXPECT_EQ(rare->GemsCost, 0);

    // Epic weighs 0, so a list of Epic heroes alone yields no deal. The deal from the call before
    // must go as well, or the shop would go on offering a hero who is no longer a candidate.
    EXPECT_FALSE(_deals->GenerateFreeDeal(Heroes({"sandy_char"})));
    EXPECT_TRUE(_deals->OngoingFreeDeal().CharacterId.empty());
    EXPECT_EQ(VandorStorage::GetString(CardsDealsController::FreeDealKey), "");
}

TEST_F(ShopDeals, PaidOffersComeInTwosAndThreesPricedByRarity) {
    Launch();
    // Two candidates are the least a set of offers can be made from; a shorter list is a caller's
    // error and throws.
    EXPECT_THROW(_deals->GenerateCardOffers(Heroes({"cubby_char"})), std::invalid_argument);

    const auto two = _deals->GenerateCardOffers(Heroes({"cubby_char", "spook_char"}));
    EXPECT_EQ(IdsOf(two), (std::set<std::string>{"cubby_char", "spook_char"}));
    for (const auto& offer : two) {
        const bool isRare = offer.CharacterId == "spook_char";
        EXPECT_EQ(offer.CardsCount, isRare ? 75 : 100);
        EXPECT_EQ(offer.GemsCost, isRare ? 100 : 60);
    }
    // A third comes for a third candidate, and keeps the first two.
    const auto three = _deals->GenerateAdditionalOffer(Heroes({"cubby_char", "spook_char", "sandy_char"}));
    ASSERT_EQ(three.size(), 3u);
    // Redeemed marks go by slot index, so an offer already made has to keep its slot and its
    // content; the newcomer is appended as slot 2.
    EXPECT_EQ(three[0], two[0]);
    EXPECT_EQ(three[2].CharacterId, "sandy_char");

    // Drawn afresh, three candidates fill three slots in no promised order, hence the comparison
    // by set.
    const auto same = _deals->GenerateCardOffers(Heroes({"cubby_char", "spook_char", "sandy_char"}));
    EXPECT_EQ(IdsOf(same), (std::set<std::string>{"cubby_char", "spook_char", "sandy_char"}));
}

TEST_F(ShopDeals, AReshuffleBringsInTheHeroThatWasLeftOut) {
    Launch();
    const auto four = Heroes({"cubby_char", "dotti_char", "spook_char", "cheery_char"});
    std::vector<CharacterCardsOffer> offers = _deals->GenerateCardOffers(four);
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(offers.size(), 3u);
        const std::set<std::string> before = IdsOf(offers);
        std::string leftOut;
        // Three different offers out of four heroes leave exactly one out, and the loop keeps the
        // id of the one missing from the set.
        for (const auto& hero : four) {
            leftOut = before.contains(hero->Id()) ? leftOut : hero->Id();
        }
        // The slot cycles through 0, 1, 2 while the mark alternates, so over six rounds each slot
        // is redrawn both with and without a purchase.
        _deals->MarkOfferRedeemed(round % 3, round % 2 == 0);
        offers = _deals->GenerateCardOffers(four);
        EXPECT_TRUE(IdsOf(offers).contains(leftOut)) << round;
        EXPECT_EQ(IdsOf(offers).size(), 3u);
        // A full draw forgets what was bought.
        EXPECT_FALSE(_deals->IsOfferRedeemed(round % 3));
    }
}

TEST_F(ShopDeals, OffersLastTheLocalDayAndSurviveARestartOnIt) {
    Launch();
    const auto offers = _deals->GenerateCardOffers(Heroes({"cubby_char", "spook_char"}));
    ASSERT_TRUE(_deals->OngoingCardOffers());
    Launch();
    ASSERT_TRUE(_deals->OngoingCardOffers());
    // Compares whole offers, so a restart may neither redraw the heroes nor change their counts or
    // prices.
    EXPECT_EQ(*_deals->OngoingCardOffers(), offers);
    EXPECT_TRUE(VandorStorage::GetString(CardsDealsController::CardOffersKey).starts_with("[{\"CharacterId\":"));

    // The running controller has to drop the offers by itself when the date changes, without a
    // restart.
    DebugTimeController::SetOffset(TimeSpan::FromDays(1));
    _deals->CheckOffersRefreshTime();
    EXPECT_FALSE(_deals->OngoingCardOffers());

    // Stored offers are read back only on the very date: the same day of the next month is not it.
    DebugTimeController::SetOffset({});
    _deals->GenerateCardOffers(Heroes({"cubby_char", "spook_char"}));
    // The shift is a real calendar month, such as 31 days from 10 March to 10 April, so the day
    // number matches and only the month differs. A fixed 30 days would miss the case.
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    DebugTimeController::SetOffset(now.AddMonths(1) - now);
    Launch();
    EXPECT_FALSE(_deals->OngoingCardOffers());
}

TEST_F(ShopDeals, ARedeemedSlotWaitsItsCooldownAndOnlyTheLeftOneTouchesTheBadge) {
    Launch();
    const auto badge = ServiceController::Get<ShopNotificationManager>();
    // A slot that was never redeemed reports the minimum date, which lies in the past for any
    // clock, so it counts as ready.
    EXPECT_EQ(_deals->GetRedeemDate(0), DateTime::MinValue());
    EXPECT_TRUE(badge->IsShopNotificationShown());

    // Slot 1 is not the left one: redeeming it neither hides the badge nor uses up the free deal,
    // while slot 0 below does both.
    _deals->GenerateFreeDeal(Heroes({"cubby_char"}));
    _deals->MarkDealRedeemed(1);
    EXPECT_TRUE(badge->IsShopNotificationShown());
    EXPECT_FALSE(_deals->OngoingFreeDeal().CharacterId.empty());

    // Taken before the redeem, so the wait can exceed 1440 minutes, one day, by the time that
    // passes between the calls; the one minute of tolerance covers that.
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    _deals->MarkDealRedeemed(0);
    EXPECT_FALSE(badge->IsShopNotificationShown());
    EXPECT_TRUE(_deals->OngoingFreeDeal().CharacterId.empty());
    const TimeSpan wait = _deals->GetRedeemDate(0) - now;
    EXPECT_NEAR(wait.TotalMinutes(), 1440.0, 1.0);
    // The stored date is a local one, which is negative in its saved form.
    EXPECT_TRUE(VandorStorage::GetString("cp_deal_nt_0").starts_with("-"));

    // 1.01 days is about 1454 minutes, some 14 past the cooldown, which keeps the check clear of
    // the exact limit.
    DebugTimeController::SetOffset(TimeSpan::FromDays(1.01));
    Launch();
    EXPECT_TRUE(ServiceController::Get<ShopNotificationManager>()->IsShopNotificationShown());
}

TEST_F(ShopDeals, EveryFourthOutfitOfferIsFreeOnceOneWasBought) {
    Launch();
    // Each list holds the expected answers of successive calls to ShouldNewOutfitBeFree, one call
    // for each new offer. A frequency of 4 frees the fourth and eighth offers after a purchase, 1
    // frees each of them, and 0 turns free offers off.
    struct Case {
        int frequency;
        std::vector<bool> newOffersBeforePurchase;
        std::vector<bool> newOffersAfterPurchase;
    };
    const Case cases[] = {
        {4, {true, true}, {false, false, false, true, false, false, false, true}},
        {1, {true, true}, {true, true, true}},
        {0, {false, false}, {false, false}},
    };
    for (const Case& each : cases) {
        // The streak outlives a case in storage, so it is deleted before the service is
        // initialized again; otherwise the second case would start from the first one's streak.
        VandorStorage::DeleteKey(CharacterPowersRVManager::OutfitDealStreakKey);
        Features().CharacterPowersRV.Config().OutfitDealFreq = each.frequency;
        _videos->OnServiceInitialize();
        // Asking repeatedly before a purchase does not use the free offer up: the answer stays the
        // same until an outfit is bought.
        for (const bool free : each.newOffersBeforePurchase) {
            EXPECT_EQ(_videos->ShouldNewOutfitBeFree(), free) << each.frequency;
        }
        _videos->HandleOutfitPurchased();
        EXPECT_EQ(_videos->OutfitDealIndex(), 1);
        // The offer drawn at the start was free, and a rebuilt one says so.
        EXPECT_EQ(_videos->ShouldCachedOutfitBeFree(), each.frequency >= 1) << each.frequency;
        // A second purchase with no new offer in between leaves the index at 1, so from there it
        // is the offers that move the streak.
        _videos->HandleOutfitPurchased();
        EXPECT_EQ(_videos->OutfitDealIndex(), 1);
        for (const bool free : each.newOffersAfterPurchase) {
            EXPECT_EQ(_videos->ShouldNewOutfitBeFree(), free) << each.frequency;
        }
    }
    // Without free offers only the first purchase moves the streak.
    EXPECT_EQ(VandorStorage::GetInt(CharacterPowersRVManager::OutfitDealStreakKey), 1);
}

TEST_F(ShopDeals, TheOffersMayBeReshuffledWhenOneWasBoughtOrThereIsRoom) {
    Launch();
    EXPECT_FALSE(_videos->CanRefreshCardOffers());
    for (const char* id : {"cubby_char", "spook_char"}) {
        _characters->GetCharacterById(id)->SetInternalLevel(1.f);
    }
    EXPECT_FALSE(_videos->CanRefreshCardOffers());
    // Two levelled heroes were not enough for a reshuffle, so this purchase alone allows it. The
    // mark is then taken back, so that the last check rests on four heroes for three slots.
    _deals->MarkOfferRedeemed(2, true);
    EXPECT_TRUE(_videos->CanRefreshCardOffers());
    _deals->MarkOfferRedeemed(2, false);
    for (const char* id : {"sandy_char", "dotti_char"}) {
        _characters->GetCharacterById(id)->SetInternalLevel(1.f);
    }
    EXPECT_TRUE(_videos->CanRefreshCardOffers());
}

TEST_F(ShopDeals, TheClassicChestsPriceMovesAlongItsOverrides) {
    Launch();
    const auto chests = ServiceController::Get<PowersChestController>();
    chests->ChestConfig().ClassicSkinChestSink = "co_70";
    chests->ChestConfig().ClassicSkinChestSinkOverrides = {"co_62", "", "co_65"};
    const std::pair<int, std::string_view> cases[] = {
        {0, "co_62"}, {1, "co_67"}, {2, "co_65"}, {3, "co_70"}, {7, "co_70"}};
    // The number of chests bought is the index into the overrides: 2 picks the third entry, co_65.
    // At 3 and 7 the list is used up and the base sink co_70 applies.
    for (const auto& [bought, id] : cases) {
        chests->SetClassicChestPurchaseCount(bought);
        EXPECT_EQ(CharactersShopScreenView::GetClassicSkinChestSinkId(), id) << bought;
    }
    // The count is still 7 from the last case, past the overrides, so with the base cleared the
    // built-in co_67 is what remains.
    chests->ChestConfig().ClassicSkinChestSink.clear();
    EXPECT_EQ(CharactersShopScreenView::GetClassicSkinChestSinkId(), "co_67");
}

TEST_F(ShopDeals, AVideoPaysForTheClassicChestOnlyWhenItIsOutOfReachAndSmall) {
    Launch();
    // Both conditions must hold: the balance is below the price, and the price is at most 40 GE or
    // 10000 CO, limits included. At 40 GE a balance of 39 gets the video, while 40 can simply pay.
    EXPECT_TRUE(ClassicChestDealItem::IsRvDealFor({Currency::GE, 40}, 39));
    EXPECT_FALSE(ClassicChestDealItem::IsRvDealFor({Currency::GE, 41}, 39));
    EXPECT_FALSE(ClassicChestDealItem::IsRvDealFor({Currency::GE, 40}, 40));
    EXPECT_TRUE(ClassicChestDealItem::IsRvDealFor({Currency::CO, 10000}, 0));
    EXPECT_FALSE(ClassicChestDealItem::IsRvDealFor({Currency::CO, 10001}, 0));
}

TEST(ShopScreenLayout, TheHeaderWidensOnShortScreensAndHighlightsStartOutOfStep) {
    const Rect standard{0.f, 0.1f, 4.5f, 1.75f};
    // The first argument is the screen's width divided by its height. Of the widths checked here,
    // only the one at 1.5 leaves the standard 4.5, so both neighbours, 4/3 and 16/9, need checking
    // when the formula changes.
    const Rect square = CharactersShopScreenView::HeaderUvRect(4.f / 3.f, standard);
    EXPECT_FLOAT_EQ(square.x, 0.f);
    EXPECT_FLOAT_EQ(square.width, 4.5f);
    EXPECT_FLOAT_EQ(square.y, 0.1f);
    EXPECT_FLOAT_EQ(CharactersShopScreenView::HeaderUvRect(1.5f, standard).width, 4.f);
    EXPECT_FLOAT_EQ(CharactersShopScreenView::HeaderUvRect(16.f / 9.f, standard).width, 4.5f);
    EXPECT_FLOAT_EQ(CharactersShopScreenView::HeaderUvRect(2.2f, standard).y, 0.1f);

    // Even sections start at 1 s and odd ones at 2 s, plus 0.1 s for each earlier pair: section 3
    // gives 1 + 1 + 0.1 = 2.1. The loop runs to HighlightSectionsCount, so a new section needs an
    // entry here.
    const float firsts[] = {1.f, 2.f, 1.1f, 2.1f, 1.2f};
    for (int section = 0; section < CharactersShopScreenView::HighlightSectionsCount; ++section) {
        EXPECT_FLOAT_EQ(CharactersShopScreenView::HighlightDelay(section, false), firsts[section]);
    }
    EXPECT_FLOAT_EQ(CharactersShopScreenView::HighlightDelay(4, true), 0.8f);
}

TEST(ShopScreenLayout, ACardNarrowsToAnEdgeTwiceInAFlip) {
    const std::pair<float, float> widths[] = {{0.f, 1.f},   {0.25f, 0.f}, {0.5f, 1.f},
                                              {0.75f, 0.f}, {1.f, 1.f},   {2.f, 1.f}};
    // Width 0 is reached at a quarter and at three quarters, and a time past the end, such as 2,
    // stays at full width. The absolute tolerance matters at 0, where a relative float comparison
    // would reject a tiny rounding error.
    for (const auto& [time, width] : widths) {
        EXPECT_NEAR(CardOfferShopItem::FlipScaleX(time), width, 1e-6f) << time;
    }
}

} // namespace

} // namespace Corvel
