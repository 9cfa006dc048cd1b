#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Button;
class Label;

/// The way out of an offer, which shows only once the player has had time to see the offer.
class NoThanksView final : public AsyncBehaviour {
public:
    /// Covers `parent`, with its words at the bottom: build it after the dimmer and before the offer.
    static Ref<NoThanksView> Build(Node& parent);

    Event<> Click;

    float DelaySeconds = 2.f;
    float FadeDuration = 0.5f;
    /// Takes the delay from the configuration that all offers share.
    bool UseUnifiedDelay = false;
    bool PlayFeedbacks = false;

    float NoThanksDelay() const;
    /// To reword them.
    Label& LabelText() const { return *_text; }

    void ShowWithDefaultDelay() { ShowWithDelay(NoThanksDelay()).Forget(); }
    Task<> ShowWithDelay(float delay);
    void EnableButtons() { ShowWithDelay(0.f).Forget(); }
    void DisableButtons();
    void OnNoThanksPressed();

private:
    void OnEnable() override { ShowWithDefaultDelay(); }
    void SetInteractive(bool isInteractive) const;
    void FadeTo(float alpha, float seconds);

    Handle<Button> _backgroundButton;
    Handle<CanvasGroup> _noThanksButton;
    Handle<Label> _text;
    Tween _fade;
};

} // namespace Corvel
