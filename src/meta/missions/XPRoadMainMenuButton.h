/*
 * Declares the button as a component that keeps a copy of what is on display apart from the road's
 * current state. Build creates the nodes and fills the handles, OnWake connects the particles, and
 * OnStart begins loading. Callers may use SetData before loading is done, as it starts the load
 * itself if needed.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "meta/missions/xproad/XPRoadModel.h"

#include <optional>

namespace Corvel {

class Animator;
class Button;
class CanvasGroup;
class Image;
class Label;
class Node;
class ParticleImage;
class Sprite;
class UIButtonView;
class XPRoadCachedState;
class XPRoadController;

/// The home screen's way to the XP road: the rank badge and name, the balance and the progress to the next step.
/// XP earned since it last showed flies in from the home screen; steps waiting to be claimed light it up.
class XPRoadMainMenuButton final : public AsyncBehaviour {
public:
    // Build's animator states use these same names as their conditions, so the parameter and its
    // state must change together.
    static constexpr const char* CollectingParameter = "Collecting";
    static constexpr const char* ActiveParameter = "Active";
    // The highlight's colour in the layout, kept on the classic home instead of the rank's inline
    // colour.
    static constexpr Color ButtonDefaultInline{1.f, 1.f, 1.f, 0.5f};
    static constexpr int MaxBurst = 50;

    // Wakes the button last, when its handles are set, since OnWake already needs _xpParticles and
    // _xpIcon.
    static Ref<XPRoadMainMenuButton> Build(Node& parent);

    /// Raised when it shows itself after it was hidden.
    Event<> Unlocked;

    void Initialize();
    void SetData(const XPRoadStepModel& step, const Ref<Sprite>& icon);
    bool IsXpButtonVisible() const;
    bool IsClaimable() const { return _isClaimable; }

private:
    void OnWake() override;
    void OnStart() override { Initialize(); }
    void OnDispose() override;
    void InitParticles();
    Task<> InitializeAsync(CancellationToken token);
    void CompleteInitialization();
    void OnButtonClicked() const;
    void ShowStep(const XPRoadStepModel& step, const Ref<Sprite>& icon, const XPRoadCachedState& shown);
    void PlayXpBurst(int earnedXp) const;
    void SetColor(const XPRoadRankModel& rank) const;
    void SetProgressBar(float target, bool animated);
    void SetClaimState(bool claimable, bool instant);
    void OnParticleStart();
    void OnParticleFinish();
    Task<> FinishCollecting(CancellationToken token);

    CachedService<XPRoadController> _road;
    Handle<ParticleImage> _xpParticles;
    // Where the counter starts: the balance of the last home visit, not the current one.
    int _lastXpBalance = 0;
    // Where the bar goes when particles arrive; 1 when completed steps are pending.
    float _targetProgress = 0.f;
    bool _isClaimable = false;
    bool _isInitialized = false;
    bool _isLoading = false;
    int _lastSetDataFrame = -1;
    // Empty until the first accepted SetData, so it equals no step index and cannot block that
    // call.
    std::optional<int> _lastSetDataStep;

    // The child that holds the visuals. Hiding it leaves the component's own node as it is.
    Handle<Node> _root;
    Handle<UIButtonView> _button;
    Handle<Button> _buttonControl;
    Handle<Image> _icon;
    Handle<Node> _xpIcon;
    Handle<ParticleImage> _xpIconParticles;
    Handle<Image> _mainPanel;
    Handle<Label> _title;
    Handle<Image> _progressBar;
    Handle<Label> _progressText;
    Handle<Image> _overrideImage;
    Handle<Image> _borderImage;
    Handle<Image> _highlight;
    Handle<Image> _backgroundPattern;
    // Laid out in the same place as _title, so SetClaimState shows one and hides the other.
    Handle<Label> _claimText;
    Handle<CanvasGroup> _claimGlow;
    Handle<Node> _notificationImage;
    Handle<Image> _claimBorder;
    Handle<Node> _claimEffect;
    Handle<ParticleImage> _claimParticles;
    Handle<Animator> _animator;
    Handle<Animator> _xpIconAnimator;
    Tween _barTween;
    Tween _glowTween;
    Tween _countTween;
    Tween _haptic;
};

} // namespace Corvel
