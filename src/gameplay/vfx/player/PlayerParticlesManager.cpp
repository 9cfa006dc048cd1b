/*
 * Plays one-shot bursts from a pool: an effect is taken by variant, placed, coloured, played for
 * its duration and given back under the same variant. Callers do not wait, so bursts can overlap.
 */
#include "gameplay/vfx/player/PlayerParticlesManager.h"

#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerVfxPool.h"
#include "gameplay/vfx/utilities/ReturnToPool.h"

namespace Corvel {

void PlayerParticlesManager::PlayDeathParticles(Vector3 position, Color color, Color additiveColor) {
    PlayAsync(DeathVariant, ToVector2(position), color, additiveColor).Forget();
}

void PlayerParticlesManager::PlayCutTrailParticles(Vector3 position, Color color, Color additiveColor) {
    PlayAsync(CutTrailVariant, ToVector2(position), color, additiveColor).Forget();
}

// The variant is read again after the wait, so its text must outlive the coroutine, as the two
// constants do.
Task<> PlayerParticlesManager::PlayAsync(std::string_view variant, Vector2 position, Color color, Color additiveColor) {
    const Handle<PlayerVfxInstanceView> effect = _vfxPool.TryGet() ? _vfxPool->Get(variant) : nullptr;
    if (!effect) {
        co_return;
    }
    effect->Owner().SetParent(Owner());
    effect->Owner().SetPosition2D(position);
    // Coloured before it plays, so that no particle starts in an earlier burst's colours.
    effect->ApplyVfxColors(MakeRef<SolidVfxColorProvider>(color, additiveColor));
    effect->Play();

    co_await Delay(effect->Duration(), LifetimeToken());
    if (effect) {
        effect->Stop();
    }
    ReturnToPool(_vfxPool.TryGet(), effect, variant);
}

} // namespace Corvel
