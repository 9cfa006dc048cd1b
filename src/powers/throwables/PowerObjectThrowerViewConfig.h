#pragma once

#include "engine/data/Fields.h"
#include "engine/scene/Template.h"

namespace Corvel {

class PowerObjectThrowableImpactPreview;
class PowerObjectThrowableView;

/// How a power throws its projectiles. The power sets the templates; the numbers are read with its view.
struct PowerObjectThrowerViewConfig {
    Template<PowerObjectThrowableView> projectilePrefab{};
    Template<PowerObjectThrowableImpactPreview> impactPreview{};
    /// Projectiles and markers made up front.
    int poolSize = 3;
    /// World units a second: a throw lasts its distance over this.
    float throwSpeed = 10.f;
    /// The height of the arc.
    float jumpPower = 3.f;
    /// A throw around a point lands between the least distance and that plus this.
    float throwAroundDistance = 8.f;
    float throwAroundMinDistance = 6.f;
    /// In degrees: the wanted and the least angle between two throws around a point.
    float throwAroundAngleBetweenProjectiles = 40.f;
    float throwAroundMinAngleBetweenProjectiles = 30.f;
    /// How much the wanted angle gives after each failed attempt.
    float throwAroundAngleStep = 2.f;
    int throwAroundIterationPerProjectile = 5;

    CORVEL_FIELDS(poolSize, throwSpeed, jumpPower, throwAroundDistance, throwAroundMinDistance,
                  throwAroundAngleBetweenProjectiles, throwAroundMinAngleBetweenProjectiles, throwAroundAngleStep,
                  throwAroundIterationPerProjectile)
};

} // namespace Corvel
