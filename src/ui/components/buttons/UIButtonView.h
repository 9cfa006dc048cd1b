#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/LockShake.h"

namespace Corvel {

class RvIconView;
class ScrollView;
class Selectable;

/// The tuning that buttons share.
struct UIButtonViewSettings {
    /// Negative insets grow the area that a finger hits.
    Insets RaycastPadding;
    float ScaleDuration = 0.15f;
    float ShrinkScale = 0.9f;
    float ReleaseScale = 1.1f;
    Corvel::Ease Ease = Corvel::Ease::InOutSine;
    bool FeedbackOnPointerDown = false;
    std::string_view AudioClip;
    std::string_view AudioClipLocked;
};

/// How a button that starts a rewarded video shows that none is loaded.
struct RvButtonLook {
    Handle<RvIconView> Icon;
    /// At half alpha.
    std::vector<Handle<Graphic>> RecolorGraphics;
    std::vector<Handle<Node>> HideObjects;
    std::optional<Vector2> IconPositionWhenLoading;
    /// Refuses the tap with a toast even while the improved video buttons are off.
    bool ToastIfNoRv = false;
};

/// Stands beside every button and toggle: press feedback, sound, haptic, locked taps and the rewarded-video state.
/// Screens listen to its `Click`, not to the control's own.
class UIButtonView final : public Component, public IPressHandler, public IHoverHandler {
public:
    explicit UIButtonView(const UIButtonViewSettings& settings = {}) : _settings(settings) {}

    Event<> Click;
    Event<> PointerDown;
    Event<> PointerUp;
    /// A tap while the control is not interactable. Only with a lock icon.
    Event<> LockClicked;

    /// Runs once; call it before reading or changing the scale.
    void Initialize();

    HapticGroups HapticGroup() const { return _hapticGroup; }
    void SetHapticGroup(HapticGroups group) { _hapticGroup = group; }
    void SetPlayAudioOnClick(bool plays) { _playAudioOnClick = plays; }
    bool IsScaled() const { return _isScaled; }
    void SetIsScaled(bool isScaled) { _isScaled = isScaled; }
    /// For buttons in lists, which should not flinch when a scroll starts on them.
    void SetScaleDelayed(bool isDelayed) { _isScaleDelayed = isDelayed; }
    /// Moves `target` down while pressed.
    void SetPushable(Node& target, float offset = 12.f);
    void SetLockIcon(Node& icon) { _lock.SetIcon(icon); }
    /// Whether a tap while the control is not interactable shakes its lock and raises `LockClicked`.
    bool AnswersWhenLocked() const { return _lock.HasIcon(); }
    void RefreshLockPosition() { _lock.RememberPosition(); }
    void OverrideOriginalScale(Vector3 scale);
    /// Hands drags to a scroll view that the button is not inside.
    void SetScrollRectParent(Handle<ScrollView> scrollView);

    /// These switch the feedback only; the control decides whether it clicks.
    void DisableIsInteractive(bool allowHaptic);
    void EnableIsInteractive() { SetInteractive(true); }
    void StopAnimation();

    bool IsRvButton() const { return _isRvButton; }
    void SetIsRvButton(bool isRvButton);
    /// Makes it a rewarded-video button.
    void SetRvLook(RvButtonLook look);
    void CheckRvEventSubscription();
    void SetRvLoaded(bool isLoaded);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

private:
    static constexpr float ScaleDelay = 0.12f;

    void OnEnable() override;
    void OnDisable() override;
    void OnButtonClicked();
    bool IsValidTarget() const;
    void SetInteractive(bool isInteractive);
    void PlayFeedback(HapticGroups haptic, std::string_view sound) const;
    Tween ScaleTo(float factor) const;
    void Bounce(bool shrinksFirst);
    void Push(bool isDown) const;
    void EndPress(bool isDragging);
    void OnRefusedTap(bool isDragging);
    void RememberRvLook();

    UIButtonViewSettings _settings;
    Handle<Selectable> _control;
    Vector3 _originalScale{1.f};
    Tween _sequence;
    LockShake _lock;
    HapticGroups _hapticGroup = HapticGroups::UiDefaultClick;
    Handle<Node> _pushTarget;
    float _pushOffset = 0.f;
    float _initialY = 0.f;
    float _lastPointerDownTime = 0.f;

    RvButtonLook _rvLook;
    std::vector<Color> _rvStartColors;
    Vector2 _rvIconStartPos{0.f};
    bool _isRvButton = false;
    bool _isSubscribedToRvEvent = false;

    bool _isInitialized = false;
    bool _isInteractive = true;
    bool _playAudioOnClick = true;
    bool _allowHapticsWhenNotInteractive = true;
    bool _isScaled = true;
    bool _isScaleDelayed = false;
    bool _isPointerDown = false;
    bool _isPointerEnter = false;
};

} // namespace Corvel
