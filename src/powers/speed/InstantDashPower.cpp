/*
 * Runs a dash as one tween sequence: LaunchAccel adds a large speed multiplier, LaunchDecel takes
 * it off, and the skin is squashed and released in step. Completion asks for a safe zone, while
 * the kill callback, CleanUp, puts the speed cap, trail mask and dash state back. Beside the
 * sequence, a raycast made at the start lists the trails ahead, and a routine reports each contact
 * once the player has passed the hit point. That routine lives only as long as _dash is set and
 * hits remain.
 */
#include "powers/speed/InstantDashPower.h"

#include "characters/CharacterController.h"
#include "engine/async/Waits.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "powers/speed/PowerTemplate.h"
#include "skins/view/SkinView.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// The three shares add up to 1, so the whole dash lasts Duration * Range / SpeedFactor.
constexpr float AccelShare = 0.2f;
constexpr float CoreShare = 0.6f;
constexpr float DecelShare = 0.2f;
constexpr Vector3 Squash{0.8f, 0.8f, 1.2f};
/// The trail stays hidden this far behind the head while the player flies over it.
constexpr float DashTrailMaskLength = 3.f;
constexpr float NormalTrailMaskLength = 1.f;

// Facing, positions and ray hits are compared in the xy plane, so z is dropped.
Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

} // namespace

std::string InstantDashPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(Range);
}

// The field is chosen by member pointer. The fallbacks that callers pass equal the defaults in the
// view config, so a power without one dashes just like one with an untouched config.
float InstantDashPower::ViewNumber(float InstantDashPowerViewConfig::* field, float fallback) const {
    return ViewConfig() ? ViewConfig()->*field : fallback;
}

// With the defaults, 0.15 * 0.2 * 6 / 6 gives 0.03 seconds; the core takes 0.09 and the slowing
// down 0.03. Doubling Range to 12 doubles all three, and a higher SpeedFactor shortens them. A
// SpeedFactor of zero would divide by zero.
float InstantDashPower::AccelDuration() const {
    const float speedFactor = ViewNumber(&InstantDashPowerViewConfig::SpeedFactor, 6.f);
    return ViewNumber(&InstantDashPowerViewConfig::Duration, 0.15f) * AccelShare * Settings().Range / speedFactor;
}

float InstantDashPower::CoreDuration() const {
    const float speedFactor = ViewNumber(&InstantDashPowerViewConfig::SpeedFactor, 6.f);
    return ViewNumber(&InstantDashPowerViewConfig::Duration, 0.15f) * CoreShare * Settings().Range / speedFactor;
}

float InstantDashPower::DecelDuration() const {
    const float speedFactor = ViewNumber(&InstantDashPowerViewConfig::SpeedFactor, 6.f);
    return ViewNumber(&InstantDashPowerViewConfig::Duration, 0.15f) * DecelShare * Settings().Range / speedFactor;
}

// Takes the angle between the facing and the line to the point. An owner at (0, 5) facing (0, 1)
// has the point (0, 4) at 180 degrees, so behind, and (0, 6) at 0, so ahead.
bool InstantDashPower::PointIsBehindPlayer(Vector2 facing, Vector2 ownerPosition, Vector2 point) {
    const Vector2 toPoint = point - ownerPosition;
    const float lengths = std::sqrt(SqrMagnitude(facing) * SqrMagnitude(toPoint));
    // A point on the owner itself, or a facing of no length, has no angle and counts as not
    // behind; this also avoids dividing by zero.
    if (lengths < 1e-15f) {
        return false;
    }
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
    const float cosine = std::clamp(Dot(facing, toPoint) / lengths, -1.f, 1.f);
    return std::acos(cosine) * Math::Rad2Deg > 90.f;
}

void InstantDashPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    if (!owner) {
        return;
    }
    if (const InstantDashPowerViewConfig* view = ViewConfig()) {
        if (Node* effect = InstantiatePowerTemplate(view->vfxPrefab, owner->Transform())) {
            _dashFX = *effect;
            effect->SetActive(false);
        }
    }
    if (const Handle<SkinView> skin = owner->GetSkinView()) {
        // Read before any dash has squashed the skin, since each dash scales from this value and
        // ends on it. Reading it in mid-dash would make the squash permanent.
        _defaultSkinScale = skin->Owner().LocalScale();
    }
}

void InstantDashPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!isActive) {
        return;
    }
    if (_dashFX) {
        _dashFX->SetActive(true);
    }
    StartDash();
}

void InstantDashPower::StartDash() {
    const Handle<IPlayer> owner = Owner();
    if (!owner) {
        return;
    }
    // A dash still in flight is ended first; its kill callback is CleanUp, which belongs before
    // the new sequence is stored in _dash.
    _dash.Kill();
    const float accel = AccelDuration();
    const float core = CoreDuration();
    const float decel = DecelDuration();
    Tween sequence = Tween::Sequence().AppendCallback(this, [this] { LaunchAccel(); });
    if (const Handle<SkinView> skin = owner->GetSkinView()) {
        Node& body = skin->Owner();
        // The squash takes up the acceleration and the release the deceleration, with the core as
        // a plain wait between them. A skin at scale 1 goes to (0.8, 0.8, 1.2) and back.
        sequence.Append(Tween::Scale(body, _defaultSkinScale * Squash, accel).Ease(Ease::OutCubic))
            .AppendInterval(core)
            .AppendCallback(this, [this] { LaunchDecel(); })
            .Append(Tween::Scale(body, _defaultSkinScale, decel).Ease(Ease::OutBounce));
    } else {
        // Without a skin to scale, intervals of the same length keep the callbacks and the end of
        // the dash at the same moments.
        sequence.AppendInterval(accel + core).AppendCallback(this, [this] { LaunchDecel(); }).AppendInterval(decel);
    }
    _dash = sequence.OnComplete(this, [this] { TryCreateSafeZone(); }).OnKill(this, [this] { CleanUp(); });
    // Comes after _dash is set, because LookForNextTrailCollision stops as soon as it finds no
    // dash.
    DetectTrailsAhead();
}

void InstantDashPower::LaunchAccel() {
    const Handle<IPlayer> owner = Owner();
    const Handle<PlayerSpeedModel> speed = owner ? owner->SpeedModel() : Handle<PlayerSpeedModel>{};
    if (!speed) {
        return;
    }
    // Lifted before the multiplier is added, as the dash is meant to go far beyond normal speed;
    // CleanUp puts the cap back.
    speed->IgnoreSpeedCap = true;
    owner->SetTrailMaskLength(DashTrailMaskLength);
    // Dividing by the current speed makes the result independent of it: at speed 5 the multiplier
    // is 10 / 5 * 6 = 12, and 5 * 12 is 60 units a second. The floor of 0.01 keeps a standing
    // player from causing a division by zero. The angular factor of 0 takes away the steering.
    const float current = std::max(speed->GetLinearSpeed(), 0.01f);
    const float speedFactor = ViewNumber(&InstantDashPowerViewConfig::SpeedFactor, 6.f);
    _multiplierId = speed->AddMultiplier(DashSpeed / current * speedFactor, 0.f, AccelDuration(), Ease::OutCubic);
}

void InstantDashPower::LaunchDecel() {
    // Tells CleanUp that the multiplier is already on its way out, so that it doesn't cut the
    // eased removal short.
    _decelStarted = true;
    const Handle<IPlayer> owner = Owner();
    if (const Handle<PlayerSpeedModel> speed = owner ? owner->SpeedModel() : Handle<PlayerSpeedModel>{}) {
        speed->RemoveMultiplier(_multiplierId, DecelDuration(), Ease::OutCubic);
    }
}

// Runs when the sequence is killed, at whatever stage that happens, so each step checks for what
// may be gone, such as the owner or its speed model.
void InstantDashPower::CleanUp() {
    const Handle<IPlayer> owner = Owner();
    const Handle<PlayerSpeedModel> speed = owner ? owner->SpeedModel() : Handle<PlayerSpeedModel>{};
    if (speed) {
        speed->IgnoreSpeedCap = false;
    }
    if (owner) {
        owner->SetTrailMaskLength(NormalTrailMaskLength);
    }
    if (_dashFX) {
        _dashFX->SetActive(false);
    }
    _hitsAhead.clear();
    // True only for a dash stopped before LaunchDecel, for instance during the core. The
    // multiplier is then still in force and comes off at once, without easing.
    if (!_decelStarted && _multiplierId >= 0 && speed && speed->HasMultiplier(_multiplierId)) {
        speed->RemoveMultiplier(_multiplierId, 0.f);
    }
    // An empty _dash makes IsDashing false and ends the trail routine. The flag and the id are
    // reset so that the next dash starts with no trace of this one.
    _dash = {};
    _decelStarted = false;
    _multiplierId = -1;
    const float delay = ViewNumber(&InstantDashPowerViewConfig::vfxDisableDelay, 0.5f);
    Tween::DelayedCall(this, delay, [this] {
        if (_dashFX) {
            _dashFX->SetActive(false);
        }
    });
}

// Called on completion only, so a dash that is killed early asks for no safe zone.
void InstantDashPower::TryCreateSafeZone() {
    const Handle<CharacterController>& host = Character();
    const Handle<IPlayer> owner = Owner();
    if (!host || !owner || owner->IsDead()) {
        return;
    }
    host->StartRoutine(CreateSafeZoneAtEndOfFrame()).Forget();
}

Task<> InstantDashPower::CreateSafeZoneAtEndOfFrame() {
    co_await Wait::Yield(Phase::EndOfFrame);
    // Checked again after the wait, because the owner may have died or gone during the rest of the
    // frame.
    if (const Handle<IPlayer> owner = Owner(); owner && !owner->IsDead()) {
        CreateSafeZone(nullptr);
    }
}

// Casts a ray of length Range from the owner along its facing, against trails only, and keeps the
// hits for the routine. When a CustomCollisionController instance exists, it does nothing. The
// buffer holds four hits, so no more than that are handled per dash.
void InstantDashPower::DetectTrailsAhead() {
    const Handle<IPlayer> owner = Owner();
    if (!owner || CustomCollisionController::GetInstance()) {
        return;
    }
    const Vector2 origin = Flat(owner->Transform().Position());
    const Vector2 facing = Flat(owner->Transform().Up());
    const std::span<CastHit> hits =
        Physics::RaycastAll(origin, facing, Settings().Range, _hitsBuffer, GameLayers::TrailsMask);
    if (hits.empty()) {
        return;
    }
    for (const CastHit& hit : hits) {
        if (hit.Target) {
            _hitsAhead.push_back({Handle<Collider>(*hit.Target), hit.Point, hit.Distance});
        }
    }
    // Farthest first, so that the nearest is at the back, where it can be read and popped cheaply:
    // distances 2, 5, 3 become 5, 3, 2.
    std::ranges::sort(_hitsAhead, std::greater{}, &TrailHit::Distance);
    if (const Handle<CharacterController>& host = Character()) {
        host->StartRoutine(LookForNextTrailCollision()).Forget();
    }
}

// Looks at the nearest remaining hit once a frame and reports it when it lies behind the owner.
// Waiting for that keeps a contact from counting before the player gets there. At most one is
// reported per frame; hits whose collider is gone are dropped without using up a frame.
Task<> InstantDashPower::LookForNextTrailCollision() {
    while (_dash && !_hitsAhead.empty()) {
        const TrailHit hit = _hitsAhead.back();
        if (!hit.Target) {
            _hitsAhead.pop_back();
            continue;
        }
        const Handle<IPlayer> owner = Owner();
        if (!owner) {
            co_return;
        }
        if (PointIsBehindPlayer(Flat(owner->Transform().Up()), Flat(owner->Transform().Position()), hit.Point)) {
            owner->OnTriggerContact(hit.Target);
            _hitsAhead.pop_back();
        }
        co_await Wait::NextFrame();
    }
}

void InstantDashPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (const Handle<IPlayer> owner = Owner()) {
        if (const Handle<PlayerSpeedModel> speed = owner->SpeedModel()) {
            speed->IgnoreSpeedCap = false;
        }
    }
    if (_dashFX) {
        Destroy(*_dashFX);
    }
}

} // namespace Corvel
