/*
 * Changes how a jumping player looks and puts it all back: the model's pose, the trail, the train,
 * the shadow, the power gauge and the camera. Most changes leave a mark, such as _isTrailMarked,
 * _trainLead or _isZoomed, and the matching restore clears it. A restore can thus be called twice,
 * or without its counterpart, as Cancel does before every jump.
 */
#include "gameplay/arena/mechanics/jumps/JumpingState.h"

#include "characters/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

namespace Corvel {

void JumpingState::PoseModel(Vector3 offset, Quaternion turn) const {
    if (_model) {
        // Works from the stored pose, not the current one, so calls on successive frames do not
        // add up.
        _model->SetLocalPosition(_restPose.LocalPosition + offset);
        _model->SetLocalRotation(turn * _restPose.LocalRotation);
    }
}

void JumpingState::RestoreModel() {
    PoseModel({}, {});
    // With the handle gone, a late PoseModel does nothing.
    _model.Reset();
}

void JumpingState::MarkTrail() {
    const Handle<PlayerTrailView> trail = _player->GetPlayerTrailView();
    // There is something to undo only if the trail gets hidden or gets another material. A trail
    // that is shown with its own material stays unmarked.
    _isTrailMarked = trail && (!_rules.ShowTrail || _rules.TrailMaterial);
    if (!_isTrailMarked) {
        return;
    }
    if (_rules.ShowTrail) {
        // Must be read before the next line replaces it.
        _originalTrailMaterial = trail->GetTrailMaterial();
        SetTrailMaterial(_rules.TrailMaterial, /*keepsAlpha=*/true);
    } else {
        trail->SetVisible(false);
    }
}

void JumpingState::RestoreTrail() {
    // The mark is cleared even if the player or its trail view is gone, as nothing is left to
    // restore then.
    if (!std::exchange(_isTrailMarked, false) || !_player || _player->IsDestructed() ||
        !_player->GetPlayerTrailView()) {
        return;
    }
    if (_rules.ShowTrail) {
        SetTrailMaterial(std::exchange(_originalTrailMaterial, nullptr), /*keepsAlpha=*/false);
    } else {
        _player->GetPlayerTrailView()->SetVisible(true);
    }
}

void JumpingState::SetTrailMaterial(const Ref<Material>& material, bool keepsAlpha) const {
    PlayerTrailView& trail = *_player->GetPlayerTrailView();
    trail.SetTrailMaterial(material);
    trail.SetKeepMaterialAlpha(keepsAlpha);
    // Set last, so that the color goes to the material that was just put on.
    trail.SetTrailColor(_player->VfxColorProvider());
}

// A train that another feature leads is left to that feature.
void JumpingState::AttachTrain() {
    const Handle<Node> lead = _player->InitialWagonTarget();
    // Without a lead, or with the player's own node as lead, the wagons are made to follow the
    // model, which PoseModel moves apart from that node.
    if (!lead || lead == &_player->Owner()) {
        _trainLead = _model;
        _player->SetInitialWagonTarget(_model);
    }
}

void JumpingState::RestoreTrain() {
    const Handle<Node> model = std::exchange(_trainLead, nullptr);
    // Undone only while the model still leads. A feature that took the train over during the jump
    // keeps it.
    if (model && _player && !_player->IsDestructed() && _player->InitialWagonTarget() == model) {
        _player->SetInitialWagonTarget(_player->Owner());
    }
}

void JumpingState::SetSurfaceOverlaysVisible(bool visible) const {
    _player->Shadow()->Show(visible, /*animate=*/false);
    if (const Handle<CharacterController>& powers = _player->GetCharacterController()) {
        powers->SetPowerGaugeVisible(visible);
    }
}

void JumpingState::BeginZoom(float delay) {
    // Only the local player's jump moves the camera. A zoom of about 1 sets no mark, so EndZoom
    // has nothing to take back.
    _isZoomed = _player->IsLocalPlayer() && !Math::Approximately(_rules.Zoom, 1.f);
    if (_isZoomed) {
        SetCameraZoom(_rules.Zoom, delay);
    }
}

void JumpingState::EndZoom(float delay) {
    if (std::exchange(_isZoomed, false)) {
        // Goes back over the same seconds and with the same ease as the way in.
        SetCameraZoom(1.f, delay);
    }
}

void JumpingState::SetCameraZoom(float zoom, float delay) const {
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->SetMechanicCameraZoom(zoom, _rules.ZoomSeconds, _rules.ZoomEase, delay);
    }
}

} // namespace Corvel
