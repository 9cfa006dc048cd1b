#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "journeys/HomeJourney.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

/// The weekly missions in place of the daily ones, open from the first game, on a Monday.
class WeeklyMissionsJourney : public HomeJourney {
protected:
    WeeklyMissionsJourney() { ConfigureVariant("weekly-missions"); }

    static Handle<MissionsScreenView> Screen() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<MissionsScreenView>();
    }

    static Handle<MissionDayModel> Today() {
        return ServiceController::Get<WeeklyMissionsController>()->State()->GetCurrentDay();
    }

    /// The rows sort after each claim, and touches wait for them.
    void AwaitSorting() {
        for (int step = 0; step < 40 && Screen() && Screen()->IsSorting(); ++step) {
            _game->Wait(0.25f);
        }
    }

    void Reopen() {
        Tap("Bar/Home");
        Tap("Bar/Missions");
    }
};

TEST_F(WeeklyMissionsJourney, TheTabShowsTheWeekAndClaimsPayTheMissionsAndTheDay) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Shows("Weekly missions") && Shows("Monday") && Shows("0 / 4"));
    Look("week");

    const auto day = Today();
    ASSERT_EQ(day->Missions.size(), 4u);
    const auto first = day->Missions[0];
    first->SetCompleted();
    Reopen();
    // The completion banner holds the screen's touches while it shows.
    _game->Wait(4.f);
    Look("complete");
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    Tap("Slot0/Content/Default/Row/ClaimButton");
    EXPECT_TRUE(first->IsClaimed());
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + first->PrizeCurrency()->Quantity);
    EXPECT_TRUE(Reaches("1 / 4"));
    AwaitSorting();
    Look("sorted");

    for (const auto& mission : day->Missions) {
        mission->SetCompleted();
    }
    Reopen();
    _game->Wait(8.f);
    for (int claimed = 1; claimed < 4; ++claimed) {
        Tap("Slot0/Content/Default/Row/ClaimButton");
        EXPECT_TRUE(Reaches(std::to_string(claimed + 1) + " / 4"));
        AwaitSorting();
    }
    EXPECT_TRUE(day->IsClaimable());
    Look("claimable");
    const auto gems = Gems();
    Tap("DayPrize/Panel/Row/ClaimDay");
    _game->Wait(1.f);
    EXPECT_TRUE(day->IsClaimed());
    EXPECT_EQ(Gems(), gems + 5);
    // Monday claimed on a Monday: the week waits for Tuesday.
    EXPECT_EQ(Today(), day);
    Look("claimed");
}

TEST_F(WeeklyMissionsJourney, ADayTapNamesWhatToDoFirst) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    Tap("Day3/Cell");
    EXPECT_TRUE(Reaches("Thursday's missions are not here yet"));
    Look("locked");
    Tap("Day0/Cell");
    EXPECT_TRUE(Reaches("Finish Monday's missions first"));
}

} // namespace

} // namespace Corvel
