/*
 * Drives the running game through its shop, outfits and skin reveals by tapping node paths,
 * waiting, and then comparing what is on screen with what the controllers and storage hold.
 * OpenHome() starts the game, so whatever must be in place beforehand, such as the save folder or
 * the window size, is set ahead of it. Tests that need card offers or outfits unlock heroes next
 * and enter the shop after that, so the page opens on the new state. Balances are either read
 * before a purchase or set to a known figure, and the expected result is worked out from there.
 * The parameterised fixture at the end repeats the layout-sensitive paths in three window sizes.
 */
#include "characters/CharactersManager.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/shop/CardsDealsController.h"
#include "characters/shop/CharactersShopScreenView.h"
#include "characters/shop/ShopNotificationManager.h"
#include "characters/shop/items/CardFreeDealItem.h"
#include "characters/shop/items/CardOfferShopItem.h"
#include "characters/shop/items/ChestShopItem.h"
#include "chests/ChestsController.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Json.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "journeys/HomeJourney.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "meta/missions/RareSkinMission.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "skins/model/SkinModel.h"
#include "skins/notifications/SkinUnlockNotificationView.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/outfits/cards/CharacterInfosOutfitsView.h"
#include "skins/outfits/cards/OutfitsCardView.h"
#include "skins/outfits/cards/OutfitsPopoverView.h"
#include "skins/outfits/popup/OutfitsDealItemview.h"
#include "skins/outfits/popup/OutfitsPopupView.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace Corvel {

namespace {

// Storage key written by the outfit test before it enters the shop. The spelling has to stay
// exactly as the game reads it, or the deal that test waits for would not be there.
constexpr std::string_view OutfitInstanceKey = "Quorvin.Opti.CharacterOutfits.LastInstanceId";

class ShopJourney : public HomeJourney {
protected:
    // A failed ASSERT_TRUE leaves this helper, not the test that called it.
    void OpenShop() {
        Tap("Bar/Shop");
        _game->Wait(0.5f);
        ASSERT_TRUE(Shop());
    }

    // Looks the screen up anew on each call, so a test that leaves the shop and returns does not
    // hold on to an earlier handle. It is empty while another screen is current.
    static Handle<CharactersShopScreenView> Shop() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<CharactersShopScreenView>();
    }

    static std::int64_t Coins() { return CurrenciesController::GetCurrency(Currency::CO); }

    /// Heroes of two rarities, so that card offers can be drawn; selecting one discovers the powers.
    static void UnlockHeroes() {
        const auto characters = ServiceController::Get<CharactersManager>();
        // The order matters: cubby_char comes last and so remains the selected hero, and the
        // character screen journey later expects the hero it taps at home to have cubby_view's
        // outfits.
        for (const char* id : {"dotti_char", "spook_char", "pengu_char", "cubby_char"}) {
            characters->SelectCharacter(id);
        }
    }

    // Goes by way of home so that the shop is entered again and shows what changed in the
    // meantime. Tests also call it straight from home.
    void ReopenShop() {
        Tap("Bar/Home");
        _game->Wait(0.5f);
        OpenShop();
    }
};

TEST_F(ShopJourney, TheShopTabOpensItsDealsAndPacksAtTheTop) {
    OpenHome();
    OpenShop();
    // While a classic skin is left to win, the coins deal gives way to the classic chest.
    EXPECT_TRUE(Shows("Daily deals") && Shows("Free gift") && Shows("Classic chest"));
    EXPECT_TRUE(Shows("$2.99") && Shows("Coins"));
    // Powers are not discovered yet: no card offers, and no outfit of the week.
    EXPECT_FALSE(Shows("Hero cards"));
    // The deal's view exists even with nothing to offer, so its absence shows as an inactive node
    // and not as an empty handle.
    EXPECT_FALSE(Shop()->OutfitDeal()->Owner().ActiveSelf());
    Look("shop");
}

TEST_F(ShopJourney, TheHeadersPlusOpensTheShopAtItsGemsAndTheTabAtItsTop) {
    OpenHome();
    Tap("Wallet/GE/Plus");
    _game->Wait(1.f);
    ASSERT_TRUE(Shop());
    // The deals head the page, so their being out of sight is the sign that the plus scrolled down
    // to the gems and did not merely open the shop.
    EXPECT_FALSE(Shows("Daily deals"));
    EXPECT_TRUE(Shows("$2.99") && Shows("Gems"));
    Look("from-plus");

    // The second visit comes through the tab and must start at the top again, with the scroll
    // position of the first one forgotten.
    Tap("Bar/Home");
    OpenShop();
    EXPECT_TRUE(Shows("Daily deals"));
}

TEST_F(ShopJourney, TheFreeGiftPaysOnceAndThenCountsDown) {
    OpenHome();
    const auto badge = ServiceController::Get<ShopNotificationManager>();
    EXPECT_TRUE(badge->IsShopNotificationShown());
    OpenShop();
    // Read before the tap, so the gift is measured as a difference whatever the player starts
    // with: from 200 coins, both the first tap and the refused second one must leave 250.
    const std::int64_t coins = Coins();
    Tap("FreeDeal/Card");
    _game->Wait(1.5f);
    EXPECT_EQ(Coins(), coins + 50);
    EXPECT_FALSE(Shop()->LeftFreeDeal()->IsRedeemable());
    EXPECT_FALSE(badge->IsShopNotificationShown());

    Tap("FreeDeal/Card");
    EXPECT_TRUE(Reaches("Come back later!", 2.f));
    EXPECT_EQ(Coins(), coins + 50);
    Look("free-gift-waiting");

    // Entering the shop again shows that the wait belongs to the gift itself and does not end with
    // the visit in which it was taken.
    ReopenShop();
    EXPECT_FALSE(Shop()->LeftFreeDeal()->IsRedeemable());
}

TEST_F(ShopJourney, AGemPackIsBoughtThroughTheTestStore) {
    OpenHome();
    OpenShop();
    const std::int64_t gems = Gems();
    Tap("Gems/Grid/GemPack/Card");
    EXPECT_TRUE(Shows("Test store"));
    Look("test-store");
    // The card's tap brings up the test store, and the gems follow after this confirmation. With
    // 20 gems before, 150 are expected afterwards.
    Tap("Row/Buy");
    _game->Wait(2.f);
    EXPECT_EQ(Gems(), gems + 130);
}

TEST_F(ShopJourney, CoinPacksCostGemsAndAShortfallSaysSo) {
    OpenHome();
    // The amount is chosen for both halves of the test: the first pack costs 50 and leaves 50, and
    // the second must cost more than that for the shortfall to appear. A change of pack prices has
    // to keep this so.
    CurrenciesController::SetCurrency(Currency::GE, 100, /*broadcast=*/true);
    OpenShop();
    const std::int64_t coins = Coins();
    // Besides bringing up the coin packs, this gives the overlap check below a page that has
    // really moved under the header.
    Shop()->ScrollToCurrency(Currency::CO);
    _game->Wait(1.f);
    Look("coin-packs");
    // The page scrolls away under the currency header, never through its counters.
    const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
    for (const CanvasSighting& counter : texts) {
        if (counter.path.starts_with("UI/Header/")) {
            for (const CanvasSighting& text : texts) {
                // A text can fail here only if its path runs through the shop's page. The header's
                // own texts, compared with themselves and each other, pass on the first half of
                // the condition.
                EXPECT_TRUE(text.path.find("/CharactersShop/") == std::string::npos ||
                            !text.rect.Overlaps(counter.rect))
                    << text.path;
            }
        }
    }
    Tap("Coins/Grid/CoinPack/Card");
    _game->Wait(1.5f);
    EXPECT_EQ(Gems(), 100 - 50);
    EXPECT_GT(Coins(), coins);

    Tap("Coins/Grid/CoinPack[1]/Card");
    // Either form of the message will do, the popup or the plain text. What must hold in both
    // cases is the next line: the refused purchase takes no gems, so 50 remain.
    EXPECT_TRUE(CurrentPopup() == "NotEnoughPopUpView" || Shows("Not enough gems"));
    EXPECT_EQ(Gems(), 100 - 50);
}

TEST_F(ShopJourney, DiscoveredPowersBringTheDaysCardOffers) {
    OpenHome();
    UnlockHeroes();
    // Enough for the purchase below, and a round figure to subtract the offer's price from.
    CurrenciesController::SetCurrency(Currency::GE, 1000, /*broadcast=*/true);
    ReopenShop();
    EXPECT_TRUE(Shows("Hero cards"));
    const auto& cards = Shop()->CardOffersSection()->OfferItems();
    // Fatal, because the cards are indexed right after. The middle one is not required to be
    // active, which is why the loop further down skips hidden cards.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_TRUE(cards[0]->Owner().ActiveSelf() && cards[2]->Owner().ActiveSelf());
    // The free gift is a hero's card now. It and each card offer show the hero's class on a disc in the card's top
    // left corner.
    EXPECT_TRUE(Shop()->LeftFreeDeal()->CharacterId().has_value());
    // The corners are used by index: 0 for the left edge, 1 for the top and 2 for the right. The
    // card is taken to be the badge's direct parent, so wrapping the badge in another node would
    // make these checks measure the wrapper instead.
    const auto expectClassInCorner = [](const Node& item) {
        const auto images = item.GetAllInChildren<Image>();
        const auto badge = std::ranges::find_if(
            images, [](const Handle<Image>& image) { return image->Owner().Name() == "ClassBadge"; });
        // Stops the lambda before the iterator is dereferenced, and names the item that has no
        // badge.
        ASSERT_NE(badge, images.end()) << item.Name();
        EXPECT_TRUE((*badge)->GetSprite());
        const auto badgeCorners = RectTransform::Of((*badge)->Owner()).WorldCorners();
        const auto cardCorners = RectTransform::Of((*badge)->Owner()).ParentRect()->WorldCorners();
        EXPECT_GE(badgeCorners[0].x, cardCorners[0].x);
        EXPECT_LE(badgeCorners[1].y, cardCorners[1].y);
        // On a card reaching from x 100 to x 300 the middle is 200, so the badge must end at 200
        // or before.
        EXPECT_LE(badgeCorners[2].x, (cardCorners[0].x + cardCorners[2].x) / 2.f) << "clear of the portrait's middle";
    };
    expectClassInCorner(Shop()->LeftFreeDeal()->Owner());
    for (const auto& card : cards) {
        if (card->Owner().ActiveSelf()) {
            expectClassInCorner(card->Owner());
        }
    }
    Look("card-offers");

    // Copied before the purchase, together with the hero's card count, so that the later checks
    // compare with the offer as it was bought. The path tapped below has no index and so means the
    // first card, the same as cards[0] and offer 0 of the controller.
    const CharacterCardsOffer offer = cards[0]->CardOffer();
    const int before = ServiceController::Get<CharactersManager>()->GetCharacterCardCount(offer.CharacterId);
    Tap("CardOffers/Row/CardOffer/Card/Front/Box");
    _game->Wait(1.f);
    EXPECT_EQ(Gems(), 1000 - offer.GemsCost);
    EXPECT_EQ(ServiceController::Get<CharactersManager>()->GetCharacterCardCount(offer.CharacterId),
              before + offer.CardsCount);
    EXPECT_FALSE(cards[0]->IsRedeemable());
    EXPECT_TRUE(ServiceController::Get<CardsDealsController>()->IsOfferRedeemed(0));

    // A bought offer only says so.
    Tap("CardOffers/Row/CardOffer/Card/Front/Box");
    EXPECT_TRUE(Reaches("Already purchased!", 2.f));
    // The refused tap must not charge a second time.
    EXPECT_EQ(Gems(), 1000 - offer.GemsCost);

    // A video reshuffles the day's offers, and every card can be bought again.
    Tap("Refresh");
    ASSERT_TRUE(
        _game->WaitUntil([] { return !ServiceController::Get<CardsDealsController>()->IsOfferRedeemed(0); }, 30.f));
    // The wait above watches the controller; this one lets the cards on screen follow before they
    // are asked and pictured.
    _game->Wait(1.5f);
    EXPECT_TRUE(cards[0]->IsRedeemable());
    Look("card-offers-reshuffled");
}

TEST_F(ShopJourney, AHighlightedHeroChestHopsAndComesBackToItsPlace) {
    OpenHome();
    UnlockHeroes();
    ReopenShop();
    const auto chests = Shop()->Owner().GetAllInChildren<ChestShopItem>();
    ASSERT_EQ(chests.size(), 4u);
    // The height of every piece of every chest: the icon and the cards bubble hop when highlighted.
    const auto heights = [&] {
        std::vector<float> found;
        // A lambda cannot name itself, so it is handed itself as self, and the explicit void
        // return type is what lets it call itself before its body is complete. Parents come before
        // their children in a fixed order, so an index means the same piece in every sample while
        // the tree keeps its shape.
        const auto collect = [&](const auto& self, Node& node) -> void {
            found.push_back(RectTransform::Of(node).AnchoredPosition().y);
            for (const Ref<Node>& child : node.Children()) {
                self(self, *child);
            }
        };
        for (const Handle<ChestShopItem>& chest : chests) {
            collect(collect, chest->Owner());
        }
        return found;
    };
    // Both bounds start from the chests at rest, so the resting height is always part of the range
    // measured.
    std::vector<float> lowest = heights();
    std::vector<float> highest = lowest;
    // The screen highlights a chest every few seconds by itself; here every one of them, twice over.
    for (int round = 0; round < 2; ++round) {
        for (const Handle<ChestShopItem>& chest : chests) {
            // The chests are started together and then sampled for 15 times 0.1 seconds before the
            // second round. That round is what reveals a piece that landed off its place, since
            // its next hop starts from there.
            chest->Highlight();
        }
        for (int sample = 0; sample < 15; ++sample) {
            _game->Wait(0.1f);
            const std::vector<float> now = heights();
            // A piece added or removed would shift the indexes and set the heights of different
            // pieces against each other.
            ASSERT_EQ(now.size(), lowest.size());
            for (std::size_t i = 0; i < now.size(); ++i) {
                lowest[i] = std::min(lowest[i], now[i]);
                highest[i] = std::max(highest[i], now[i]);
            }
        }
    }
    // No piece strays further than the highest hop from where it stands.
    constexpr float HighestHop = 15.f;
    for (std::size_t i = 0; i < lowest.size(); ++i) {
        // The spread covers movement both up and down. A piece resting at 20 and rising to 35
        // spreads 15 and passes; had it landed at 23 and hopped again to 38, the spread would be
        // 18 and fail. The extra hundredth allows for rounding.
        EXPECT_LE(highest[i] - lowest[i], HighestHop + 0.01f) << "piece " << i;
    }
}

TEST_F(ShopJourney, TheOutfitOfTheWeekOpensItsPopupAndIsWornOnceBought) {
    OpenHome();
    UnlockHeroes();
    // Stored before the shop is entered, because the deal is expected to be there as soon as the
    // page opens.
    VandorStorage::SetInt(OutfitInstanceKey, 7);
    ReopenShop();
    const Handle<OutfitsDealItemview> deal = Shop()->OutfitDeal();
    ASSERT_TRUE(deal->Owner().ActiveSelf());
    ASSERT_TRUE(deal->Offer().has_value());
    // A copy, so the outfit and its skin are still at hand after the purchase has ended the offer
    // and the shop has given way to home.
    const auto offer = *deal->Offer();
    Look("outfit-deal");

    // Returns the top and bottom of the first button whose path ends as asked, from a rect of x,
    // y, width and height with y growing downwards. A rect of 20, 700, 200, 40 gives 700 and 740;
    // no match gives -1 twice.
    const auto bounds = [this](std::string_view ending) {
        const Json ui = _game->Ui();
        for (const Json& button : ui["buttons"].Items()) {
            if (button["path"].AsString().ends_with(ending)) {
                const Json& rect = button["rect"];
                return std::pair{rect.At(1).AsFloat(), rect.At(1).AsFloat() + rect.At(3).AsFloat()};
            }
        }
        return std::pair{-1.f, -1.f};
    };
    // Measured while the shop is in front, before the popup opens over it. The assertion that
    // follows rules out the -1 of a button not found.
    const float barTop = bounds("NavBar/Mover/Bar/Home").first;
    ASSERT_GT(barTop, 0.f);
    Tap("OutfitDeal/Box");
    _game->Wait(1.f);
    ASSERT_EQ(CurrentPopup(), "OutfitsPopupView");
    EXPECT_TRUE(Shows(offer.Outfit->Name()));
    // Its way out, under the panel, stands clear of the navigation bar.
    ASSERT_TRUE(Reaches("No, thanks", 3.f));
    EXPECT_LE(bounds("Outfits/Content/Panel/Decline").second, barTop);
    Look("outfit-popup");

    Tap("Buy");
    // The unlock is awaited first, then the popup closing by itself, then home coming up, each
    // with its own time limit. Only the first is fatal, as the rest follows from it.
    ASSERT_TRUE(_game->WaitUntil([&] { return offer.Outfit->IsUnlocked; }, 40.f));
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 10.f));
    EXPECT_EQ(CharacterOutfitPersistentData::GetCurrentOutfit(offer.Skin->Id()), offer.Outfit->Id);
    EXPECT_TRUE(_game->WaitUntil(
        [] { return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>()); },
        5.f));
    // Bought, the week's offer is over.
    EXPECT_FALSE(ServiceController::Get<CharacterOutfitsController>()->GetOutfitToOffer(false).has_value());
}

TEST_F(ShopJourney, AnUnlockedSkinWaitsForTheHomeScreenAndIsHandedToTheReveal) {
    OpenHome();
    const auto skins = ServiceController::Get<SkinController>();
    const auto notifications = ServiceController::Get<SkinNotificationController>();
    Handle<SkinModel> locked;
    for (const auto& skin : skins->AllSkinsIncludingNonPurchasable()) {
        // The last condition asks that looking the skin up by its id gives back this same model.
        // Without it, a model sharing its id with another could be chosen, and the id compared
        // below would not single it out.
        if (skin->IsLocked() && !skin->IsCharacterPowerSkin() && skins->GetSkinById(skin->Id()) == skin) {
            locked = skin;
            break;
        }
    }
    // With no fitting skin the handle stays empty, and the test ends here before it is used.
    ASSERT_TRUE(locked);
    skins->UnlockSkin(locked, "journey", {});
    ASSERT_EQ(notifications->Pending().size(), 1u);
    EXPECT_EQ(notifications->Pending().front().SkinId, locked->Id());
    // The waiting notice is kept in storage as well as in the list, and the end of the test
    // expects both to be gone once it has been handed over.
    EXPECT_TRUE(VandorStorage::HasKey(SkinNotificationController::PendingNotificationsKey));

    // Makes the home screen decide now what to show next, so the test does not depend on when it
    // would do so by itself.
    ServiceController::Get<HomeScreenAuthorityController>()->ForceAuthorityRun();
    _game->Wait(2.f);
    EXPECT_TRUE(notifications->Pending().empty());
    EXPECT_FALSE(VandorStorage::HasKey(SkinNotificationController::PendingNotificationsKey));
}

TEST_F(ShopJourney, ASkinWonByComingBackTheNextDayIsRevealedAtHome) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's save. The
    // folder is emptied first, as an id can come round again, and it is set before OpenHome() so
    // that the game starts from it.
    const fs::path save = fs::temp_directory_path() / fmt::format("corvel-next-day-{}", getpid());
    fs::remove_all(save);
    SetSaveFolder(save);
    OpenHome();
    const auto nextDaySkin = [] {
        const auto mission = ServiceController::Get<RareSkinsUnlockManager>()->GetMissionById("consecutive_1");
        return mission ? mission->Skin() : Handle<SkinModel>();
    };
    ASSERT_TRUE(nextDaySkin());
    // Only the id is carried across Stop(), as plain text. The second run is asked for its own
    // model by that id.
    const std::string skin = nextDaySkin()->Id();
    ASSERT_TRUE(nextDaySkin()->IsLocked());
    Stop();

    // The start of the next day finds the mission done: the skin is unlocked then, and the home reveals it.
    SetDate(DriveOptions().date.AddDays(1));
    Boot(1);
    // Polled while the game is still starting, hence TryGet and the check of each service before
    // its use. The prize must be set as well as the popup open, since the next line after the wait
    // reads it.
    const auto revealing = [] {
        const auto ui = ServiceController::TryGet<UIController>();
        const auto chests = ServiceController::TryGet<ChestsController>();
        return ui && ui->TryGetOpenPopup<PowersChestPopupView>() && chests && chests->CurrentPrize;
    };
    ASSERT_TRUE(_game->WaitUntil(revealing, 20.f));
    EXPECT_EQ(ServiceController::Get<ChestsController>()->CurrentPrize->Skin, skin);
    EXPECT_FALSE(ServiceController::Get<SkinController>()->GetSkinById(skin)->IsLocked());
    // The game is stopped before its save folder is removed, so that it is not left running on a
    // folder that is gone.
    Stop();
    fs::remove_all(save);
}

TEST_F(ShopJourney, TheOutfitsPanelWearsAnOwnedOutfitAndOffersTheOthers) {
    OpenHome();
    UnlockHeroes();
    // The character screen is where the panel lives; here the home screen stands in for it.
    Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Owner();
    const Ref<CharacterInfosOutfitsView> host = CharacterInfosOutfitsView::Build(screen, screen);
    int closed = 0;
    // Counts the signals instead of noting that one came, so that closing the panel once but
    // announcing it twice would fail at the end.
    host->Closed.Subscribe([&] { ++closed; });
    host->SetButtonState(/*visible=*/true, /*interactable=*/true, /*showNotification=*/false);
    const Handle<SkinModel> cubby = ServiceController::Get<SkinController>()->GetSkinById("cubby_view");
    host->Open(cubby);
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Cubby's outfits"));
    EXPECT_TRUE(Shows("1/3"));
    Look("outfits-panel");

    const auto& cards = host->Popover()->Cards();
    // The order of the cards is relied on: the first is the outfit already worn, which explains
    // the 1/3 above, and the second is the one too dear to buy.
    ASSERT_EQ(cards.size(), 3u);
    Tap("OutfitsPopover/Panel/Page/Scroll/Content/OutfitCard/Box");
    EXPECT_TRUE(Reaches("Already equipped!", 2.f));

    Tap("OutfitsPopover/Panel/Page/Scroll/Content/OutfitCard[1]/Box");
    _game->Wait(0.5f);
    ASSERT_EQ(CurrentPopup(), "OutfitsPopupView");
    // Without the week's offer the outfit has its full price, which is more than the player has.
    EXPECT_TRUE(Shows("12000"));
    Look("outfit-popup-full-price");
    // Short of coins, the popup gives way to the offer of the missing ones.
    Tap("Buy");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "NotEnoughPopUpView"; }, 3.f));
    // The detour through the missing coins must not have unlocked anything.
    EXPECT_FALSE(cards[1]->OutfitData()->IsUnlocked);
    // Once it closes, the same outfit comes back.
    ServiceController::Get<UIController>()->CloseCurrentPopup();
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "OutfitsPopupView"; }, 3.f));
    _game->Wait(0.5f);
    // Declining ends the chain: neither the outfit's popup nor the offer of coins may come back
    // after it.
    Tap("Decline");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f));

    host->Popover()->Close();
    _game->Wait(0.3f);
    EXPECT_EQ(closed, 1);
    // Closing hides the panel but keeps its node, which is why it can still be asked here.
    EXPECT_FALSE(host->Popover()->Owner().ActiveSelf());
}

TEST_F(ShopJourney, TheUnlockCardTellsWhereASkinComesFrom) {
    OpenHome();
    Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Owner();
    const Ref<SkinUnlockNotificationView> card = SkinUnlockNotificationView::Build(screen);
    const Ref<SkinUnlockPopupAchivementView> banner = SkinUnlockPopupAchivementView::Build(screen);
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->GetSkinById("dotti_view");
    card->Set(skin->Id(), Art::Get("mascot"));
    banner->Show("Paint half a country", /*isClassic=*/true);
    _game->Wait(1.2f);
    EXPECT_TRUE(Shows("Can be obtained from playground"));
    Look("skin-unlock-card");
    banner->Close(/*instant=*/false);
    // An ordinary close takes time, so it is given half a second. The instant one below is checked
    // with no wait in between: the position must be right as soon as the call returns, even on a
    // banner already closed.
    _game->Wait(0.5f);
    EXPECT_FALSE(banner->Owner().ActiveSelf());
    banner->Close(/*instant=*/true);
    // It is the banner's first child that moves, so the position is read there and not on the
    // banner itself.
    EXPECT_FLOAT_EQ(RectTransform::Of(banner->Owner().Child(0)).AnchoredPosition().x, -440.f);
}

/// The shop and the outfits panel as a player meets them, on a small and a tall screen.
class ShopSizesJourney : public ShopJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    // Set in the constructor, and so ahead of the OpenHome() that begins each test.
    ShopSizesJourney() { _screenSize = GetParam(); }

    // The size goes into the name so that the runs do not write over each other's pictures.
    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }

    /// How many buttons a finger can reach now have `fragment` in their path, each checked to lie whole inside the
    /// window.
    int CountButtonsInWindow(std::string_view fragment) const {
        // Held by value, because the whole description returned by Ui() is a temporary that ends
        // with this statement.
        const Json buttons = _game->Ui()["buttons"];
        int count = 0;
        for (const Json& button : buttons.Items()) {
            if (button["path"].AsString().find(fragment) == std::string::npos) {
                continue;
            }
            ++count;
            const Json& rect = button["rect"];
            // A rect is x, y, width and height. In a window 540 wide, a button at 10 with width
            // 520 ends at 530 and fits. The checks are not fatal, so one button outside still
            // leaves the count complete.
            EXPECT_GE(rect.At(0).AsFloat(), 0.f) << fragment;
            EXPECT_GE(rect.At(1).AsFloat(), 0.f) << fragment;
            EXPECT_LE(rect.At(0).AsFloat() + rect.At(2).AsFloat(), static_cast<float>(GetParam().x)) << fragment;
            EXPECT_LE(rect.At(1).AsFloat() + rect.At(3).AsFloat(), static_cast<float>(GetParam().y)) << fragment;
        }
        return count;
    }
};

TEST_P(ShopSizesJourney, TheCharacterScreensOutfitsButtonOpensThePanelOnScreen) {
    OpenHome();
    UnlockHeroes();
    _game->Wait(0.5f);
    Tap("Island/Character/Character");
    ASSERT_TRUE(_game->WaitUntil(
        [] {
            return static_cast<bool>(
                ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterInfosScreenView>());
        },
        5.f));
    _game->Wait(1.f);
    Shot("hero");
    // However wide the window, the hero's buttons keep to a phone's width in the middle.
    const float phoneWidth = std::min(static_cast<float>(GetParam().x), GetParam().y * 9.f / 16.f);
    int buttonWords = 0;
    const Json heroTexts = _game->Ui()["texts"];
    for (const Json& text : heroTexts.Items()) {
        // The prefix accepts both Equip and Equipped, whichever state the hero is in.
        if (text["text"].AsString() == "Upgrade" || text["text"].AsString().starts_with("Equip")) {
            ++buttonWords;
            const Json& rect = text["rect"];
            // In the 1920 by 1080 window a phone's width is 1080 * 9 / 16 = 607.5, so the words
            // must lie between 656.25 and 1263.75. In the two upright windows the width is the
            // whole window.
            EXPECT_GE(rect.At(0).AsFloat(), (GetParam().x - phoneWidth) / 2.f) << text["text"].AsString();
            EXPECT_LE(rect.At(0).AsFloat() + rect.At(2).AsFloat(), (GetParam().x + phoneWidth) / 2.f)
                << text["text"].AsString();
        }
    }
    // Makes sure the loop really found its words; with none matched, it would have checked
    // nothing.
    EXPECT_EQ(buttonWords, 2);
    Tap("Outfits/Button/Open");
    _game->Wait(0.6f);
    Shot("outfits");

    // Every card of the panel is a button that a finger reaches, whole, inside the window.
    EXPECT_EQ(CountButtonsInWindow("/OutfitCard"), 3);
    // However wide the window, the cards start under the panel's title, not at the window's edge.
    const Json ui = _game->Ui();
    // Stays negative if no title is found, which the assertion after the loop turns into a
    // failure.
    float titleLeft = -1.f;
    for (const Json& text : ui["texts"].Items()) {
        if (text["text"].AsString().ends_with("outfits")) {
            titleLeft = text["rect"].At(0).AsFloat();
        }
    }
    ASSERT_GE(titleLeft, 0.f);
    for (const Json& button : ui["buttons"].Items()) {
        // The other cards carry an index in their path, so this ending picks out the first one.
        // With a card 200 wide, its left edge may be up to 100 to either side of the title's.
        if (button["path"].AsString().ends_with("/OutfitCard/Box")) {
            EXPECT_NEAR(button["rect"].At(0).AsFloat(), titleLeft, button["rect"].At(2).AsFloat() / 2.f);
        }
    }

    // The gems outfit is within reach: bought, it is worn and counted.
    CurrenciesController::SetCurrency(Currency::GE, 500, /*broadcast=*/true);
    EXPECT_TRUE(Shows("1/3"));
    Tap("OutfitsPopover/Panel/Page/Scroll/Content/OutfitCard[2]/Box");
    _game->Wait(0.5f);
    ASSERT_EQ(CurrentPopup(), "OutfitsPopupView");
    Shot("outfit-popup");
    Tap("Buy");
    // Wearing it equips the hero; the celebration plays out and the player is back at the panel, on the same screen.
    _game->Wait(1.f);
    // The celebration plays inside the same popup, so it must still be open a second after the
    // purchase and then close with no further tap.
    ASSERT_EQ(CurrentPopup(), "OutfitsPopupView");
    Shot("outfit-celebration");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    _game->Wait(0.5f);
    const Handle<CharacterInfosScreenView> screen =
        ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterInfosScreenView>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Gems(), 500 - 150);
    const Handle<SkinModel> cubby = ServiceController::Get<SkinController>()->GetSkinById("cubby_view");
    EXPECT_TRUE(cubby->SkinOutfits()[2]->IsUnlocked);
    // Card, outfit and price belong together by position: index 2 is the card tapped above, and it
    // costs 150 of the 500 gems.
    EXPECT_EQ(CharacterOutfitPersistentData::GetCurrentOutfit(cubby->Id()), cubby->SkinOutfits()[2]->Id);
    EXPECT_EQ(ServiceController::Get<CharactersManager>()->GetSelectedCharacter()->Id(), "cubby_char");
    EXPECT_TRUE(Shows("2/3"));
    // Buying wears the outfit straight away, and that must not be taken for a tap on a card
    // already worn.
    EXPECT_FALSE(Shows("Already equipped!"));
    // The bought card is the only selected one.
    const auto cards = screen->Owner().GetAllInChildren<OutfitsCardView>();
    ASSERT_EQ(cards.size(), 3u);
    for (const Handle<OutfitsCardView>& card : cards) {
        // Comparing the two truth values catches both mistakes at once: a bought card left
        // unselected and another one still selected.
        EXPECT_EQ(card->IsSelected(), card->OutfitData()->Id == cubby->SkinOutfits()[2]->Id) << card->OutfitData()->Id;
    }
    Shot("outfit-bought");

    // The keys leave as the back arrow would: Escape closes the panel, then the hero's screen.
    _game->Press(Key::Escape);
    _game->Wait(0.6f);
    // With the panel closed none of its cards may remain within reach, while the hero's screen
    // stays. Only the next Escape leaves that screen.
    EXPECT_EQ(CountButtonsInWindow("/OutfitCard"), 0);
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterInfosScreenView>());
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil(
        [] { return !ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterInfosScreenView>(); }, 3.f));
}

TEST_P(ShopSizesJourney, TheDaysCardOffersFitTheWindow) {
    OpenHome();
    UnlockHeroes();
    ReopenShop();
    Shot("card-offers");
    // The fragment matches the cards with an index as well. Nothing is scrolled here, so all three
    // must be reachable, and whole, from the top of the page.
    EXPECT_EQ(CountButtonsInWindow("/Row/CardOffer"), 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopSizesJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}, Vector2Int{1920, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so a size is written as 540x960.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace

} // namespace Corvel
