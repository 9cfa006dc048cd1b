#pragma once

#include "economy/Currency.h"
#include "economy/CurrencyHudOptions.h"
#include "engine/scene/Component.h"

namespace Corvel {

class ParticleImage;
struct ParticleEffect;

/// Flies coins and gems from anywhere on the screen into their counters. `onHit` runs when the first arrives.
class CurrencyParticleController final : public Component {
public:
    CurrencyParticleController(Handle<Node> coinTarget, Handle<Node> gemTarget)
        : _coinTarget(std::move(coinTarget)), _gemTarget(std::move(gemTarget)) {}

    static int MaxParticleCount();
    const Handle<Node>& CoinTarget() const { return _coinTarget; }
    const Handle<Node>& GemTarget() const { return _gemTarget; }

    void PlayBurst(Currency currency, Vector3 startPos, float delay, int count, Action onHit);
    /// A stream from the options' source, which may move.
    void PlayContinuous(Currency currency, int count, const CurrencyHudOptions& options, Action onHit);
    /// A quick handful, for a reward sequence that is skipped.
    void PlaySkipParticles(Currency currency, Vector3 startPos);
    /// Those that had not arrived never call back.
    void StopAllParticles();

private:
    ParticleImage& Launch(ParticleEffect effect, Currency currency, Vector3 startPos, int count, Action onHit);

    Handle<Node> _coinTarget;
    Handle<Node> _gemTarget;
};

} // namespace Corvel
