/*
 * Answers arriving paint with an effect and a haptic, each switched by the configuration, and does
 * nothing unless absorption is active. Arriving particles share one emitter, while finished bursts
 * take turns in a small pool. Both get their effect from Ready, which builds it on first use, and
 * both share one haptic timer.
 */
#include "gameplay/vfx/paint/AbsorptionArrivalReaction.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/paint/AbsorptionParticlesConfig.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {
namespace {

// Arrivals at 0, 0.1 and 0.2 s buzz at 0 and 0.2 only.
constexpr float HapticMinInterval = 0.15f;
constexpr Vector3 EffectOffset{0.f, 0.f, -1.6f};

} // namespace

void AbsorptionArrivalReaction::OnParticlesArrived(int count) {
    const AbsorptionParticlesConfig* config = count > 0 ? ActiveConfig() : nullptr;
    if (config && config->IsArrivalVfxOnEveryParticle) {
        PlayerVfxInstanceView& emitter = Ready(_everyParticleEmitter, PlayerEffects::ParticleArrival);
        emitter.Owner().SetLocalPosition(EffectOffset);
        emitter.Emit(count);
        PlayHaptic(*config);
    }
}

void AbsorptionArrivalReaction::OnBurstFinished() {
    const AbsorptionParticlesConfig* config = ActiveConfig();
    if (config && config->IsArrivalVfxOnLastParticle) {
        // The slots are used in a ring, so up to eight bursts can overlap; the ninth restarts the
        // first one's effect.
        Ready(_lastParticlePool[_nextPoolIndex], PlayerEffects::BurstArrival).Restart();
        _nextPoolIndex = (_nextPoolIndex + 1) % LastParticlePoolSize;
        PlayHaptic(*config);
    }
}

const AbsorptionParticlesConfig* AbsorptionArrivalReaction::ActiveConfig() const {
    return _controller.TryGet() && _controller->IsAbsorptionActive() ? &_controller->Config() : nullptr;
}

PlayerVfxInstanceView& AbsorptionArrivalReaction::Ready(Handle<PlayerVfxInstanceView>& effect,
                                                        Ref<PlayerVfxInstanceView> (*build)(Node&)) {
    // Also builds a new effect if the old one has died and left its handle empty.
    if (!effect) {
        effect = build(Owner());
    }
    // Colours are set at each use, not just when it is built. Without a player or its skin model,
    // the effect keeps those it has.
    if (const Handle<IPlayer> player = FindPlayer(); player && player->GetSkinModel()) {
        effect->ApplyVfxColors(player->VfxColorProvider());
    }
    return *effect;
}

Handle<IPlayer> AbsorptionArrivalReaction::FindPlayer() const {
    return Owner().GetInParent<IPlayer>(Search::IncludeInactive);
}

void AbsorptionArrivalReaction::PlayHaptic(const AbsorptionParticlesConfig& config) {
    const Handle<IPlayer> player = FindPlayer();
    // The time is noted only when a haptic really plays, so refused ones do not lengthen the
    // pause. It starts at the lowest float, which lets the first through.
    if (!config.IsArrivalHapticEnabled || !player || !player->IsLocalPlayer() || !_haptics.TryGet() ||
        Time::Now() - _lastHapticTime < HapticMinInterval) {
        return;
    }
    _lastHapticTime = Time::Now();
    _haptics->Play(HapticGroups::AbsorptionArrival, LegacyHapticGroups::Light);
}

} // namespace Corvel
