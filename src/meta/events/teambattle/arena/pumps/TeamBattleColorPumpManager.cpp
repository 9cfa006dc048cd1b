/*
 * Fills the arena up to a set number of pump towers and refills it as they go. The first pass
 * waits for the service, the zone manager and the player; later passes come from a timer that each
 * destroyed tower starts. All of them share the Buildings list: its size tells how many towers are
 * missing, and its positions keep new ones apart from the old.
 */
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpManager.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpItem.h"

namespace Corvel {
void TeamBattleColorPumpManager::OnStart() {
    StartAsync(LifetimeToken()).Forget();
}

Task<> TeamBattleColorPumpManager::StartAsync(CancellationToken token) {
    // The lines below use the player without a test, so the wait must hold until there is one. The
    // token ends the wait with this component.
    co_await Wait::Until([this] { return _isInitialized && _zoneManager.TryGet() && _zoneManager->GetPlayer(); },
                         token);
    _playerColor = _zoneManager->GetPlayer()->GetColor();
    TryCreatePumpBuildings();
}

bool TeamBattleColorPumpManager::IsAcceptable(Vector2 point) const {
    // Both sides of the comparison are squared, which spares a root: a distance of 10 is tested as
    // 100. A point exactly at the least distance passes.
    const float least = Settings.MinDistanceBetweenBuildings * Settings.MinDistanceBetweenBuildings;
    for (const Handle<TeamBattleColorPumpItem>& building : Buildings) {
        if (building && SqrDistance(building->Owner().Position2D(), point) < least) {
            return false;
        }
    }
    return _zoneManager.TryGet() && _zoneManager->IsPointValid(point);
}

void TeamBattleColorPumpManager::TryCreatePumpBuildings() {
    const Handle<TeamBattlePlayground>& arena = _playground.TryGet();
    if (!arena) {
        return;
    }
    // Taken once, before the loop makes the list grow. With 5 wanted and 3 standing, two rounds
    // run; with none missing, the loop is skipped.
    const int missing = Settings.PumpBuildingCount - static_cast<int>(Buildings.size());
    for (int tower = 0; tower < missing; ++tower) {
        std::optional<Vector2> spot;
        for (int candidate = 0; candidate < CandidateDraws && !spot; ++candidate) {
            const Vector2 point = arena->GetAvailablePointInPlaygroundWithRate(Settings.ZoneRadiusPercent, SpotMargin);
            if (IsAcceptable(point)) {
                spot = point;
            }
        }
        // When no draw fits, the whole pass ends and not just this tower, since the next one would
        // face the same crowded arena. Towers already built stay.
        if (!spot) {
            return;
        }
        const Ref<TeamBattleColorPumpItem> pump = TeamBattleColorPumpItem::Build(Owner());
        pump->Owner().SetPosition(ToVector3(*spot));
        // Build sets the layer on the root node; this carries it to the nodes below.
        pump->Owner().SetLayerRecursively(GameLayers::IngameOnly);
        pump->LoadPumpData({.Count = Settings.PumpCount,
                            .InitialRadius = Settings.InitialPumpRadius,
                            .TargetRadius = Settings.TargetPumpRadius,
                            .Delay = Settings.DelayBetweenPumps,
                            .NavigationColor = _playerColor});
        // Listed at once, so that the next round's IsAcceptable keeps its distance from this tower
        // too.
        OnBuildingCreated(*pump);
    }
}

void TeamBattleColorPumpManager::OnBuildingCreated(TeamBattleColorPumpItem& pump) {
    // A tower listed twice would count twice, and one too few would be built.
    if (std::ranges::find(Buildings, Handle<TeamBattleColorPumpItem>(pump)) == Buildings.end()) {
        Buildings.emplace_back(pump);
    }
}

void TeamBattleColorPumpManager::OnBuildingDestroy(TeamBattleColorPumpItem& pump) {
    // While the application quits, no timer may start and no new tower may be built.
    if (Application::IsQuitting()) {
        return;
    }
    std::erase(Buildings, Handle<TeamBattleColorPumpItem>(pump));
    // Entries that have turned null would still count in the size and hold back a replacement.
    std::erase(Buildings, nullptr);
    // Each loss starts its own timer, but a pass fills every gap it finds, so a later timer may
    // have nothing left to do.
    DelayCall(Settings.RespawnTime, [this] { RespawnTimer(); });
}

// Hidden towers stay in Buildings, so they still count and still keep their distance from new
// ones.
void TeamBattleColorPumpManager::HideAll() const {
    for (const Handle<TeamBattleColorPumpItem>& building : Buildings) {
        if (building) {
            building->Owner().SetActive(false);
        }
    }
}

void TeamBattleColorPumpManager::ShowAll() const {
    for (const Handle<TeamBattleColorPumpItem>& building : Buildings) {
        if (building) {
            building->Owner().SetActive(true);
        }
    }
}

} // namespace Corvel
