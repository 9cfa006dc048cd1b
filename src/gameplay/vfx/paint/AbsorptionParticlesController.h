#pragma once

#include "core/services/IService.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

struct AbsorptionParticlesConfig;

/// How much paint flies into a player after a capture, and along what way.
struct AbsorptionSettings {
    float CountMultiplier = 1.f;
    int ParticlesAtFullCapture = 800;
    int MinParticles = 0;
    int MaxParticles = 300;
    Vector3 UpAxis = Axis::Back;
    float LaunchUp = 6.f;
    /// How far a particle leans away from the middle of the capture as it sets off, in degrees.
    float LaunchAngle = 18.f;
    float ArcHeight = 5.f;
    AnimationCurve EaseCurve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float TravelSpeed = 18.f;
    float MinTravelTime = 0.35f;
    float MaxTravelTime = 1.1f;
    Vector2 TravelTimeJitter{};

    int ParticleCount(float capturedPercent01) const;
    float TravelTime(Vector3 spawn, Vector3 target) const;
    /// `progress` is the share of the travel time that has passed.
    Vector3 PathPoint(Vector3 spawn, Vector3 centroid, Vector3 target, float progress) const;
};

/// Says whether captured paint is absorbed, and holds the effect's tuning.
class AbsorptionParticlesController final : public Object, public IService {
public:
    AbsorptionParticlesController();

    void OnServiceInitialize() override {}

    /// The feature is on, and this is an ordinary match.
    bool IsActive() const;
    bool IsAbsorptionActive() const;
    const AbsorptionParticlesConfig& Config() const;
    const AbsorptionSettings& Settings() const { return _settings; }

private:
    AbsorptionSettings _settings;
};

} // namespace Corvel
