/*
 * Animates a skin jumping between its own position and a tower, and places the effects that go
 * with a jump. PlayEnter and PlayExit share Play and differ in the direction of travel. Play notes
 * the rest pose, drives position, rotation and scale from the settings' curves, and puts the rest
 * pose back when the tween is killed.
 */
#include "gameplay/arena/pump/PumpTowerRespawnAnimator.h"

#include "engine/scene/Node.h"
#include "gameplay/arena/pump/PumpTowerRespawnSettings.h"

namespace Corvel::PumpTowerRespawnAnimator {
namespace {

// Height runs along the depth axis, as the ground is the XY plane. Axis::Up therefore serves as
// north on the ground.
constexpr Vector3 Up = Axis::Back;
constexpr float SameSpotSquared = 1e-4f;

// Points less than 0.01 apart (0.01 squared is 1e-4) have no usable direction, and normalising so
// short a vector would be unstable.
Vector2 DirectionOrNorth(Vector3 from, Vector3 to) {
    const Vector2 along = ToVector2(to - from);
    return SqrMagnitude(along) < SameSpotSquared ? ToVector2(Axis::Up) : Normalized(along);
}

// Finds the local axis closest to the jump's height, so the vertical scale curve stretches the
// right one however the skin is turned. A local up of (0.1, 0.2, 0.97) gives 2.
int GetLocalVerticalAxis(const Node& skin) {
    const Vector3 up = glm::abs(skin.InverseTransformDirection(Up));
    if (up.x >= up.z && up.x >= up.y) {
        return 0;
    }
    return up.z <= up.y ? 1 : 2;
}

Vector3 TowerEnd(const Node& skin, Vector3 towerPoint, const PumpTowerJumpSettings& settings) {
    // The height follows the skin's size: at a world scale of 2, a TowerEndHeight of 0.5 ends 1
    // unit above the tower point.
    return towerPoint + Up * (skin.WorldScale().x * settings.TowerEndHeight);
}

Tween Play(Node& skin, Vector3 from, Vector3 to, const PumpTowerJumpSettings& settings, Node& link) {
    const Vector3 restPosition = skin.LocalPosition();
    const Quaternion restRotation = skin.LocalRotation();
    const Vector3 restScale = skin.LocalScale();
    const Quaternion startRotation = skin.Rotation();
    const float height = skin.WorldScale().x * settings.JumpHeight;
    const Vector3 flipAxis = Cross(Up, ToVector3(DirectionOrNorth(from, to)));
    const int verticalAxis = GetLocalVerticalAxis(skin);

    // The settings are captured by copy, so the caller's object need not outlive the jump. The
    // skin is captured by reference.
    const auto pose = [=, &skin](float t) {
        skin.SetPosition(LerpUnclamped(from, to, settings.MoveCurve.Evaluate(t)) +
                         Up * (height * settings.HeightCurve.Evaluate(t)));
        // Applied from right to left: the starting rotation, then the yaw about the height axis,
        // then the flip across the direction of travel.
        skin.SetRotation(AngleAxis(settings.FlipDegrees * settings.FlipCurve.Evaluate(t), flipAxis) *
                         AngleAxis(settings.YawDegrees * settings.YawCurve.Evaluate(t), Up) * startRotation);
        Vector3 factors(settings.HorizontalScaleCurve.Evaluate(t));
        factors[verticalAxis] = settings.VerticalScaleCurve.Evaluate(t);
        skin.SetLocalScale(restScale * factors);
    };
    const auto rest = [=, &skin] {
        skin.SetLocalPosition(restPosition);
        skin.SetLocalRotation(restRotation);
        skin.SetLocalScale(restScale);
    };
    return Tween::Progress(&skin, settings.Duration, pose)
        .Ease(Ease::Linear)
        .UpdateIn(TweenPhase::LateUpdate)
        .Link(link, TweenLink::KillOnDisable)
        .OnKill(&skin, rest);
}

} // namespace

Tween PlayEnter(Node& skin, Vector3 towerPoint, const PumpTowerJumpSettings& settings, Node& link) {
    // Must come before the position is read: stopping a running jump restores the rest pose, and
    // the new jump would otherwise record a pose in mid-air.
    Stop(skin);
    return Play(skin, skin.Position(), TowerEnd(skin, towerPoint, settings), settings, link);
}

Tween PlayExit(Node& skin, Vector3 towerPoint, const PumpTowerJumpSettings& settings, Node& link) {
    Stop(skin);
    return Play(skin, TowerEnd(skin, towerPoint, settings), skin.Position(), settings, link);
}

void Stop(Node& skin) {
    Tween::KillAll(skin);
}

void PlaceVfx(Node& vfx, const PumpTowerRespawnVfxSettings& settings, Vector3 towerPivot, Vector3 playerPosition) {
    const float turn = settings.ShouldAlignToCollision
                           ? SignedAngle(ToVector2(Axis::Up), DirectionOrNorth(towerPivot, playerPosition))
                           : 0.f;
    const Quaternion alignment = Euler(0.f, 0.f, turn);
    const Vector3 anchor = settings.Anchor == PumpTowerRespawnVfxAnchor::TowerPivot ? towerPivot : playerPosition;
    // The anchor gives x and y, while the depth is the tower's for either anchor. The offset turns
    // with the alignment, so it keeps its place relative to the line from tower to player.
    vfx.SetPosition(ToVector3(ToVector2(anchor), towerPivot.z) + alignment * settings.Offset);
    vfx.SetRotation(alignment);
}

} // namespace Corvel::PumpTowerRespawnAnimator
