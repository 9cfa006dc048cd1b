/*
 * Shows a pooled ring at the player's position, scaled to the kill radius. Appear takes a ring and
 * grows it, Follow moves it along, and Hide shrinks it before Return gives it back. One tween
 * serves both directions, so each step stops the one before.
 */
#include "gameplay/arena/mechanics/jumps/GameplayMechanicsTargetPreview.h"

#include "engine/assets/TemplateAsset.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsVfxPool.h"
#include "gameplay/match/player/Player.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"

namespace Corvel {

namespace {

// Keeps a tween's length above zero, as with the default TargetAppearSeconds of 0.
constexpr float MinSeconds = 0.02f;
constexpr float HideSpeedUp = 3.f;

} // namespace

GameplayMechanicsTargetPreview::GameplayMechanicsTargetPreview(Ref<GameplayMechanicsVfxPool> pool,
                                                               Ref<TemplateAsset> ringTemplate, Node& parent)
    : _pool(std::move(pool)), _template(std::move(ringTemplate)), _parent(parent) {}

GameplayMechanicsTargetPreview::~GameplayMechanicsTargetPreview() = default;

void GameplayMechanicsTargetPreview::Appear(const Player& player, float killRadius, float seconds) {
    Return();
    _ring = _pool->Get<PowerObjectThrowableImpactPreview>(_template, *_parent, player.Position());
    // Without a ring from the pool, Follow and Hide do nothing.
    if (!_ring) {
        return;
    }
    _ring->Setup(player);
    _appearSeconds = seconds;
    // The ring has its natural radius at scale 1. If that were 4, a kill radius of 6 would give
    // 1.5.
    const float fullScale = killRadius / PowerObjectThrowableImpactPreview::Radius;
    _tween = Tween::Scale(_ring->Owner(), fullScale, std::max(seconds, MinSeconds)).From(0.f).Ease(Ease::OutCubic);
}

void GameplayMechanicsTargetPreview::Follow(const Player& player) const {
    if (_ring) {
        _ring->Owner().SetPosition(player.Position());
    }
}

void GameplayMechanicsTargetPreview::Hide() {
    _tween.Kill();
    if (_ring) {
        // A ring that took 0.6 seconds to appear is gone in 0.2.
        _tween = Tween::Scale(_ring->Owner(), 0.f, std::max(_appearSeconds / HideSpeedUp, MinSeconds))
                     .Ease(Ease::InBack)
                     .OnComplete(this, [this] { Return(); });
    }
}

void GameplayMechanicsTargetPreview::Return() {
    // Stopped before the release, so that the tween does not go on scaling a ring that is back in
    // the pool.
    _tween.Kill();
    _pool->Release(_ring);
}

} // namespace Corvel
