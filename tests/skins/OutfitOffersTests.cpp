#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/EconomyController.h"
#include "engine/data/Preferences.h"
#include "skins/SkinNotificationController.h"
#include "skins/SkinsTest.h"
#include "skins/achievements/PassiveDailyCheck.h"
#include "skins/achievements/SkinAchievement.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "skins/outfits/SkinOutfitData.h"

#include <cstdlib>
#include <ctime>
#include <set>

namespace Corvel {

namespace {

constexpr std::string_view InstanceKey = "Quorvin.Opti.CharacterOutfits.LastInstanceId";

class OutfitOffers : public SkinsTest {
protected:
    OutfitOffers() { VandorStorage::Initialize(); }

    void Launch() {
        Start();
        ServiceController::Register(MakeRef<EconomyController>());
        const auto videos = MakeRef<CharacterPowersRVManager>();
        ServiceController::Register(videos);
        _outfits = _services->Add<CharacterOutfitsController>();
        ServiceController::Register(_outfits);
        RunFrames(1);
    }

    /// The outfits that an offer may be drawn from, for heroes of level 1.
    void Own(std::initializer_list<const char*> heroes) {
        for (const char* id : heroes) {
            _characters->GetCharacterById(id)->SetInternalLevel(1.f);
        }
    }

    Handle<CharacterOutfitsController> _outfits;
};

TEST_F(OutfitOffers, AReductionRoundsHalvesToTheEvenNeighbour) {
    const std::pair<int, int> cases[] = {{150, 128}, {50, 42}, {30, 26}, {1000, 850}};
    for (const auto& [full, reduced] : cases) {
        EXPECT_EQ(CharacterOutfitsController::DiscountedQuantity(full, 0.15f), reduced) << full;
    }
}

TEST_F(OutfitOffers, NoWeekHasStartedOnAFreshInstall) {
    Launch();
    Own({"cubby_char"});
    EXPECT_FALSE(_outfits->GetOutfitToOffer(/*generateNew=*/true));
    EXPECT_FALSE(_outfits->ShouldShowOutfitNotification());
}

TEST_F(OutfitOffers, AWeeksOfferIsALockedOutfitOfAnOwnedHeroAndSurvivesARestart) {
    VandorStorage::SetInt(InstanceKey, 3);
    Launch();
    EXPECT_FALSE(_outfits->GetOutfitToOffer(true));
    Own({"cubby_char"});
    const auto offer = _outfits->GetOutfitToOffer(true);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->Skin->Id(), "cubby_view");
    EXPECT_FALSE(offer->Outfit->IsUnlocked);
    EXPECT_EQ(offer->DiscountPercentage, 15);
    // Until an outfit is bought, every new offer is one video.
    EXPECT_TRUE(offer->IsFree());
    EXPECT_TRUE(_outfits->ShouldShowOutfitNotification());
    const std::string offered = offer->Outfit->Id;

    Launch();
    Own({"cubby_char"});
    const auto again = _outfits->GetOutfitToOffer(false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Outfit->Id, offered);

    _outfits->OnBuy({again->Skin, again->Outfit});
    EXPECT_FALSE(_outfits->GetOutfitToOffer(false));
    EXPECT_EQ(CharacterOutfitPersistentData::LastEndedOfferId(), 3);
    EXPECT_EQ(ServiceController::Get<CharacterPowersRVManager>()->OutfitDealIndex(), 1);

    // The next week offers again, at its reduced price.
    VandorStorage::SetInt(InstanceKey, 4);
    const auto next = _outfits->GetOutfitToOffer(true);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->IsFree());
    EXPECT_EQ(next->Price.Quantity,
              CharacterOutfitsController::DiscountedQuantity(next->OriginalPrice.Quantity, 0.15f));
}

TEST_F(OutfitOffers, AnOutfitOfAHiddenTestingLayerIsNeverOffered) {
    VandorStorage::SetInt(InstanceKey, 3);
    Features().CharacterOutfits.Config().OutfitTestingLayers = {0};
    Launch();
    Own({"cubby_char", "dotti_char", "pengu_char", "kraby_char"});
    for (int draw = 0; draw < 30; ++draw) {
        const auto offer = _outfits->GetOutfitToOffer(true);
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->Outfit->TestingLayer, SkinOutfitTestingLayer::Layer0);
    }
}

TEST_F(OutfitOffers, ANewOfferNeverRepeatsTheOutfitOfferedLast) {
    VandorStorage::SetInt(InstanceKey, 3);
    Launch();
    Own({"cubby_char", "dotti_char", "pengu_char", "kraby_char"});
    std::string last = _outfits->GetOutfitToOffer(true)->Outfit->Id;
    std::set<std::string> offered{last};
    for (int draw = 0; draw < 30; ++draw) {
        const std::string next = _outfits->GetOutfitToOffer(true)->Outfit->Id;
        EXPECT_NE(next, last);
        EXPECT_EQ(CharacterOutfitPersistentData::GetLastOfferedOutfit(), next);
        offered.insert(last = next);
    }
    EXPECT_GT(offered.size(), 2u);
}

class SkinUnlocks : public SkinsTest {
protected:
    SkinUnlocks() { VandorStorage::Initialize(); }

    void Launch() {
        Start();
        _notifications = _services->Add<SkinNotificationController>();
        ServiceController::Register(_notifications);
        RunFrames(1);
    }

    Handle<SkinModel> Skin(std::string_view id) const { return _skins->GetSkinById(id); }

    Handle<SkinNotificationController> _notifications;
};

TEST_F(SkinUnlocks, QueuedSkinsAreSavedInOrderAndDequeuedTogether) {
    Launch();
    _notifications->NotifySkinUnlocked({Skin("cubby_view")}, false);
    _notifications->NotifySkinUnlocked({Skin("dotti_view"), /*showChallengeSource=*/false}, false);
    _notifications->NotifySkinUnlocked({Skin("cubby_view")}, false);
    EXPECT_EQ(
        VandorStorage::GetString(SkinNotificationController::PendingNotificationsKey),
        R"([{"SkinId":"cubby_view","ShowChallengeSource":true},{"SkinId":"dotti_view","ShowChallengeSource":false},)"
        R"({"SkinId":"cubby_view","ShowChallengeSource":true}])");

    Launch();
    ASSERT_EQ(_notifications->Pending().size(), 3u);
    _notifications->DequeueSkinGain(Skin("cubby_view"));
    ASSERT_EQ(_notifications->Pending().size(), 1u);
    EXPECT_EQ(_notifications->Pending().front().SkinId, "dotti_view");
}

TEST_F(SkinUnlocks, StaleOrUnreadableQueuesAreDropped) {
    VandorStorage::SetString(SkinNotificationController::PendingNotificationsKey,
                             R"([{"SkinId":"a_skin_that_is_gone","ShowChallengeSource":true}])");
    Launch();
    EXPECT_FALSE(_notifications->CheckAndShow());
    EXPECT_FALSE(VandorStorage::HasKey(SkinNotificationController::PendingNotificationsKey));

    VandorStorage::SetString(SkinNotificationController::PendingNotificationsKey, "[{oops");
    Launch();
    EXPECT_TRUE(TakeError("Invalid JSON"));
    EXPECT_TRUE(_notifications->Pending().empty());
}

TEST(SkinNotificationModels, AMergeQueuesTheOtherBehindAndShowsTheSourceOnlyIfBothDo) {
    SkinNotificationModel first(Handle<SkinModel>{}, true);
    first.Merge(SkinNotificationModel({Handle<SkinModel>{}, Handle<SkinModel>{}}, false));
    EXPECT_EQ(first.SkinQueue.size(), 3u);
    EXPECT_FALSE(first.ShowChallengeSource);
}

class Achievements : public SkinsTest {
protected:
    Achievements() { VandorStorage::Initialize(); }
};

TEST_F(Achievements, AValidatedOneStaysValidAndUnlocksItsSkinOnce) {
    Start();
    SkinAchievementKinds::KillXPlayer kills("kill_ten", _skins->GetSkinById("dotti_view"), "Beat ten players", 10,
                                            {AchievementKeys::Kill});
    kills.Initialize();
    kills.Initialize();
    EXPECT_EQ(kills.KeysString(), (std::vector<std::string>{"Kill", "Kill"}));
    EXPECT_EQ(kills.GetCurrentState(), 0);
    EXPECT_FALSE(kills.IsValid());
    EXPECT_EQ(kills.GetDescription(), "Beat ten players");

    kills.Validate();
    EXPECT_TRUE(kills.IsValidated());
    EXPECT_EQ(kills.GetCurrentState(), 10);
    EXPECT_TRUE(kills.IsValid());
    const std::string stamp = Preferences::GetString("kill_ten_v");
    kills.Validate();
    EXPECT_EQ(Preferences::GetString("kill_ten_v"), stamp);

    SkinAchievementKinds::MapXpc map("map_half", {}, "", 50, {});
    EXPECT_EQ(map.GetStringCurrentState(), "0,00%");
    EXPECT_FLOAT_EQ(map.GetPercent(), 0.f);
    SkinAchievementKinds::TimeOutsideZone away("away", {}, "", 30, {});
    EXPECT_EQ(away.GetStringCurrentState(), "0s");
}

TEST_F(Achievements, ADailyCheckCountsTheNextDayAndLetsTheSameDayBe) {
    Start();
    ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
    auto& check = _services->Add<PassiveDailyCheck>();
    ServiceController::Register(Handle<PassiveDailyCheck>(&check));
    // Its start was the first run, which only stores the time.
    ASSERT_TRUE(Preferences::HasKey(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTIONV2));
    const std::string first = Preferences::GetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTIONV2);
    check.CheckDailyReward();
    EXPECT_EQ(Preferences::GetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTIONV2), first);

    const DateTime yesterday = DateTime::Now().AddDays(-1);
    for (const DateTime last : {yesterday, yesterday.AddDays(-3)}) {
        Preferences::SetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTIONV2, std::to_string(last.ToBinary()));
        check.CheckDailyReward();
        EXPECT_NE(Preferences::GetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTIONV2),
                  std::to_string(last.ToBinary()));
    }

    // An older save's text is read once and forgotten.
    Preferences::SetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTION, "not a date");
    EXPECT_TRUE(check.GetLastTime().has_value());
    EXPECT_FALSE(Preferences::HasKey(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTION));
}

TEST_F(Achievements, ADailyCheckJudgesTheDayInUtcWhereverThePlayerIs) {
    // Ten hours behind UTC: the evening here is the next morning in UTC.
    setenv("TZ", "HST10", 1);
    tzset();
    TimeProvider::SetUseDebugDate(true);
    const DateTime evening(2027, 1, 4, 6, 0, 0, DateTimeKind::Utc);
    DebugTimeController::SetOffset(evening - DateTime::UtcNow());
    Start();
    ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
    auto& check = _services->Add<PassiveDailyCheck>();
    ServiceController::Register(Handle<PassiveDailyCheck>(&check));
    const auto stored = [] { return Preferences::GetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTIONV2); };
    const std::string first = stored();

    // Later on the same evening is the same day.
    DebugTimeController::SetOffset(evening.AddHours(1) - DateTime::UtcNow());
    check.CheckDailyReward();
    EXPECT_EQ(stored(), first);
    // The next evening is the next day.
    DebugTimeController::SetOffset(evening.AddDays(1) - DateTime::UtcNow());
    check.CheckDailyReward();
    EXPECT_NE(stored(), first);

    TimeProvider::SetUseDebugDate(false);
    DebugTimeController::SetOffset(TimeSpan());
    unsetenv("TZ");
    tzset();
}

} // namespace

} // namespace Corvel
