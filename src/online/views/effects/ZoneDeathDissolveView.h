#pragma once

#include "engine/math/Color.h"
#include "gameplay/vfx/zones/ZoneDestructionVfxController.h"
#include "online/views/player/SkinProvider.h"

#include <vector>

namespace Corvel {
class Material;
} // namespace Corvel

namespace Corvel::Online {

/// Dissolves the zone of a player of the online match who died by its own hand, from the outline that it last had.
class ZoneDeathDissolveView final : public SkinProvider {
public:
    void OnActivate(const Simulation::Frame& frame) override;
    void OnDeactivate() override;

private:
    void OnSkinLoaded(const SkinViewConfig& config) override;
    void CacheColors(const Simulation::Frame& frame);
    void CacheContour(const Simulation::Frame& frame);

    std::vector<Vector2> _cachedContour;
    bool _hasContour = false;
    Simulation::Entity _cachedZoneEntity;
    Ref<Material> _zoneMaterial;
    Color _zoneColor = Colors::White;
    Color _shadowColor = Colors::Gray;
    ZoneHueShift _hueShift;
    bool _isLocalViewTarget = false;
};

} // namespace Corvel::Online
