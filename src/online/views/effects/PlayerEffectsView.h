#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "online/views/player/SkinProvider.h"

namespace Corvel {
class AbstractHapticController;
class AudioManager;
class CoreGameplaySfxController;
class FlyingTextController;
class GameplayShadowView;
class PaintParticlesManager;
class SkinModel;
class Animator;
} // namespace Corvel

namespace Corvel::Online {

class PlayerVfxController;

/// The feedback of one player of the online match: the stream while it moves through a zone, the burst and hop of a
/// loop closing sized by what it took, the share that it gained, paint over new ground, and for the local player the
/// haptics and the eating sound inside an enemy's zone. Entries and exits can be lost to a rollback, so each update
/// also checks the tracked zones against the verified frame, and trusts a difference seen twice running.
class PlayerEffectsView final : public SkinProvider {
public:
    void Wire(Handle<PlayerVfxController> vfx, Handle<PaintParticlesManager> paint, Handle<Animator> skinAnimator,
              Handle<GameplayShadowView> shadow);

    bool IsInEnemyZone() const { return static_cast<bool>(_currentEnemyZone); }
    /// -1 to 2: the size of the burst that a capture of so many square units plays.
    static int LoopSizeFor(float area, float minAmount, float maxAmount);

    void OnActivate(const Simulation::Frame& frame) override;
    void OnUpdateView() override;
    void OnLateUpdateView() override;
    void OnDeactivate() override;

private:
    bool IsFriendlyZone(const Simulation::Frame& frame, Simulation::Entity zone) const;
    bool IsEnemyZone(const Simulation::Frame& frame, Simulation::Entity zone) const;
    bool IsPlayerInsideZone(const Simulation::Frame& frame, Simulation::Entity zone) const;
    static std::optional<int> TryGetZoneTeam(const Simulation::Frame& frame, Simulation::Entity zone);

    void OnPlayerEnterZone(Simulation::Entity zone);
    void OnPlayerExitZone(Simulation::Entity zone);
    void OnEnterEnemyZone(Simulation::Entity zone);
    void OnEnterOwnZone(Simulation::Entity zone);
    void OnExitEnemyZone(Simulation::Entity zone);
    void StopEnemyZoneFeedback();
    void OnZoneEnterVfx(Simulation::Entity zone, bool isMyZone);
    void ValidateZoneVfx(const Simulation::Frame& frame);
    void CheckEnemyZone(const Simulation::Frame& frame);
    void PlayLoopClosingAnimations(Simulation::Fixed percentageDiff);
    void PlayPaint(Simulation::Entity zone, float delay);
    Task<> ShowGain(float percentage, Color color);
    void OnPlayerDeath(Simulation::Entity player, Simulation::Entity killer);

    CachedService<AudioManager> _audioManager;
    CachedService<CoreGameplaySfxController> _coreGameplaySfx;
    CachedService<AbstractHapticController> _hapticController;
    CachedService<FlyingTextController> _flyingTextController;
    Handle<PlayerVfxController> _vfxController;
    Handle<PaintParticlesManager> _paintParticlesManager;
    Handle<Animator> _skinAnimator;
    Handle<GameplayShadowView> _shadow;

    Handle<SkinModel> _skinModel;
    bool _isLocal = false;
    Simulation::Entity _currentEnemyZone;
    Simulation::Entity _staleZoneCandidate;
    Simulation::Entity _lastSynthZone;
    Simulation::Entity _synthZoneCandidate;
    Simulation::Entity _pendingCaptureParticlesZone;
    int _pendingCaptureParticlesFrame = -1;
    bool _needToPlayParticlesForStolenMesh = false;
};

} // namespace Corvel::Online
