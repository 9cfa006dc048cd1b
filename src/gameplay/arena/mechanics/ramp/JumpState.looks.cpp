/*
 * Handles the looks of a jump: a shadow that fades with height, the colour of the ribbon, and the
 * squash and bounce after touchdown. The shadow has to be captured before the flight changes it,
 * and restoring it empties `_shadow`, which turns later calls into no-ops. The settling outlives
 * the jump, and its end and its cancellation share one method that puts the model back at rest.
 */
#include "gameplay/arena/mechanics/ramp/JumpState.h"

#include "gameplay/arena/mechanics/ramp/JumpArcTrail.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampRuntime.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "skins/model/SkinModel.h"

#include <cmath>

namespace Corvel {

namespace {

bool CanBeSeen(Color color) {
    constexpr float Faintest = 0.01f;
    // The strongest channel decides, so opaque black counts as unseen while pure red passes.
    return color.a > Faintest && std::max({color.r, color.g, color.b}) > Faintest;
}

Color ResolveTrailColor(const Player& player) {
    if (const auto colors = player.VfxColorProvider()) {
        if (const Color provided = colors->GetVfxColor(VfxColorType::DefaultTrailColor); CanBeSeen(provided)) {
            return provided;
        }
    }
    const Handle<SkinModel> skin = player.GetSkinModel();
    if (!skin) {
        return Colors::White;
    }
    // The last resort is taken without a test, so it may itself be too faint. White is only for a
    // player without a skin.
    return CanBeSeen(skin->TrailColor()) ? skin->TrailColor() : skin->ZoneTextureColor();
}

/// From nothing to 1 and back.
float Arch(float progress) {
    return std::sin(progress * Math::Pi);
}

} // namespace

void JumpState::CaptureProjectedShadow() {
    // A player between skins has no look to lift.
    if (!_data.ShowShadow || !_player || !_player->GetSkinView()) {
        return;
    }
    SkinView& skin = *_player->GetSkinView();
    skin.SetProjectedShadowVisible(true);
    if (const auto rest = skin.TryGetProjectedShadowRest()) {
        // The opacity at rest is kept because later values are worked out from it. Without a rest
        // state `_shadow` stays empty, and applying or restoring does nothing.
        _shadow = ShadowFade{skin.GetProjectedShadowWalkScale(), rest->Opacity};
        skin.SetProjectedShadowOnZones(true);
        skin.SetProjectedShadowHeightScale(0.f);
        ApplyProjectedShadow(0.f);
    }
}

void JumpState::ApplyProjectedShadow(float altitude) const {
    if (_shadow && _player && _player->GetSkinView()) {
        // With a rest opacity of 0.6 and a ShadowOpacity of 0.15, half altitude gives 0.6 times
        // 0.575, which is 0.345.
        const float opacity = _shadow->RestOpacity * Math::Lerp(1.f, _data.ShadowOpacity, altitude);
        _player->GetSkinView()->SetProjectedShadowValues(_shadow->Scale, Math::Clamp01(opacity));
    }
}

void JumpState::RestoreProjectedShadow() {
    const auto shadow = std::exchange(_shadow, std::nullopt);
    if (shadow && _player && _player->GetSkinView()) {
        _player->GetSkinView()->RestoreProjectedShadowFromJump(shadow->RestOpacity);
    }
}

void JumpState::BeginArcTrail() {
    if (ShowsEffects()) {
        _arcTrail = _runtime.VfxPool().Get<JumpArcTrail>(_runtime.Visuals().Ribbon, _runtime.Owner());
    }
    if (_arcTrail) {
        _arcTrail->Begin(ResolveTrailColor(*_player), _model->Position());
    }
}

void JumpState::PlayLandSettle() {
    const GameplayMechanicsSquashTweenSettings& squash = _data.LandSquash;
    const GameplayMechanicsHopTweenSettings& hop = _data.LandJump;
    _landSettleTarget = SkinModelNode();
    // The two tweens start together, so the longer one sets how long the zone hop is held off.
    _player->SuppressZoneHop(std::max(squash.DurationSeconds, hop.DurationSeconds));

    GameplayMechanicsTweens settle(*this);
    settle.Insert(0.f, {squash.DurationSeconds, 0.f, squash.Ease}, 0.f, 1.f, [this, &squash](float progress) {
        // Arch is 0 at both ends, so the scale starts and finishes at rest. Halfway, a Value of
        // 0.2 widens x and y to 1.2 and flattens z to 0.8.
        const float amount = Arch(progress) * squash.Value;
        _landSettleTarget->SetLocalScale(_restPose.LocalScale * Vector3(1.f + amount, 1.f + amount, 1.f - amount));
    });
    settle.Insert(0.f, {hop.DurationSeconds, 0.f, hop.Ease}, 0.f, 1.f, [this, &hop](float progress) {
        _landSettleTarget->SetLocalPosition(_restPose.LocalPosition + _up * (hop.Height * Arch(progress)));
    });
    _landSettleTween = settle.Sequence().Link(*_landSettleTarget).OnComplete(this, [this] { CancelLandSettle(); });
}

void JumpState::CancelLandSettle() {
    _landSettleTween.Kill();
    // The exchange empties the handle, so a second call leaves the model alone. That lets Cancel
    // and RestoreSkinPose call this whether or not a settling is running.
    if (const Handle<Node> model = std::exchange(_landSettleTarget, nullptr)) {
        model->SetLocalScale(_restPose.LocalScale);
        model->SetLocalPosition(_restPose.LocalPosition);
    }
}

} // namespace Corvel
