#include "gameplay/arena/pump/GameplayColorPumpItem.h"

#include "engine/physics/CircleCollider.h"
#include "engine/scene/Template.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/arena/pump/PumpTowerView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/zones/ZoneUtilities.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "skins/model/SkinModel.h"

namespace Corvel {
namespace {

/// Painted under the user, so that it stands in its own zone while it pumps.
constexpr float SafetySphereRadius = 0.1f;

} // namespace

Ref<GameplayColorPumpItem> GameplayColorPumpItem::Build(Node& parent) {
    Draft root(parent, "PumpTower");
    root->SetLayer(GameLayers::IngameOnly);
    root->SetTag(GameTags::Pump);
    auto& tower = root->Add<GameplayColorPumpItem>();
    BuildParts(tower);
    return root.Wake(tower);
}

void GameplayColorPumpItem::OnSpawn(Vector3 position) {
    const Handle<Player> local = ServiceController::Get<GameplayController>()->MainPlayer();
    if (!local || !local->GetSkinModel()) {
        return;
    }
    LoadPumpData({.Count = 3,
                  .InitialRadius = 1.f,
                  .TargetRadius = 10.f,
                  .Delay = 0.7f,
                  .NavigationColor = local->GetSkinModel()->ZoneTextureColor()});
    Owner().SetPosition(position);
    BeginReusedLife();
}

void GameplayColorPumpItem::ReleaseInstance() {
    if (IsDestroyed() || !Owner().ActiveSelf()) {
        return;
    }
    const auto& pool = _pool.TryGet();
    if (pool && !pool->IsDisposed() && pool->Contains(this)) {
        pool->Return(this);
    } else {
        Destroy(Owner());
    }
}

void GameplayColorPumpItem::UsePumpTower(PlayerBase& player) {
    ZoneUtilities::CreateCircleZone(Handle<PlayerBase>(player).As<Player>(), Handle<Node>(&player.Owner()),
                                    SafetySphereRadius, /*updatePercent=*/true, /*killPlayersInsideCreatedZone=*/true);
    GenericColorPumpItem::UsePumpTower(player);

    if (player.IsAI() && ServiceController::Get<GameplayController>()->DebugKillBotsEnteringPumpTowers) {
        DestroyTowerAndReleaseOwner();
        player.Die({});
    }
}

void GameplayColorPumpItem::FollowingPumpHook(PlayerBase& player, float radius) {
    if (player.IsLocalPlayer() && FeatureManager::Configuration().GameplayVfx.Config().IsPaintParticlesEnabled) {
        player.PlayPumpTowerParticles(radius);
    }
}

Color GameplayColorPumpItem::GetPumpColor(const PlayerBase& player) const {
    return player.IsLocalPlayer() ? player.GetZoneColor() : Colors::Clear;
}

Color GameplayColorPumpItem::GetSplashColor(const PlayerBase& player) const {
    return player.GetSkinModel()->ZoneTextureColor();
}

} // namespace Corvel
