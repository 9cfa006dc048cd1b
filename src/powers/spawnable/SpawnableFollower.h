#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace Corvel {

class CanvasGroup;
class Image;
class IPlayer;
class RectTransform;
class Spawnable;
class Sprite;

/// Which corner of the screen hides a marker under its mask.
enum class CornerMask { None = 0, TL = 1, TR = 2, BL = 3, BR = 4 };

/// A marker on the edge of the screen that points at an item off the screen, with the item's icon. It fades with the
/// item's distance, and hides, or stands over the item, once the item is in view.
class SpawnableFollower final : public VandorBehaviour {
public:
    /// How far over an item in view the marker stands, in canvas units.
    static constexpr float InViewOffset = 200.f;
    static constexpr float FollowFadeSeconds = 0.25f;
    static constexpr float OpacityFadeSeconds = 0.12f;
    /// Between the screen's edge and a marker on it, so that its pointer is seen whole.
    static constexpr float EdgeMargin = 24.f;

    /// A round marker with a pointer.
    static Ref<SpawnableFollower> Build(Node& parent);

    /// Where a marker of `marker` size stands on a screen of `screen` size, centred, to point at `target` beyond its
    /// edge: as near to it as it can while wholly on the screen, `margin` in from the edge.
    static Vector2 EdgePosition(Vector2 screen, Vector2 marker, Vector2 target, float margin);
    /// The turn about the view axis that points a pointer's up from `from` to `to`.
    static float PointerDegrees(Vector2 from, Vector2 to);

    float furthestDistanceAlpha = 0.4f;
    /// Compared with the squared distance on the ground.
    Vector2 minMaxDistanceThreshold{400.f, 800.f};
    float fadeOutDelay = 0.25f;
    float fadeOutDuration = 0.35f;
    float fadeOutInViewDuration = 0.1f;

    /// The marker, and whether its target is in view.
    Event<Handle<SpawnableFollower>, bool> TargetInViewChanged;

    bool IsTargetInView() const { return _isTargetInView; }
    /// The icon it shows for its target.
    const Ref<Sprite>& IconSprite() const { return _cachedIconSprite; }
    const Handle<Corvel::Spawnable>& Spawnable() const { return _target; }
    RectTransform& ContainerRect() const;
    bool IsShowing() const;
    float Opacity() const;

    void Setup(Handle<IPlayer> player, bool hasDynamicStatePerDistance, bool hideWhenTargetIsOnScreen);
    void Follow(Handle<Corvel::Spawnable> target, Ref<Sprite> icon, std::optional<Color> color = {});
    void CrossFadeToTarget(Handle<Corvel::Spawnable> newTarget, Ref<Sprite> icon, std::optional<Color> color,
                           float fadeOut, float fadeIn);
    void Hide(Action onComplete) { Hide(fadeOutDuration, std::move(onComplete)); }
    void Hide(float duration, Action onComplete);
    void HideImmediately(Action onComplete);
    void Release();
    void SetMaskedCorner(CornerMask corner);

    /// The opacity for a target at that squared distance on the ground.
    float TargetOpacityAt(float squaredDistance) const;

private:
    void OnLateUpdate() override;
    float TargetOpacity() const;
    void FadeTo(float alpha, float duration, Ease ease);
    void ShowIcon() const;
    void CancelInViewFade();
    /// Tells the listeners, and hides the marker when its target comes on screen if it should.
    void OnTargetInViewChanged(bool inView);
    void PlaceOutOfView(Vector2 target);
    void PlaceInView(Vector2 target);

    Handle<Node> _maskedLayer;
    Handle<Node> _maskTL;
    Handle<Node> _maskTR;
    Handle<Node> _maskBL;
    Handle<Node> _maskBR;
    Handle<Node> _unmaskedRoot;
    Handle<Node> _container;
    Handle<Node> _rotationContainer;
    Handle<Image> _spawnableIcon;
    Handle<Image> _spawnableFillImage;

    CornerMask _currentCorner = CornerMask::None;
    Handle<CanvasGroup> _group;
    Handle<Corvel::Spawnable> _target;
    Handle<IPlayer> _player;
    bool _isVisible = false;
    bool _isTargetInView = false;
    bool _hasDynamicStatePerDistance = false;
    bool _hideWhenTargetIsOnScreen = false;
    Tween _fade;
    Tween _fadeDelay;
    bool _suppressAutoVisuals = false;
    bool _isCrossFading = false;
    bool _inViewFadeScheduledOrRunning = false;
    Ref<Sprite> _cachedIconSprite;
};

} // namespace Corvel
