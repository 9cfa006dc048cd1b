#include "app/views/GameViews.h"
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"
#include "meta/events/killtowin/KillToWinScreenView.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/invite/FakeInvitePopupView.h"
#include "meta/home/profile/PlayerProfilePopupView.h"
#include "meta/home/revive/RevivePopupView.h"
#include "meta/home/settings/SettingsPopupViewV2.h"
#include "meta/offers/ReskinnedPopupsConfig.h"
#include "social/FriendsListPopupView.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"

namespace Corvel {

void GameViews::AddHome(UIConfiguration& views) {
    views.AddScreen<HomeScreenView>().On(UIViewLayerType::MainScreens).Cached(UIPrewarmLevel::Core);
    views.AddPopup<RevivePopupView>().Cached();
    views.AddPopup<SettingsPopupViewV2>();
    views.AddPopup<PlayerProfilePopupView>();
    views.AddPopup<FriendsListPopupView>();
    views.AddPopup<FakeInvitePopupView>().Variant("Reskin", 1, FakeInvitePopupView::BuildReskinned,
                                                  typeid(ReskinnedPopupsConfig));
    views.AddScreen<KillToWinScreenView>();
    views.AddScreen<CollectToWinScreenView>();
    views.AddScreen<TeamBattleScreenViewV2>();
    views.AddPopup<PartyLeaderboardsPopup>().Requires(typeid(PartyLeaderboardsConfig));
}

} // namespace Corvel
