/*
 * Slides the counter tab in from the screen's edge, shows a value on it, makes the icon jump and
 * slides the tab out again. PlayShowHideAnimation drives this with one tween sequence, and
 * _isVisible decides whether a new call replays the entrance or just extends the stay. The icon
 * jumps on a tween of its own, so the two can be stopped separately. The public entry points that
 * place or fill the tab go through Initialize first, which records the icon's resting place before
 * a jump can move it.
 */
#include "meta/events/collecttowin/view/CollectToWinVariantView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/events/collecttowin/CollectToWinModels.h"
#include "ui/sprites/AsyncSpriteLoader.h"

#include <cmath>
#include <numbers>

namespace Corvel {

namespace {

constexpr float SlideSeconds = 0.3f;
constexpr float HoldSeconds = 1.f;
constexpr float BeforeValueSeconds = 0.1f;

} // namespace

void CollectToWinVariantView::Initialize() {
    // The flag is set on the first call, so later calls neither record a position in mid-jump as
    // the base nor throw a visible tab back to its hidden place.
    if (std::exchange(_isPositioned, true)) {
        return;
    }
    if (_animateIcon && _iconTransform) {
        _iconBasePosition = _iconTransform->AnchoredPosition();
    }
    SetHiddenPosition();
}

void CollectToWinVariantView::SetHiddenPosition() const {
    Vector2 position = _animatedContainer->AnchoredPosition();
    position.x = _inPositionX;
    _animatedContainer->SetAnchoredPosition(position);
}

void CollectToWinVariantView::SetValue(int value) {
    Initialize();
    _text->SetText(FormatText("{0}", value));
}

// Stops both tweens and puts the icon back at rest, but leaves the tab where the sequence had
// brought it.
void CollectToWinVariantView::KillAnimations() {
    _sequence.Kill();
    _iconTween.Kill();
    if (_animateIcon && _iconTransform) {
        _iconTransform->SetAnchoredPosition(_iconBasePosition);
    }
}

void CollectToWinVariantView::PlayShowHideAnimation(int value) {
    Initialize();
    _sequence.Kill();
    const auto hide = [this] {
        _isVisible = false;
        OnShowChange.Raise(false);
    };
    // A tab that is fully out takes the new value at once and starts its hold again: 1 s, then 0.3
    // s to slide away.
    if (_isVisible) {
        SetValue(value);
        PlayIconAnimation();
        OnShowChange.Raise(true);
        _sequence = Tween::Sequence()
                        .AppendInterval(HoldSeconds)
                        .AppendCallback(this, hide)
                        .Append(Tween::AnchoredMoveX(*_animatedContainer, _inPositionX, SlideSeconds))
                        .Link(Owner());
        return;
    }
    // While the tab is still sliding in or already sliding out, _isVisible is false, so a new call
    // starts over from the hidden position. The whole run then takes 0.3 + 0.1 + 1 + 0.3 = 1.7 s,
    // and the value changes 0.4 s in.
    SetHiddenPosition();
    OnShowChange.Raise(true);
    _sequence = Tween::Sequence()
                    .AppendCallback(this, [this] { _isVisible = false; })
                    .Append(Tween::AnchoredMoveX(*_animatedContainer, _outPositionX, SlideSeconds).Ease(Ease::OutBack))
                    .AppendCallback(this, [this] { _isVisible = true; })
                    .AppendInterval(BeforeValueSeconds)
                    .AppendCallback(this,
                                    [this, value] {
                                        SetValue(value);
                                        PlayIconAnimation();
                                    })
                    .AppendInterval(HoldSeconds)
                    .AppendCallback(this, hide)
                    .Append(Tween::AnchoredMoveX(*_animatedContainer, _inPositionX, SlideSeconds))
                    .Link(Owner());
}

void CollectToWinVariantView::PlayIconAnimation() {
    if (!_animateIcon || !_iconTransform) {
        return;
    }
    _iconTween.Kill();
    // An interrupted jump leaves the icon in the air, so the next one begins from the recorded
    // base.
    _iconTransform->SetAnchoredPosition(_iconBasePosition);
    const auto jump = [this](float t) {
        // Half a sine wave gives the arc: with a distance of 40 the icon is about 28 up at t =
        // 0.25, 40 up at 0.5 and back down at 1. The easing is linear so that the sine alone
        // shapes it.
        const float height = std::sin(std::numbers::pi_v<float> * t) * _jumpDistance;
        _iconTransform->SetAnchoredPosition({_iconBasePosition.x, _iconBasePosition.y + height});
    };
    _iconTween = Tween::Value(this, 0.f, 1.f, _animationDuration, jump)
                     .Ease(Ease::Linear)
                     .OnComplete(this, [this] { _iconTransform->SetAnchoredPosition(_iconBasePosition); })
                     .Link(Owner());
}

void CollectToWinVariantView::SetEventType(const CollectToWinCollectibleModel& model) {
    Initialize();
    LoadIcon(model.GameplayIconReference.RuntimeKey, InitMainTokenSource(LifetimeToken())).Forget();
}

// The key is taken by value because the coroutine may outlive the model it came from.
Task<> CollectToWinVariantView::LoadIcon(std::string key, CancellationToken token) {
    try {
        const auto loader = ServiceController::Get<AsyncSpriteLoader>();
        co_await loader->LoadSprite(AssetReference(key), _collectibleImage, token);
    } catch (const OperationCancelled&) {
        // Cancellation is passed on before the general handler, so it is not logged as a failed
        // load.
        throw;
    } catch (const std::exception& failure) {
        VandorLogger::LogError(
            FormatText("[{0}] Failed to load collectible icon. {1}", "CollectToWinVariantView", failure.what()),
            LogCategory::Events);
    }
}

void CollectToWinVariantView::OnDispose() {
    _sequence.Kill();
    _iconTween.Kill();
}

} // namespace Corvel
