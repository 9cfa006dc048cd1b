/*
 * Runs a party match's screen while it is open: it follows the local player's deaths, plays the
 * closing overlay and leads out of the match. Opening resets the state and tries to subscribe to
 * the match's end. Each update tries again until a runner exists, then compares the local player's
 * state in the verified frame with the last one to switch the minimap and the clock's ticking.
 * Closing stops the tweens and drops the subscription. A separate listener counts kills and deaths
 * for the statistics.
 */
#include "online/views/screen/PartyGameplayView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/signals/EventBus.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/GameManager.h"
#include "meta/home/statistics/StatisticsController.h"
#include "online/lobby/ready/LeavePartyQuestion.h"
#include "online/party/PartyModeService.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/screen/CountdownView.h"
#include "online/views/screen/InGameLeaderboard.h"
#include "online/views/screen/MatchTimerView.h"
#include "online/views/screen/PartyHudModeController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyShortcut.h"

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float OverlayFadeSeconds = 0.3f;
constexpr float GameEndOverlayAlpha = 1.f;
constexpr float MinimapReenableDelay = 1.f;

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
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->Enable();
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
    _gameplayMinimapView->Owner().SetActive(true);
    _gameplayMinimapView->Activate();
    // An online match has no verified frame yet when the screen opens, nor has a snapshot started in its place.
    _hudMode->Restart();
    Subscribe();
}

void PartyGameplayView::Subscribe() {
    // Runs on opening and on each update: it waits for a runner, and a held subscription prevents
    // a second one, which would report the match's end twice.
    if (!_subscriptions.empty() || !_runner.TryGet()) {
        return;
    }
    _subscriptions.push_back(
        _runner->Events().Subscribe<EventOnMatchFinished>([this](const EventOnMatchFinished&) { OnMatchEnd(); }));
}

void PartyGameplayView::OnUpdate() {
    Subscribe();
    if (Corvel::Input::WasKeyPressed(Key::Escape) && IsEscapeMine()) {
        AskToLeave();
    }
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
    // Acts on the change alone: one handler runs once at the death and the other once at the
    // return, not on each update in between.
    if (isDead != std::exchange(_wasDead, isDead)) {
        isDead ? HandleViewTargetDied() : HandleViewTargetRespawned();
    }
}

void PartyGameplayView::HandleViewTargetDied() {
    _matchTimerView->CanTick = false;
    // A death within a second of respawning must cancel the pending call: after a respawn at 10.0
    // s and a death at 10.6 s, it would show the minimap at 11.0 s.
    _minimapReenableTween.Kill();
    _gameplayMinimapView->Owner().SetActive(false);
}

void PartyGameplayView::HandleViewTargetRespawned() {
    _matchTimerView->CanTick = true;
    _minimapReenableTween.Kill();
    _minimapReenableTween = Tween::DelayedCall(
        this, MinimapReenableDelay, [this] { _gameplayMinimapView->Owner().SetActive(true); },
        /*ignoreTimeScale=*/true);
}

void PartyGameplayView::OnMatchEnd() {
    // The first call sets the flag and goes on; repeats stop here until OnOpen clears it.
    if (std::exchange(_gameEndShown, true)) {
        return;
    }
    _minimapReenableTween.Kill();
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    // A team battle ends without this overlay, its sounds and its haptic. With no verified frame
    // the mode is unknown, and the overlay plays.
    if (frame && frame->Config().IsTeamBattle()) {
        return;
    }
    // A local player who is dead at the end has the minimap hidden, and a pending call that would
    // show it was just cancelled.
    _gameplayMinimapView->Owner().SetActive(true);
    _gameEndOverlay->Owner().SetActive(true);
    _overlayTween = Tween::Fade(*_gameEndOverlay, GameEndOverlayAlpha, OverlayFadeSeconds);
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play("MultiplayerGameEnd");
        audio->Play("ConfettiBig");
    }
    AbstractHapticController::TryPlay(HapticGroups::Confetti);
}

void PartyGameplayView::ExitMultiplayer() {
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    if (const auto party = ServiceController::TryGet<PartyModeService>()) {
        party->ForceClosePartyMode(false);
    } else {
        // With no party service to close the match, the game mode is switched directly.
        ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::Default, {});
    }
}

bool PartyGameplayView::IsEscapeMine() const {
    const auto ui = ServiceController::TryGet<UIController>();
    // A popup's own cross, or a control of the screen that Escape presses, answers it first.
    return !Corvel::Input::IsTextEntryActive() && !Kit::KeyShortcut::Taker(Key::Escape) && ui &&
           ui->IsFreeForAPopup() && ui->TryGetCurrentScreen<PartyGameplayView>().Get() == this;
}

void PartyGameplayView::AskToLeave() {
    AskBeforeLeavingTheParty(*this, LifetimeToken(), WhileAlive(this, [this] { ExitMultiplayer(); }));
}

void PartyGameplayView::OnClose() {
    _minimapReenableTween.Kill();
    _gameplayMinimapView->Deactivate();
    // Subscribe does nothing while the list has an entry, so it must be emptied for the next match
    // to be heard.
    _subscriptions.clear();
    _overlayTween.Kill();
}

MatchEventListener::Subscriptions StatsTracker::Listen(LockstepMatchRunner& runner) {
    return {runner.Events().Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath& death) {
        const Frame* frame = VerifiedFrame();
        const auto statistics = ServiceController::TryGet<StatisticsController>();
        if (!frame || !statistics) {
            return;
        }
        // The victim is tested first, so a local player who is also the killer counts a death and
        // no kill. A death without a killer skips the second test.
        if (EntityHelpers::IsLocalPlayer(*frame, death.Player)) {
            statistics->IncrementTotalDeaths();
        } else if (death.Killer && EntityHelpers::IsLocalPlayer(*frame, death.Killer)) {
            statistics->IncrementTotalKills();
        }
    })};
}

} // namespace Corvel::Online
