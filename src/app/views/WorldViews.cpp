/*
 * Registers the world map and its league, the popup of an instant country win, and the screen at
 * the end of a level.
 */
#include "app/views/GameViews.h"
#include "meta/home/availability/ScreenAvailabilityConditions.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/world/WorldLeagueConfig.h"
#include "meta/world/league/WorldLeagueLeaderboardScreenView.h"
#include "meta/world/map/CountryInstantWinView.h"
#include "meta/world/map/WorldScreenView.h"

namespace Corvel {

void GameViews::AddWorld(UIConfiguration& views) {
    views.AddScreen<WorldScreenView>()
        .On(UIViewLayerType::MainScreens)
        .Cached()
        .When(MakeRef<WorldScreenAvailabilityCondition>());
    // This entry is cached and conditional but names no layer, so it stays on the default one,
    // unlike the world screen above.
    views.AddScreen<LevelEndScreenView>().Cached().When(MakeRef<DefaultLevelEndScreenAvailabilityCondition>());
    views.AddPopup<CountryInstantWinView>();
    views.AddScreen<WorldLeagueLeaderboardScreenView>().Requires(typeid(WorldLeagueConfig));
}

} // namespace Corvel
