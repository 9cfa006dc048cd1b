/*
 * Holds the parts and state of a card that shows one prize, with an optional roulette in front of
 * it. Build assembles the nodes and fills the handles, and SetData takes the prize that the amount
 * label reads. The end of the spin arrives from the strip's animation through FinishRoulette, as a
 * flag rather than as a call into further steps.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"

namespace Corvel {

class AbstractHapticController;
class Animator;
class AudioManager;
class Image;
class Label;
class ParticleImage;
class RectTransform;

namespace Kit {
class Plate;
}

/// A reached prize on the level end. A roulette's card spins before it shows what was drawn.
class GameplayMilestonesPrizeCardView final : public AsyncBehaviour {
public:
    static Ref<GameplayMilestonesPrizeCardView> Build(Node& parent);

    /// Kept here for the layout that deals the cards.
    Handle<RectTransform> TargetLayout;
    Handle<RectTransform> FinalLayout;

    void SetData(Ref<GameplayMilestonesPrize> prize);
    const Ref<GameplayMilestonesPrize>& Prize() const { return _prize; }
    /// Where a multiplier lands.
    RectTransform& MultiplierTarget() const;

    void PauseRoulette();
    void ResumeRoulette();
    // Build subscribes this to the end event of the strip's animation. It raises the flag and
    // starts nothing itself.
    void FinishRoulette() { _isFinished = true; }
    void SkipRoulette();
    /// The landing.
    void PlayRoulette();

    void OnSolidify();
    void Multiply(float multiplier, bool instant);
    void SetClaimed(bool claimed, bool instant);
    /// For a card that turns into a chest.
    void HideBackground() const;
    // Dereferences _prize, so a prize has to be set first. The quantity is read anew on every
    // call.
    void UpdateCountLabel() const { ShowAmount(_prize->CurrencyAmount.Quantity); }

private:
    // The layout passes this to Spin, where it times both the strip's movement and the end event.
    static constexpr float SpinSeconds = 1.4f;

    Task<> PlayRouletteAsync(CancellationToken token);
    void ShowPrize() const;
    void ShowAmount(std::int64_t amount) const;
    void CountTo(int amount);
    Node& MultiplierBadge() const;

    CachedService<AudioManager> _audio;
    CachedService<AbstractHapticController> _haptics;
    Handle<Kit::Plate> _cardImage;
    Handle<Image> _bgImage;
    Handle<Image> _rouletteBgImage;
    Handle<Image> _icon;
    Handle<Image> _scrolledIcon;
    Handle<Label> _amount;
    Handle<Animator> _scroller;
    Handle<ParticleImage> _particleImage;
    Handle<ParticleImage> _rouletteStop;
    Handle<ParticleImage> _bgRays;
    Handle<Label> _multiplierText;
    Handle<Node> _checkmark;
    Ref<GameplayMilestonesPrize> _prize;
    Tween _multiplyTween;
    bool _isPaused = false;
    bool _isFinished = false;
    bool _solidified = false;
};

} // namespace Corvel
