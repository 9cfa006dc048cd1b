/*
 * Applies the view's passing changes and the way back from them: rest pose, blink, celebration,
 * growth, power animation and projected shadow. In a match the rest pose is recorded on first
 * need, and lookups and restores share that record. Blink values go to the body's renderers, while
 * celebrations and powers go to the animator controller. Shadow calls pass through `Shadows()`,
 * whose null result turns them into no-ops or neutral answers.
 */
#include "skins/view/SkinView.h"

#include "engine/animation/Animator.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/characters/CharacterAnimatorController.h"
#include "gameplay/vfx/shadows/RealGameplayShadowsController.h"

namespace Corvel {

namespace {

constexpr PropertyId BlinkIntensity = "_BlinkIntensity";
constexpr PropertyId BlinkFadeEnabled = "_BlinkFadeEnabled";
constexpr PropertyId FadeStart = "_FadeStart";
constexpr PropertyId FadeEnd = "_FadeEnd";

constexpr AnimatorId StateProperty = "State";
constexpr int NoState = -1;
constexpr int CelebrationState = 3;
constexpr float CelebrationDelay = 0.1f;

constexpr float ExplodeGrowth = 1.5f;
constexpr float ExplodeSeconds = 0.1f;

SkinPose PoseOf(const Node& node) {
    return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
}

} // namespace

// Overwrites an earlier record, so call it only while the nodes stand where they should return to.
// Without a soft body node, the previous soft body record stays as it was.
void SkinView::CaptureRestPose() {
    _rootRest = {Owner(), PoseOf(Owner())};
    if (const Handle<Node> softbody = SoftbodySkinTransform()) {
        _softbodyRest = {softbody, PoseOf(*softbody)};
    }
}

// Records whatever pose the nodes have at this moment, and only if no live root record exists.
// Outside a match nothing is recorded.
void SkinView::EnsureRestPose() {
    if (!_rootRest.Target && _isInGameplay) {
        CaptureRestPose();
    }
}

Vector3 SkinView::RestLocalScale() {
    return GetRestPose(Owner()).LocalScale;
}

std::optional<SkinPose> SkinView::TryGetRestPose(const Handle<Node>& target) {
    EnsureRestPose();
    for (const RestPose* rest : {&_rootRest, &_softbodyRest}) {
        // A record that was never filled has an empty target, which an empty argument would match;
        // testing `target` first keeps its default pose from being returned.
        if (target && rest->Target == target) {
            return rest->Pose;
        }
    }
    return std::nullopt;
}

// An empty target yields the default pose: position zero and scale one.
SkinPose SkinView::GetRestPose(const Handle<Node>& target) {
    return TryGetRestPose(target).value_or(target ? PoseOf(*target) : SkinPose());
}

void SkinView::RestoreRestPose() {
    if (!_isInGameplay) {
        return;
    }
    // If nothing was recorded before, this takes the present pose, and the loop then only stops
    // the tweens.
    EnsureRestPose();
    for (const RestPose* rest : {&_rootRest, &_softbodyRest}) {
        if (Node* node = rest->Target.Get()) {
            // Tweens go first, or one still running would overwrite the restored values on its
            // next step.
            Tween::KillAll(*node);
            node->SetLocalPosition(rest->Pose.LocalPosition);
            node->SetLocalRotation(rest->Pose.LocalRotation);
            node->SetLocalScale(rest->Pose.LocalScale);
        }
    }
}

Tween SkinView::Blink(const BlinkSettings& settings) {
    if (IsDestroyed()) {
        return {};
    }
    // Must come before the new values: the old tween's kill callback sets the intensity to 0,
    // which would wipe out a forced flash set earlier.
    _flashAnim.Kill();
    SetBodyFloat(BlinkFadeEnabled, settings.UseFade ? 1.f : 0.f);
    SetBodyFloat(FadeStart, settings.FadeStart);
    SetBodyFloat(FadeEnd, settings.FadeEnd);
    // A forced flash holds its intensity with no tween to end it, until `StopBlink` or another
    // write changes it.
    if (settings.Forced) {
        SetBlinkIntensityAll(settings.Intensity);
        return {};
    }
    const auto show = [this](float intensity) { SetBlinkIntensityAll(intensity); };
    // Each cycle is two legs, up and back. With `Cycles` 3 and `CycleDuration` 0.4, that is 6
    // loops of 0.2 s, 1.2 s in all, ending at 0. Zero cycles still gives one, and a negative count
    // runs until killed.
    _flashAnim = Tween::Value(this, 0.f, settings.Intensity, settings.CycleDuration / 2.f, show)
                     .Ease(Ease::InOutSine)
                     .Loops(settings.Cycles < 0 ? Tween::Forever : 2 * std::max(settings.Cycles, 1), LoopMode::Yoyo)
                     .OnKill(this, [this] { SetBlinkIntensityAll(0.f); });
    return _flashAnim;
}

void SkinView::StopBlink() {
    _flashAnim.Kill();
    // Needed besides the kill, since a forced flash has no tween whose callback could clear it.
    SetBlinkIntensityAll(0.f);
    SetBodyFloat(BlinkFadeEnabled, 0.f);
}

void SkinView::SetBlinkIntensityAll(float intensity) {
    SetBodyFloat(BlinkIntensity, intensity);
}

// Writes to the properties of each renderer and leaves the material alone. Handles that have
// become empty are skipped.
void SkinView::SetBodyFloat(PropertyId property, float value) {
    for (const Handle<MeshRenderer>& renderer : AllSkinnedMeshRenderers()) {
        if (renderer) {
            renderer->Properties().SetFloat(property, value);
        }
    }
}

void SkinView::SetCharacterAnimatorEnabled(bool isEnabled) {
    if (_characterAnimatorController) {
        _characterAnimatorController->SetAnimatorEnabled(isEnabled);
    }
}

// True means that a celebration is scheduled, not that it has played. Outside a match the root
// animator gets its state first, even when `KeepRootAnimator` then makes the answer false.
bool SkinView::PlayCelebration() {
    if (!_characterAnimatorController) {
        return false;
    }
    if (_rootAnimator && !_isInGameplay) {
        _rootAnimator->SetInteger(StateProperty, DefaultIdleState());
        if (_rootAnimatorSync == RootAnimatorSync::KeepRootAnimator) {
            return false;
        }
    }
    // Captures the controller's handle instead of the view and tests it again, because the
    // controller may be gone when the delay of 0.1 s ends.
    DelayCall(CelebrationDelay, [animator = _characterAnimatorController] {
        if (animator) {
            animator->Celebrate();
        }
    });
    return true;
}

// Gives 3 only outside a match, with both animators present and `KeepCelebration` set; every other
// case gives -1.
int SkinView::DefaultIdleState() const {
    const bool keepsCelebrating = _characterAnimatorController && _rootAnimator && !_isInGameplay &&
                                  _rootAnimatorSync == RootAnimatorSync::KeepCelebration;
    return keepsCelebrating ? CelebrationState : NoState;
}

void SkinView::PlayExplodeAnimation(CancellationToken token) {
    // Kept before the tween starts, as `ResetSkinSize` returns to it. The target comes from x
    // alone: a scale of 0.8 grows to 1.2 in 0.1 s and stays there.
    _cachedScale = Owner().LocalScale();
    Tween::Scale(Owner(), _cachedScale->x * ExplodeGrowth, ExplodeSeconds).Await(std::move(token)).Forget();
}

void SkinView::ResetSkinSize() {
    // Does nothing before the first explosion. The stored scale is not cleared, so repeated calls
    // give the same size.
    if (_cachedScale) {
        Owner().SetLocalScale(*_cachedScale);
    }
}

// Also the null check for the three methods below, which use the controller without testing it
// again.
bool SkinView::HasCustomPowerTriggerAnimation() const {
    return FeatureManager::Configuration().CharacterPowersAnimations.IsEnabled() && _characterAnimatorController &&
           _characterAnimatorController->HasCustomPowerTriggerAnimation();
}

void SkinView::PlayPowerTriggerAnimation() {
    if (HasCustomPowerTriggerAnimation()) {
        _characterAnimatorController->PlayPower();
    }
}

void SkinView::StopPowerTriggerAnimation() {
    if (HasCustomPowerTriggerAnimation()) {
        _characterAnimatorController->StopPower();
    }
}

void SkinView::ResumePowerTriggerAnimation() {
    if (HasCustomPowerTriggerAnimation()) {
        _characterAnimatorController->ResumePowerTriggerAnimation();
    }
}

// The flag is tested first, so a character that casts no shadow never asks for the service.
// Callers must expect null.
RealGameplayShadowsController* SkinView::Shadows() const {
    return _castProjectedShadow ? _shadowsController.TryGet().Get() : nullptr;
}

void SkinView::SetProjectedShadowVisible(bool visible) {
    if (visible) {
        SetProjectedShadowOnZones(false);
    } else if (auto* shadows = Shadows()) {
        shadows->RemoveActorShadow(AllSkinnedMeshRenderers());
    }
}

std::optional<ProjectedShadowRest> SkinView::TryGetProjectedShadowRest() const {
    const auto* shadows = Shadows();
    if (!shadows) {
        return std::nullopt;
    }
    // Opacity is the alpha of the controller's shadow colour.
    return ProjectedShadowRest{shadows->ActorShadowScale(), shadows->ActorShadowColor().a};
}

float SkinView::GetProjectedShadowWalkScale() const {
    const auto* shadows = Shadows();
    if (!shadows) {
        return 1.f;
    }
    const Handle<MeshRenderer> body = SkinRenderer();
    // The body's world z less the stored floor, weighted by the height scale: a difference of 0.5
    // at a height scale of 0.2 adds 0.1 to the base scale. Without a renderer the base scale is
    // returned alone.
    const float aboveFloor = body ? body->Owner().Position().z - _shadowWorldFloor : 0.f;
    return shadows->ActorShadowScale() + aboveFloor * shadows->ActorShadowHeightScale();
}

void SkinView::SetProjectedShadowValues(float scale, float opacity) {
    if (auto* shadows = Shadows()) {
        shadows->SetActorShadowValues(AllSkinnedMeshRenderers(), scale, opacity);
    }
}

void SkinView::SetProjectedShadowHeightScale(float heightScale) {
    if (auto* shadows = Shadows()) {
        shadows->SetActorShadowHeightScale(AllSkinnedMeshRenderers(), heightScale);
    }
}

void SkinView::SetProjectedShadowOnZones(bool onZones) {
    auto* shadows = Shadows();
    if (!shadows) {
        return;
    }
    if (onZones) {
        shadows->ApplyActorShadowOnZones(_shadowWorldFloor, AllSkinnedMeshRenderers());
    } else {
        shadows->ApplyActorShadow(_shadowWorldFloor, AllSkinnedMeshRenderers());
    }
}

// Sends the controller's own scale and height scale again for this body; only the opacity is the
// caller's. The last step puts the shadow back on the plain floor, not on the zones.
void SkinView::RestoreProjectedShadowFromJump(float opacity) {
    if (const auto* shadows = Shadows()) {
        SetProjectedShadowValues(shadows->ActorShadowScale(), opacity);
        SetProjectedShadowHeightScale(shadows->ActorShadowHeightScale());
        SetProjectedShadowOnZones(false);
    }
}

} // namespace Corvel
