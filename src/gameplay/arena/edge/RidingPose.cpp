/*
 * Blends a lean and a bob in and out on the node above the rider's skin, both scaled by one
 * weight. When the weight is 0, or the skin is missing or has moved to another parent, the node is
 * put back.
 */
#include "gameplay/arena/edge/RidingPose.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/match/player/GenericPlayer.h"
#include "skins/view/SkinView.h"

#include <cmath>

namespace Corvel {

namespace {

constexpr float LeanDegrees = 15.f;
constexpr float BlendSeconds = 0.25f;
constexpr float BobAmplitude = 0.05f;
constexpr float BobsPerSecond = 6.f;
/// Facing the wall more squarely than this, a rider keeps the side that it leans to.
constexpr float LeanSideDeadband = 0.2f;

} // namespace

void RidingPose::Update(const GenericPlayer& player, bool isRiding) {
    // A full blend takes 0.25 s, so a frame of 0.05 s moves the weight by 0.2.
    _weight = Math::MoveTowards(_weight, isRiding ? 1.f : 0.f, Time::Delta() / BlendSeconds);
    const Handle<SkinView> skin = player.GetSkinView();
    if (_weight <= 0.f || !skin || (_target && _target != skin->Owner().Parent())) {
        Reset();
        return;
    }
    // Positive with the wall on the rider's right, where the inward normal points left. While
    // blending out, the last side is kept.
    const float wallSide = -Dot(ToVector2(player.Owner().Right()), player.GetIceRailRide().InwardNormal());
    if (isRiding && std::abs(wallSide) > LeanSideDeadband) {
        _leanSign = Math::Sign(wallSide);
    }
    _bobPhase = Math::Repeat(_bobPhase + Time::Delta() * BobsPerSecond * _weight * Math::Tau, Math::Tau);
    Apply(player, skin->Owner());
}

void RidingPose::Apply(const GenericPlayer& player, const Node& skin) {
    _target = skin.Parent();
    // The target's local values are relative to its parent, so both directions are converted into
    // that space.
    const Node& space = *_target->Parent();
    const Vector3 travel = space.InverseTransformDirection(player.Owner().Up());
    const Vector3 upward = space.InverseTransformDirection(-skin.Forward());
    _target->SetLocalRotation(AngleAxis(LeanDegrees * _leanSign * _weight, travel));
    _target->SetLocalPosition(upward * (_weight * std::sin(_bobPhase) * BobAmplitude));
}

void RidingPose::Reset() {
    _weight = 0.f;
    _bobPhase = 0.f;
    if (const Handle<Node> target = std::exchange(_target, nullptr)) {
        target->SetLocalRotation({});
        target->SetLocalPosition({});
    }
}

} // namespace Corvel
