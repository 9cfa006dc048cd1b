#pragma once

#include "core/signals/GameMode.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/pump/PumpTowerRespawnSettings.h"

namespace Corvel {

class ParticleSystem;
class PlayerBase;

/// Stages the uses of one tower: the user jumps in, and plays on once it has landed again and the pumping is over.
class PumpTowerRespawnSequence final : public Object {
public:
    static bool IsAvailable(GameMode gameMode);
    /// Empty while the staging is off, or no variant is chosen.
    static Ref<PumpTowerRespawnSequence> TryCreate(GameMode gameMode, Node& tower);

    PumpTowerRespawnSequence(Node& tower, PumpTowerRespawnCohortSettings cohort);

    bool ShouldSpawnTowerClone() const { return _cohort.ShouldSpawnTowerClone; }

    void PlayEnter(PlayerBase& player, const Node& characterSlot, Action onJumpComplete);
    void ScheduleActivation(Action onActivate);
    /// Only for a cohort whose exit starts before the last pulse.
    void ScheduleExit(float pumpingDuration, Action onExit);
    /// Once in each use.
    void PlayExit(PlayerBase& player);
    void FinishPumping(PlayerBase& player);

    static void StopJump(PlayerBase& player);
    void CancelScheduled();
    void Reset();

private:
    struct ExitState {
        bool HasExitStarted = false;
        bool HasExitLanded = false;
        bool HasPumpingFinished = false;

        void TryRelease(PlayerBase& player) const;
    };

    Tween After(float seconds, Action call);
    void PlayVfx(const Handle<ParticleSystem>& vfx, const PumpTowerRespawnVfxSettings& settings, PlayerBase& player);

    Handle<Node> _tower;
    PumpTowerRespawnCohortSettings _cohort;
    Handle<ParticleSystem> _enterVfx;
    Handle<ParticleSystem> _exitVfx;
    Tween _activationTween;
    Tween _exitTween;
    /// Shared with the exit jump, which may land after the tower has gone on to its next life.
    std::shared_ptr<ExitState> _exitState = std::make_shared<ExitState>();
};

} // namespace Corvel
