#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Color.h"
#include "powers/ui/IPowerUIProgressView.h"
#include "powers/ui/PowerGaugeLabel.h"

#include <optional>

namespace Corvel {

class CanvasGroup;
class FollowTarget;
class Image;
class Label;
class ParticleImage;
class ParticleSystem;

/// The reskinned gauge: a ring over the player that fills with the charge, pulses and bursts when full, shrinks
/// away when a drain ends, and tells the local player what to do. Pooled, and reset for reuse.
class PowerUIProgressViewV2 final : public VandorBehaviour, public IPowerUIProgressView {
public:
    static constexpr float HintDelaySeconds = 8.f;
    /// The label's shown scale: its template is drawn ten times as large, and sharp.
    static constexpr float LabelShownScale = 0.1f;

    static Ref<PowerUIProgressViewV2> Build(Node& parent);

    void ResetForReuse();

    bool IsValid() const override { return !IsDestroyed(); }
    void Initialize(const CharacterClass* characterClass, PowersTriggerType triggerType, bool isLocalPlayer) override;
    void SetValue(float value, bool instant) override;
    void SetEnabled(bool isEnabled) override;
    void SetVisible(bool isVisible) override;
    void SetSkinVisible(bool isVisible) override;
    void SetIconHighlight(bool /*isHighlighted*/) override {}
    void SetMultiplierEnabled(bool /*isEnabled*/) override {}
    void OverrideChargedBool(bool /*value*/) override {}
    void SetCtaSuppressed(bool suppress) override;
    void SetJumpSuppressed(bool suppress) override;
    void SetScale(float scale) override;
    bool VisibleCta() const override;

    const Handle<FollowTarget>& GetFollowTarget() const { return _followTarget; }
    bool IsCharged() const { return _isCharged; }
    float FillAmount() const;
    /// How far the gauge has popped in.
    float FillScale() const;

protected:
    void OnDestroy() override;

private:
    void SetupColor(Color color);
    void UpdateChargedState(bool charged);
    void OnFillReset();
    void OnVisibilityChanged(bool isVisible);
    void StopChargedParticles();
    void StopAllTweens();

    Handle<Image> _fillImage;
    Handle<Node> _fillGlow;
    Handle<Node> _fillContainer;
    Handle<Node> _fillScaleTransform;
    Handle<ParticleSystem> _shockwaveParticles;
    Handle<ParticleImage> _ringParticles;
    Handle<Label> _text;
    /// Made with the template, around `_text`.
    std::optional<PowerGaugeLabel> _cta;
    Handle<Node> _textContainer;
    Handle<CanvasGroup> _canvasGroup;
    Handle<FollowTarget> _followTarget;
    bool _isCharged = false;
    bool _wasCharged = false;
    bool _isLocalPlayer = false;
    bool _jumpSuppressed = false;
    Color _lastColor{0.f, 0.f, 0.f, 0.f};
    float _targetScale = 1.f;
};

} // namespace Corvel
