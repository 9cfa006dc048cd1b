/*
 * Turns a gain into a timed run of pooled effects. DropCoins and DropXp start DropItems without
 * waiting for it; that loop spaces the items out, plays the sound for each, and starts a DropItem
 * that tosses one effect and later hands it back to the pool.
 */
#include "gameplay/vfx/coins/CoinFxManager.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "gameplay/vfx/coins/CoinFxPool.h"
#include "gameplay/vfx/utilities/ReturnToPool.h"

namespace Corvel {
namespace {

constexpr int CoinsMin = 1;
constexpr int CoinsMax = 10;
constexpr float SpawnInterval = 0.2f;

} // namespace

void CoinFxManager::DropCoins(Node& source, int amount, int layer, Vector3 scale, float tossRange) {
    DropItems(source, amount, {CoinVariant, layer, scale, tossRange}, "Coin_Pickup").Forget();
}

void CoinFxManager::DropXp(Node& source, int amount, int layer, Vector3 scale, std::string pickupSound) {
    // The toss range is left at 0, so stars rise straight up.
    DropItems(source, amount, {XpVariant, layer, scale}, std::move(pickupSound)).Forget();
}

Task<> CoinFxManager::DropItems(Handle<Node> source, int amount, Drop drop, std::string sound) {
    // Integer division, then the clamp: 7 gives 3, 1 gives 0 and is raised to 1, and 50 gives 25
    // and is cut to 10.
    for (int i = 0; i < std::clamp(amount / 2, CoinsMin, CoinsMax); ++i) {
        if (i > 0) {
            co_await Delay(SpawnInterval, LifetimeToken());
            // The source may have died or been hidden during the wait, which ends the run.
            if (!source || !source->ActiveInHierarchy()) {
                co_return;
            }
        }
        if (!sound.empty() && _coreGameplaySfx.TryGet()) {
            _coreGameplaySfx->PlayTuned(sound);
        }
        // Not awaited, as an effect lasts 0.6 s and the next is due after 0.2 s. The position is
        // read anew for each item, so the run follows a moving source.
        DropItem(source->Position(), drop).Forget();
    }
}

Task<> CoinFxManager::DropItem(Vector3 position, Drop drop) {
    const Handle<CoinFX> coin = _coinFxPool.TryGet() ? _coinFxPool->Get(drop.Variant) : nullptr;
    if (!coin) {
        co_return;
    }
    coin->Animate(position, drop.Layer, drop.Scale, drop.TossRange);
    co_await Delay(CoinFX::AnimationDuration, LifetimeToken());
    ReturnToPool(_coinFxPool.TryGet(), coin, drop.Variant);
}

} // namespace Corvel
