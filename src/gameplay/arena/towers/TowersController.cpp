/*
 * Registers wave towers with the spawner and keeps their prefab list in step with progress. The
 * remote record supplies the amount and the settings; a conquered country or a debug button then
 * leads to RefreshSpawnee, which fetches the list again.
 */
#include "gameplay/arena/towers/TowersController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/data/Enum.h"
#include "features/JsonText.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnee.h"
#include "sdk/QuorvinTallix.h"
#include "ui/kit/Kit.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

struct WaveTowersRecord {
    float CountPerLevel = 0.f;
    /// Countries conquered before the first tower comes.
    int FirstTimeAppearance = 0;
    // Itself JSON, handed on as text for TowersConfiguration to parse.
    JsonText Settings;

    CORVEL_FIELDS(CountPerLevel, FirstTimeAppearance, Settings)
};

} // namespace

Ref<TowersController> TowersController::Build(Node& parent) {
    Draft root(parent, "Towers");
    auto& controller = root->Add<TowersController>();
    controller._screenVfx = Kit::Dimmer(Kit::ScreenCanvas(root, "Overlay")).Hidden();
    // Keeps the overlay from catching touches meant for what lies under it.
    controller._screenVfx->SetRaycastTarget(false);
    return root.Wake(controller);
}

void TowersController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Towers");
    const auto record = Sdk::QuorvinTallix::GetItemOrDefault<WaveTowersRecord>("WaveTowers");
    // Comes before the first RefreshSpawnee, as the settings decide which towers are earned.
    _configuration.Initialize(record.Settings.Text);
    // A count of zero, also the record's default, turns towers off: _spawnee stays unset, nothing
    // is registered, and the debug buttons change only the configuration.
    if (record.CountPerLevel <= 0.f) {
        return;
    }
    const auto towers = MakeRef<Spawnee>("WaveTower");
    towers->CountPerLevel = record.CountPerLevel;
    towers->FtaType = GameplayMechanicsFtaType::Levels;
    towers->FirstTimeAppearance = record.FirstTimeAppearance;
    towers->Respawnable = true;
    towers->RepositionIfInZone = true;
    _spawnee = towers;
    RefreshSpawnee();
    ServiceController::Get<SpawnManager>()->RegisterSpawnee(towers);
    // The spawnee holds a list made earlier, so a newly earned type appears only after this
    // refresh.
    EventBus::CountryComplete.Subscribe(this, [this](const Handle<CharacterModel>&) { RefreshSpawnee(); });
}

void TowersController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Towers:");
    group.LabelField(fmt::format("Completed Countries : {}", TowersConfiguration::CountiesCompleted()));
    for (const TowerType type : Enum::Values<TowerType>()) {
        group.ButtonField("Spawn Only " + Enum::Name(type), [this, type] { DebugShowOnlyTower(type); });
    }
    group.ButtonField("Reset to QN Config", [] {});
}

void TowersController::DebugShowOnlyTower(TowerType towerType) {
    _configuration.DebugShowOnlyTower(towerType);
    RefreshSpawnee();
}

void TowersController::RefreshSpawnee() {
    if (_spawnee) {
        _spawnee->Prefabs = GetTowersPrefabs();
    }
}

} // namespace Corvel
