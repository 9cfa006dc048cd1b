/*
 * State checks shared by the triggers; they read the players and change nothing.
 */
#include "powers/core/TriggerRules.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/Player.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

bool CanPlayerFirePowers(const IPlayer& player) {
    return player.Transform().ActiveInHierarchy() && !player.IsDead() && !player.IsPumping() && !player.IsJumping();
}

bool CanPowerSkinFire(const IPlayer& player) {
    // The skin may be null, which counts as unable to fire, so it is tested before its kind is
    // asked.
    const Handle<SkinModel> skin = player.GetSkinModel();
    return !player.IsDead() && !player.IsPumping() && !player.IsJumping() && skin && skin->IsCharacterPowerSkin();
}

bool IsLiveRivalNear(const Player& other, const IPlayer& self, Vector3 position, float distance) {
    // Identity is compared by ID, and the limit is inclusive: at a distance of 5, a rival exactly
    // 5 away counts as near.
    return other.ID() != self.ID() && !other.IsDead() && Magnitude(other.Transform().Position() - position) <= distance;
}

} // namespace Corvel
