/*
 * Adds the sinking of the model to the damage that DamageZonePower deals. Entry clears tweens left
 * on the skin node, each health update then writes the node's local z, and exit brings it back to
 * 0 at once or with a bounce. The depth is kept nowhere but in that node.
 */
#include "powers/zone/muddy/MuddyTerrainPower.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "powers/zone/ZoneShapeVFX.h"
#include "powers/zone/muddy/MudSplashEffect.h"
#include "skins/view/SkinView.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// Heights count down into the ground, from where the model stands on dry land.
constexpr float DeepestSink = 2.75f;
/// A model this close to its place goes back at once; one deeper bounces up.
constexpr float SnapDistance = 0.25f;
constexpr float BounceSeconds = 0.15f;

Handle<Node> SkinNode(const IPlayer& player) {
    const Handle<SkinView> skin = player.GetSkinView();
    return skin ? Handle<Node>(skin->Owner()) : nullptr;
}

// Must hold before SetSkinDepth is called, which uses the skin node without a check.
bool CanSink(const Handle<IPlayer>& player) {
    return player && !player->IsDead() && player->GetSkinView();
}

} // namespace

MuddyTerrainViewConfig::MuddyTerrainViewConfig() {
    zoneMaterial = {.HueOffset = 0.f, .SaturationOffset = -0.45f, .ValueOffset = -0.22f};
    zoneShapeVFXPrefab = ZoneShapeVFX::BuildMud;
    enemyInsideZoneVfxPrefab = MudSplashEffect::Build;
    enemyDeathVfxPrefab = PlayerEffects::Death;
}

// Health is a fraction: 1 gives 0, 0.5 gives 1.375, and 0 or less gives 2.75. Above 1 counts as 1,
// so the model never rises above its place.
float MuddyTerrainPower::SinkDepth(float health) {
    return health < 0.f ? DeepestSink : DeepestSink * (1.f - std::min(health, 1.f));
}

void MuddyTerrainPower::OnPlayerEnteredZone(const Handle<IPlayer>& player, bool ownZone) {
    if (!CanSink(player)) {
        return;
    }
    // A bounce from an earlier exit may still be running and would fight the depths written from
    // now on.
    Tween::KillAll(*SkinNode(*player));
    DamageZonePower::OnPlayerEnteredZone(player, ownZone);
}

void MuddyTerrainPower::OnHealthUpdated(const Handle<IPlayer>& player, float health) {
    DamageZonePower::OnHealthUpdated(player, health);
    if (CanSink(player)) {
        SetSkinDepth(*player, SinkDepth(health));
    }
}

void MuddyTerrainPower::SetSkinDepth(const IPlayer& player, float depth) {
    const Handle<Node> skin = SkinNode(player);
    Vector3 position = skin->LocalPosition();
    // Down is +z.
    position.z = depth;
    skin->SetLocalPosition(position);
}

void MuddyTerrainPower::OnPlayerExitedZone(const Handle<IPlayer>& player, bool ownZone) {
    DamageZonePower::OnPlayerExitedZone(player, ownZone);
    // Asked after the base call, so that the base hears of the exit of dead or skinless players
    // too.
    if (!CanSink(player)) {
        return;
    }
    const Handle<Node> skin = SkinNode(*player);
    const float depth = skin->LocalPosition().z;
    Tween::KillAll(*skin);
    // Health 0.95 left a depth of 0.14, which snaps; health 0.5 left 1.375, which bounces.
    if (std::abs(depth) < SnapDistance) {
        SetSkinDepth(*player, 0.f);
        return;
    }
    Tween::LocalMoveZ(*skin, 0.f, BounceSeconds).Ease(Ease::OutBounce);
}

} // namespace Corvel
