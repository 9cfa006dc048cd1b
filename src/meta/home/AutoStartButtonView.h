#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class UIButtonView;

/// A button that fills up, and then presses itself. It stands still while the window has no focus, so that no game
/// starts for a player who is looking elsewhere.
class AutoStartButtonView final : public Component {
public:
    static Ref<AutoStartButtonView> Build(Node& parent);

    void SetEnabled(bool isEnabled) const { Owner().SetActive(isEnabled); }
    /// `onComplete` hears whether the player cut the countdown short.
    void SetTimer(float duration, float startValue, std::function<void(bool)> onComplete);
    void Pause() const { _sequence.Pause(); }
    void ResetTimer() const { _sequence.Restart(); }
    /// Enter presses it unless the screen gives the key to an action that comes first.
    void SetTakesEnter(bool takes) const;

private:
    void OnWake() override;
    void OnApplicationFocus(bool focused) override;
    void OnPressed();

    Handle<UIButtonView> _autoStartButton;
    Handle<Image> _fill;
    Tween _sequence;
    bool _isPressed = false;
    bool _isWaitingForFocus = false;
};

} // namespace Corvel
