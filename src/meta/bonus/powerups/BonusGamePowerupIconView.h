#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <functional>

namespace Corvel {

class MeshRenderer;

/// One power-up's icon over the character: it pops up where the prize was taken, flies along an arc to its slot,
/// bumps when a second of its kind merges into it, blinks in the effect's last second and shrinks away at the end.
class BonusGamePowerupIconView final : public Component {
public:
    static constexpr float BlinkStartTime = 1.f;
    static constexpr float BumpGrowFraction = 0.35f;
    static constexpr float ItemPeakScale = 1.2f;
    static constexpr float StartGrowDuration = 0.2f;
    static constexpr float StartSettleDuration = 0.05f;
    static constexpr float ExitGrowDuration = 0.0667f;
    static constexpr float MinTweenDuration = 0.001f;
    static constexpr float BlinkPeriod = 0.16f;

    /// The icon of a kind; it starts inactive.
    static Handle<BonusGamePowerupIconView> Build(Node& parent, BonusGamePrizeType type);

    BonusGamePrizeType FlightType = BonusGamePrizeType::Magnet;
    Vector3 FlightStart{0.f};
    float FlightProgress = 0.f;
    float EffectDuration = 0.f;
    float EffectRadius = 0.f;

    void Show();
    void Appear(float duration);
    void StartFlight(BonusGamePrizeType type, Vector3 worldStart, float duration, float radius);
    void SetFlightPaused(bool paused);
    void Hide();
    void HideImmediate();
    void Bump();
    void MoveTo(Vector3 localPosition, float duration);
    void Tick(float remaining);
    void SetBlinking(bool on);
    /// Builds the flight once; a later call only replaces the landing callback.
    void ConfigureFlight(float delay, float duration, Ease ease,
                         std::function<void(Handle<BonusGamePowerupIconView>)> landed);

    bool IsBlinking() const { return _blinking; }

private:
    void OnWake() override;
    void OnDestroy() override;
    void PauseAllTweens();
    void OnBlinkStep();

    Handle<Node> _item;
    Handle<Node> _blink;
    Handle<MeshRenderer> _blinkRenderer;
    float _exitDuration = 0.3f;
    float _bumpScale = 1.8f;
    float _bumpDuration = 0.35f;

    bool _blinking = false;
    bool _blinkOn = false;
    Vector3 _restScale{1.f};
    Vector3 _moveFrom{0.f};
    Vector3 _moveTo{0.f};
    std::function<void(Handle<BonusGamePowerupIconView>)> _flightLanded;
    Tween _appearTween;
    Tween _bumpSequence;
    Tween _moveTween;
    Tween _flightTween;
    Tween _startSequence;
    Tween _exitSequence;
    Tween _blinkTween;
};

} // namespace Corvel
