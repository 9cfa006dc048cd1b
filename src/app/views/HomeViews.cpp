/*
 * Registers the views around the home screen, from missions, profile and settings to events and
 * the party lobby. Each call adds one view by its type, and the chained calls refine that entry.
 * Requires names the type of configuration that a view depends on, When attaches a condition
 * object, and On picks a layer. A view without chained calls keeps the defaults of
 * UIConfiguration.
 */
#include "app/views/GameViews.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"
#include "meta/events/killtowin/KillToWinScreenView.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/availability/ScreenAvailabilityConditions.h"
#include "meta/home/invite/FakeInvitePopupView.h"
#include "meta/home/profile/PlayerProfilePopupView.h"
#include "meta/home/revive/RevivePopupView.h"
#include "meta/home/settings/SettingsPopupViewV2.h"
#include "meta/home/signin/EmailSignInPopupView.h"
#include "meta/missions/config/MissionsV2Config.h"
#include "meta/missions/config/WeeklyMissionsConfig.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/missions/daily/MissionsV2ScreenView.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "meta/missions/xproad/XPRoadScreenView.h"
#include "meta/offers/ReskinnedPopupsConfig.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/bonus/PartyForceUpdatePopup.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/views/results/TeamBattleResultsScreen.h"
#include "social/FriendsListPopupView.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"

namespace Corvel {

void GameViews::AddHome(UIConfiguration& views) {
    // Two views ask for the Core prewarm level: this one and GameScreenView in MatchViews.cpp. The
    // other cached views pass no level and take the default.
    views.AddScreen<HomeScreenView>().On(UIViewLayerType::MainScreens).Cached(UIPrewarmLevel::Core);
    views.AddScreen<MissionsV2ScreenView>()
        .On(UIViewLayerType::MainScreens)
        .Cached()
        .Requires(typeid(MissionsV2Config))
        .When(MakeRef<MissionsV2ScreenAvailabilityCondition>());
    views.AddPopup<RevivePopupView>().Cached();
    views.AddPopup<SettingsPopupViewV2>();
    views.AddPopup<PlayerProfilePopupView>();
    views.AddPopup<EmailSignInPopupView>();
    views.AddPopup<FriendsListPopupView>();
    // The popup keeps its default build and gains a second one, BuildReskinned, which is tied to
    // ReskinnedPopupsConfig. The popup itself has no requirement.
    views.AddPopup<FakeInvitePopupView>().Variant("Reskin", 1, FakeInvitePopupView::BuildReskinned,
                                                  typeid(ReskinnedPopupsConfig));
    views.AddScreen<KillToWinScreenView>();
    views.AddScreen<CollectToWinScreenView>();
    views.AddScreen<TeamBattleScreenViewV2>();
    views.AddPopup<PartyLeaderboardsPopup>().Requires(typeid(PartyLeaderboardsConfig));
    views.AddScreen<XPRoadScreenView>().Requires(typeid(XPRoadConfig));
    views.AddScreen<ChaptersIntroScreenView>().Requires(typeid(ChaptersV1Config));
    // This screen and MissionsV2ScreenView are separate entries on the same layer, each with its
    // own configuration and condition, so a change to one does not carry over to the other. Unlike
    // that one, this entry is not cached.
    views.AddScreen<MissionsScreenView>()
        .On(UIViewLayerType::MainScreens)
        .Requires(typeid(WeeklyMissionsConfig))
        .When(MakeRef<MissionsScreenAvailabilityCondition>());
    views.AddScreen<PartyScreenView>();
    views.AddPopup<PartyForceUpdatePopup>();
    views.AddScreen<PartyGameEndScreen>();
    views.AddScreen<Online::TeamBattleResultsScreen>();
}

} // namespace Corvel
