#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"

#include <cstdint>

namespace Corvel {

class GameplayController;
class MatchPausePopupView;
class PauseController;
class ResumeCountdownView;

/// Lets the player stop an offline match, on its screen's pause button, Escape or a pad's Start, and takes it up
/// again after a countdown; a window that comes back to a running match counts down too. A window that loses the
/// focus holds the match under the pause panel, also when it went in the middle of a count, and the panel stays when
/// the focus comes back, until the player answers it: the click or the key that brings the window back is the player's
/// answer, never lost to a panel taken away under it. A player who answers before the focus is back plays on. While it
/// holds the match, game time stands still, so that nothing moves and nobody is caught.
///
/// The timed round after a won match is held in the same way, by a pause of its own screen.
class PlayerPause final : public AsyncBehaviour {
public:
    enum class Play : std::uint8_t { Match, BonusRound };

    explicit PlayerPause(Handle<ResumeCountdownView> countdown, Play play = Play::Match)
        : _countdown(std::move(countdown)), _play(play) {}

    /// A living player in a running match, or in the round after it, that nothing else has stopped.
    bool CanPause() const;
    /// Stops the match and opens the pause panel; asked between a death and the player's return, once the player is
    /// back.
    void Pause();
    bool IsHoldingTheMatch() const { return _isHolding; }

private:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnUpdate() override;
    void OnDisable() override { Release(); }

    /// The player died or is landing, and the match goes on with them.
    bool IsPlayerComingBack() const;
    void Hold();
    void HoldWhileAway();
    void Release();
    void Resume();
    void ResumeAsked();
    void Leave();
    Task<> OpenPanel();
    /// The panel shows, or is on its way.
    bool IsPanelUp() const;
    Task<> CountDownAndRelease();
    Task<> CountDownOnReturn();

    CachedService<GameplayController> _match;
    CachedService<PauseController> _time;
    Handle<ResumeCountdownView> _countdown;
    Play _play;
    bool _isHolding = false;
    /// The match waits for the window to have the focus again.
    bool _isAway = false;
    /// The player answered the panel while the window still lacked the focus: they are here, whatever it says.
    bool _isBackUnfocused = false;
    bool _isPanelComing = false;
    /// Escape came while the pause could not: it comes when it can.
    bool _isAsked = false;
    Handle<MatchPausePopupView> _panel;
};

} // namespace Corvel
