/*
 * Turns a captured share into a particle count, and a spawn point and a target into a flight time
 * and a curve between them. The controller holds one set of tuning values for this and gates the
 * effect by game mode, feature switch and config flag.
 */
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"

#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/vfx/paint/AbsorptionParticlesConfig.h"
#include "utils/splines/Bezier.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr float MaxLaunchAngleDegrees = 80.f;
constexpr float MinTravelSpeed = 0.01f;
constexpr float Tiny = 0.0001f;

} // namespace

int AbsorptionSettings::ParticleCount(float capturedPercent01) const {
    const float count =
        Math::Clamp01(capturedPercent01) * static_cast<float>(ParticlesAtFullCapture) * std::max(0.f, CountMultiplier);
    // Lifting the upper bound to at least the lower keeps std::clamp valid when the two are set
    // crossed. With the controller's numbers a share of 0.5 asks for 700 and gets 110, and 0 still
    // gets 8.
    const int least = std::max(0, MinParticles);
    return std::clamp(Math::CeilToInt(count), least, std::max(least, MaxParticles));
}

float AbsorptionSettings::TravelTime(Vector3 spawn, Vector3 target) const {
    const float seconds = Distance(spawn, target) / std::max(TravelSpeed, MinTravelSpeed);
    const float jitter = Math::Lerp(TravelTimeJitter.x, TravelTimeJitter.y, Random::Cosmetic().Value());
    // Jitter is added after the clamp, so a flight can outlast MaxTravelTime: 1.1 s with a jitter
    // of 0.5 takes 1.6 s.
    return std::max(Math::Clamp(seconds, MinTravelTime, MaxTravelTime) + jitter, Tiny);
}

Vector3 AbsorptionSettings::PathPoint(Vector3 spawn, Vector3 centroid, Vector3 target, float progress) const {
    const Vector3 up = SqrMagnitude(UpAxis) > Tiny ? Normalized(UpAxis) : Axis::Forward;
    const Vector3 aside = spawn - centroid - up * Dot(spawn - centroid, up);
    const Vector3 outward = SqrMagnitude(aside) > Tiny ? Normalized(aside) : Vector3(0.f);
    // Tangent turns the angle into a sideways distance: 26 degrees at a LaunchUp of 6 leans about
    // 2.9. It grows without bound towards 90 degrees, hence the limit.
    const float lean = LaunchUp * std::tan(Math::Clamp(LaunchAngle, 0.f, MaxLaunchAngleDegrees) * Math::Deg2Rad);
    return Bezier::GetPoint(spawn, spawn + UpAxis * LaunchUp + outward * lean, target + UpAxis * ArcHeight, target,
                            Math::Clamp01(EaseCurve.Evaluate(progress)));
}

AbsorptionParticlesController::AbsorptionParticlesController()
    : _settings{.ParticlesAtFullCapture = 1400,
                .MinParticles = 8,
                .MaxParticles = 110,
                .LaunchAngle = 26.f,
                .TravelTimeJitter = {0.15f, 0.5f}} {}

bool AbsorptionParticlesController::IsActive() const {
    return GameManager::IsInDefaultMode() && FeatureManager::Configuration().AbsorptionParticles.IsEnabled();
}

bool AbsorptionParticlesController::IsAbsorptionActive() const {
    return IsActive() && Config().IsNewAbsorptionEnabled;
}

const AbsorptionParticlesConfig& AbsorptionParticlesController::Config() const {
    return FeatureManager::Configuration().AbsorptionParticles.Config();
}

} // namespace Corvel
