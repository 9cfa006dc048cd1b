/*
 * Gives the three bomb powers their projectiles and timings. Each view config's constructor picks
 * the projectile to build; on activation ThrowAheadPower throws one ahead of the owner and hands
 * it to Customize, which copies the delays and radius onto it. Register ties these powers, and two
 * others, to their types.
 */
#include "powers/bombs/BombPowers.h"

#include "powers/bombs/BombProjectiles.h"
#include "powers/coins/CoinDropPower.h"
#include "powers/core/PowerConfig.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"
#include "powers/treasure/HiddenTreasurePower.h"

namespace Corvel {

namespace {

void ThrowsBombs(PowerObjectThrowerViewConfig& thrower, Template<PowerObjectThrowableView> projectile) {
    thrower.projectilePrefab = std::move(projectile);
    thrower.impactPreview = PowerObjectThrowableImpactPreview::Build;
    thrower.poolSize = 2;
}

} // namespace

std::string BombPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(ExplosionRadius);
}

BombPowerViewConfig::BombPowerViewConfig() {
    ThrowsBombs(throwerViewConfig, BombProjectile::Build);
}

FireBombPowerViewConfig::FireBombPowerViewConfig() {
    ThrowsBombs(throwerViewConfig, FireBombProjectile::Build);
}

PaintEraserBombPowerViewConfig::PaintEraserBombPowerViewConfig() {
    ThrowsBombs(throwerViewConfig, PaintEraserBombProjectileView::Build);
}

void BombPower::Customize(PowerObjectThrowableView& projectile) const {
    // A projectile of another class fails the cast and keeps its own values.
    if (auto* bomb = dynamic_cast<BombProjectile*>(&projectile)) {
        bomb->SetExplosionDelay(View().ExplosionDelay);
        bomb->SetExplosionRadius(Settings().ExplosionRadius);
        bomb->SetExplosionDuration(View().ExplosionVfxDuration);
    }
}

void FireBombPower::Customize(PowerObjectThrowableView& projectile) const {
    if (auto* bomb = dynamic_cast<FireBombProjectile*>(&projectile)) {
        bomb->SetExplosionDelay(View().ExplosionDelay);
        bomb->SetExplosionRadius(Settings().ExplosionRadius);
        // The duration goes before the delay; both are floats, so swapping them would still
        // compile. With the defaults the fire ends 1.5 + 0.5 + 2 = 4 seconds after landing, which
        // TrackingDelay also adds up to.
        bomb->SetFireDuration(View().FireDuration, View().FireDelay);
    }
}

void PaintEraserBombPower::Customize(PowerObjectThrowableView& projectile) const {
    if (auto* bomb = dynamic_cast<PaintEraserBombProjectileView*>(&projectile)) {
        bomb->SetExplosionDelay(View().ExplosionDelay);
        bomb->SetExplosionRadius(Settings().ExplosionRadius);
        // Counted from the blast: by default the erase comes 1 + 0.5 = 1.5 seconds after landing,
        // and TrackingDelay adds one more second.
        bomb->SetEraseDelay(View().EraseDelay);
    }
}

void BombPowers::Register() {
    RegisterPowerType<BombPower>(PowerType::Bomb);
    RegisterPowerType<FireBombPower>(PowerType::FireBomb);
    RegisterPowerType<PaintEraserBombPower>(PowerType::PaintEraserBomb);
    RegisterPowerType<CoinDropPower>(PowerType::CoinDrop);
    RegisterPowerType<HiddenTreasurePower>(PowerType::HiddenTreasure);
}

} // namespace Corvel
