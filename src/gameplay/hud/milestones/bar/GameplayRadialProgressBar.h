#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace Corvel {

class GameplayMilestonesPrize;
class GradientEffect;
class Image;
class ParticleImage;
class Sprite;

/// A ring that fills toward the next prize, which it shows in its middle. A won prize is ticked off, and a reel spins
/// to the one after it.
class GameplayRadialProgressBar final : public AsyncBehaviour {
public:
    static Ref<GameplayRadialProgressBar> Build(Node& parent);

    void SetColor(const Color& color, const Color& secondaryColor) const;
    void SetValue(float value);
    void ResetProgress();
    /// A `downgrade` goes back to an earlier prize, without ceremony.
    void SetPrize(Ref<GameplayMilestonesPrize> prize, bool downgrade);

private:
    /// The height of one picture of the reel.
    static constexpr float ReelStep = 68.f;

    void CancelCurrentAnimations();
    Task<> PlayCompleted(CancellationToken token);
    Task<> PlayRoulette(CancellationToken token);
    Task<> RollTo(Ref<Sprite> sprite, CancellationToken token);
    Ref<Sprite> NextDecoration();

    Handle<Image> _fill;
    Handle<GradientEffect> _gradient;
    Handle<Image> _icon;
    Handle<Image> _checkmark;
    Handle<Image> _wave;
    Handle<Node> _title;
    Handle<Node> _rouletteContainer;
    Handle<Image> _rouletteImage1;
    Handle<Image> _rouletteImage2;
    Handle<ParticleImage> _shockwave;
    Handle<ParticleImage> _stars;
    Ref<GameplayMilestonesPrize> _currentPrize;
    float _currentValue = 0.f;
    std::size_t _rouletteIndex = 0;
    bool _rouletteAboutToPlay = false;
};

} // namespace Corvel
