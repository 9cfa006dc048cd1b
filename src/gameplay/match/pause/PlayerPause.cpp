#include "gameplay/match/pause/PlayerPause.h"

#include "engine/async/Waits.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Application.h"
#include "gameplay/hud/notifications/ResumeCountdownView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/PauseController.h"
#include "gameplay/match/pause/MatchPausePopupView.h"
#include "gameplay/match/player/Player.h"
#include "meta/home/revive/RevivePopupView.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyShortcut.h"

namespace Corvel {

bool PlayerPause::CanPause() const {
    const auto& match = _match.TryGet();
    // The round is played once the match is over.
    const bool isOver = match && match->IsGameFinished() && _play == Play::Match;
    if (!match || !match->IsInGame() || isOver || match->IsPaused() || match->IsWaitingForRevive() || _isHolding) {
        return false;
    }
    const Handle<Player> player = match->MainPlayer();
    const auto ui = ServiceController::TryGet<UIController>();
    // The panel could not come while another view is on its way in.
    return player && player->IsStarted() && !player->IsDead() && !player->IsFinished() && ui && ui->IsFreeForAPopup();
}

bool PlayerPause::IsPlayerComingBack() const {
    const auto& match = _match.TryGet();
    if (!match || !match->IsInGame() || (match->IsGameFinished() && _play == Play::Match) || _isHolding) {
        return false;
    }
    const Handle<Player> player = match->MainPlayer();
    return match->IsWaitingForRevive() ||
           (player && !player->IsFinished() && (player->IsDead() || !player->IsStarted()));
}

void PlayerPause::Pause() {
    if (!CanPause()) {
        // Between a death and the return (the splat, the second chance's cover, the landing), the pause waits for
        // the player to be back rather than be lost.
        _isAsked = IsPlayerComingBack();
        return;
    }
    _isAsked = false;
    // At once: the panel may take a few frames to come.
    Hold();
    OpenPanel().Forget();
}

Task<> PlayerPause::OpenPanel() {
    const CancellationToken alive = LifetimeToken();
    _isPanelComing = true;
    const Handle<MatchPausePopupView> panel =
        co_await ServiceController::Get<UIController>()->OpenPopup<MatchPausePopupView>(
            alive, {.OnResume = WhileAlive(this, [this] { ResumeAsked(); }),
                    .OnLeave = WhileAlive(this, [this] { Leave(); }),
                    .OnDismiss = WhileAlive(this, [this] { Release(); })});
    if (alive.IsCancelled()) {
        co_return;
    }
    _isPanelComing = false;
    // Refused, or overtaken by a screen: a match held with nothing to answer would stay so, and Escape with it. It
    // plays on, and the player can pause again.
    if (!panel) {
        Release();
        co_return;
    }
    _panel = panel;
}

bool PlayerPause::IsPanelUp() const {
    return _isPanelComing || (_panel && _panel->IsOpen());
}

void PlayerPause::OnApplicationPause(bool paused) {
    if (!paused) {
        CountDownOnReturn().Forget();
    }
}

void PlayerPause::OnApplicationFocus(bool focused) {
    _isBackUnfocused = false;
    if (!focused && _countdown->IsPlaying()) {
        // The count starts again on the return.
        ClearMainTokenSource();
        HoldWhileAway();
    } else if (focused && std::exchange(_isAway, false) && _isHolding && !IsPanelUp()) {
        Resume();
    }
}

// Each frame, for a match that starts while the player is looking elsewhere as for one that is under way.
void PlayerPause::OnUpdate() {
    // The second chance's cover takes no click, so the pause button under it takes no Escape either; an offer that
    // stands on its own answers Escape itself.
    const auto ui = ServiceController::TryGet<UIController>();
    const bool isEscapeUnanswered = Input::WasKeyPressed(Key::Escape) && !Input::IsTextEntryActive() &&
                                    !Kit::KeyShortcut::Taker(Key::Escape) && ui &&
                                    !ui->TryGetOpenPopup<RevivePopupView>();
    if (isEscapeUnanswered && IsPlayerComingBack()) {
        _isAsked = true;
    }
    if (_isAsked && CanPause()) {
        Pause();
    } else if (_isAsked && !IsPlayerComingBack()) {
        _isAsked = false;
    }
    // A player in another window cannot steer.
    if (!_isAway && !_isBackUnfocused && !Application::IsFocused() && CanPause()) {
        Hold();
        HoldWhileAway();
    }
}

// The panel says what holds the match, and answers a player whose return the window never hears of: a desktop
// without a window manager may give it the keys and no focus.
void PlayerPause::HoldWhileAway() {
    _isAway = true;
    OpenPanel().Forget();
}

Task<> PlayerPause::CountDownOnReturn() {
    // A frame later, when a long absence has had its say: an abandoned match is not counted back in.
    co_await Wait::NextFrame(LifetimeToken());
    // Back from the taskbar, the player gets a moment to find the match again.
    if (CanPause()) {
        Hold();
        Resume();
    }
}

void PlayerPause::Hold() {
    _isHolding = true;
    _match->PauseGame(/*pauseJoystick=*/true);
    _time->PauseGame();
}

void PlayerPause::Release() {
    _isAway = false;
    if (!std::exchange(_isHolding, false)) {
        return;
    }
    _time->UnpauseGame();
    if (_match.TryGet()) {
        _match->ResumeGame();
    }
}

void PlayerPause::Resume() {
    CountDownAndRelease().Forget();
}

// The player at the panel is back, whether the window knows it or not.
void PlayerPause::ResumeAsked() {
    _isBackUnfocused = !Application::IsFocused();
    _isAway = false;
    Resume();
}

Task<> PlayerPause::CountDownAndRelease() {
    co_await _countdown->Play(InitMainTokenSource(LifetimeToken()));
    Release();
}

void PlayerPause::Leave() {
    Release();
    // The run ends as it stands, at the level end, with what was painted.
    _match->GiveUp();
}

} // namespace Corvel
