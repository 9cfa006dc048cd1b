/*
 * Builds one spark streamer for each tier under a single node and runs them one at a time. Emit
 * places the node before it switches the streamer on, so that emission starts at the player's
 * side. The emitting flag and the tier together decide what plays: SetTier swaps the look even in
 * mid-ride, and Stop ends it.
 */
#include "gameplay/arena/edge/EdgeSparks.h"

#include "engine/render/renderers/TrailRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/match/player/parts/Steering.h"

#include <cmath>

namespace Corvel {

namespace {

// Both for each unit of the player's scale.
constexpr float SideOffsetFromCharacter = 0.5f;
constexpr float ForwardOffsetFromCharacter = 0.3f;

constexpr float MinMotionMagnitudeSq = 0.25f;
constexpr float MotionSmoothingRate = 20.f;
/// A player that moves less along the wall than this has its sparks beside it, not ahead.
constexpr float ForwardOffsetTangentEngageThreshold = 0.3f;

} // namespace

Ref<EdgeSparks> EdgeSparks::Build(Node& parent) {
    Draft root(parent, "EdgeSparks");
    auto& sparks = root->Add<EdgeSparks>();
    for (int tier = 1; tier <= IceRailSettings::TierCapacity; ++tier) {
        sparks._sparksByTier[tier - 1] = EdgeEffects::BuildSparks(root, tier);
    }
    return root.Wake(sparks);
}

void EdgeSparks::Reset(Vector2 facing) {
    // The stop comes first, so that the change of tier below finds nothing emitting and does not
    // start tier 1.
    Stop();
    SetTier(1);
    _smoothedMotion = facing;
}

void EdgeSparks::Emit(const PlayerBase& player, Vector2 inwardNormal) {
    UpdateSparkTransform(player, inwardNormal);
    if (!std::exchange(_isEmitting, true)) {
        Active().Play();
    }
}

void EdgeSparks::UpdateSparkTransform(const PlayerBase& player, Vector2 inwardNormal) {
    const Vector2 velocity = player.CurrentVelocity();
    const bool isMoving = SqrMagnitude(velocity) > MinMotionMagnitudeSq;
    // Below 0.5 units a second the velocity gives no steady heading, so the node's up axis stands
    // in.
    const Vector2 motion = isMoving ? Normalized(velocity) : ToVector2(player.Owner().Up());
    _smoothedMotion = Normalized(Lerp(_smoothedMotion, motion, Time::Delta() * MotionSmoothingRate));

    Vector2 offset = -inwardNormal * SideOffsetFromCharacter;
    const float along = Cross(inwardNormal, _smoothedMotion);
    if (std::abs(along) > ForwardOffsetTangentEngageThreshold) {
        // At scale 2, a player running along the wall has its sparks 1 unit toward the wall and
        // 0.6 ahead.
        offset += Perpendicular(inwardNormal) * (Math::Sign(along) * ForwardOffsetFromCharacter);
    }
    Owner().SetPosition(ToVector3(player.Position2D() + offset * player.CurrentScale()));
    Owner().SetRotation(Steering::ToRotation(Steering::HeadingOf(_smoothedMotion)));
    Owner().SetLocalScale(player.CurrentScale());
}

void EdgeSparks::Stop() {
    if (std::exchange(_isEmitting, false) && Active()) {
        Active().Stop();
        Active().Trail->Clear();
    }
}

void EdgeSparks::SetTier(int tier) {
    if (tier == _tier) {
        return;
    }
    if (_isEmitting) {
        // The old streamer must be cleared before the tier changes, because Active() then answers
        // the new one.
        Active().StopAndClear();
    }
    _tier = tier;
    if (_isEmitting) {
        Active().Play();
    }
}

} // namespace Corvel
