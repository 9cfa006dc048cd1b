/*
 * Holds what the states of all mechanics need: a tie to the player's life, at most one speed
 * multiplier, and helpers for posing the skin and showing effects. AddSpeed and the helpers
 * dereference the player unchecked, so it has to exist when they are called.
 */
#include "gameplay/arena/mechanics/pads/MechanicState.h"

#include "engine/scene/Node.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/pads/MechanicPadView.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"

namespace Corvel {

// A bot's state is bound to the current lease, as the same player object can serve again later.
// Other players get a default token.
MechanicState::MechanicState(Player& player)
    : _player(player), _life(player.IsAI() ? player.BotLeaseToken() : CancellationToken()) {}

bool MechanicState::IsOf(const Player& player) const {
    // The address alone isn't enough: a bot's shell keeps it from one lease to the next. The token
    // stops a state of an earlier lease from matching, so a new one is created.
    return _player.Get() == &player && !_life.IsCancelled();
}

bool MechanicState::IsPlayerGone() const {
    return !_player || _player->IsDead() || _life.IsCancelled();
}

void MechanicState::AddSpeed(float multiplier, float smoothSeconds) {
    // The old multiplier ends at once, so that two never stack. Going from 1.5 to 1.3 gives 1.3
    // and not 1.95.
    RemoveSpeed(0.f);
    _speedModel = _player->SpeedModel();
    _speedHandle = _speedModel->AddMultiplier(multiplier, multiplier, smoothSeconds);
}

void MechanicState::RemoveSpeed(float smoothSeconds) {
    if (!HoldsSpeed()) {
        return;
    }
    // With a positive time the multiplier eases out and still counts as held meanwhile.
    if (smoothSeconds > 0.f) {
        _speedModel->RemoveMultiplier(_speedHandle, smoothSeconds);
    } else {
        _speedModel->ClearMultiplier(_speedHandle);
    }
}

bool MechanicState::HoldsSpeed() const {
    return _speedModel && _speedModel->HasMultiplier(_speedHandle);
}

Handle<Node> MechanicState::SkinModelNode() const {
    const Handle<SkinView> skin = _player->GetSkinView();
    return skin ? &skin->MechanicSkinTransform() : nullptr;
}

SkinPose MechanicState::RestPoseOf(Node& model) const {
    return _player->GetSkinView()->GetRestPose(model);
}

Vector3 MechanicState::HopOffset(const Node& model, float height) const {
    // Axis::Back is up. For a player of scale 1.5, a height of 2 becomes 3 in the world before it
    // is turned into the parent's space.
    return model.Parent()->InverseTransformVector(Axis::Back * (height * _player->Owner().WorldScale().y));
}

Vector3 MechanicState::PitchAxis(const Node& model) const {
    return model.Parent()->InverseTransformDirection(_player->Owner().Right());
}

bool MechanicState::ShowsEffects() const {
    return GameplayMechanicsFeedback::ShouldPlayVfx(*_player, _player->Position());
}

void MechanicState::PlayPadActivation(MechanicPadView& pad) const {
    // Judged at the pad, where the burst appears, while ShowsEffects judges at the player.
    if (GameplayMechanicsFeedback::ShouldPlayVfx(*_player, pad.Owner().Position())) {
        const Handle<SkinModel> skin = _player->GetSkinModel();
        pad.PlayActivation(skin ? skin->ZoneTextureColor() : Colors::White);
    }
}

} // namespace Corvel
