#include "online/views/screen/PartyGameplayView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/signals/EventBus.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameManager.h"
#include "meta/home/statistics/StatisticsController.h"
#include "online/party/PartyModeService.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/screen/CountdownView.h"
#include "online/views/screen/InGameLeaderboard.h"
#include "online/views/screen/MatchTimerView.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float OverlayFadeSeconds = 0.3f;
constexpr float GameEndOverlayAlpha = 1.f;

} // namespace

void PartyGameplayView::OnWake() {
    UIScreenView::OnWake();
    _closeButton->Click.Subscribe(this, &PartyGameplayView::ExitMultiplayer);
}

void PartyGameplayView::OnOpen() {
    _gameEndShown = false;
    _wasDead = false;
    _gameEndOverlay->SetAlpha(0.f);
    _gameEndOverlay->Owner().SetActive(false);
    Subscribe();
}

void PartyGameplayView::Subscribe() {
    if (!_subscriptions.empty() || !_runner.TryGet()) {
        return;
    }
    _subscriptions.push_back(
        _runner->Events().Subscribe<EventOnMatchFinished>([this](const EventOnMatchFinished&) { OnMatchEnd(); }));
    const Frame* frame = _runner->VerifiedFrame();
    _leaderboardPlace->SetActive(!frame || !frame->Config().IsTeamBattle());
}

void PartyGameplayView::OnUpdate() {
    Subscribe();
    // The party would say when the view target dies; until it does, the local player's state is read here.
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame) {
        return;
    }
    bool isDead = false;
    for (const Entity player : frame->Filter<PlayerOwnedEntities>()) {
        if (EntityHelpers::IsLocalPlayer(*frame, player)) {
            isDead = frame->Has<RespawnState>(player) || frame->Has<AwaitingTeamRevive>(player);
        }
    }
    if (isDead != std::exchange(_wasDead, isDead)) {
        isDead ? HandleViewTargetDied() : HandleViewTargetRespawned();
    }
}

void PartyGameplayView::HandleViewTargetDied() {
    _matchTimerView->CanTick = false;
}

void PartyGameplayView::HandleViewTargetRespawned() {
    _matchTimerView->CanTick = true;
}

void PartyGameplayView::OnMatchEnd() {
    if (std::exchange(_gameEndShown, true)) {
        return;
    }
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (frame && frame->Config().IsTeamBattle()) {
        return;
    }
    _gameEndOverlay->Owner().SetActive(true);
    _overlayTween = Tween::Fade(*_gameEndOverlay, GameEndOverlayAlpha, OverlayFadeSeconds);
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play("MultiplayerGameEnd");
        audio->Play("ConfettiBig");
    }
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Play(HapticGroups::Confetti);
    }
}

void PartyGameplayView::ExitMultiplayer() {
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    if (const auto party = ServiceController::TryGet<PartyModeService>()) {
        party->ForceClosePartyMode(false);
    } else {
        ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::Default, {});
    }
}

void PartyGameplayView::OnClose() {
    _subscriptions.clear();
    _overlayTween.Kill();
}

void StatsTracker::Subscribe() {
    if (_subscription || !_runner.TryGet()) {
        return;
    }
    _subscription = _runner->Events().Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) {
        const Frame* frame = _runner->VerifiedFrame();
        const auto statistics = ServiceController::TryGet<StatisticsController>();
        if (!frame || !statistics) {
            return;
        }
        if (EntityHelpers::IsLocalPlayer(*frame, death.Player)) {
            statistics->IncrementTotalDeaths();
        } else if (death.Killer && EntityHelpers::IsLocalPlayer(*frame, death.Killer)) {
            statistics->IncrementTotalKills();
        }
    });
}

} // namespace Corvel::Online
