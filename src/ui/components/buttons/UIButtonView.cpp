/*
 * Turns pointer events on a button or toggle into scaling, pushing, sound and haptics, and the
 * control's own click into Click. OnPointerDown starts a press only for a valid target;
 * OnPointerUp sends a running press to EndPress and a refused one to OnRefusedTap, where the lock
 * may answer. The resting scale, push position and video colours are recorded once and later
 * animations work from them, so they must be taken while the button is at rest. For video buttons,
 * OnButtonClicked asks the ads service first, and SetRvLoaded switches between the loaded and
 * loading looks.
 */
#include "ui/components/buttons/UIButtonView.h"

#include "appservices/audio/TapSound.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "ui/components/IUIAnimation.h"
#include "ui/components/UIFeedback.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/RvIconView.h"

namespace Corvel {

namespace {

constexpr float PushSeconds = 0.15f;
constexpr float NoVideoAlpha = 0.5f;

/// Passes the drags that start on a button to a scroll view elsewhere, and ends the press without a click.
class DragForwarder final : public Component, public IDragHandler {
public:
    Handle<ScrollView> Target;

    void OnBeginDrag(PointerEvent& event) override {
        if (Target) {
            Target->OnBeginDrag(event);
            Owner().Get<UIButtonView>()->OnPointerUp(event);
            event.pressed = nullptr;
        }
    }

    void OnDrag(PointerEvent& event) override {
        if (Target) {
            Target->OnDrag(event);
        }
    }

    void OnEndDrag(PointerEvent& event) override {
        if (Target) {
            Target->OnEndDrag(event);
        }
    }
};

bool AreRvButtonsImproved() {
    return FeatureManager::Exists() && FeatureManager::Configuration().RvUxImprovements.IsEnabled();
}

} // namespace

void UIButtonView::Initialize() {
    // The flag is set before any work. A second run during a press would take the shrunken scale
    // for the resting one.
    if (std::exchange(_isInitialized, true)) {
        return;
    }
    _originalScale = Owner().LocalScale();
    _control = Owner().Get<Selectable>();
    if (_control && _control->TargetGraphic()) {
        _control->TargetGraphic()->SetRaycastPadding(_settings.RaycastPadding);
    }
    if (const auto button = _control.As<Button>()) {
        button->Clicked.Subscribe(this, &UIButtonView::OnButtonClicked);
    }
    RememberRvLook();
}

void UIButtonView::OnEnable() {
    Initialize();
    if (_isRvButton) {
        CheckRvEventSubscription();
    }
}

void UIButtonView::OnDisable() {
    // Clearing the flag while reading it lets the next OnEnable subscribe again, and the service
    // is looked up only if there is something to undo.
    const auto ads =
        std::exchange(_isSubscribedToRvEvent, false) ? ServiceController::TryGet<QuorvinTallixWrapper>() : nullptr;
    if (ads) {
        ads->UnsubscribeOnRvLoadingComplete(this);
    }
    // Running tweens have to go first, or they would write over the restored scale.
    StopAnimation();
    Owner().SetLocalScale(_originalScale);
    Push(false);
    _isPointerDown = false;
    _isPointerEnter = false;
}

// Reads the target's position now, so call it while the target is at rest. With the default offset
// of 12, a target at y 40 goes to 28 on a press and back to 40.
void UIButtonView::SetPushable(Node& target, float offset) {
    _pushTarget = target;
    _pushOffset = offset;
    _initialY = RectTransform::Of(target).AnchoredPosition().y;
}

void UIButtonView::OverrideOriginalScale(Vector3 scale) {
    // If initialization came later, it would replace the override with the node's own scale.
    Initialize();
    _originalScale = scale;
}

void UIButtonView::SetScrollRectParent(Handle<ScrollView> scrollView) {
    Owner().GetOrAdd<DragForwarder>().Target = std::move(scrollView);
}

void UIButtonView::DisableIsInteractive(bool allowHaptic) {
    _allowHapticsWhenNotInteractive = allowHaptic;
    SetInteractive(false);
}

void UIButtonView::SetInteractive(bool isInteractive) {
    _isInteractive = isInteractive;
    if (const auto tapSound = Owner().Get<TapSound>()) {
        tapSound->SetEnabled(isInteractive);
    }
}

void UIButtonView::StopAnimation() {
    if (const auto animation = Owner().Get<IUIAnimation>()) {
        animation->Stop();
    }
    _sequence.Kill();
    Tween::KillAll(Owner());
}

bool UIButtonView::IsValidTarget() const {
    const auto toggle = _control.As<Toggle>();
    return _isInteractive && (!_control || _control->CanInteract()) && !(toggle && toggle->IsOn());
}

void UIButtonView::OnPointerEnter(PointerEvent&) {
    _isPointerEnter = true;
}

void UIButtonView::OnPointerExit(PointerEvent&) {
    _isPointerEnter = false;
    Push(false);
}

void UIButtonView::OnPointerDown(PointerEvent&) {
    if (_isPointerDown || !IsValidTarget()) {
        return;
    }
    StopAnimation();
    if (_settings.FeedbackOnPointerDown) {
        PlayFeedback(_hapticGroup, _settings.AudioClip);
    }
    if (_isScaled) {
        ScaleTo(_settings.ShrinkScale).Delay(_isScaleDelayed ? ScaleDelay : 0.f).Unscaled();
    }
    Push(true);
    _lastPointerDownTime = Time::UnscaledNow();
    _isPointerDown = true;
    PointerDown.Raise();
}

void UIButtonView::OnPointerUp(PointerEvent& event) {
    if (_isPointerDown) {
        EndPress(event.isDragging);
    } else {
        OnRefusedTap(event.isDragging);
    }
}

void UIButtonView::EndPress(bool isDragging) {
    StopAnimation();
    // Leaving the button clears _isPointerEnter but not _isPointerDown: a release outside still
    // bounces and raises PointerUp, but plays no feedback.
    if (_isPointerEnter && !isDragging && !_settings.FeedbackOnPointerDown && IsValidTarget()) {
        PlayFeedback(_hapticGroup, _settings.AudioClip);
    }
    // With the delay of 0.12 s, a tap released after 0.05 s has not shrunk yet, so Bounce plays
    // the shrink first. If that release is a drag, nothing has moved and the bounce is skipped;
    // after 0.3 s even a drag bounces, to bring the scale back.
    const bool hasNotShrunk = _isScaleDelayed && Time::UnscaledNow() - _lastPointerDownTime < ScaleDelay;
    if (_isScaled && !(hasNotShrunk && isDragging)) {
        Bounce(hasNotShrunk);
    }
    Push(false);
    _isPointerDown = false;
    _isPointerEnter = false;
    PointerUp.Raise();
}

void UIButtonView::OnRefusedTap(bool isDragging) {
    const bool soundsOnRelease = !_settings.FeedbackOnPointerDown;
    if (soundsOnRelease && !_isInteractive && _allowHapticsWhenNotInteractive) {
        UIFeedback::Play(HapticGroups::UiFail);
    }
    if (!_isPointerEnter || isDragging || !_lock.HasIcon() || !_control || _control->IsInteractable()) {
        return;
    }
    _lock.Play();
    if (soundsOnRelease) {
        // With _isInteractive off, the fail haptic was already played or declined above, so only
        // the sound is left.
        PlayFeedback(_isInteractive ? HapticGroups::UiFail : HapticGroups::None, _settings.AudioClipLocked);
    }
    LockClicked.Raise();
}

void UIButtonView::PlayFeedback(HapticGroups haptic, std::string_view sound) const {
    UIFeedback::Play(haptic, _playAudioOnClick ? sound : std::string_view());
}

Tween UIButtonView::ScaleTo(float factor) const {
    return Tween::Scale(Owner(), _originalScale * factor, _settings.ScaleDuration).Ease(_settings.Ease);
}

// With the default settings each step takes 0.15 s, so the bounce lasts 0.3 s, or 0.45 s when it
// shrinks first. The node's own animation, stopped at the press, resumes when the sequence
// completes.
void UIButtonView::Bounce(bool shrinksFirst) {
    _sequence = Tween::Sequence().Unscaled();
    if (shrinksFirst) {
        _sequence.Append(ScaleTo(_settings.ShrinkScale));
    }
    _sequence.Append(ScaleTo(_settings.ReleaseScale)).Append(ScaleTo(1.f)).OnComplete(this, [this] {
        if (const auto animation = Owner().Get<IUIAnimation>()) {
            animation->Play();
        }
    });
}

void UIButtonView::Push(bool isDown) const {
    if (!_pushTarget) {
        return;
    }
    const auto rect = _pushTarget->Get<RectTransform>();
    if (rect) {
        // A quick release may catch the downward move halfway; ending it first keeps two tweens
        // off the same y. Both ends are absolute, so repeated presses cause no drift.
        Tween::KillAll(*rect);
        Tween::AnchoredMoveY(*rect, isDown ? _initialY - _pushOffset : _initialY, PushSeconds)
            .Ease(_settings.Ease)
            .Unscaled()
            .Id(*rect);
    }
}

void UIButtonView::OnButtonClicked() {
    // Without the ads service the video counts as unavailable. A video button that meets neither
    // condition clicks like any other.
    const bool needsVideo = _isRvButton && (_rvLook.ToastIfNoRv || AreRvButtonsImproved());
    const auto ads = needsVideo ? ServiceController::TryGet<QuorvinTallixWrapper>() : nullptr;
    if (!needsVideo || (ads && ads->IsRvAvailable())) {
        Click.Raise();
    } else if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast("VideoNotAvailableToast", "Video not available yet.<br>Please try again.");
    }
}

void UIButtonView::SetIsRvButton(bool isRvButton) {
    _isRvButton = isRvButton;
    if (_rvLook.Icon) {
        _rvLook.Icon->SetEnabled(isRvButton);
    }
}

// Does not subscribe by itself: on a button that is already enabled, call CheckRvEventSubscription
// afterwards, or loading events go unheard until the next enable.
void UIButtonView::SetRvLook(RvButtonLook look) {
    _rvLook = std::move(look);
    _isRvButton = true;
    RememberRvLook();
}

void UIButtonView::RememberRvLook() {
    // Colours and icon position are read before SetRvLoaded writes to them, and the colours match
    // RecolorGraphics by index.
    _rvStartColors.clear();
    for (const Handle<Graphic>& graphic : _rvLook.RecolorGraphics) {
        _rvStartColors.push_back(graphic->GetColor());
    }
    if (_rvLook.Icon) {
        _rvIconStartPos = RectTransform::Of(_rvLook.Icon->Owner()).AnchoredPosition();
    }
    SetIsRvButton(_isRvButton);
    SetRvLoaded(true);
}

void UIButtonView::CheckRvEventSubscription() {
    if (_isSubscribedToRvEvent || !AreRvButtonsImproved()) {
        return;
    }
    // If the service is not there yet, the flag stays false and a later call tries again.
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        _isSubscribedToRvEvent = true;
        ads->SubscribeOnRvLoadingComplete(this, [this](bool isLoaded) { SetRvLoaded(isLoaded); });
    }
}

void UIButtonView::SetRvLoaded(bool isLoaded) {
    for (size_t i = 0; i < _rvStartColors.size(); ++i) {
        _rvLook.RecolorGraphics[i]->SetColor(isLoaded ? _rvStartColors[i] : _rvStartColors[i].WithAlpha(NoVideoAlpha));
    }
    if (!_rvLook.Icon) {
        return;
    }
    _rvLook.Icon->SetIsLoading(!isLoaded);
    // An icon in a row is placed by the row.
    if (_rvLook.IconPositionWhenLoading) {
        RectTransform::Of(_rvLook.Icon->Owner())
            .SetAnchoredPosition(isLoaded ? _rvIconStartPos : *_rvLook.IconPositionWhenLoading);
    }
    for (const Handle<Node>& node : _rvLook.HideObjects) {
        node->SetActive(isLoaded);
    }
}

} // namespace Corvel
