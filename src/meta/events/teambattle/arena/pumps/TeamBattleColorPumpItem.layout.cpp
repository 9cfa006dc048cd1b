/*
 * Builds the tower's node with its layer and tag, and wakes it only after BuildParts has run, so
 * that OnWake meets a finished tower.
 */
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpItem.h"

#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"

namespace Corvel {

Ref<TeamBattleColorPumpItem> TeamBattleColorPumpItem::Build(Node& parent) {
    Draft root(parent, "PumpTower");
    root->SetLayer(GameLayers::IngameOnly);
    root->SetTag(GameTags::Pump);
    auto& tower = root->Add<TeamBattleColorPumpItem>();
    BuildParts(tower);
    return root.Wake(tower);
}

} // namespace Corvel
