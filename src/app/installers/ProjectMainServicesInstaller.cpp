#include "app/installers/ProjectMainServicesInstaller.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> ProjectMainServicesInstaller::GetServices() const {
    return {
        // TODO(gameplay/match): SkinViewConfigsProvider
        // TODO(appservices): AudioClipsProvider
        // TODO(core): AssetsPreloader
        // TODO(qa): PerformanceDebugger
        // TODO(qa): PerformanceBenchmarkDebugger
        // TODO(meta/missions): FirstWeekController
        // TODO(appservices): LocalNotificationManager
        // TODO(meta/home): SettingsController
        // TODO(sdk): AdaptiveFsFrequencyService
        // TODO(sdk): QuorvinTallixWrapper
        // TODO(meta/offers): ShopController
        // TODO(meta/home): FakeInviteController
        // TODO(sdk): BannerController
        // TODO(utils): LightController
        // TODO(appservices): HapticProvider
        // TODO(sdk): UserQualityController
        // TODO(meta/world): WorldEventBus
        // TODO(meta/world): WorldCountryGeometryResolver
        // TODO(meta/offers): DynamicSpecialOfferController
        // TODO(meta/offers): NotEnoughPopUpController
        // TODO(gameplay/hud): GameplayMilestonesController
        // TODO(cloudsave): DataSavingDebugController
        // TODO(characters): CharacterPowersRVManager
        // TODO(online/party): MultiplayerRoomService
        // TODO(backend/identity): GameCenterService
        // TODO(skins): OutfitsPopupHandler
        // TODO(social): LeaderboardService
        // TODO(social): PartyLeaderboardService
        // TODO(social): PartyLeaderboardMilestonesService
        // TODO(social): PartyLeaderboardsDebugController
        // TODO(meta/home): AppRateController
        // TODO(meta/world): WorldLeagueController
        // TODO(social): SuggestedFriendsService
        // TODO(social): MatchedFriendService
        // TODO(meta/chapters): ChaptersController
        // TODO(meta/missions): XPForLoopsController
        // TODO(appservices): CoreGameplaySfxController
        // TODO(gameplay/vfx): UniqueCharacterVfxService
    };
}

} // namespace Corvel
