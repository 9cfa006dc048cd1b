/*
 * Stages a tower's use around the pumping: the jump in, the delayed start and the jump out, each
 * jump with an optional effect. It does not pump; the tower passes in callbacks and reports the
 * end through FinishPumping. The player is released when the exit has landed and the pumping has
 * finished, in whichever order. Reset has to run between uses, as it renews the exit state.
 */
#include "gameplay/arena/pump/PumpTowerRespawnSequence.h"

#include "engine/particles/ParticleSystem.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/pump/PumpTowerRespawnAnimator.h"
#include "gameplay/match/player/Player.h"

namespace Corvel {
namespace {

Handle<ParticleSystem> BuildVfx(Node& tower, std::string name, const PumpTowerRespawnVfxSettings& settings) {
    return settings.Effect ? ParticleSystem::Build(tower, std::move(name), *settings.Effect) : nullptr;
}

void ShowSkin(PlayerBase& player, bool isShown) {
    player.SkinContainer()->SetActive(isShown);
    if (auto* crowned = dynamic_cast<Player*>(&player)) {
        crowned->RefreshCrownOnSkin(isShown);
    }
}

} // namespace

bool PumpTowerRespawnSequence::IsAvailable(GameMode gameMode) {
    return gameMode == GameMode::Default && FeatureManager::Configuration().PumpTowerRespawn.IsEnabled();
}

Ref<PumpTowerRespawnSequence> PumpTowerRespawnSequence::TryCreate(GameMode gameMode, Node& tower) {
    auto cohort = PumpTowerRespawnSettings::Get(FeatureManager::Configuration().PumpTowerRespawn.Config().Variant);
    // A variant without settings gives null even when the feature is on, and the tower then uses
    // its unstaged path.
    return IsAvailable(gameMode) && cohort ? MakeRef<PumpTowerRespawnSequence>(tower, std::move(*cohort)) : nullptr;
}

// The effects are built from the _cohort member, not from the moved-from parameter. This relies on
// _cohort being declared before them, since members are initialised in declaration order.
PumpTowerRespawnSequence::PumpTowerRespawnSequence(Node& tower, PumpTowerRespawnCohortSettings cohort)
    : _tower(tower),
      _cohort(std::move(cohort)),
      _enterVfx(BuildVfx(tower, "EnterVfx", _cohort.EnterVfx)),
      _exitVfx(BuildVfx(tower, "ExitVfx", _cohort.ExitVfx)) {}

void PumpTowerRespawnSequence::PlayEnter(PlayerBase& player, const Node& characterSlot, Action onJumpComplete) {
    PlayVfx(_enterVfx, _cohort.EnterVfx, player);
    ShowSkin(player, true);
    // With a clone, the jump ends at the slot the clone will take; otherwise it ends at the tower
    // itself.
    const Vector3 towerPoint = ShouldSpawnTowerClone() ? characterSlot.Position() : _tower->Position();
    PumpTowerRespawnAnimator::PlayEnter(*player.SkinContainer(), towerPoint, _cohort.Enter, player.Owner())
        .OnComplete(&player, [&player, onJumpComplete = std::move(onJumpComplete)] {
            // The skin is hidden before the callback, which may put the clone in its place.
            ShowSkin(player, false);
            onJumpComplete();
        });
}

void PumpTowerRespawnSequence::ScheduleActivation(Action onActivate) {
    _activationTween = After(_cohort.ActivationDelay, std::move(onActivate));
}

void PumpTowerRespawnSequence::ScheduleExit(float pumpingDuration, Action onExit) {
    if (_cohort.ExitLeadTime > 0.f) {
        // With 3 seconds of pumping and a lead of 0.5, the exit starts after 2.5 seconds. A lead
        // longer than the pumping is clamped to an immediate start. With no lead, the tower starts
        // the exit at the last pulse.
        _exitTween = After(std::max(0.f, pumpingDuration - _cohort.ExitLeadTime), std::move(onExit));
    }
}

void PumpTowerRespawnSequence::PlayExit(PlayerBase& player) {
    // Both the scheduled exit and the end of the pumping lead here, and the later call must not
    // restart the jump.
    if (std::exchange(_exitState->HasExitStarted, true)) {
        return;
    }
    PlayVfx(_exitVfx, _cohort.ExitVfx, player);
    ShowSkin(player, true);
    // The landing callback holds its own reference to the state, so a late landing completes the
    // use it belongs to and not the next one.
    PumpTowerRespawnAnimator::PlayExit(*player.SkinContainer(), _tower->Position(), _cohort.Exit, player.Owner())
        .OnComplete(&player, [&player, state = _exitState] {
            state->HasExitLanded = true;
            state->TryRelease(player);
        });
}

void PumpTowerRespawnSequence::FinishPumping(PlayerBase& player) {
    _exitState->HasPumpingFinished = true;
    _exitState->TryRelease(player);
}

void PumpTowerRespawnSequence::ExitState::TryRelease(PlayerBase& player) const {
    // Called from both the landing and the end of pumping; the first call finds the other flag
    // unset and does nothing. A player who has died or stopped pumping meanwhile is left alone.
    if (HasExitLanded && HasPumpingFinished && !player.IsDead() && player.IsPumping()) {
        player.SetVisible();
    }
}

void PumpTowerRespawnSequence::StopJump(PlayerBase& player) {
    PumpTowerRespawnAnimator::Stop(*player.SkinContainer());
}

// Stops the two timers but not a delayed effect, which Reset cancels.
void PumpTowerRespawnSequence::CancelScheduled() {
    _activationTween.Kill();
    _exitTween.Kill();
}

void PumpTowerRespawnSequence::Reset() {
    Tween::KillAll(*this);
    // A new object rather than cleared flags, because an exit jump still in the air may hold the
    // old one.
    _exitState = std::make_shared<ExitState>();
    for (const Handle<ParticleSystem>& vfx : {_enterVfx, _exitVfx}) {
        if (vfx) {
            vfx->StopAndClear();
        }
    }
}

Tween PumpTowerRespawnSequence::After(float seconds, Action call) {
    // Targeting this object is what lets KillAll in Reset reach these calls, including delayed
    // effects that have no handle of their own.
    return Tween::DelayedCall(this, seconds, std::move(call), /*ignoreTimeScale=*/false).Target(*this).Link(*_tower);
}

void PumpTowerRespawnSequence::PlayVfx(const Handle<ParticleSystem>& vfx, const PumpTowerRespawnVfxSettings& settings,
                                       PlayerBase& player) {
    if (!vfx) {
        return;
    }
    // Positions are read when the effect starts, so a delayed one appears where the player is by
    // then. The captured settings are members of _cohort and last as long as this object.
    Action placeAndPlay = WhileAlive(player, [this, vfx, &settings, &player] {
        PumpTowerRespawnAnimator::PlaceVfx(vfx->Owner(), settings, _tower->Position(), player.Position());
        vfx->Restart();
    });
    if (settings.Delay > 0.f) {
        After(settings.Delay, std::move(placeAndPlay));
    } else {
        placeAndPlay();
    }
}

} // namespace Corvel
