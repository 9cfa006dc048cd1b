#pragma once

#include "core/services/CachedService.h"
#include "engine/tween/Tween.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/views/kit/MatchEventListener.h"
#include "ui/framework/UIScreenView.h"

#include <vector>

namespace Corvel {
class CanvasGroup;
class GameplayMinimapView;
class UIButtonView;
} // namespace Corvel

namespace Corvel::Online {

class CountdownView;
class InGameLeaderboard;
class LockstepMatchRunner;
class MatchTimerView;
class PartyHudModeController;
class StatsTracker;

/// The screen of a party match: the countdown, the clock, the ranking, the way out, and the overlay at its end.
class PartyGameplayView final : public UIScreenView {
public:
    bool SteersWithKeys() const override { return true; }
    static Ref<PartyGameplayView> Build(Node& parent);

    const Handle<MatchTimerView>& Timer() const { return _matchTimerView; }
    const Handle<CountdownView>& Countdown() const { return _countdownView; }
    const Handle<InGameLeaderboard>& Ranking() const { return _leaderboard; }

    /// Leaves the match for the home screen.
    void ExitMultiplayer();
    /// Escape's way out: with friends in the match, it asks first, since the match cannot wait for the answer and a
    /// stray key must not drop the player out of the party.
    void AskToLeave();

private:
    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;

    void Subscribe();
    void OnMatchEnd();
    void HandleViewTargetDied();
    void HandleViewTargetRespawned();

    bool IsEscapeMine() const;

    CachedService<LockstepMatchRunner> _runner;
    Handle<UIButtonView> _closeButton;
    Handle<GameplayMinimapView> _gameplayMinimapView;
    Tween _minimapReenableTween;
    Handle<CanvasGroup> _gameEndOverlay;
    Handle<MatchTimerView> _matchTimerView;
    Handle<CountdownView> _countdownView;
    Handle<InGameLeaderboard> _leaderboard;
    Handle<PartyHudModeController> _hudMode;
    std::vector<Lockstep::EventSubscription> _subscriptions;
    Tween _overlayTween;
    bool _gameEndShown = false;
    bool _wasDead = false;
};

/// Counts the local player's kills and deaths of the online match into the player's statistics.
class StatsTracker final : public MatchEventListener {
private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
};

} // namespace Corvel::Online
