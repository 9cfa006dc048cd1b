#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/simulation/model/Types.h"

#include <vector>

namespace Corvel {
class CanvasGroup;
class Label;
class ParticleImage;
class PlayerAvatar;
} // namespace Corvel

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

class LockstepMatchRunner;

/// What the online match's screen says about deaths: who caught the local player and when it comes back, and a toast
/// for each player that the local player catches.
class InGameNotificationsController final : public Component {
public:
    struct Parts {
        Handle<CanvasGroup> Overlay;
        Handle<Node> KilledBy;
        /// Bursts behind the banner as it comes in, in the killer's team colour.
        Handle<ParticleImage> KilledOverlayFx;
        Handle<PlayerAvatar> KillerAvatar;
        Handle<Label> KillerLabel;
        Handle<Label> ReviveIn;
        Handle<Label> Countdown;
    };

    float DeathCameraDelaySeconds = 0.9f;
    float DeathZoomOutSeconds = 0.6f;

    explicit InGameNotificationsController(Parts parts) : _parts(std::move(parts)) {}

    int CurrentTick() const { return _currentTick; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Follows the session that runs: a rejoin may open the screen again, as it was, on a new one.
    void Subscribe();
    /// A player who rejoins a running match may be waiting to come back already.
    void ShowPendingRespawn(const Simulation::Frame& frame);
    /// Playing through a rejoin's history.
    bool IsCatchingUp() const;
    void OnPlayerDeath(Simulation::Entity victim, Simulation::Entity killer);
    void OnMatchFinished();
    void ShowKillNotification(const std::string& name, Color color);
    /// The local player died: who did it, over the dimmed screen, with the countdown to the revive.
    void ShowKilledBanner(const Simulation::Frame& frame, Simulation::Entity victim, Simulation::Entity killer);
    void SetKillerLabel(const Simulation::Frame& frame, Simulation::Entity killer, bool selfKill);
    Task<> CountLastSecond(CancellationToken token);
    void HideAll();

    CachedService<LockstepMatchRunner> _runner;
    Parts _parts;
    Handle<LockstepMatchRunner> _listened;
    std::vector<Lockstep::EventSubscription> _subscriptions;
    bool _isPlayerDead = false;
    Simulation::Entity _playerEntityRef;
    int _currentTick = -1;
    bool _isCountingLastSecond = false;
    bool _checkedInitialState = false;
    CancellationSource _lastSecond;
    Tween _bannerTween;
};

/// The local player's kills in the online match, shown from its start.
class KillCounter final : public Component {
public:
    /// The face shows from the match's start.
    KillCounter(Handle<Label> label, Handle<Node> face) : _label(std::move(label)), _face(std::move(face)) {}

private:
    void OnUpdate() override;
    /// Follows the session that runs, as the notifications do.
    void Subscribe();
    void Show();
    void Refresh(bool animate);

    CachedService<LockstepMatchRunner> _runner;
    Handle<Label> _label;
    Handle<Node> _face;
    Handle<LockstepMatchRunner> _listened;
    std::vector<Lockstep::EventSubscription> _subscriptions;
    int _currentValue = 0;
    bool _isShown = false;
    bool _checkedInitialState = false;
};

} // namespace Corvel::Online
