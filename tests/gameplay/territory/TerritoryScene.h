/*
 * Sets up a small scene in which zones can be made and looked up without a match. The constructor
 * registers the services under one root, switches the root on and then generates the arena;
 * AddZone builds zones into the active scene and enters them in the shared registry. The scene
 * made here therefore has to stay the active one while zones are added.
 */
#pragma once

#include "app/scenes/ServiceHost.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "gameplay/territory/zones/registry/ZoneScanner.h"
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"
#include "support/Shapes.h"

namespace Corvel {

/// The services of territory alone, on a square arena, with zones that have no players.
struct TerritoryScene {
    /// With `cornerGaps`, zones have walls and sagged shades.
    explicit TerritoryScene(bool cornerGaps = false) {
        Scene& scene = Scenes::CreateEmpty("Territory");
        Draft root(scene.Root(), "Root");
        ServiceHost services(root, ServiceControllerIds::SceneGameplay, ServiceLayers::Scene);
        services.Assign(Zones);
        services.Assign(MakeRef<GameplayZoneScanner>());
        Roster = services.Add<ZoneManager>();
        Arena = services.Build<PlaygroundView>();
        services.Add<CustomCollisionController>();
        if (cornerGaps) {
            services.Assign(MakeRef<ZoneCornerGapsController>());
        }
        // Switched on once the services are in place, and before the arena is asked for a level.
        root->SetActive(true);
        Arena->GenerateNewLevel(Shapes::Box(-50, -50, 50, 50));
    }

    // The owner's number doubles as the stencil's, so a stencil cut made for an owner matches the
    // zone. The zone is registered last, with its outline and owner set.
    Zone& AddZone(int ownerId, const Shapes::Outline& outline) const {
        Zone& zone = *Zone::Build(Scenes::Active().Root());
        zone.SetOwnerID(ownerId);
        zone.StencilID = ownerId;
        zone.Init(outline);
        Zones->RegisterZone(zone);
        return zone;
    }

    // Filled by its initialiser, before the constructor's body hands it to the services.
    Ref<GameplayZonesManager> Zones = MakeRef<GameplayZonesManager>();
    Handle<ZoneManager> Roster;
    Handle<PlaygroundView> Arena;
};

} // namespace Corvel
