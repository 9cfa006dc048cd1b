#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"

namespace Corvel {

class CoinFxManager;
class EconomyController;
class GameManager;
class PlaygroundView;
struct XPForLoopsConfig;

/// Pays XP for each loop that the local player closes in an offline match, in proportion to the area it captured, and
/// tosses a few XP pickups out of the player. While it is on, loops and kills pay no coins.
class XPForLoopsController final : public AsyncService {
public:
    /// Area units of the arena that earn one tap of XP.
    static constexpr float AreaPerTap = 154.f;
    static constexpr const char* PickupSound = "XpPickup";

    static const XPForLoopsConfig& Config();
    static bool IsEnabled();
    static bool IsPickupFxEnabled();

    void OnServiceInitialize() override;

    void OnLocalPlayerLoopClosed(float percentGained);
    /// From the captured area, or from the percent rounded to hundredths.
    int GetLoopXp(float roundedPercentGained, float areaGained) const;
    static void PlayGameplayXpSound();

private:
    void OnDispose() override;

    CachedService<GameManager> _gameManager;
    CachedService<EconomyController> _economy;
    CachedService<PlaygroundView> _playground;
    CachedService<CoinFxManager> _coinFx;
};

} // namespace Corvel
