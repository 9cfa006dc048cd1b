#pragma once

#include "engine/tween/Tween.h"
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsJumpTrail.h"
#include "gameplay/arena/mechanics/pads/MechanicState.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"
#include "gameplay/match/player/DeathReason.h"
#include "skins/view/SkinView.h"

namespace Corvel {

class GameplayMechanicsTargetPreview;
class Material;
class MechanicRuntime;

/// What sets a ramp's flight apart from a tunnel's run, as far as both go the same way.
struct JumpRules {
    GameplayMechanicsExitMode ExitMode = GameplayMechanicsExitMode::Skill;
    /// Otherwise the trail is hidden on the way.
    bool ShowTrail = false;
    Ref<Material> TrailMaterial{};
    bool ShowTarget = true;
    float TargetAppearSeconds = 0.f;
    /// Of the ground that is claimed around the pad; zero for none.
    float StartZoneRadius = 0.f;
    float SpeedMultiplier = 1.f;
    /// Of the arrival's kill, and of the ground that it claims.
    float KillRadius = 0.f;
    DeathReason Reason = DeathReason::none;
    /// Of the camera's size; 1 for none.
    float Zoom = 1.f;
    float ZoomSeconds = 1.f;
    Ease ZoomEase = Ease::OutCubic;
};

/// A spell off the ground, above it or below, during which a player counts as jumping: nothing touches it until it
/// arrives.
class JumpingState : public MechanicState {
public:
    JumpingState(MechanicRuntime& runtime, Player& player, JumpRules rules);
    ~JumpingState() override;

    bool Use(MechanicPadView& pad) final;
    void Cancel() override;

protected:
    /// The player is jumping by now, and `_model` is at rest.
    virtual void Begin(Vector2 padCenter) = 0;
    bool IsJumping() const { return _isJumping; }

    /// Every frame on the way.
    void Travel();
    /// Ends what belongs to the way: the speed, the trail's look and the ring.
    void EndTravel();
    /// Kills and claims ground where the player is. Answers whether anybody died.
    bool Arrive();
    /// Gives the player back to the ground, whether or not it has arrived.
    void Finish();

    /// Holds the player, to be moved onto the pad by `SlideToPad`.
    void LockMovement(Vector2 padCenter);
    void SlideToPad(float progress) const;
    void UnlockMovement();

    /// Relative to the pose at rest.
    void PoseModel(Vector3 offset, Quaternion turn) const;
    void RestoreModel();

    void BeginZoom(float delay = 0.f);
    void EndZoom(float delay = 0.f);

    Handle<Node> _model;
    SkinPose _restPose;

private:
    bool IsSkill() const { return _rules.ExitMode == GameplayMechanicsExitMode::Skill; }
    void ClaimGround(bool hasKilled);
    void MarkTrail();
    void RestoreTrail();
    void SetTrailMaterial(const Ref<Material>& material, bool keepsAlpha) const;
    void AttachTrain();
    void RestoreTrain();
    void SetSurfaceOverlaysVisible(bool visible) const;
    void SetCameraZoom(float zoom, float delay) const;

    JumpRules _rules;
    GameplayMechanicsJumpTrail _loops;
    Ref<GameplayMechanicsTargetPreview> _target;
    Ref<Material> _originalTrailMaterial;
    /// The model, while the train follows it.
    Handle<Node> _trainLead;
    Vector2 _slideFrom{};
    Vector2 _slideTo{};
    bool _isJumping = false;
    bool _isTrailMarked = false;
    bool _isZoomed = false;
};

} // namespace Corvel
