#pragma once

#include "engine/math/Vector.h"
#include "gameplay/match/player/DeathReason.h"
#include "powers/paint/PowerPaintCreatorViewConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Corvel {

class CharacterController;
class IPlayer;
class PaintEffectView;
class PowerBase;
class PowerPreviewEffectView;

/// The one way in which paint powers add territory: a circle or a cone around a spot, perhaps joined to more, less
/// the shields of other players, handed to the owner as a captured shape. It plays the paint effect there first,
/// and shows the area on the owner while the power is charged.
class PowerPaintCreator final {
public:
    PowerPaintCreator() = default;
    PowerPaintCreator(const PowerPaintCreator&) = delete;
    PowerPaintCreator& operator=(const PowerPaintCreator&) = delete;
    ~PowerPaintCreator();

    /// `paintDuration` is how long the effect plays before the territory comes. `autoDisablePreviewOnActivation`,
    /// which may be empty, is the power whose activation hides the preview.
    void Setup(CharacterController& characterController, DeathReason deathReason, float paintRadius,
               float paintDuration, PowerPaintCreatorViewConfig viewConfig,
               Handle<PowerBase> autoDisablePreviewOnActivation);

    /// Shows the area. A radius of 0 or less is the paint radius.
    void OnChargeComplete(float overrideRadius = 0.f);
    /// Paints at the origin, facing its up. A delay below 0 is the effect's own; `onComplete` follows the hand-over.
    void CreatePaintZone(Node& origin, std::optional<std::vector<Vector2>> additionalPoints = {},
                         float overrideZoneCreationDelay = -1.f, bool forceIgnoreTrailSolidification = false,
                         std::function<void()> onComplete = {});
    /// Plays the paint effect alone. False when it is not played: none is configured, or the spot is far from view.
    bool TryPlayVfx(Node& origin, float currentRadius);
    void Dispose();

    const Handle<PowerPreviewEffectView>& PreviewEffectView() const { return _previewEffectView; }
    const Handle<PaintEffectView>& EffectView() const { return _effectView; }
    float PaintRadius() const { return _painting->PaintRadius; }
    DeathReason GetDeathReason() const { return _deathReason; }

    /// The outline of a circle, clockwise from its +x side.
    static void BuildCircle(Vector2 center, float radius, std::vector<Vector2>& output);
    /// The outline of a cone that opens along `direction`: six points on its arc, then the apex.
    static void BuildCone(Vector2 center, Vector2 direction, float radius, float innerOffset, float angleDegrees,
                          std::vector<Vector2>& output);
    static int CirclePointsCount(float radius);

    /// What a creation needs when it runs. A scheduled one keeps it, as it outlives the creator and its power.
    struct Painting {
        Handle<IPlayer> Owner;
        float PaintRadius = 0.f;
        CustomShapeType Shape = CustomShapeType::PaintCircle;
        float ConeInnerOffset = 1.5f;
        float ConeAngle = 45.f;
        std::vector<Vector2> ShapePointsBuffer;

        /// Builds the shape and hands it to the owner.
        void CreateZone(Vector2 center, Vector2 direction, const std::vector<Vector2>* additionalPoints,
                        bool ignoreTrail);
    };

private:
    Handle<CharacterController> _characterController;
    DeathReason _deathReason = DeathReason::none;
    float _zoneCreationDelay = 0.f;
    PowerPaintCreatorViewConfig _viewConfig;
    Handle<PaintEffectView> _effectView;
    Handle<PowerPreviewEffectView> _previewEffectView;
    std::shared_ptr<Painting> _painting = std::make_shared<Painting>();
};

} // namespace Corvel
