#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Component.h"

#include <array>

namespace Corvel {

class AbsorptionParticlesController;
class AbstractHapticController;
class IPlayer;
class PlayerVfxInstanceView;
struct AbsorptionParticlesConfig;

/// Sparkles on a player, and buzzes for the local one, as captured paint arrives.
class AbsorptionArrivalReaction final : public Component {
public:
    void OnParticlesArrived(int count);
    void OnBurstFinished();

private:
    static constexpr std::size_t LastParticlePoolSize = 8;

    /// Null unless paint is being absorbed.
    const AbsorptionParticlesConfig* ActiveConfig() const;
    /// Makes the effect if need be, and gives it the colours that the player has now.
    PlayerVfxInstanceView& Ready(Handle<PlayerVfxInstanceView>& effect, Ref<PlayerVfxInstanceView> (*build)(Node&));
    Handle<IPlayer> FindPlayer() const;
    void PlayHaptic(const AbsorptionParticlesConfig& config);

    CachedService<AbsorptionParticlesController> _controller;
    CachedService<AbstractHapticController> _haptics;
    Handle<PlayerVfxInstanceView> _everyParticleEmitter;
    std::array<Handle<PlayerVfxInstanceView>, LastParticlePoolSize> _lastParticlePool;
    std::size_t _nextPoolIndex = 0;
    float _lastHapticTime = -Math::MaxFloat;
};

} // namespace Corvel
