#include "skins/view/CameraFacing.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Corvel {

namespace {

/// In degrees, as all of these: how far from above the character seems to be seen, whatever the camera's tilt.
constexpr float ApparentElevation = 16.f;
constexpr float DefaultElevation = 62.f;
constexpr float WidestGlance = 28.f;
constexpr float TravelLean = 7.f;
constexpr float BankPerTurnRate = 0.035f;
constexpr float SteepestBank = 12.f;
/// The share of the way to their goals that glance and bank cover is 1 - e^(-this x seconds).
constexpr float FollowRate = 11.f;

/// Seen from so far, a character of its true size would have no face to speak of.
constexpr float Enlargement = 1.3f;

/// About the feet, which stay on the ground.
void Resize(Node& pivot, float factor) {
    pivot.SetLocalPosition(pivot.LocalPosition() * (factor / pivot.LocalScale().x));
    pivot.SetLocalScale(factor);
}

/// How far the main camera is turned about the vertical, counter-clockwise: a view turned round for a team.
float CameraRoll(const Camera* camera) {
    constexpr float Unturned = 0.01f;
    if (!camera) {
        return 0.f;
    }
    const Vector3 up = camera->Owner().Up();
    const float roll = std::atan2(-up.x, up.y) * Math::Rad2Deg;
    return std::abs(roll) < Unturned ? 0.f : roll;
}

float CameraElevation(const Camera* camera, Vector3 position, float roll) {
    if (!camera) {
        return DefaultElevation;
    }
    Vector3 sight = camera->IsOrthographic() ? camera->Owner().Forward() : position - camera->Owner().Position();
    if (roll != 0.f) {
        sight = AngleAxis(-roll, Axis::Forward) * sight;
    }
    return Heading({sight.y, sight.z});
}

/// Every facing of the arena asks it with the same frame's seconds, most of them of cars that no camera sees.
float FollowShare(float seconds) {
    static float askedFor = 0.f;
    static float share = 0.f;
    if (seconds != askedFor) {
        askedFor = seconds;
        share = 1.f - std::exp(-FollowRate * seconds);
    }
    return share;
}

} // namespace

void CameraFacing::OnEnable() {
    Resize(Owner(), Enlargement);
    OnParentChanged();
    _heading = CarrierHeading();
    Show(_heading);
}

void CameraFacing::OnDisable() {
    Resize(Owner(), 1.f);
    Owner().SetLocalRotation({});
}

void CameraFacing::OnParentChanged() {
    const Handle<PhysicsBody> body = Owner().GetInParent<PhysicsBody>(Search::IncludeInactive);
    _carrier = body ? &body->Owner() : _view.Get();
}

void CameraFacing::OnLateUpdate() {
    const float seconds = Time::Delta();
    const float heading = CarrierHeading();
    if (seconds > 0.f) {
        const float turnRate = Math::DeltaAngle(std::exchange(_heading, heading), heading) / seconds;
        const float follow = FollowShare(seconds);
        // The x of `FromHeading`, without the sine that it works out as well.
        _glance = Math::Lerp(_glance, std::cos(heading * Math::Deg2Rad), follow);
        _bank = Math::Lerp(_bank, Math::Clamp(turnRate * BankPerTurnRate, -SteepestBank, SteepestBank), follow);
    }
    // The glance and the bank go on following, so that the pose is the same whenever it shows again.
    if (MayBeSeen()) {
        Show(heading);
    }
}

bool CameraFacing::MayBeSeen() const {
    if (_cullingDistance <= 0.f) {
        return true;
    }
    return Rendering::MayBeSeen(_carrier->Position(), _cullingDistance, Owner().Layer());
}

float CameraFacing::CarrierHeading() const {
    // The carrier's turn is worked out here from its parent's rather than asked of it, which would keep it: then every
    // turn of a car would walk the carrier's children, which nothing else reads while no camera sees the car.
    const Node* parent = _carrier->Parent();
    const Quaternion turn = parent ? parent->Rotation() * _carrier->LocalRotation() : _carrier->LocalRotation();
    return Heading(ToVector2(turn * Axis::Up));
}

void CameraFacing::Show(float heading) {
    const Handle<Camera> camera = Camera::Main();
    const float roll = CameraRoll(camera.Get());
    const Quaternion undoHeading = AngleAxis(90.f - heading + roll, Axis::Forward);
    const Quaternion leanBack =
        AngleAxis(CameraElevation(camera.Get(), Owner().Position(), roll) - ApparentElevation, Axis::Right);
    const Quaternion leanSideways = AngleAxis(_bank - _glance * TravelLean, Axis::Up);
    const Quaternion faceCamera = AngleAxis(180.f + _glance * WidestGlance, Axis::Forward);
    Owner().SetLocalRotation(undoHeading * leanBack * leanSideways * faceCamera);
}

} // namespace Corvel
