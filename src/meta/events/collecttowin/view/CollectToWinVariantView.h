#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class Label;
class RectTransform;
struct CollectToWinCollectibleModel;

/// The look of the in-match counter: a tab on the screen's left edge with the collectible, whose picture jumps at each
/// pickup.
class CollectToWinVariantView final : public AsyncBehaviour {
public:
    static Ref<CollectToWinVariantView> Build(Node& parent);

    Event<bool> OnShowChange;

    void Initialize();
    void SetValue(int value);
    void KillAnimations();
    void PlayShowHideAnimation(int value);
    void SetEventType(const CollectToWinCollectibleModel& model);

private:
    void OnDispose() override;
    void SetHiddenPosition() const;
    void PlayIconAnimation();
    Task<> LoadIcon(std::string key, CancellationToken token);

    Handle<RectTransform> _animatedContainer;
    Handle<Image> _collectibleImage;
    Handle<Label> _text;
    float _inPositionX = -260.f;
    float _outPositionX = 0.f;
    bool _animateIcon = true;
    Handle<RectTransform> _iconTransform;
    float _animationDuration = 0.45f;
    float _jumpDistance = 40.f;

    bool _isPositioned = false;
    bool _isVisible = false;
    Vector2 _iconBasePosition{};
    Tween _iconTween;
    Tween _sequence;
};

} // namespace Corvel
