/*
 * Declares the classic gauge, which the controller drives through IPowerUIProgressView. Build
 * fills the handles and `_cta`; Initialize then has to run before values are sent, and can run
 * again to give the gauge to another class. The flags at the end are kept apart because charge,
 * skin and jump suppression change independently, and the gauge's visibility is worked out from
 * them.
 */
#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Color.h"
#include "powers/ui/IPowerUIProgressView.h"
#include "powers/ui/PowerGaugeLabel.h"

#include <optional>
#include <vector>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class ParticleImage;

/// The classic gauge: the class's icon in a ring that fills with the charge, under the player's name. A bot's shows
/// only while its powers are charged or on.
class PowerUIProgressView final : public VandorBehaviour, public IPowerUIProgressView {
public:
    static constexpr float HintDelaySeconds = 3.f;

    static Ref<PowerUIProgressView> Build(Node& parent);

    bool IsValid() const override { return !IsDestroyed(); }
    void Initialize(const CharacterClass* characterClass, PowersTriggerType triggerType, bool isLocalPlayer) override;
    void SetValue(float value, bool instant) override;
    void SetEnabled(bool isEnabled) override;
    void SetVisible(bool isVisible) override;
    void SetSkinVisible(bool isVisible) override;
    void SetIconHighlight(bool isHighlighted) override;
    void SetMultiplierEnabled(bool isEnabled) override;
    // Writes the flag alone: no particles, pulse or label start or stop. The next SetValue is
    // compared with the value left here.
    void OverrideChargedBool(bool value) override { _isCharged = value; }
    void SetCtaSuppressed(bool suppress) override;
    void SetJumpSuppressed(bool suppress) override;
    // The classic gauge keeps its size whatever the player's scale.
    void SetScale(float /*scale*/) override {}
    bool VisibleCta() const override;

    bool IsShown() const { return _isShown; }
    bool IsCharged() const { return _isCharged; }
    bool IsSkinVisible() const { return _isSkinVisible; }
    const Handle<Node>& VisualTransform() const { return _visual; }

protected:
    void OnDestroy() override;

private:
    void SetupIcon(const std::string& sprite);
    void SetupIconContainer(const std::string& sprite);
    void SetupColor(Color color);
    void SetupText(bool isDoubleTap);
    void UpdateChargedState(bool charged);

    // True from the end of the show delay until the shrink has finished, so it also covers the
    // time the gauge is on its way out.
    bool _isShown = false;
    bool _isMultiplied = false;
    // The pending call that sets `_isShown`; SetEnabled kills it before making another.
    Tween _tween;
    Handle<CanvasGroup> _visualCanvasGroup;
    Handle<Node> _visual;
    std::string _defaultIcon;
    Handle<Image> _icon;
    Color _iconDisabledColor;
    Handle<Image> _fill;
    // The effects that take the class colour. `_multiplierFx` isn't among them and keeps its own.
    std::vector<Handle<ParticleImage>> _particles;
    Handle<Label> _text;
    /// Made with the template, around `_text`.
    std::optional<PowerGaugeLabel> _cta;
    Handle<ParticleImage> _multiplierFx;
    Handle<ParticleImage> _particleImage;
    Color _lastColor{0.f, 0.f, 0.f, 0.f};
    bool _isCharged = false;
    bool _isLocalPlayer = false;
    bool _isSkinVisible = false;
    bool _jumpSuppressed = false;
};

} // namespace Corvel
