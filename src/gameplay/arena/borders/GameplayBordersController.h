#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "gameplay/arena/borders/GapAnalyzer.h"

namespace Corvel {

/// Holds the measures and colours of the arena's border, and closes the slivers between it and a zone.
class GameplayBordersController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    static bool IsFeatureEnabled();
    /// These two do not wait for the feature's gate.
    static bool UseVisualBorder();
    static bool UseWaterBackground();

    /// How far outside the outline the walls stand.
    float PlaygroundColliderDistance() const { return 1.f; }
    float PlayerWallColliderRadius() const { return 1.47f; }
    /// A trail that ends this near the border ends on it.
    float MaxDistanceFromBorderCheck() const { return 1.f; }

    float PlaygroundHeight() const { return 0.5f; }
    float PlaygroundShadowHeight() const { return 0.7f; }
    float ZoneCreationShadowHeight() const { return 0.6f; }
    float MainTrailZ() const { return 0.4f; }
    float CutTrailWidth() const { return 1.1f; }
    float CutTrailZ() const { return 0.f; }

    Ref<Material> ZoneShadowMaterial() const { return Material::Shared("zone-shade"); }
    Color PlaygroundShadowColor() const;
    Color BackgroundGradientTop() const;
    Color BackgroundGradientMid() const;
    Color BackgroundGradientBottom() const;

    /// Adds the slivers beside a zone's outline to it, and to the area that was just captured, if there is one.
    void FillZonePlaygroundGaps(std::vector<Vector2>& mergedZonePoints, std::vector<Vector2>* zoneCreatedPoints,
                                const PlaygroundView& playgroundView);

private:
    GapAnalyzer _gapAnalyzer;
};

} // namespace Corvel
