/*
 * Lists the factories for the bulk of the game's services: skins and audio, settings, shop and
 * ads, the world map, achievements, party play, leaderboards and friends. GetServices builds a new
 * vector on each call and keeps no state, so two calls give two separate lists of the same
 * factories. The services themselves are made only by calling the entries, and whoever calls them
 * decides when that happens and who owns the result.
 */
#include "app/installers/ProjectMainServicesInstaller.h"

#include "appservices/audio/AudioClipsProvider.h"
#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/HapticProvider.h"
#include "appservices/notifications/LocalNotificationManager.h"
#include "backend/identity/GameCenterService.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "cloudsave/DataSavingDebugController.h"
#include "core/assets/AssetsPreloader.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxService.h"
#include "meta/home/AppRateController.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/home/settings/SettingsController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/xproad/XPForLoopsController.h"
#include "meta/offers/DynamicSpecialOfferController.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "meta/offers/ShopController.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldCountryGeometryResolver.h"
#include "meta/world/WorldEconomyController.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldSimulationController.h"
#include "online/party/MultiplayerRoomService.h"
#include "qa/benchmarks/BenchmarkScenes.h"
#include "qa/performance/PerformanceBenchmarkDebugger.h"
#include "qa/performance/PerformanceDebugger.h"
#include "sdk/ads/AdaptiveFsFrequencyService.h"
#include "sdk/ads/BannerController.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/UserQualityController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/achievements/AchievementManager.h"
#include "skins/outfits/popup/OutfitsPopupHandler.h"
#include "social/friends/MatchedFriendService.h"
#include "social/friends/SuggestedFriendsService.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardMilestonesService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardsDebugController.h"
#include "utils/lighting/LightController.h"

namespace Corvel {

// Adding a service takes two edits, its header above and its entry below. An include alone creates
// nothing.
std::vector<ServicesInstaller::Factory> ProjectMainServicesInstaller::GetServices() const {
    // The vector keeps the order written here, so a caller that walks it from the front meets
    // SkinViewConfigsProvider first and UniqueCharacterVfxService last. Among the World entries
    // the event bus comes before the controllers, while WorldLeagueController stands much further
    // down, after the party leaderboards; keep such places in mind when sorting or grouping the
    // list. Nothing removes duplicates, so a type entered twice gives two factories. The debugging
    // entries carry no condition either and are listed in every build. AudioClipsProvider is only
    // created through this list: its assets are registered separately, by AddAppServices.
    return {
        Create<SkinViewConfigsProvider>,
        Create<AudioClipsProvider>,
        Create<AssetsPreloader>,
        Create<PerformanceDebugger>,
        Create<PerformanceBenchmarkDebugger>,
        Create<BenchmarkScenes>,
        Create<FirstWeekController>,
        Create<LocalNotificationManager>,
        Create<SettingsController>,
        Create<AdaptiveFsFrequencyService>,
        Create<QuorvinTallixWrapper>,
        Create<ShopController>,
        Create<FakeInviteController>,
        Create<BannerController>,
        Create<LightController>,
        Create<HapticProvider>,
        Create<UserQualityController>,
        Create<WorldEventBus>,
        Create<WorldCountryGeometryResolver>,
        Create<WorldCountryController>,
        Create<WorldSimulationController>,
        Create<WorldController>,
        Create<WorldEconomyController>,
        Create<ProfileController>,
        Create<DynamicSpecialOfferController>,
        Create<NotEnoughPopUpController>,
        Create<GameplayMilestonesController>,
        Create<DataSavingDebugController>,
        Create<CharacterPowersRVManager>,
        Create<AchievementManager>,
        Create<MultiplayerRoomService>,
        Create<GameCenterService>,
        Create<OutfitsPopupHandler>,
        Create<LeaderboardService>,
        Create<PartyLeaderboardService>,
        Create<PartyLeaderboardMilestonesService>,
        Create<PartyLeaderboardsDebugController>,
        Create<AppRateController>,
        Create<WorldLeagueController>,
        Create<SuggestedFriendsService>,
        Create<MatchedFriendService>,
        Create<XPForLoopsController>,
        Create<CoreGameplaySfxController>,
        Create<UniqueCharacterVfxService>,
    };
}

} // namespace Corvel
