#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace Corvel {

/// What is different about the game until some step of the first week.
enum class FtueChange : uint8_t {
    None,
    DelayGameCenter,
    HideNavBarButtons,
    LockedShop,
    LockedSkinList,
    LockedMissions,
    HideHomeRvOffer,
    HideHomeEvents,
    HideCurrencies,
    ForceNoBanner,
    ForceNoInterstitial,
    ForceNoBreaktime,
    OverrideBreaktime,
    AutoPlayFromHome,
    MovementWaitsInput,
    HideXpRoad,
    HideMultiplayer,
};

/// Opens the game up step by step during a player's first week.
// TODO(meta/missions): everything but what the match calls
class FirstWeekController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Event<FtueChange> ChangeCleared;

    static bool IsEnabled() { return false; }
    void InvalidateUser() {}
    static bool Ongoing() { return false; }
    static bool ShouldUseAltCube() { return false; }
    static bool IsChangeActive(FtueChange) { return false; }
};

} // namespace Corvel
