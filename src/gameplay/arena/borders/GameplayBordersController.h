#pragma once

#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/object/Object.h"
#include "engine/render/Material.h"

namespace Corvel {

class PlaygroundView;
/// The measures of the arena's border.
// TODO(gameplay/arena): everything but what the player calls
class GameplayBordersController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    float PlayerWallColliderRadius() const { return 1.47f; }
    bool IsFeatureEnabled() const { return false; }
    bool UseVisualBorder() const { return false; }
    float MaxDistanceFromBorderCheck() const { return 1.f; }
    float PlaygroundColliderDistance() const { return 1.f; }
    float MainTrailZ() const { return 0.4f; }
    float CutTrailWidth() const { return 1.1f; }
    float CutTrailZ() const { return 0.f; }
    float PlaygroundHeight() const { return 0.5f; }
    float PlaygroundShadowHeight() const { return 0.7f; }
    float ZoneCreationShadowHeight() const { return 0.6f; }
    Color PlaygroundShadowColor() const { return Color::Hex(0xD9C7A3); }
    Ref<Material> ZoneShadowMaterial() const { return Material::Shared("zone-shade"); }
    void FillZonePlaygroundGaps(std::vector<Vector2>& /*merged*/, PointSpan /*created*/, const PlaygroundView&) {}
};

} // namespace Corvel
