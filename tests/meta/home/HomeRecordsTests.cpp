/*
 * Exercises the home screen's record keeping: best score, play time, rating prompts and feature
 * requirements. The services are started by hand and then fed with EventBus signals or simulated
 * time. The tests read the result from the service, its model or its static methods.
 */
#include "chests/ChestType.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "engine/object/Object.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "features/FeatureTest.h"
#include "features/SerializableSystemType.h"
#include "meta/home/AppRateController.h"
#include "meta/home/availability/AllFeaturesEnabledCondition.h"
#include "meta/home/config/AppRateConfig.h"
#include "meta/home/statistics/PlaytimeController.h"
#include "meta/home/statistics/StatisticsController.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvel {

namespace {

class HomeRecords : public FeatureTest {
protected:
    // Runs the initialisation that a service needs before use. The caller holds the returned Ref
    // for as long as it uses the service, even where it calls only static methods.
    template <class Service>
    static Ref<Service> Start() {
        const Ref<Service> service = MakeRef<Service>();
        service->OnServiceInitialize();
        return service;
    }
};

TEST_F(HomeRecords, TheBestScoreShowsAtOnceButIsKeptOnlyByAFinishedMatch) {
    const auto statistics = Start<StatisticsController>();
    statistics->Model.SetBestScore(40.5f);
    int improvements = 0;
    EventBus::BestScoreImproved.Subscribe(statistics.Get(), [&improvements] { ++improvements; });
    // The stored best is 40.5, so 12 changes nothing. The other three are each a new best, yet
    // only two improvements are announced; 41.2 and 41.9 share the whole percent 41.
    for (const float percent : {12.f, 41.2f, 41.9f, 42.f}) {
        statistics->SetBestScore(percent);
    }
    EXPECT_EQ(improvements, 2);
    EXPECT_EQ(statistics->BestScore(), 42.f);

    // A new match falls back to the stored 40.5, because the 42 was never confirmed by a finished
    // match.
    EventBus::FireGameStartedAllModes(GameMode::Default);
    EXPECT_EQ(statistics->BestScore(), 40.5f);
    statistics->SetBestScore(99.5f);
    EventBus::FireCoreMatchFinished(99);
    EXPECT_EQ(statistics->Model.BestScore(), 99.5f);
    EventBus::FireCoreMatchFinished(100);
    EXPECT_EQ(statistics->Model.InstantWins(), 1);
}

TEST_F(HomeRecords, PlayTimeGrowsInWholeSteps) {
    Node::Create("Playtime").Add<PlaytimeController>().OnServiceInitialize();
    // The last 5 of the 95 seconds do not fill a step and stay uncounted.
    RunSeconds(95.f);
    EXPECT_EQ(PlaytimeDataModel::Instance().TotalPlaytimeInSeconds(), 90);
}

TEST_F(HomeRecords, TheRatingIsAskedForAtFirstAndThenAfterEveryThirdCountry) {
    const auto rating = Start<AppRateController>();
    EXPECT_FALSE(AppRateController::Prompt(AppRatePlacement::game_finished));
    std::string prompts;
    for (int country = 0; country < 11; ++country) {
        // The prompt is tried before the country is completed, so the first one comes with no
        // country done. The next follow after 3 and 6 countries, and after 9 there is none: three
        // prompts are the limit here.
        prompts += AppRateController::Prompt(AppRatePlacement::chest_opened) ? 'x' : '-';
        EventBus::FireCountryComplete(nullptr);
    }
    EXPECT_EQ(prompts, "x--x--x----");
}

TEST_F(HomeRecords, OnlyFreeChestsOfTheRightKindCountTowardsARating) {
    AppRateConfig& config = FeatureManager::Configuration().AppRate.Config();
    config.InitialDelay = 5;
    config.RepeatType = RateTriggerType::chest_classic;
    const auto rating = Start<AppRateController>();
    // The first chest is paid and the second is of another kind, so only the third adds a tick.
    EventBus::FireCharacterChestOpened(ChestType::Classic, "", /*isPaid=*/true);
    EventBus::FireCharacterChestOpened(ChestType::Rare, "", /*isPaid=*/false);
    EventBus::FireCharacterChestOpened(ChestType::Classic, "", /*isPaid=*/false);
    EXPECT_EQ(AppRateController::Ticks(), 1);
}

TEST_F(HomeRecords, AListOfRequirementsNeedsEveryFeatureAndAtLeastOne) {
    const auto condition = MakeRef<AllFeaturesEnabledCondition>();
    // An empty list counts as not available, unlike a plain "all of" check, which nothing can
    // fail.
    EXPECT_FALSE(condition->IsAvailable());
    condition->Requirements.push_back({SerializableSystemType::Of(typeid(AppRateConfig))});
    EXPECT_TRUE(condition->IsAvailable());
    condition->Requirements.push_back({SerializableSystemType{"NoSuchFeature"}});
    EXPECT_FALSE(condition->IsAvailable());
}

} // namespace

} // namespace Corvel
