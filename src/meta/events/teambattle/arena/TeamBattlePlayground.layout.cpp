/*
 * Builds the arena's node tree and copies size, bounds and colours from TeamBattleArenaConfig into
 * it. The root holds the arena and its wall collider; the island, the death collider and the
 * pathfinder hang below it. The copy happens before Wake, so the arena does not wake with its
 * default fields.
 */
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"

#include "engine/navigation/Pathfinder.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/territory/arena/IslandView.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"

namespace Corvel {

Ref<TeamBattlePlayground> TeamBattlePlayground::Build(Node& parent) {
    // The players know the arena's wall by this name.
    Draft root(parent, "Playground View");
    root->SetTag(GameTags::Playground);
    root->SetLayer(GameLayers::Playground);

    auto& arena = root->Add<TeamBattlePlayground>();
    const TeamBattleArenaConfig& config = TeamBattleArenaConfig::Get();
    arena.Radius = config.Radius;
    arena.MinX = config.MinX;
    arena.MinY = config.MinY;
    arena.MaxX = config.MaxX;
    arena.MaxY = config.MaxY;
    arena.FloorColor = config.FloorColor;
    arena.ShadowColor = config.ShadowColor;

    arena._polygonCollider = root->Add<PolygonCollider>();
    arena._island = IslandView::Build(root);
    arena._deathCollider = root->CreateChild("DeathCollider");
    arena._pathfinder = root->CreateChild("AStar").Add<Pathfinder>();
    // Both the wall's layer and the trails' layer block the path grid; RefreshPathfinding may drop
    // the trails' bit.
    arena._pathfinder->Graph().ObstacleMask = LayerBit(GameLayers::Playground) | LayerBit(GameLayers::AstarObstacle);
    return root.Wake(arena);
}

} // namespace Corvel
