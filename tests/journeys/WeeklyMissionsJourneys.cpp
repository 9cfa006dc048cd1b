#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/CurrencyAmount.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"
#include "meta/chapters/ui/ChaptersOverlayView.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "meta/missions/weekly/MissionsDaysListView.h"
#include "meta/missions/weekly/MissionsFooterButtonView.h"
#include "meta/missions/weekly/MissionsLevelEndView.h"
#include "meta/missions/weekly/MissionsListItemView.h"
#include "meta/missions/weekly/MissionsNotificationView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

    /// The rows sort after each claim's card has flown, and touches wait for them.
    void AwaitSorting() {
        const auto busy = [] { return Screen() && (Screen()->ClaimingMissionCount() > 0 || Screen()->IsSorting()); };
        for (int step = 0; step < 40 && busy(); ++step) {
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
    // The arrow under the strip points at Monday, at its full size.
    const auto arrow = Screen()->Owner().GetInChildren<MissionsPrizePanelArrowView>();
    const auto days = Screen()->Owner().GetInChildren<MissionsDaysListView>();
    const Handle<Node> monday = days ? days->Owner().Find("Day0/Cell") : nullptr;
    ASSERT_TRUE(arrow && monday);
    EXPECT_TRUE(arrow->Owner().ActiveInHierarchy());
    EXPECT_EQ(arrow->Owner().LocalScale().x, 1.f);
    EXPECT_NEAR(arrow->Owner().Position().x, monday->Position().x, 0.01f);
    Look("week");

    const auto day = Today();
    ASSERT_EQ(day->Missions.size(), 4u);
    const auto first = day->Missions[0];
    first->SetCompleted();
    Tap("Bar/Home");
    // The completion banner holds the screen's touches while it shows.
    _game->Wait(4.f);
    const auto tab = Scenes::FindFirst<MissionsFooterButtonView>();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsClaimable());
    Look("tab-claimable");
    Tap("Bar/Missions");
    Look("complete");
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);
    Tap("Slot0/Content/Default/Row/ClaimButton");
    EXPECT_TRUE(first->IsClaimed());
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + first->PrizeCurrency()->Quantity);
    // The row's card rises out of it, and the day's prize counts the claim as the card lands.
    _game->Wait(0.4f);
    Look("card");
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

/// A mission swapped for a video turns its row over to another one, which the day keeps in its slot.
TEST_F(WeeklyMissionsJourney, AVideoSwapsAMissionForAnotherInItsRow) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    _game->Wait(1.f);
    const auto day = Today();
    const std::string before = day->Missions[0]->GetDescription();
    ASSERT_TRUE(Shows(before));
    Tap("Slot0/Content/Default/Row/Swap");
    Look("swap-prompt");
    Tap("Slot0/Content/Replace/Row/ReplaceVideo");
    // The video plays to its end, and the row turns over.
    _game->Wait(5.f);
    const std::string after = day->Missions[0]->GetDescription();
    EXPECT_NE(after, before);
    EXPECT_TRUE(Shows(after));
    EXPECT_FALSE(Shows(before));
    EXPECT_TRUE(Shows("Slot0/Content/Default/Row/Swap")) << "the row is back to its mission, not to the prompt";
    Look("swapped");
}

/// The rows sort while a swapped row turns over: the new mission stays in the row that the sort gave it.
TEST_F(WeeklyMissionsJourney, RowsThatSortWhileASwapTurnsOverShowEachMissionOnce) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    _game->Wait(1.f);
    const auto day = Today();
    const Handle<MissionInstanceModel> given = day->Missions[1];
    Tap("Slot1/Content/Default/Row/Swap");
    Tap("Slot1/Content/Replace/Row/ReplaceVideo");
    ASSERT_TRUE(_game->WaitUntil([&] { return !(given == day->Missions[1]); }, 8.f));
    const Handle<MissionInstanceModel> replacement = day->Missions[1];
    // The first row is claimed meanwhile, and the others move up under the turning row.
    day->Missions[0]->SetClaimed(true);
    Screen()->ShowWeek(ServiceController::Get<WeeklyMissionsController>()->State());
    _game->Wait(1.5f);
    std::vector<Handle<MissionInstanceModel>> shown;
    for (const auto& row : Scenes::FindAll<MissionsListItemView>()) {
        if (row->Owner().ActiveInHierarchy() && row->Mission()) {
            EXPECT_EQ(std::ranges::count(shown, row->Mission()), 0) << row->Mission()->GetDescription();
            shown.push_back(row->Mission());
        }
    }
    EXPECT_EQ(std::ranges::count(shown, replacement), 1);
    EXPECT_EQ(shown.size(), day->GetOrderedUnclaimedMissions().size());
    EXPECT_TRUE(Shows(replacement->GetDescription()));
    Look("sorted-swap");
}

/// A node of that name anywhere under `root`.
Handle<Node> FindNamed(const Node& root, std::string_view name) {
    for (const Ref<Node>& child : root.Children()) {
        if (child->Name() == name) {
            return child;
        }
        if (const Handle<Node> found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

TEST_F(WeeklyMissionsJourney, AClaimOfSeasonCurrencyBringsTheSeasonsPanelOverTheScreen) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    for (const int slot : {0, 1}) {
        const auto& mission = Today()->Missions[static_cast<std::size_t>(slot)];
        mission->SetPrizeCurrency(CurrencyAmount{Currency::PNT_CHPT_1, 3});
        mission->SetCompleted();
    }
    Reopen();
    _game->Wait(4.f);
    const Handle<Node> frame = FindNamed(Screen()->Owner(), "ChapterParticles");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->ActiveInHierarchy());

    const auto season = CurrenciesController::GetCurrency(Currency::PNT_CHPT_1);
    Tap("Slot0/Content/Default/Row/ClaimButton");
    EXPECT_TRUE(
        _game->WaitUntil([&] { return CurrenciesController::GetCurrency(Currency::PNT_CHPT_1) == season + 3; }, 3.f));
    EXPECT_TRUE(frame->ActiveInHierarchy());
    // The band and its drops wait for the mission's card to rise out of their way.
    _game->Wait(0.5f);
    EXPECT_EQ(frame->LocalScale().y, 0.f);
    _game->Wait(1.5f);
    EXPECT_EQ(frame->LocalScale().y, 1.f);
    Look("season");
    _game->Wait(2.f);
    EXPECT_FALSE(frame->ActiveInHierarchy()) << "the frame leaves with the level panel";

    // The screen closed while the panel is up takes the frame away with it.
    AwaitSorting();
    Tap("Slot0/Content/Default/Row/ClaimButton");
    _game->Wait(0.5f);
    EXPECT_TRUE(frame->ActiveInHierarchy());
    _game->Tap("Bar/Home");
    _game->Wait(1.f);
    EXPECT_TRUE(!frame || !frame->ActiveInHierarchy());
    Look("home-after");

    // Home shows the points that came with the claims, not those from before them.
    _game->Wait(3.f);
    const auto chapters = ServiceController::Get<ChaptersController>();
    const auto overlay = ServiceController::TryGet<ChaptersOverlayView>();
    ASSERT_TRUE(overlay && overlay->LevelPanelView());
    EXPECT_FALSE(overlay->ProgressTransitionPending);
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedLevel(), chapters->Level());
    EXPECT_EQ(overlay->LevelPanelView()->DisplayedPoints(), chapters->Points());
}

TEST_F(WeeklyMissionsJourney, MissionsDoneInAMatchAreAnnouncedThereAndTickedOffAtTheLevelEnd) {
    OpenHome();
    PlayFromHome();
    const auto& ui = *ServiceController::Get<UIController>();
    const auto match = ui.CurrentScreen();
    ASSERT_TRUE(match);
    const auto banners = match->Owner().GetInChildren<GameplayNotificationController>(Search::IncludeInactive);
    ASSERT_TRUE(banners);
    const auto notice = banners->Get<MissionsNotificationView>();
    ASSERT_TRUE(notice);

    const auto day = Today();
    day->Missions[0]->SetCompleted();
    day->Missions[1]->SetCompleted();
    _game->Wait(0.5f);
    EXPECT_TRUE(notice->IsPlaying());
    EXPECT_TRUE(Shows("Mission complete!"));
    Look("notice");
    // Two banners, one after the other, two seconds each.
    _game->Wait(2.f);
    EXPECT_TRUE(notice->IsPlaying());
    _game->Wait(2.5f);
    EXPECT_FALSE(notice->IsPlaying());

    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(ui.TryGetCurrentScreen<LevelEndScreenView>()); }));
    const auto levelEnd = ui.TryGetCurrentScreen<LevelEndScreenView>();
    const auto stack = levelEnd->Owner().GetInChildren<MissionsLevelEndView>(Search::IncludeInactive);
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->ItemCount(), 2u);
    EXPECT_TRUE(ServiceController::Get<WeeklyMissionsController>()->PendingCompletedMissions().empty());
    _game->Wait(1.f);
    Look("level-end");
    _game->Wait(2.f);
    Look("level-end-ticked");
    _game->Wait(5.f);
    Look("level-end-prizes");
}

/// The height of a line of figures that a phone's player reads without leaning in, on the 1080-wide canvas.
constexpr float MinimumAmountHeight = 36.f;

TEST_F(WeeklyMissionsJourney, ADayTapNamesWhatToDoFirst) {
    OpenHome();
    Tap("Bar/Missions");
    ASSERT_TRUE(Screen());
    // A day to come wears a lock, clear of the letters of its name and of its prize's amount.
    const auto days = Screen()->Owner().GetAllInChildren<MissionsDayView>();
    ASSERT_EQ(days.size(), 7u);
    for (std::size_t index = 1; index < days.size(); ++index) {
        const Handle<Node> cell = days[index]->Owner().Find("Cell");
        ASSERT_TRUE(cell) << index;
        const Handle<Node> lock = cell->Find("Lock");
        ASSERT_TRUE(lock && lock->ActiveInHierarchy()) << index;
        const Rect lockArea = RectTransform::Of(*lock).ExtentIn(*cell);
        for (const Handle<Label>& label : cell->GetAllInChildren<Label>()) {
            if (label->Text().empty()) {
                continue;
            }
            // The words stand in the middle of their label's box.
            const RectTransform& box = RectTransform::Of(label->Owner());
            const Rect area = box.ExtentIn(*cell);
            const Rect words = Rect::FromCenter(area.Center(), label->PreferredSize() * (area.width / box.Size().x));
            EXPECT_FALSE(lockArea.Overlaps(words)) << "the lock covers " << label->Text();
        }
    }
    // Every day's prize says its amount in figures that can be read on a phone, down to "2000" in a small cell.
    for (const auto& day : days) {
        const auto reward = day->Owner().GetInChildren<MissionsV2RewardView>();
        ASSERT_TRUE(reward);
        const Handle<Label> amount = reward->Owner().GetInChildren<Label>();
        ASSERT_TRUE(amount);
        if (!amount->IsEnabled()) {
            continue;
        }
        EXPECT_GE(amount->PreferredSize().y, MinimumAmountHeight) << amount->Text();
    }
    Tap("Day3/Cell");
    EXPECT_TRUE(Reaches("Thursday's missions are not here yet"));
    Look("locked");
    Tap("Day0/Cell");
    EXPECT_TRUE(Reaches("Finish Monday's missions first"));
}

} // namespace

} // namespace Corvel
