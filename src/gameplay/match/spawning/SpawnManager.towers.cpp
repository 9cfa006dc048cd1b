/*
 * Looks after the pump towers within the spawn manager: their kind, its settings and the towers in
 * use. Build registers the kind under PumpTowerId, and the configuration and debug methods look it
 * up by that id, doing nothing if it is gone. OnTowerUsed and OnTowerFinished maintain
 * _towersInUse, which CancelActivePumpTowers empties.
 */
#include "gameplay/match/spawning/SpawnManager.h"

#include "core/debugger/FieldGroup.h"
#include "engine/math/Random.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/match/config/SpawnBalanceConfig.h"
#include "gameplay/territory/arena/PlaygroundView.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace Corvel {

namespace {

constexpr int DebugPlacementDraws = 20;

} // namespace

Ref<SpawnManager> SpawnManager::Build(Node& parent) {
    Draft root(parent, "SpawnManager");
    auto& manager = root->Add<SpawnManager>();

    // The only kind that every match has. Pads and event items are registered by their features.
    const auto towers = MakeRef<Spawnee>(std::string(PumpTowerId));
    towers->Respawnable = true;
    towers->RepositionIfInZone = true;
    towers->KeepLastGameSpawnPosition = true;
    manager.RegisterSpawnee(towers);
    return root.Wake(manager);
}

void SpawnManager::ApplyPumpTowerConfiguration() {
    const Ref<Spawnee> towers = FindSpawnee(PumpTowerId);
    if (!towers) {
        return;
    }
    const FeatureConfiguration& features = FeatureManager::Configuration();
    towers->CountPerLevel = features.SpawnBalance.Config().PumpTowerPerGame;
    towers->FirstTimeAppearance = features.ColorPumpBuilding.Record().GetFirstTimeAppearanceValue();
    if (GameplayMechanicsController::CheckGameplayMechanicOverrides(*towers)) {
        ApplyPumpTowerSpacing(*towers);
    }
    // Items hold their own copy of the flag, so those already placed need it written again. The
    // list can hold handles of destroyed items, hence the test before the type is read.
    for (const Handle<Spawnable>& item : _spawnedObjects) {
        if (item && item->type == PumpTowerId) {
            item->repositionIfInZone = towers->RepositionIfInZone;
        }
    }
    // Made once and then kept, so applying new settings later does not replace the source already
    // in use.
    if (!towers->InstanceSource) {
        towers->InstanceSource = MakeRef<PumpTowerInstanceSource>();
    }
}

void SpawnManager::OnTowerUsed(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>&) {
    // A tower already listed is not added again, so a cancel aborts it once.
    if (std::ranges::count(_towersInUse, tower) == 0) {
        _towersInUse.push_back(tower);
    }
}

void SpawnManager::OnTowerFinished(const Handle<ColorPumpItemBase>& tower) {
    std::erase(_towersInUse, tower);
}

void SpawnManager::CancelActivePumpTowers() {
    // The member is emptied before the first abort. Should an abort lead back to OnTowerFinished,
    // that erases from the member and leaves the list being walked intact.
    const auto towers = std::exchange(_towersInUse, {});
    for (const Handle<ColorPumpItemBase>& tower : towers | std::views::reverse) {
        if (tower) {
            tower->AbortActiveUse();
        }
    }
}

void SpawnManager::DrawDebuggerMenu(FieldGroup& group) {
    group.ButtonField("Spawn Extra Pump Tower", [this] { DebugSpawnExtraPumpTower(); });
}

void SpawnManager::DebugSpawnExtraPumpTower() {
    const Ref<Spawnee> towers = FindSpawnee(PumpTowerId);
    if (!towers || !towers->HasInstanceProvider()) {
        return;
    }
    const Rect& bounds = _playgroundView->WallRect();
    // The wall rectangle reaches beyond the arena, so a draw can miss. The first point inside is
    // taken without testing the distance to other items or the camera's view. After 20 misses
    // nothing is spawned.
    for (int draw = 0; draw < DebugPlacementDraws; ++draw) {
        const Vector2 point{Random::Range(bounds.x, bounds.XMax()), Random::Range(bounds.y, bounds.YMax())};
        if (_playgroundView->IsPositionInside(point)) {
            SpawnSpawnee(*towers, ToVector3(point), _seededSpawning);
            return;
        }
    }
}

} // namespace Corvel
