/*
 * Ties the local player's contact with the edge to the tube lights of the border. The view
 * supplies the points for a spatial hash, and a small state machine, advanced in the late update,
 * decides when the lights follow the player and when they fade.
 */
#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "gameplay/arena/edge/lights/BorderLightsSpatialHash.h"

namespace Corvel {

class BorderTubeLightsView;
class MapEdgeSparksVfxController;
class ZoneManager;

/// Lights the stretch of the arena's border that the local player has ridden, and lets it fade when the player leaves.
class BorderLightsController final : public Component, public IService {
public:
    static Ref<BorderLightsController> Build(Node& parent);

    void OnServiceInitialize() override;

    static bool IsFeatureEnabled();
    void CreateTubeBorder(PointSpan points);
    // Dereferences the handle unchecked, so OnDisable tests the handle first.
    BorderTubeLightsView& View() const { return *_borderTubeLightsView; }

private:
    // Releasing is the hold after a touch, and Released lasts for a single update, the one that
    // starts the fade.
    enum class EdgeContact : uint8_t { None, Touching, Releasing, Released };

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void RebuildTubeSpatialHash();
    void UpdateContact(bool isAtEdge);
    void LightAround(Vector2 position);

    Handle<BorderTubeLightsView> _borderTubeLightsView;
    CachedService<MapEdgeSparksVfxController> _edgeController;
    CachedService<ZoneManager> _zoneManager;
    BorderLightsSpatialHash _tubeHash;
    EdgeContact _edgeContact = EdgeContact::None;
    float _releasingElapsed = 0.f;
};

} // namespace Corvel
