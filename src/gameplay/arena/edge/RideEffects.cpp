/*
 * Plays particle effects and squash animations on the rider. An effect is built on first use under
 * one anchor node on the player, kept in the slot of its tier and replayed from there. One charge
 * and one trail are current at a time, and a new animation cancels the last. Callers must check
 * CanPlay before the Play methods, which use the player and its skin unchecked.
 */
#include "gameplay/arena/edge/RideEffects.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/PlayerBase.h"
#include "skins/view/SkinView.h"

namespace Corvel {

namespace {

constexpr const char* IceRailVfxAnchorName = "IceRailVfxAnchor";
constexpr Vector3 CharacterTrailOffset{0.f, -0.3f, -0.3f};

} // namespace

const IceRailCharacterAnimationSettings& RideEffects::FireAnimation() {
    // Static, because a running tween refers to the settings. The curve peaks after 0.09 s, 0.2 of
    // the duration. As both amounts are negative, the peak scales the model to 1.4 in y and 0.7 in
    // z, and the dip to -0.2 reverses that to 0.92 and 1.06.
    static const IceRailCharacterAnimationSettings settings{
        .Duration = 0.45f,
        .Curve = {{0.f, 0.f}, {0.2f, 1.f}, {0.7f, -0.2f}, {1.f, 0.f}},
        .StretchAmount = -0.3f,
        .SquishAmount = -0.4f,
        .VfxOffset = {0.f, -0.6f, -0.4f},
        .VfxDelaySeconds = 0.03f};
    return settings;
}

const IceRailCharacterAnimationSettings& RideEffects::TierChangeAnimation() {
    static const IceRailCharacterAnimationSettings settings{.Duration = 0.3f,
                                                            .Curve = {{0.f, 0.f}, {0.4f, 1.f}, {1.f, 0.f}},
                                                            .StretchAmount = 0.25f,
                                                            .SquishAmount = 0.15f,
                                                            .JumpHeight = 0.6f};
    return settings;
}

// The ready curve first dips to -0.3, which moves the model 0.27 the opposite way before it hops
// the full 0.9.
RideEffects::RideEffects()
    : _slingshotFire{FireAnimation()},
      _slingshotReady{.Duration = 0.4f,
                      .Curve = {{0.f, 0.f}, {0.15f, -0.3f}, {0.5f, 1.f}, {1.f, 0.f}},
                      .StretchAmount = 0.3f,
                      .SquishAmount = 0.2f,
                      .JumpHeight = 0.9f,
                      .VfxOffset = {0.f, 0.f, -0.4f}},
      _tierChange{TierChangeAnimation()} {}

void RideEffects::SetPlayer(Handle<PlayerBase> player) {
    // The effects hang on the old player's node, so they are removed before the player changes.
    Clear();
    _player = std::move(player);
}

bool RideEffects::CanPlay() const {
    return _player && !_player->IsDead() && _player->GetSkinView();
}

void RideEffects::Clear() {
    CancelCharacterAnimation();
    _delayedLaunch.Kill();
    // The anchor is the parent of the built effects, so they go with it, and the slots below must
    // be emptied for the next use to build new ones. Switching it off first hides them regardless
    // of when Destroy takes effect.
    if (const Handle<Node> anchor = std::exchange(_anchor, nullptr)) {
        anchor->SetActive(false);
        Destroy(anchor);
    }
    _charges = {};
    _launches = {};
    _trails = {};
    _activeCharge.Reset();
    _activeTrail = {};
}

Node& RideEffects::Anchor() {
    if (!_anchor) {
        _anchor = _player->Owner().CreateChild(IceRailVfxAnchorName);
    }
    // Where the skin would be without the lean of the riding pose, which is on the node between them.
    const Node& skin = _player->GetSkinView()->Owner();
    // Refreshed only when an effect is built, as a replay does not come through here.
    _anchor->SetLocalPosition(skin.LocalPosition());
    _anchor->SetLocalRotation(skin.LocalRotation());
    return *_anchor;
}

void RideEffects::PlayReady() {
    PlayCharacterAnimation(_slingshotReady);
    PlayCharge(0);
}

void RideEffects::PlayTierChange(int tier, bool showsCharge) {
    PlayCharacterAnimation(_tierChange);
    if (HasCharacterTrail()) {
        PlayCharacterTrail(tier);
    }
    if (showsCharge) {
        PlayCharge(tier);
    }
}

void RideEffects::PlayCharge(int tier) {
    // Cleared even if the same tier plays again, so that it starts afresh.
    if (_activeCharge) {
        _activeCharge->StopAndClear();
    }
    // Slot 0 holds the charge of PlayReady. A tier above TierCapacity makes at() throw.
    Handle<ParticleSystem>& charge = _charges.at(tier);
    if (!charge) {
        charge = EdgeEffects::BuildCharge(Anchor(), tier);
        charge->Owner().SetLocalPosition(_slingshotReady.VfxOffset);
    }
    _activeCharge = charge;
    charge->Play();
}

void RideEffects::StopChargeVfx() {
    if (_activeCharge) {
        _activeCharge->Stop();
    }
}

void RideEffects::PlayLaunch(int tier) {
    PlayCharacterAnimation(_slingshotFire);
    Handle<ParticleSystem>& launch = _launches.at(tier);
    if (!launch) {
        launch = EdgeEffects::BuildLaunch(Anchor(), tier);
        launch->Owner().SetLocalPosition(_slingshotFire.VfxOffset);
    }
    // A launch still waiting is dropped, so two shots within the delay show one effect. WhileAlive
    // covers a launch destroyed in the meantime.
    _delayedLaunch.Kill();
    _delayedLaunch = DelayCall(_slingshotFire.VfxDelaySeconds, WhileAlive(launch, [launch] { launch->Play(); }));
}

void RideEffects::PlayCharacterTrail(int tier) {
    if (_activeTrail) {
        _activeTrail.Stop();
    }
    EdgeStreamer& trail = _trails.at(tier);
    if (!trail) {
        trail = EdgeEffects::BuildCharacterTrail(Anchor(), tier);
        trail.System->Owner().SetLocalPosition(CharacterTrailOffset);
    }
    _activeTrail = trail;
    trail.Play();
}

void RideEffects::StopCharacterTrail() {
    // Emptied before the stop, so HasCharacterTrail turns false and repeated calls do nothing.
    if (const EdgeStreamer trail = std::exchange(_activeTrail, {})) {
        trail.Stop();
    }
}

void RideEffects::PlayCharacterAnimation(const IceRailCharacterAnimationSettings& settings) {
    // Killing the old tween puts the model back at rest, so it must happen before the new one
    // starts to move it.
    CancelCharacterAnimation();
    _characterAnimation = PlayCharacterAnimation(*_player->GetSkinView(), settings, this);
}

Tween RideEffects::PlayCharacterAnimation(SkinView& skin, const IceRailCharacterAnimationSettings& settings,
                                          const Object* owner) {
    const Handle<Node> model = skin.SoftbodySkinTransform();
    if (!model) {
        return {};
    }
    // From the pose at rest: the present one may be another feature's stretch, which must not be kept.
    const SkinPose rest = skin.GetRestPose(model);
    const auto show = [model, rest, &settings](float amount) {
        const Vector3 stretch{1.f, 1.f - amount * settings.SquishAmount, 1.f + amount * settings.StretchAmount};
        model->SetLocalScale(rest.LocalScale * stretch);
        model->SetLocalPosition(rest.LocalPosition + Axis::Back * (settings.JumpHeight * amount));
    };
    const auto advance = WhileAlive(model, [show, &settings](float time) { show(settings.Curve.Evaluate(time)); });
    // Linear, so that the curve alone shapes the motion. A kill halfway shows amount 0, which is
    // the rest pose.
    return Tween::Progress(owner, settings.Duration, advance)
        .Ease(Ease::Linear)
        .OnKill(owner, WhileAlive(model, [show] { show(0.f); }));
}

} // namespace Corvel
