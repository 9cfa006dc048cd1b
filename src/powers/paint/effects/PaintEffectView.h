#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Corvel {

class IPlayer;
class PlayerVfxInstanceView;
class SpriteRenderer;
class VfxSortingLayerController;

/// The paint that shows where a paint power is about to add territory, and for how long it has yet to wait. A power's
/// paint creator places it and activates it for each shape; each kind of paint power has a variant of its own.
class PaintEffectView : public Component {
public:
    using Callback = std::function<void()>;

    /// Colours it for the owner, and hides it.
    void Setup(const Handle<IPlayer>& owner);
    void Hide();
    /// Shows the paint at scale zero, and stops the splash.
    void Reset();
    void PlaySplashEffect();
    /// For a paint of this radius, the territory following in `duration` seconds. `onComplete` may be empty.
    virtual void Activate(float radius, float duration, Callback onComplete);

    bool IsShowing() const;

protected:
    /// The parts that every variant's template gives it.
    struct Parts {
        Handle<PlayerVfxInstanceView> Vfx;
        Handle<PlayerVfxInstanceView> Splash{};
        Handle<VfxSortingLayerController> SortingLayer{};
        Handle<Node> PaintEffect;
        Handle<Node> PaintSplash{};
        /// A pool of paint on the ground under the particles, in the owner's colour.
        Handle<SpriteRenderer> Puddle{};
    };

    void Bind(Parts parts);
    /// Hides it and calls the callback, if it has one.
    void Finish(const Callback& onComplete);
    /// Spreads the pool from a small blot to the whole radius, in real time.
    void SpreadPuddle(float seconds, float from = 0.15f);

    Handle<PlayerVfxInstanceView> _vfxView;
    Handle<PlayerVfxInstanceView> _splashVfxView;
    Handle<VfxSortingLayerController> _sortingLayerController;
    Handle<Node> _paintEffectTransform;
    Handle<Node> _paintSplashTransform;
    Handle<SpriteRenderer> _puddle;
    Handle<IPlayer> _owner;
};

/// A disc of paint that soaks into the ground around the spot, and splashes when it becomes territory.
class PaintCircleEffectView final : public PaintEffectView {
public:
    static Ref<PaintCircleEffectView> Build(Node& parent);
    void Activate(float radius, float duration, Callback onComplete) override;
};

/// A spray of paint from the owner in the way that it faces.
class PaintConeEffectView final : public PaintEffectView {
public:
    /// The simulation speeds of the variable part at the short and the long end of the durations.
    struct SpeedVariation {
        float Short = 1.f;
        float Long = 1.f;
    };

    static Ref<PaintConeEffectView> Build(Node& parent);
    void Activate(float radius, float duration, Callback onComplete) override;

    /// How fast the variable part runs for a paint of that duration.
    static float VariableSpeed(SpeedVariation variation, float duration);

private:
    Handle<PlayerVfxInstanceView> _particleWithVariableSpeed;
    SpeedVariation _speedVariation;
};

/// The burst where a paint ball stops.
class PaintBowlingEffectView final : public PaintEffectView {
public:
    static constexpr float Seconds = 1.35f;

    static Ref<PaintBowlingEffectView> Build(Node& parent);
    void Activate(float radius, float duration, Callback onComplete) override;
};

/// A wave of paint that rings out from the owner.
class TrailPulseEffectView final : public PaintEffectView {
public:
    static Ref<TrailPulseEffectView> Build(Node& parent);
    void Activate(float radius, float duration, Callback onComplete) override;
};

/// A pool of paint that widens to its full radius, and splashes there.
class ExpandingPaintEffectView final : public PaintEffectView {
public:
    static Ref<ExpandingPaintEffectView> Build(Node& parent);
    void Activate(float radius, float duration, Callback onComplete) override;
};

} // namespace Corvel
