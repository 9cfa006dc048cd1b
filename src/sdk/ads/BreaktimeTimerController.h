#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"

namespace Corvel {

class GameplayController;
class Player;

/// Pauses a long offline match at intervals for an interstitial, after a few seconds of warning.
class BreaktimeTimerController final : public AsyncBehaviour, public IService {
public:
    static constexpr float FsTransitionDuration = 0.5f;

    /// With the seconds left, while the clock is due.
    Event<int> ClockBreakTimeTick;
    /// The clock must hide.
    Event<> BreakTimeCanceled;
    // With their duration, around the interstitial.
    Event<float> TransitionToFsStarted;
    Event<float> TransitionFromFsStarted;

    static bool IsEnabled();
    /// A new player's long match gets a break even while the break time is off.
    static bool IsTimeGraceForcedFs();
    static bool IsInGracePeriod();
    /// While a new player's interstitial grace lasts, a countdown that runs out starts again instead of breaking.
    static bool IsHeldBackByGrace();
    /// Seconds of uninterrupted play from a countdown's start to its break.
    static float ChooseDuration();
    static void UseBreaktimeMultiplier(Action onSuccess, Action onFailure);

    void OnServiceInitialize() override;
    /// For the rest of the match.
    void StopBreaktime();

private:
    void OnPlayerSpawned(const Handle<Player>& player);
    void Launch();
    /// Hides the clock, and forgets the seconds that were counted.
    void Cancel();
    Task<> CountDown();
    Task<> TakeBreak();

    CachedService<GameplayController> _match;
    Task<> _breaktimeRoutine;
    float _breaktimeTimer = 0.f;
    bool _enabledInCurrentGame = false;
};

} // namespace Corvel
