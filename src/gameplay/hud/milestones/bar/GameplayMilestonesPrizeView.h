#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Node.h"

namespace Corvel {

class GameplayMilestonesPrize;
class Image;
class ParticleImage;
class RectTransform;

/// What tells the prize icons of the bar's designs apart.
struct MilestoneIconStyle {
    float Size = 84.f;
    /// A line across the bar at the prize's place.
    bool HasLine = false;
    /// A light behind the prize that comes next.
    bool HasGlow = false;
    bool TintIconOnReach = false;
    /// A jump and a spin, in place of the swell.
    bool UseAlternativeReachAnimation = false;
    /// The last prize is larger, and the bonus game has a picture and a reach of its own.
    bool CustomBonusIconEnabled = false;
};

/// The icon of one prize on the progress bar.
class GameplayMilestonesPrizeView final : public AsyncBehaviour {
public:
    /// On the left end of `parent`.
    static Ref<GameplayMilestonesPrizeView> Build(Node& parent, const MilestoneIconStyle& style);

    void SetData(Ref<GameplayMilestonesPrize> prize, float inlayWidth);
    const Ref<GameplayMilestonesPrize>& Prize() const { return _prize; }
    void SetLevelEnd(bool value);
    void ApplyReachedTint() const;

    void ResetState();
    void PlayUpcomingAnimation();
    void OnReach();
    void OnLost();
    void Hide(bool instant) const;
    void Blink(float delay) { BlinkAsync(delay, InitMainTokenSource()).Forget(); }
    Task<> Pop();

    float BaseScale() const;
    bool IsFinalMilestoneSlot() const;
    bool UseCustomFinalMilestoneLayout() const { return _style.CustomBonusIconEnabled && IsFinalMilestoneSlot(); }
    bool UseCustomBonusIcon() const;
    bool IsReachAnimationPlaying() const;

private:
    /// The icon's own origin is this far above the middle of the bar.
    static constexpr float IdleY = -42.f;

    Task<> BlinkAsync(float delay, CancellationToken token);
    void Bob(float towardY) const;
    float PlayBonusReach() const;
    float PlayAlternativeReach() const;
    float PlayDefaultReach() const;

    MilestoneIconStyle _style;
    Handle<RectTransform> _container;
    Handle<Image> _image;
    Handle<Image> _bgImage;
    Handle<Node> _defaultBg;
    Handle<Node> _line;
    Handle<Node> _glow;
    Handle<ParticleImage> _particleImage;
    Handle<ParticleImage> _blinkParticle;
    Ref<GameplayMilestonesPrize> _prize;
    float _reachAnimationEndTime = 0.f;
    bool _isPlaying = false;
    bool _isLevelEnd = false;
};

/// One step of a level end's walk along the bar.
struct GameplayMilestonesStepModel {
    float Position = 0.f;
    Ref<GameplayMilestonesPrize> Prize;
    Handle<GameplayMilestonesPrizeView> PrizeView;

    bool IsChest() const;
};

} // namespace Corvel
