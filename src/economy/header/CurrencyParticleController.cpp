/*
 * Sends coins or gems flying to their counters. Each way of playing starts from the Flight preset,
 * changes a few values and goes through Launch, which picks the sprite and the target, limits the
 * count and starts the emitter. The emitters are children of this node and destroy themselves when
 * they end, unless StopAllParticles removes them sooner.
 */
#include "economy/header/CurrencyParticleController.h"

#include "engine/particles/ParticleImage.h"
#include "features/devicetier/DeviceTier.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr int SkipParticleCount = 12;
constexpr float SkipSpeed = 2.5f;

/// They scatter, hang for a moment, and rush to the counter.
ParticleEffect Flight() {
    return {.duration = 0.25f,
            .playOnEnable = false,
            .unscaledTime = true,
            .space = ParticleSpace::World,
            .whenEnded = ParticleEnd::Destroy,
            .shape = ParticleShape::Circle(40.f),
            .lifetime = {0.75f, 0.95f},
            .speed = {300.f, 1100.f},
            .size = {64.f, 84.f},
            .rotation = {-25.f, 25.f},
            .drag = 4.f,
            .spin = {-60.f, 60.f},
            .sizeOverLife = {{0.f, 0.3f}, {0.15f, 1.f}, {1.f, 0.8f}}};
}

} // namespace

int CurrencyParticleController::MaxParticleCount() {
    return DeviceTierHelper::PickInt(40, 50, 50);
}

void CurrencyParticleController::PlayBurst(Currency currency, Vector3 startPos, float delay, int count, Action onHit) {
    ParticleEffect effect = Flight();
    effect.delay = delay;
    Launch(std::move(effect), currency, startPos, count, std::move(onHit));
}

void CurrencyParticleController::PlayContinuous(Currency currency, int count, const CurrencyHudOptions& options,
                                                Action onHit) {
    ParticleEffect effect = Flight();
    // Never shorter than the preset: a duration of 0 becomes 0.25 seconds, and 2 stays 2.
    effect.duration = std::max(options.duration, effect.duration);
    effect.speed = {100.f, 400.f};
    effect.velocity = options.initialVelocity;
    effect.colorOverLife = options.particleColor.value_or(Gradient());
    // The source is optional; without one the particles start at this controller's own node.
    const Handle<Node>& source = options.particleSource;
    Launch(std::move(effect), currency, (source ? *source : Owner()).Position(), count, std::move(onHit))
        .SetOrigin(source);
}

void CurrencyParticleController::PlaySkipParticles(Currency currency, Vector3 startPos) {
    ParticleEffect effect = Flight();
    // At 2.5 times the speed, the longest lifetime of 0.95 seconds passes in 0.38.
    effect.simulationSpeed = SkipSpeed;
    Launch(std::move(effect), currency, startPos, SkipParticleCount, {});
}

void CurrencyParticleController::StopAllParticles() {
    // Inactive emitters are included, so that none is left behind to play later.
    for (const Handle<ParticleImage>& emitter : Owner().GetAllInChildren<ParticleImage>(Search::IncludeInactive)) {
        emitter->StopAndClear();
        Destroy(emitter->Owner());
    }
}

ParticleImage& CurrencyParticleController::Launch(ParticleEffect effect, Currency currency, Vector3 startPos, int count,
                                                  Action onHit) {
    const bool isGems = currency == Currency::GE;
    effect.sprite = isGems ? "gem" : "coin";
    // A count of 300 is cut to the device's limit, 40 or 50, while a count of 12 stays as it is.
    effect.rateOverLifetime = static_cast<float>(std::min(count, MaxParticleCount()));

    ParticleImage& emitter = *ParticleImage::Build(Owner(), "Flight", std::move(effect));
    // Only x and y come from the start position; z is this node's own, which keeps the flight in
    // its plane.
    emitter.Owner().SetPosition({startPos.x, startPos.y, Owner().Position().z});
    emitter.SetAttractor(isGems ? _gemTarget : _coinTarget);
    if (onHit) {
        // Tied to the first particle that finishes, so a flight of forty coins does not call it
        // forty times.
        emitter.FirstParticleFinished.Subscribe(this, std::move(onHit));
    }
    // The preset does not play when enabled, so the target and the callback are in place before
    // the first particle leaves.
    emitter.Play();
    return emitter;
}

} // namespace Corvel
