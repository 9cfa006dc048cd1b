/*
 * Gives a car its character, places it in the train and makes it lean and bend on the way. `Init`
 * resets and hides the car, then loads and builds the skin; `CleanUp` undoes this so that the car
 * can be used again. `MoveTowards` sets the place and heading of the car's own node, and the lean
 * goes to the container below it. `UpdateBending` shifts the node sideways from where it stands,
 * so it relies on `MoveTowards` having put it on its path first.
 */
#include "gameplay/arena/train/cars/EnemyTrainCar.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/parts/Steering.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/CameraFacing.h"
#include "skins/view/CharacterBody.h"
#include "skins/view/SkinView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Corvel {

namespace {

/// The meshes and sprites below `parts` are tested for the screen, and the bodies brought to life, only once a camera
/// could see round the car. Lines and particles are left out: they can trail far behind it.
void CullRenderersAround(const Node& car, Node& parts) {
    // Inactive ones are included because the car is still hidden when its skin is built.
    for (const Handle<MeshRenderer>& mesh : parts.GetAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
        mesh->SetCullingReach(car, EnemyTrainCar::CharacterReach);
    }
    for (const Handle<CharacterBody>& body : parts.GetAllInChildren<CharacterBody>(Search::IncludeInactive)) {
        body->SetCullingReach(car, EnemyTrainCar::CharacterReach);
    }
    for (const Handle<SpriteRenderer>& sprite : parts.GetAllInChildren<SpriteRenderer>(Search::IncludeInactive)) {
        sprite->SetCullingReach(car, EnemyTrainCar::CharacterReach);
    }
}

/// Of the size that its player had.
constexpr float SkinScale = 0.5f;
// Shorter moves are ignored, heading and trail included.
constexpr float MinMoveDistance = 0.01f;
/// A move this long is a jump to another place, and leaves no trail.
constexpr float WarpDistance = 3.f;
// Times the frame's seconds, this is the weight of the blend toward the new lean.
constexpr float TiltLerpSpeed = 8.f;
// Compared with plain lengths and with the squared clearance alike.
constexpr float BendingEpsilon = 0.001f;
constexpr float BendingLateralSpeed = 12.f;

} // namespace

// Its life

Task<> EnemyTrainCar::Init(EnemyTrainData data, Handle<IPlayer> owner, float distanceFromPreviousCar,
                           CancellationToken token) {
    // Everything up to the skin happens during the call itself; only the loading and building of
    // the skin belong to the returned task.
    _data = std::move(data);
    _ownerPlayer = std::move(owner);
    DistanceFromPreviousCar = distanceFromPreviousCar;
    _skipShowAnimation = false;
    _skipSpawnVfx = false;
    Hide();
    HideTrail();
    // The flag and the node are both set outright: `SetTrailActive` would skip the node if the
    // flag already said false.
    _isTrailActive = false;
    _parts.Trail->Owner().SetActive(false);
    _parts.Trail->Effect().color = _data.TrailColor;
    if (_data.Skin) {
        _parts.Vfx->ApplyVfxColors(_data.Skin->GetVfxColorProvider());
    }
    return InitSkin(InitMainTokenSource(token));
}

Task<> EnemyTrainCar::InitSkin(CancellationToken token) {
    // A car that is initialised again must not keep its former character.
    RemoveSkin();
    AssetLease<SkinViewConfig> lease;
    if (_data.Skin) {
        lease =
            co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(_data.Skin, _data.OutfitId, token);
    }
    // The car may have been given up while the config loaded, and no view may be built on it then.
    token.ThrowIfCancelled();
    if (!lease.IsValid() || !lease.Asset()->SkinTemplate) {
        VandorLogger::LogError("[EnemyTrainCar] Could not build skin view.", LogCategory::Pools);
        co_return;
    }
    // Held for as long as the view made from it; `RemoveSkin` lets it go after the view.
    _skinLease = lease;
    BuildSkinView(*lease.Asset());
    SetSkinShown(false);
}

void EnemyTrainCar::BuildSkinView(const SkinViewConfig& config) {
    // A view must wake before it is stripped to low detail, and the car is still hidden.
    _skinView = config.Instantiate(Owner().GetScene()->Root());
    Node& skin = _skinView->Owner();
    skin.SetParent(_parts.SkinMount, /*keepWorldPose=*/false);
    skin.SetLocalScale(_data.InitialScale * SkinScale);
    const Handle<CameraFacing> facing = skin.GetInChildren<CameraFacing>(Search::IncludeInactive);
    facing->SetHeadingSource(_parts.Heading);
    // Most cars are off the screen, following players that the camera does not.
    facing->SetCullingDistance(CharacterReach);
    _skinView->SetSkinLOD(SkinLODType::Low);
    // Needs the skin's final parent and scale. The shadow already inherits the car's own scale, so
    // that is divided out. With an initial scale of 1 and a mount of 1.33 in an otherwise unscaled
    // car, the factor is 0.5 * 1.33 = 0.665.
    _parts.Shadow->Setup(_data.Skin->IngameShadowSize() * skin.WorldScale().x / Owner().WorldScale().x);
    CullRenderersAround(Owner(), skin);
    // The shadow hangs below the ground node, not the skin, so the pass above misses it.
    CullRenderersAround(Owner(), _parts.Shadow->Owner());

    // Both controllers are optional: without one, its step is left out.
    if (const auto materials = ServiceController::TryGet<ReplaceCharacterMaterialController>()) {
        materials->ApplyGameplay(*_skinView);
    }
    if (const auto reflections = ServiceController::TryGet<ZonesTexturesReworkController>()) {
        ZonesTexturesReworkController::AppendReflectionMaterial(skin, reflections->TrailReflectionMaterial());
    }
}

void EnemyTrainCar::RemoveSkin() {
    // Must come while the view is still set, since `SetSkinShown` does nothing without one and the
    // shadow would stay.
    SetSkinShown(false);
    DisposeNodeOf(std::exchange(_skinView, nullptr));
    _skinLease = {};
}

void EnemyTrainCar::SetSkinShown(bool isShown) const {
    if (_skinView) {
        _skinView->Owner().SetActive(isShown);
        _parts.Shadow->Show(isShown, /*animate=*/false);
    }
}

void EnemyTrainCar::CleanUp() {
    ClearMainTokenSource();
    // The tween writes `DistanceFromPreviousCar`, so it has to end before that is reset below.
    KillGapTween();
    ResetAnimatedContainer();
    RemoveSkin();
    Owner().SetLocalScale(1.f);
    DistanceFromPreviousCar = 0.f;
    _bendingLateralOffset = 0.f;
    _bendingSide = 1.f;
    _ownerPlayer.Reset();
    _data = {};
    _tilt = {};
    _tiltSignal = 0.f;
    // `Init` leaves this one alone, so a car whose trail was disabled gets it back here.
    _trailEnabled = true;
}

void EnemyTrainCar::OnDispose() {
    _skinLease = {};
}

Handle<IEnemyTrain> EnemyTrainCar::Train() const {
    // A car without an owner, as after `CleanUp`, belongs to no train.
    return _ownerPlayer ? _ownerPlayer->Train() : nullptr;
}

bool EnemyTrainCar::IsLocalOwner() const {
    return _ownerPlayer && _ownerPlayer->IsLocalPlayer();
}

void EnemyTrainCar::SetActive(bool active) {
    if (!active) {
        // A hop or lean cut short by hiding must not show when the car appears again.
        ResetAnimatedContainer();
    }
    Owner().SetActive(active);
}

void EnemyTrainCar::SetBodyActive(bool active) const {
    _parts.AnimatedContainer->SetActive(active);
    _parts.Shadow->Owner().SetActive(active);
}

void EnemyTrainCar::SetTrailEnabled(bool enabled) {
    // Enabling only lifts the ban: the trail returns after `ShowTrail` and the next move.
    // Disabling takes effect at once.
    _trailEnabled = enabled;
    if (!enabled) {
        HideTrail();
        SetTrailActive(false);
    }
}

void EnemyTrainCar::SetTrailActive(bool active) {
    // Asked at every move, so the trail is only reached when the answer changes. Only the car switches it.
    if (std::exchange(_isTrailActive, active) != active) {
        _parts.Trail->Owner().SetActive(active);
    }
}

void EnemyTrainCar::SetSkinAnimatorEnabled(bool isEnabled) const {
    if (_skinView) {
        _skinView->SetCharacterAnimatorEnabled(isEnabled);
    }
}

// Motion

Vector3 EnemyTrainCar::Position() const {
    return Owner().Position();
}

float EnemyTrainCar::ZRotation() const {
    return Steering::HeadingOf(ToVector2(Owner().Up()));
}

// A car that moves leans by the heading that it was just given, without reading it back from its rotation.
void EnemyTrainCar::MoveTowards(Vector3 targetPosition, Vector3 previousCar, bool parentIsWorld) {
    const Vector3 position = Position();
    const float distance = Distance(position, targetPosition);
    std::optional<float> heading;
    if (distance >= MinMoveDistance) {
        SetTrailActive(_shouldTrailBeVisible && distance < WarpDistance);
        // Points from the previous car to this one, taken from the place before the move.
        heading = Steering::HeadingOf(ToVector2(position - previousCar));
        const Quaternion rotation = Steering::ToRotation(*heading);
        if (parentIsWorld) {
            // What converting through parents at rest gives, without walking up to them for every car.
            Owner().SetLocalRotation(glm::normalize(rotation));
            Owner().SetLocalPosition(targetPosition);
        } else {
            Owner().SetRotation(rotation);
            Owner().SetPosition(targetPosition);
        }
    }
    // Runs for a car that stands still too, so that its lean can settle back to zero.
    if (_tilt.Enabled) {
        UpdateTilt(heading ? *heading : ZRotation());
    }
}

Tween EnemyTrainCar::TweenSpacing(float targetSpacing, float duration) {
    // Two tweens at once would both write the same gap.
    KillGapTween();
    _gapTween = Tween::To(
        this, [this] { return DistanceFromPreviousCar; }, [this](float spacing) { DistanceFromPreviousCar = spacing; },
        targetSpacing, duration);
    return _gapTween;
}

void EnemyTrainCar::SetTiltConfig(const TrainCarTiltConfig& config) {
    _tilt = config;
    // The rate is a divisor in `AdvanceTiltSignal`, so zero or less falls back to the default.
    if (_tilt.TurnRateForMax <= 0.f) {
        _tilt.TurnRateForMax = TrainCarTiltConfig::DefaultTiltTurnRateForMax;
    }
    // Starts from the present heading, so that earlier turns do not count as one sudden turn.
    _lastZRotation = ZRotation();
    _tiltSignal = 0.f;
    _tiltActivationTime = Time::Now() + std::max(config.ActivationDelay, 0.f);
}

float EnemyTrainCar::AdvanceTiltSignal(float currentZRotation) {
    // The shorter way round: from 350 to 10 degrees is a turn of 20, not -340.
    const float turn = Math::DeltaAngle(std::exchange(_lastZRotation, currentZRotation), currentZRotation);
    if (const float seconds = Time::Delta(); seconds > 0.f) {
        // At the default 360 degrees a second, a turn of 3.6 degrees in 0.02 s is 180 a second, a
        // rate of 0.5. The blend weight is 0.02 * 8 = 0.16, so a signal at 0 rises to 0.08. A
        // frame of no length leaves the signal as it was.
        const float rate = Math::Clamp(turn / seconds / _tilt.TurnRateForMax, -1.f, 1.f);
        _tiltSignal = Math::Lerp(_tiltSignal, rate, seconds * TiltLerpSpeed);
    }
    return _tiltSignal;
}

void EnemyTrainCar::UpdateTilt(float currentZRotation) {
    if (_containerAnimation || Time::Now() < _tiltActivationTime) {
        // Another animation has the container, or the delay still runs. The heading is followed
        // all the same, so that the lean does not start with a jump.
        _lastZRotation = currentZRotation;
        return;
    }
    const float lean = AdvanceTiltSignal(currentZRotation);
    // The height takes the lean without its sign, so both sides rise alike. A lean of -0.5 with
    // maxima of 0.15, 0.2 and 50 gives -0.075 across, 0.1 up and -25 degrees.
    _parts.AnimatedContainer->SetLocalPosition({lean * _tilt.MaxOffsetX, std::abs(lean) * _tilt.MaxOffsetY, 0.f});
    _parts.AnimatedContainer->SetLocalEulerAngles({0.f, lean * _tilt.MaxRotationY, 0.f});
}

void EnemyTrainCar::UpdateBending(Vector3 previousCar, PointSpan enemies) {
    const Vector2 position = Owner().Position2D();
    const Vector2 backward = position - ToVector2(previousCar);
    // `std::ranges::min` needs at least one opponent, and a car on top of the previous one has no
    // direction to normalise.
    if (!_ownerPlayer || enemies.empty() || DistanceFromPreviousCar < BendingEpsilon ||
        Magnitude(backward) < BendingEpsilon) {
        return;
    }
    const Vector2 enemy =
        std::ranges::min(enemies, {}, [position](Vector2 each) { return SqrDistance(each, position); });
    const Vector2 along = Normalized(backward);
    const float lengthwise = Dot(position - enemy, along);
    // Squared half-width of the circle at the car's place along the train. With a radius of 2 and
    // the opponent 1.2 behind or ahead, it is 4 - 1.44 = 2.56.
    const float clearanceSq = BendingRadius * BendingRadius - lengthwise * lengthwise;
    const float step = Time::Delta() * BendingLateralSpeed;
    if (Distance(position, enemy) >= BendingRadius || clearanceSq <= BendingEpsilon) {
        _bendingLateralOffset = Math::MoveTowards(_bendingLateralOffset, 0.f, step);
        return;
    }

    // Out to the circle round the opponent, on the side where the car is already.
    const float sideways = Cross(along, position - enemy);
    // Almost in line with the opponent, the car keeps its last side instead of flickering between
    // the two.
    if (std::abs(sideways) >= BendingEpsilon) {
        _bendingSide = Math::Sign(sideways);
    }
    // What is still missing to the circle's edge: with a clearance of 2.56 and the car 0.5 to the
    // positive side, 1.6 - 0.5 = 1.1. The offset gets there at 12 units a second, so 0.24 in a
    // frame of 0.02 s.
    const float wanted = std::sqrt(clearanceSq) * _bendingSide - sideways;
    _bendingLateralOffset = Math::MoveTowards(_bendingLateralOffset, wanted, step);
    Owner().SetPosition2D(position + Perpendicular(along) * _bendingLateralOffset);
}

} // namespace Corvel
