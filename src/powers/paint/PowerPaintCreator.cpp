/*
 * Turns a spot and a heading into captured territory, with a preview before and an effect during
 * the wait. Setup must come first: it fills the shared Painting and creates the views that the
 * configuration allows. CreatePaintZone plays the effect, fixes the centre and direction, and runs
 * Painting::CreateZone at once or after a delay. A delayed run holds the Painting by shared
 * pointer, so it still works after the creator is disposed of or destroyed.
 */
#include "powers/paint/PowerPaintCreator.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/paint/effects/PaintEffectView.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "utils/geometry/VectorExtends.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

/// A cone's arc in five steps, closed by its apex.
constexpr int ConeArcSteps = 5;

// Serves both the reserve in Setup and BuildCone, so the two agree on the size of a cone.
int ConePointsCount() {
    return VectorExtends::GetArraySizeForConePoints(0.f, 0.f, 1, ConeArcSteps);
}

Vector2 Flat(Vector3 point) {
    return {point.x, point.y};
}

} // namespace

// OnChargeComplete asks this again, so areas switched off after Setup are no longer shown even
// though the view exists.
bool PowerPaintCreatorViewConfig::IsPreviewAvailable() const {
    return CharactersUtils::IsAreaOfEffectEnabled() && PreviewEnabled && static_cast<bool>(previewEffectViewPrefab);
}

PowerPaintCreator::~PowerPaintCreator() {
    Dispose();
}

int PowerPaintCreator::CirclePointsCount(float radius) {
    return VectorExtends::ArraySizeForCirclePoints(radius);
}

// The output is not cleared here, unlike in BuildCone. CreateZone passes a buffer that Setup, or
// the zone before, has emptied.
void PowerPaintCreator::BuildCircle(Vector2 center, float radius, std::vector<Vector2>& output) {
    VectorExtends::GetCirclePointsNonAlloc(output, CirclePointsCount(radius), center, radius);
}

void PowerPaintCreator::BuildCone(Vector2 center, Vector2 direction, float radius, float innerOffset,
                                  float angleDegrees, std::vector<Vector2>& output) {
    output.clear();
    VectorExtends::GetConePointsNonAlloc(output, ConePointsCount(), ConeArcSteps, center, direction, angleDegrees,
                                         innerOffset, radius);
}

void PowerPaintCreator::Setup(CharacterController& characterController, DeathReason deathReason, float paintRadius,
                              float paintDuration, PowerPaintCreatorViewConfig viewConfig,
                              Handle<PowerBase> autoDisablePreviewOnActivation) {
    _characterController = characterController;
    _deathReason = deathReason;
    // The parameter is moved from here, so everything below reads the member instead.
    _viewConfig = std::move(viewConfig);
    _zoneCreationDelay = paintDuration;
    Painting& painting = *_painting;
    painting.Owner = characterController.Player();
    painting.PaintRadius = paintRadius;
    painting.Shape = _viewConfig.shapeType;
    painting.ConeInnerOffset = _viewConfig.ConeInnerOffset;
    painting.ConeAngle = _viewConfig.ConeAngle;

    const Handle<IPlayer>& owner = painting.Owner;
    if (_viewConfig.IsEffectAvailable() && owner) {
        if (const auto containers = ServiceController::TryGet<GameplayContainerController>()) {
            // The effect goes under the player's container and is placed when it plays, while the
            // preview hangs on the owner's own transform and moves with it.
            _effectView = _viewConfig.EffectViewPrefab(containers->GetContainer(ContainerEnum::Player, owner->ID()));
            _effectView->Setup(owner);
        }
    }
    if (_viewConfig.IsPreviewAvailable() && owner) {
        _previewEffectView = _viewConfig.previewEffectViewPrefab(owner->Transform());
        _previewEffectView->Setup(characterController, std::move(autoDisablePreviewOnActivation));
    }

    // Room is made now, so the first outline need not grow the buffer when the paint lands.
    painting.ShapePointsBuffer.clear();
    painting.ShapePointsBuffer.reserve(painting.Shape == CustomShapeType::PaintCone
                                           ? static_cast<std::size_t>(ConePointsCount() + 1)
                                           : static_cast<std::size_t>(CirclePointsCount(paintRadius)));
}

void PowerPaintCreator::OnChargeComplete(float overrideRadius) {
    float radius = overrideRadius > 0.f ? overrideRadius : _painting->PaintRadius;
    // The preview hangs under the player's scaled transform.
    if (const auto player = _painting->Owner.As<Player>()) {
        // Dividing cancels the parent's scale: a radius of 6 on a player scaled by 1.5 becomes 4
        // locally, which shows as 6 in the world.
        radius /= player->CurrentScale();
    }
    if (_viewConfig.IsPreviewAvailable() && _previewEffectView) {
        _previewEffectView->Activate(radius);
    }
}

// The preview is reset before the checks, so it goes away even when no effect plays.
// CreatePaintZone uses the result to decide whether there is an effect to wait for.
bool PowerPaintCreator::TryPlayVfx(Node& origin, float currentRadius) {
    if (_previewEffectView) {
        _previewEffectView->Reset();
    }
    if (!_viewConfig.IsEffectAvailable() || !_effectView) {
        return false;
    }
    Node& effect = _effectView->Owner();
    effect.SetPosition(origin.Position());
    // Only its heading: the ground stays its plane, whatever else the origin is turned by.
    effect.SetRotation(LookRotation(Axis::Forward, origin.Up()));
    const Handle<IPlayer>& owner = _painting->Owner;
    const bool isLocal = owner && owner->IsLocalPlayer();
    // The local player's own effect skips the distance test; anyone else's must be close to the
    // main player.
    if (!isLocal && !VFXUtilities::IsCloseToMainPlayer(effect.Position(), currentRadius)) {
        return false;
    }
    _effectView->Activate(currentRadius, _zoneCreationDelay, {});
    return true;
}

void PowerPaintCreator::CreatePaintZone(Node& origin, std::optional<std::vector<Vector2>> additionalPoints,
                                        float overrideZoneCreationDelay, bool forceIgnoreTrailSolidification,
                                        std::function<void()> onComplete) {
    const bool played = TryPlayVfx(origin, _painting->PaintRadius);
    // With a paint duration of 0.5, a played effect delays the zone by 0.5 seconds and a skipped
    // one by nothing. An override of 0.2 wins in both cases, and an override of 0 paints at once.
    const float delay = overrideZoneCreationDelay >= 0.f ? overrideZoneCreationDelay
                        : played                         ? _zoneCreationDelay
                                                         : 0.f;
    // The origin may move or go while the paint soaks in.
    const Vector2 center = Flat(origin.Position());
    const Vector2 direction = Flat(origin.Up());
    const std::shared_ptr<Painting> painting = _painting;
    auto create = [painting, center, direction, points = std::move(additionalPoints), forceIgnoreTrailSolidification,
                   onComplete = std::move(onComplete)] {
        // The owner may be gone when a delayed run comes. Nothing is painted then, but the
        // completion callback still runs.
        if (painting->Owner) {
            painting->CreateZone(center, direction, points ? &*points : nullptr, forceIgnoreTrailSolidification);
        }
        if (onComplete) {
            onComplete();
        }
    };
    // Without a delay, the zone and the callback are both done before this method returns.
    if (delay <= 0.f) {
        create();
        return;
    }
    // In real time, and bound to nothing: the paint still lands if the power goes meanwhile.
    Tween::DelayedCall(nullptr, delay, std::move(create), /*ignoreTimeScale=*/true);
}

// The caller must have checked Owner, which is used here unguarded. Order matters: the extra
// points are joined first, so the shield cut works on the whole outline.
void PowerPaintCreator::Painting::CreateZone(Vector2 center, Vector2 direction,
                                             const std::vector<Vector2>* additionalPoints, bool ignoreTrail) {
    std::vector<Vector2>& shape = ShapePointsBuffer;
    if (Shape == CustomShapeType::PaintCone) {
        BuildCone(center, direction, PaintRadius, ConeInnerOffset, ConeAngle, shape);
    } else {
        BuildCircle(center, PaintRadius, shape);
    }
    if (additionalPoints && !additionalPoints->empty()) {
        std::vector<Vector2> united;
        // The union goes to a separate vector because the shape is also its input. An empty result
        // leaves the plain circle or cone in place.
        VandorClipper::UnionNonAlloc(shape, *additionalPoints, united, ReturnType::First);
        if (!united.empty()) {
            shape = std::move(united);
        }
    }
    std::vector<Vector2> shielded;
    // On false the outline stays as built and the second vector is ignored.
    if (ShieldedAreaHelpers::CutShieldedAreasFromShape({center.x, center.y, 0.f}, PaintRadius, shape, Owner->ID(),
                                                       shielded)) {
        shape = std::move(shielded);
    }
    Owner->DrawGivenShape(shape, {.ShowFlyingText = true,
                                  .KillPlayersInsideCreatedZone = true,
                                  .IgnoreTrail = ignoreTrail,
                                  .CheckOverflow = true,
                                  .SafetyCirclesCase = false,
                                  .IncludeTrailKills = true,
                                  .PlayZoneCreationVfx = false});
    // Scheduled zones of one creator share this buffer, so each must leave it empty for the next.
    shape.clear();
}

// Clearing the handles makes a second call harmless, which the destructor relies on after an
// explicit Dispose. The Painting is left alone, so zones already scheduled still land.
void PowerPaintCreator::Dispose() {
    if (_effectView) {
        Destroy(_effectView->Owner());
        _effectView = nullptr;
    }
    if (_previewEffectView) {
        _previewEffectView->Dispose();
        Destroy(_previewEffectView->Owner());
        _previewEffectView = nullptr;
    }
}

} // namespace Corvel
