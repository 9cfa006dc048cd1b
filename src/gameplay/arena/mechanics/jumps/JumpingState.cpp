/*
 * Takes a player off the ground at a pad and brings it back. Use sets up the flag, speed, trail
 * and ring, then hands over to the derived class through Begin, which has Travel, EndTravel,
 * Arrive and Finish for the rest. Cancel can break in at any point, even from inside a call made
 * here, since claiming ground or killing may end the match. Code that follows such a call must
 * therefore look at _isJumping again.
 */
#include "gameplay/arena/mechanics/jumps/JumpingState.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsKillSensor.h"
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsTargetPreview.h"
#include "gameplay/arena/mechanics/pads/MechanicPadView.h"
#include "gameplay/arena/mechanics/pads/MechanicRuntime.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zones/ZoneUtilities.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {

namespace {

constexpr float SpeedSmoothing = 0.1f;

} // namespace

JumpingState::JumpingState(MechanicRuntime& runtime, Player& player, JumpRules rules)
    : MechanicState(player),
      _rules(std::move(rules)),
      _target(
          MakeRef<GameplayMechanicsTargetPreview>(runtime.VfxPool(), runtime.Visuals().LandTarget, runtime.Owner())) {}

JumpingState::~JumpingState() = default;

bool JumpingState::Use(MechanicPadView& pad) {
    // Turned down before anything has changed, so a refused pad leaves a running jump as it is.
    if (_isJumping || !SkinModelNode()) {
        return false;
    }
    // Clears what an earlier jump left behind, such as a ring that is still shrinking. It must
    // come before the flag is set, or it would end the new jump.
    Cancel();
    _isJumping = true;
    _player->SetJumping(true);
    GameplayMechanicsController::SuppressBoostForJump(*_player);
    _model = SkinModelNode();
    // Read before Begin can move the model, as this is the pose that Finish returns to.
    _restPose = RestPoseOf(*_model);
    _loops.BeginJump(*_player);
    if (_rules.SpeedMultiplier > 1.f) {
        AddSpeed(_rules.SpeedMultiplier, SpeedSmoothing);
    }

    SetSurfaceOverlaysVisible(false);
    AttachTrain();
    MarkTrail();
    if (_rules.ShowTarget && ShowsEffects()) {
        _target->Appear(*_player, _rules.KillRadius, _rules.TargetAppearSeconds);
    }
    PlayPadActivation(pad);

    const Vector2 padCenter = pad.Owner().Position2D();
    Begin(padCenter);
    // Last, since the gain may win the match, which cancels all of the above.
    ZoneUtilities::CreateCircleZone(_player, padCenter, _rules.StartZoneRadius, /*updatePercent=*/true,
                                    /*killPlayersInsideCreatedZone=*/false);
    return true;
}

void JumpingState::Travel() {
    // Loops count only in the skill mode, so the other modes leave the open trail alone.
    if (IsSkill()) {
        _loops.RecordCompletedLoopContacts(*_player);
    }
    _target->Follow(*_player);
}

void JumpingState::EndTravel() {
    RemoveSpeed(SpeedSmoothing);
    RestoreTrail();
    _target->Hide();
}

bool JumpingState::Arrive() {
    // The kill comes before the claim, because its outcome decides which ground is claimed. Modes
    // other than skill kill nobody.
    const bool hasKilled =
        IsSkill() && GameplayMechanicsKillSensor::KillTargets(*_player, _rules.KillRadius, _rules.Reason);
    // A kill can win the match, and so end the jump.
    if (_isJumping) {
        ClaimGround(hasKilled);
        GameplayMechanicsJumpTrail::RefreshPresentation(*_player);
    }
    return hasKilled;
}

void JumpingState::ClaimGround(bool hasKilled) {
    Player& player = *_player;
    // A pending reset goes first and restores the wiped zone. Otherwise a skill jump without a
    // kill closes its loops. What remains, a kill or another mode, draws a circle: a kill with a
    // KillRadius of 5 claims a circle of radius 5, and a radius of 0 claims nothing.
    if (player.HasPendingLandingZoneReset()) {
        player.RestoreWipedZoneAt(player.Position2D(), _rules.KillRadius);
    } else if (IsSkill() && !hasKilled) {
        // One more look at the landing point, since the player may have entered its zone after the
        // last Travel. The recorded loops are then closed before the pending one.
        _loops.RecordCompletedLoopContacts(player);
        _loops.CloseRecordedLoops(player);
        player.ClosePendingJumpLoop();
    } else if (_rules.KillRadius > 0.f) {
        player.CancelPendingJumpLoop();
        player.DrawGivenShape(VectorExtends::GetCirclePoints(player.Position2D(), _rules.KillRadius),
                              {.SafetyCirclesCase = true, .PlayZoneCreationVfx = true});
    }
}

void JumpingState::Finish() {
    RestoreTrain();
    RestoreModel();
    UnlockMovement();
    EndZoom();
    _loops.Clear();
    // The steps above can run without a jump. From here on the flag lets only the first call
    // through, so the player is released once per jump.
    if (!std::exchange(_isJumping, false) || !_player || _player->IsDestructed()) {
        return;
    }
    if (!IsPlayerGone()) {
        SetSurfaceOverlaysVisible(true);
    }
    _player->SetJumping(false);
}

void JumpingState::Cancel() {
    EndTravel();
    // EndTravel has only started to shrink the ring. This takes it away at once.
    _target->Return();
    // Must run before Finish, which resets the flag that is tested here.
    if (_isJumping && _player) {
        _player->CancelPendingJumpLoop();
    }
    Finish();
}

void JumpingState::LockMovement(Vector2 padCenter) {
    _slideFrom = _player->Position2D();
    _slideTo = padCenter;
    // The lock is held in the name of this state, and UnlockMovement has to pass the same holder.
    _player->SetMovementEnabled(false, this);
}

void JumpingState::SlideToPad(float progress) const {
    if (!IsPlayerGone()) {
        // Halfway from (0, 0) to a pad at (4, 2), a progress of 0.5 puts the player at (2, 1). The
        // velocity is cleared so that physics does not carry it off the line.
        _player->Owner().SetPosition2D(Lerp(_slideFrom, _slideTo, progress));
        _player->RigidBody()->Velocity = {};
    }
}

void JumpingState::UnlockMovement() {
    if (_player) {
        _player->SetMovementEnabled(true, this);
    }
}

} // namespace Corvel
